#pragma once
// What the procedures of the window module work on: the flight state, the
// controls as data, and the two platform services they draw and draw from.

#include "taldrift/controls.h"
#include "taldrift/flight_state.h"
#include "taldrift/random_source.h"
#include "taldrift/surface.h"

namespace taldrift {

struct Game {
  Game(Surface& s, RandomSource& r) : surface(s), random(r) {}

  FlightState fs;
  Controls ctl;
  Surface& surface;
  RandomSource& random;
};

}  // namespace taldrift
