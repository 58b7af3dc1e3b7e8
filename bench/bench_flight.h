#pragma once
// What the benchmarks build the game from: the real Qt raster surface at a
// given size, a random source with the start position queued, a help viewer
// that only notes what it is asked, and Form1 on top of them. Also the
// flights and prepared states that the benchmarks time.

#include <QSize>
#include <functional>
#include <string>

#include "platform/qt/qt_surface.h"
#include "session/recording_help_viewer.h"
#include "taldrift/form1.h"
#include "taldrift/std_random.h"

namespace taldrift::bench {

// A 4K screen in device pixels, at the usual logical DPI.
inline const QSize kUhdPixels(3840, 2160);
inline constexpr double kLogicalDpi = 96;

// Random numbers that put the ship at (startX, 13), on the top edge of the
// first page. The next new flight draws them.
void QueueTopStart(StdRandom& random, double startX);

// The game as the window holds it, on a surface of `pixels` device pixels.
struct BenchGame {
  BenchGame(QSize pixels, double devicePixelRatio);

  // Start-up (Form_Load) and Start Game, as the player sees them.
  void StartFlight();

  QtSurface surface;
  StdRandom random;
  RecordingHelpViewer help;
  Form1 form;
};

struct FlightSummary {
  int entries = 0;  // StepNo at the end
  int burns = 0;    // entries whose ghost shows flames
  int offPage = 0;  // entries outside the page shown
  bool flying = false;
};

enum class Command { Burn, Coast, TurnClockwise };
// Gives one command to the game: through Form1's handlers, or as a key press
// to the window.
using CommandSink = std::function<void(Command)>;

// Flies a started flight to the last history entry: back and forth along the
// top of the first page, above the course, at up to 4 units per second,
// burning to speed up, to turn round and to slow down. Every entry stays on
// page (0, 0), so a full redraw draws them all. `fs` is the flight that the
// commands act on.
FlightSummary FlyFullFlight(const FlightState& fs, const CommandSink& give);
// The same through Form1's Click handlers.
FlightSummary FlyFullFlight(Form1& form);

// A one-second path at top speed across the first page, from its start point
// along a heading (a multiple of 15 degrees).
struct StepPath {
  const char* name;
  double x;
  double y;
  int headingDeg;
};

// The paths the time step and the burn command are timed on. Every sample of
// a step is tested against the box of each obstacle and of each active beam,
// and walks the outline or beam whose box it is in; these paths make the
// most of that.
//  - beside_beam3: 59 of its 100 samples in beam 3's widened box, none
//    touching: the costliest clean step on the course page.
//  - beside_obstacle1: through obstacle 1's box without touching it.
//  - crash: through obstacle 1's box, touching it, and clearing beam 3.
inline constexpr StepPath kStepPaths[] = {
    {"beside_beam3", 121, 27, 270},
    {"beside_obstacle1", 160, 36, 240},
    {"crash", 81, 24, 195},
};

// Rewrites the flight so that `burns` burns at path.headingDeg, given one
// after the other from rest, end at the path's start point: StepNo is
// burns + 1, Fuel 200 - burns, and the velocity is what those burns give
// (200 burns: the top speed, 100 units per second). The history is the one
// those burns write; only the start lies off the course, since no real flight
// reaches top speed near it. The view stays on page (0, 0).
void PrepareTopSpeed(FlightState& fs, const StepPath& path, int burns);

// The parts of the flight state that one second of flight changes, so that a
// benchmark can put them back cheaply between iterations.
struct StepSnapshot {
  explicit StepSnapshot(const FlightState& fs);
  void Restore(FlightState& fs) const;

  Int16 stepNo;
  Int16 fuel;
  Int16 flightStatus;
  Int16 beamsCleared;
  double velX;
  double velY;
  Int16 thrustOn;
  Int16 beamActive[kBeamSlots];
};

}  // namespace taldrift::bench
