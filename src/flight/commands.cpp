#include "flight/flight.h"
#include "view/view.h"

namespace taldrift {

namespace {

// Lower-cases the ASCII letters only: the command keys are A, S, K and L, and
// no other key code may be folded onto them.
int AsciiLower(int code) { return (code >= 'A' && code <= 'Z') ? code + ('a' - 'A') : code; }

}  // namespace

bool HistoryFull(const FlightState& fs) { return fs.StepNo >= kHistorySize; }

void AccelerateCommand(Game& g, int Index) {
  FlightState& fs = g.fs;
  if (fs.FlightStatus != kFlying) return;
  // With every history entry used there is nowhere to put another second.
  if (HistoryFull(fs)) return;

  double acceleration = 0;
  if (Index == 1) {
    if (fs.Fuel <= 0) return;
    fs.ThrustOn(fs.StepNo) = kTrue;
    DrawShip(g, fs.StepNo, kFlagsGhost);  // the ghost, with the flames of this burn
    fs.Fuel = static_cast<Int16>(fs.Fuel - 1);
    acceleration = kBurnAcceleration;
  } else {
    fs.ThrustOn(fs.StepNo) = kFalse;
    DrawShip(g, fs.StepNo, kFlagsGhost);
  }

  AdvanceStep(g, acceleration);
  DrawShip(g, fs.StepNo, kFlagsShipWithTrail);
  UpdateView(g);
}

void RotateCommand(Game& g, int Index) {
  FlightState& fs = g.fs;
  DrawShip(g, fs.StepNo, kFlagsGhost);
  if (Index == 1) {
    fs.HeadingDeg = static_cast<Int16>(fs.HeadingDeg - kTurnDegrees);
    if (fs.HeadingDeg < 0) fs.HeadingDeg = static_cast<Int16>(fs.HeadingDeg + 360);
  } else {
    fs.HeadingDeg = static_cast<Int16>((fs.HeadingDeg + kTurnDegrees) % 360);
  }
  fs.HeadingRad(fs.StepNo) = fs.HeadingDeg * kPi / 180;
  DrawShip(g, fs.StepNo, kFlagsShip);
  UpdateView(g);
}

void KeyPressCommand(Game& g, int& KeyAscii) {
  if (g.fs.FlightStatus != kFlying) return;
  switch (AsciiLower(KeyAscii)) {
    case 'a':
      AccelerateCommand(g, 1);
      return;
    case 's':
      AccelerateCommand(g, 0);
      return;
    case 'k':
      RotateCommand(g, 1);
      return;
    case 'l':
      RotateCommand(g, 0);
      return;
    default:
      if (KeyAscii == kEnterKeyAscii) KeyAscii = 0;
      return;
  }
}

}  // namespace taldrift
