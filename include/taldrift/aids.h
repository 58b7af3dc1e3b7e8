#pragma once
// The aids a player or a teacher can switch on while playing. They sit beside
// the flight and never change a rule of the game; all are off at start-up, and
// with all of them off the window is exactly the original.

namespace taldrift {

struct AidSwitches {
  // The velocity triangle over the current ship (drawn by the front end).
  bool Vectors = false;
  // Both axes at the smaller of the two scales, the page centred: angles on
  // the screen are true angles. The only aid the game's own drawing sees.
  bool TrueAngles = false;
  // The flight-log window (shown by the front end).
  bool Log = false;
};

}  // namespace taldrift
