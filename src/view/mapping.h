#pragma once
// The page mapping: world units to surface millimetres, with the view state
// as it stands at the moment of the call.

#include "taldrift/flight_state.h"

namespace taldrift {

// The true-angles aid sets the page's place on the surface. Without it the
// offsets are 0 and nothing is added, so every coordinate keeps its bits (a
// -0 stays -0).
inline double ShiftX(const FlightState& fs, double u) {
  return fs.OffsetX != 0 ? u + fs.OffsetX : u;
}
inline double ShiftY(const FlightState& fs, double v) {
  return fs.OffsetY != 0 ? v + fs.OffsetY : v;
}

inline double MapX(const FlightState& fs, double x) {
  return ShiftX(fs, (x - fs.OriginX) * fs.ScaleX);
}
inline double MapY(const FlightState& fs, double y) {
  return ShiftY(fs, (y - fs.OriginY) * fs.ScaleY);
}

}  // namespace taldrift
