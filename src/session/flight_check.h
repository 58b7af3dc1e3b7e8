#pragma once
// What taldrift-check finds in a flight record and in a code: the record is
// replayed to its end and held against what its header claims; a code is
// read back into the name's initial, the fast-flight mark and the scores its
// letters can stand for.

#include <string>
#include <string_view>
#include <vector>

#include "session/flight_record.h"

namespace taldrift {

struct CheckedFlight {
  // The flight reported, as the replay gives it: the one the header's
  // claims describe (see ReportedFlight; the last for a record without a
  // `flight` claim).
  FlightResult replayed;
  // How many flights the session holds.
  std::size_t flights = 0;
  // The reported flight's draws and commands (SessionFlight::moves).
  std::string moves;
  // "complete", "crashed", "unfinished", or "altered" when the header claims
  // something the replay does not give.
  std::string verdict;
  // For "altered": the first claim that differs, the result before the
  // others, as "score: the header says 2000, the replay gives 1815".
  std::string difference;
};

CheckedFlight CheckFlight(const FlightRecord& record);

struct CodeReading {
  // Empty when the code has the shape of a result code; else what is wrong.
  std::string fault;
  // Empty when the code's initial is the name's; else what is wrong.
  std::string nameFault;
  // The "Z" of a flight of 99 seconds or less.
  bool fast = false;
  // Every score a flight could reach (fuel 0 to 200, at most one unit a
  // second, 1 to 499 seconds) whose digits the letters stand for.
  std::vector<long> scores;
};

CodeReading ReadCode(std::string_view code, std::string_view name);

// A code as a teacher types it from a pupil's note, in the form ReadCode
// reads: without blanks at either end, in capitals, with every dash or minus
// sign made "-".
std::string TypedCode(std::string_view typed);

// Scores as ascending runs: "41, 45, 81, 85" or "10000-10009, 30000-30009".
std::string ScoreRuns(const std::vector<long>& scores);

}  // namespace taldrift
