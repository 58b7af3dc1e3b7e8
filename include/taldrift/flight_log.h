#pragma once
// The flight log: one entry per second of the flight, derived from the flight
// as it is flown, and its CSV text. Front ends show it (a table, a plot, a file
// to save); the log itself changes nothing of the flight.

#include <cstdint>
#include <string>
#include <vector>

#include "taldrift/flight_state.h"
#include "taldrift/units.h"

namespace taldrift {

enum class LogCommand { kNone, kCoast, kBurn };

struct LogEntry {
  int Second = 0;  // elapsed seconds: the entry's index less one
  double X = 0;    // world units
  double Y = 0;
  double VelX = 0;  // world units per second, the flight's own at this entry
  double VelY = 0;
  double SpeedMs = 0;  // metres per second
  int Fuel = 0;        // units left
  int BeamsCleared = 0;
  // The command given at this entry and the heading it was given with, in
  // whole degrees. The last entry has no command yet (kNone, heading 0).
  LogCommand Command = LogCommand::kNone;
  int HeadingDeg = 0;
};

class FlightLog {
 public:
  // A new flight has begun: the log holds its first entry only.
  void Start(const FlightState& fs);
  // To be called after every command. When a second has passed, the entry it
  // began at gets its command and heading and the new entry is appended, with
  // the velocity, fuel and beams the flight holds now. A command that ran no
  // second changes nothing. Entries reached without a call in between (a tool
  // that writes the flight state directly) come from the history: velocity
  // by the time step's arithmetic, fuel by the burns, the beams of the entry
  // before. A flight put back to an earlier entry drops the later ones.
  void Update(const FlightState& fs);

  const std::vector<LogEntry>& Entries() const { return entries_; }
  // Grows by one at every Start, so a viewer knows to read the log anew.
  std::uint64_t FlightCount() const { return flights_; }

 private:
  std::vector<LogEntry> entries_;
  std::uint64_t flights_ = 0;
};

// "burn", "coast" or "" for the last entry.
const char* CommandText(LogCommand command);

// The CSV header line (without its line feed), naming the columns and units.
std::string LogCsvHeader();
// One row (without its line feed). Decimals are the shortest text that reads
// back as the same double.
void AppendLogCsvRow(std::string& out, const LogEntry& entry);
// The header and every entry, each line ended by a line feed.
std::string LogCsv(const FlightLog& log);

}  // namespace taldrift
