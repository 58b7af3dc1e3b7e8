#pragma once
// What the procedures of the window module work on: the flight state, the
// controls as data, and the two platform services they draw and draw from.

#include "taldrift/aids.h"
#include "taldrift/controls.h"
#include "taldrift/flight_state.h"
#include "taldrift/random_source.h"
#include "taldrift/surface.h"

namespace taldrift {

// Told of every point a time step tests against the course, before the tests
// run. For tools and tests that watch the sampling; the game itself has none.
class SampleListener {
 public:
  virtual ~SampleListener() = default;
  virtual void OnSample(double SampleX, double SampleY) = 0;
};

struct Game {
  Game(Surface& s, RandomSource& r) : surface(s), random(r) {}

  FlightState fs;
  Controls ctl;
  // Beside the flight, not part of it: only the page mapping reads them.
  AidSwitches aids;
  Surface& surface;
  RandomSource& random;
  SampleListener* sampleListener = nullptr;
  // Off for replays that want the flight and not its picture: the ship, the
  // trail and the course are not computed at all, and no surface call is made
  // for them. Nothing the flight holds depends on the drawing.
  bool drawing = true;
};

}  // namespace taldrift
