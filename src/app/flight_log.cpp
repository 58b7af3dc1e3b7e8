#include "taldrift/flight_log.h"

#include <cmath>

#include "flight/flight.h"
#include "taldrift/number_text.h"
#include "taldrift/prediction.h"

namespace taldrift {

namespace {

double Speed(double vx, double vy) { return std::sqrt(vx * vx + vy * vy) * kMetresPerUnit; }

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
  e.SpeedMs = Speed(fs.VelX, fs.VelY);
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
  if (step < entries_.size()) {
    // The flight was put back (only tools do that): its current entry again.
    entries_.resize(step);
    entries_.back() = Observe(fs);
    return;
  }
  while (entries_.size() < step) {
    LogEntry& began = entries_.back();
    const Int16 i = static_cast<Int16>(entries_.size());
    const bool burn = fs.ThrustOn(i) != 0;
    began.Command = burn ? LogCommand::kBurn : LogCommand::kCoast;
    began.HeadingDeg = WholeDegrees(fs.HeadingRad(i));
    if (entries_.size() + 1 == step) {
      entries_.push_back(Observe(fs));
      break;
    }
    // An entry reached without an update in between (the flight state was
    // written directly): what the history gives.
    const Kinematics start{began.X, began.Y, began.VelX, began.VelY};
    const Kinematics end = PredictStep(start, fs.HeadingRad(i), burn ? kBurnAcceleration : 0).End;
    LogEntry e = began;
    e.Command = LogCommand::kNone;
    e.HeadingDeg = 0;
    e.Second = i;
    e.X = fs.PosX(static_cast<Int16>(i + 1));
    e.Y = fs.PosY(static_cast<Int16>(i + 1));
    e.VelX = end.VelX;
    e.VelY = end.VelY;
    e.SpeedMs = Speed(end.VelX, end.VelY);
    e.Fuel = burn ? began.Fuel - 1 : began.Fuel;
    entries_.push_back(e);
  }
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
