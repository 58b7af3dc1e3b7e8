/*
 * Builds the flights and flight states that the benchmarks time. A long history is either flown
 * command by command through a sink, each choice made from the state the last command left, or
 * written straight into the state so that it ends at a chosen point and speed. A snapshot then
 * lets one step be repeated from that state. The start position comes from queued random numbers,
 * so they are queued before the flight that draws them starts.
 */
#include "bench_flight.h"

#include <cmath>

namespace taldrift::bench {

namespace {

constexpr double kTopY = 13;
constexpr double kStartX = 10;
// Where the flight along the top turns round, and how fast it goes.
constexpr double kTurnRight = 145;
constexpr double kTurnLeft = 20;
constexpr double kCruise = 4;
constexpr double kBurn = 0.5;
constexpr int kRight = 90;
constexpr int kLeft = 270;

bool OnPage(const FlightState& fs, Int16 i) {
  return fs.PosX(i) >= fs.OriginX && fs.PosX(i) <= fs.OriginX + kPageWidth &&
         fs.PosY(i) >= fs.OriginY && fs.PosY(i) <= fs.OriginY + kPageHeight;
}

// A full circle in steps of 15 degrees, 24 turns. It bounds the loop below, which would otherwise
// never end if the heading did not reach the one asked for.
constexpr int kTurnsRound = 360 / 15;

void TurnTo(const FlightState& fs, const CommandSink& give, int headingDeg) {
  for (int i = 0; i < kTurnsRound && fs.HeadingDeg != headingDeg; ++i) {
    give(Command::TurnClockwise);
  }
}

}  // namespace

void QueueTopStart(StdRandom& random, double startX) {
  random.Queue(0.1);                   // below 0.3: the top edge
  // Solved for r: a startX of 10 queues 7 / 155, about 0.045. An r from 0 to 1 covers startX from
  // 3 to 158.
  random.Queue((startX - 3) / 155.0);  // PosX(1) = 3 + 155 r
}

BenchGame::BenchGame(QSize pixels, double devicePixelRatio)
    : surface(pixels, kLogicalDpi, devicePixelRatio), form(surface, random, help) {}

void BenchGame::StartFlight() {
  QueueTopStart(random, kStartX);
  form.Form_Load();
  form.ButOk_Click(0);
}

FlightSummary FlyFullFlight(const FlightState& fs, const CommandSink& give) {
  double target = kCruise;
  while (fs.StepNo < kHistorySize && fs.FlightStatus == kFlying) {
    const Int16 before = fs.StepNo;
    const double x = fs.PosX(fs.StepNo);
    if (target > 0 && x > kTurnRight) target = -kCruise;
    if (target < 0 && x < kTurnLeft) target = kCruise;
    // Half a burn of slack on each side of the target: at 4 the ship burns below 3.75 and coasts
    // from there to 4.25. The band is as wide as one burn, so a burn from 3.7 lands at 4.2 and
    // calls for no burn back. With no fuel left it only coasts.
    if (fs.Fuel > 0 && fs.VelX < target - kBurn / 2) {
      TurnTo(fs, give, kRight);
      give(Command::Burn);
    } else if (fs.Fuel > 0 && fs.VelX > target + kBurn / 2) {
      TurnTo(fs, give, kLeft);
      give(Command::Burn);
    } else {
      give(Command::Coast);
    }
    // A command that did not reach the game would loop for ever.
    if (fs.StepNo == before) break;
  }
  FlightSummary summary;
  summary.entries = fs.StepNo;
  summary.flying = fs.FlightStatus == kFlying;
  for (Int16 i = 1; i <= fs.StepNo; ++i) {
    if (fs.ThrustOn(i) != 0) ++summary.burns;
    if (!OnPage(fs, i)) ++summary.offPage;
  }
  return summary;
}

FlightSummary FlyFullFlight(Form1& form) {
  return FlyFullFlight(form.State(), [&form](Command c) {
    switch (c) {
      case Command::Burn:
        form.ButAcc_Click(1);
        break;
      case Command::Coast:
        form.ButAcc_Click(0);
        break;
      case Command::TurnClockwise:
        form.ButRotate_Click(0);
        break;
    }
  });
}

void PrepareTopSpeed(FlightState& fs, const StepPath& path, int burns) {
  const double theta = path.headingDeg * kPi / 180;
  // The burns from rest, with the time step's own formulas; positions are
  // relative to the first entry until the end point is known.
  double vx = 0;
  double vy = 0;
  fs.PosX(1) = 0;
  fs.PosY(1) = 0;
  for (Int16 k = 1; k <= burns; ++k) {
    const double vx0 = vx;
    const double vy0 = vy;
    vx = vx0 + kBurn * std::sin(theta);
    vy = vy0 - kBurn * std::cos(theta);
    fs.HeadingRad(k) = theta;
    fs.ThrustOn(k) = kTrue;
    fs.PosX(k + 1) = fs.PosX(k) + (vx0 + vx) / 2;
    fs.PosY(k + 1) = fs.PosY(k) + (vy0 + vy) / 2;
  }
  // n burns leave n + 1 entries. From rest they cover n * n / 4 units: 199 burns end 9900.25 units
  // from the first entry, and the shift below moves that end onto the path's start point.
  const auto last = static_cast<Int16>(burns + 1);
  const double dx = path.x - fs.PosX(last);
  const double dy = path.y - fs.PosY(last);
  for (Int16 k = 1; k <= last; ++k) {
    fs.PosX(k) += dx;
    fs.PosY(k) += dy;
  }
  fs.StepNo = last;
  fs.HeadingDeg = static_cast<Int16>(path.headingDeg);
  fs.HeadingRad(last) = theta;
  fs.ThrustOn(last) = kFalse;
  fs.VelX = vx;
  fs.VelY = vy;
  fs.Fuel = static_cast<Int16>(kStartFuel - burns);
  fs.PageX = 0;
  fs.PageY = 0;
  fs.OriginX = 0;
  fs.OriginY = 0;
}

StepSnapshot::StepSnapshot(const FlightState& fs)
    : stepNo(fs.StepNo),
      fuel(fs.Fuel),
      flightStatus(fs.FlightStatus),
      beamsCleared(fs.BeamsCleared),
      velX(fs.VelX),
      velY(fs.VelY),
      thrustOn(fs.ThrustOn(fs.StepNo)),
      beamActive{} {
  for (Int16 b = 1; b <= kBeamSlots; ++b) beamActive[b - 1] = fs.BeamActive(b);
}

// Heading, page and origin are not put back, so a turn or a change of page in between would
// remain.
void StepSnapshot::Restore(FlightState& fs) const {
  fs.StepNo = stepNo;
  fs.Fuel = fuel;
  fs.FlightStatus = flightStatus;
  fs.BeamsCleared = beamsCleared;
  fs.VelX = velX;
  fs.VelY = velY;
  fs.ThrustOn(stepNo) = thrustOn;
  for (Int16 b = 1; b <= kBeamSlots; ++b) fs.BeamActive(b) = beamActive[b - 1];
}

}  // namespace taldrift::bench
