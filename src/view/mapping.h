#pragma once
// The page mapping: world units to surface millimetres, with the view state
// as it stands at the moment of the call.

#include "taldrift/flight_state.h"

namespace taldrift {

inline double MapX(const FlightState& fs, double x) { return (x - fs.OriginX) * fs.ScaleX; }
inline double MapY(const FlightState& fs, double y) { return (y - fs.OriginY) * fs.ScaleY; }

}  // namespace taldrift
