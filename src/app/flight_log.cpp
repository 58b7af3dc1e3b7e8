#include "taldrift/flight_log.h"

#include <cmath>
#include <stdexcept>

#include "taldrift/number_text.h"

namespace taldrift {

namespace {

LogEntry Observe(const FlightState& fs) {
  LogEntry e;
  const Int16 i = fs.StepNo;
  e.Second = i - 1;
  e.X = fs.PosX(i);
  e.Y = fs.PosY(i);
  // VelX and VelY are the velocity of the current entry; the log keeps them
  // as each entry is reached, so every entry has the flight's own value.
  e.VelX = fs.VelX;
  e.VelY = fs.VelY;
  e.SpeedMs = std::sqrt(fs.VelX * fs.VelX + fs.VelY * fs.VelY) * kMetresPerUnit;
  e.Fuel = fs.Fuel;
  e.BeamsCleared = fs.BeamsCleared;
  return e;
}

// The heading in whole degrees: HeadingRad holds a multiple of 15 degrees
// times pi / 180, which rounds back to that multiple.
int WholeDegrees(double headingRad) {
  return static_cast<int>(std::nearbyint(headingRad * 180 / kPi));
}

}  // namespace

void FlightLog::Start(const FlightState& fs) {
  entries_.clear();
  entries_.reserve(kHistorySize);
  entries_.push_back(Observe(fs));
  ++flights_;
}

void FlightLog::Update(const FlightState& fs) {
  if (entries_.empty()) {
    Start(fs);
    return;
  }
  const std::size_t step = static_cast<std::size_t>(fs.StepNo);
  if (step == entries_.size()) return;
  if (step != entries_.size() + 1) {
    throw std::logic_error("flight log: not updated after every second of the flight");
  }
  LogEntry& began = entries_.back();
  const Int16 i = static_cast<Int16>(step - 1);
  began.Command = fs.ThrustOn(i) != 0 ? LogCommand::kBurn : LogCommand::kCoast;
  began.HeadingDeg = WholeDegrees(fs.HeadingRad(i));
  entries_.push_back(Observe(fs));
}

const char* CommandText(LogCommand command) {
  switch (command) {
    case LogCommand::kBurn:
      return "burn";
    case LogCommand::kCoast:
      return "coast";
    case LogCommand::kNone:
      break;
  }
  return "";
}

std::string LogCsvHeader() {
  return "second,x (world units),y (world units),vx (world units/s),vy (world units/s),"
         "speed (m/s),fuel left (units),beams cleared,command,heading (degrees)";
}

void AppendLogCsvRow(std::string& out, const LogEntry& e) {
  out += std::to_string(e.Second);
  for (double v : {e.X, e.Y, e.VelX, e.VelY, e.SpeedMs}) {
    out += ',';
    AppendShortest(out, v);
  }
  out += ',';
  out += std::to_string(e.Fuel);
  out += ',';
  out += std::to_string(e.BeamsCleared);
  out += ',';
  out += CommandText(e.Command);
  out += ',';
  if (e.Command != LogCommand::kNone) out += std::to_string(e.HeadingDeg);
}

std::string LogCsv(const FlightLog& log) {
  std::string out = LogCsvHeader();
  out += '\n';
  for (const LogEntry& e : log.Entries()) {
    AppendLogCsvRow(out, e);
    out += '\n';
  }
  return out;
}

}  // namespace taldrift
