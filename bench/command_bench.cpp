// One burn command at top speed on a 3840 x 2160 QtSurface: the ghost of the
// old position, the time step, the ship at the new position and the view
// refresh with the course, drawn into the image.
//
// Between iterations, outside the timed region, the picture is put back as it
// was before the burn (new ship and trail line erased, the ship at the old
// position, the course over them), so that every burn draws its ship and trail
// onto pixels that do not hold them yet, as in a real flight, and the surface's
// partial redraw meets what the burn really drew over.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "bench_flight.h"
#include "iteration_times.h"
#include "taldrift/game.h"
#include "view/mapping.h"
#include "view/view.h"

namespace taldrift::bench {

namespace {

using Clock = IterationTimes::Clock;

// Undoes on the picture what the burn drew: the new ship and its trail line in
// the back colour, the old entry as the current ship again, the course over it.
// The ghost's flames stay; the next burn draws them in the same place again.
void PutPictureBack(BenchGame& game, const StepSnapshot& before) {
  FlightState& fs = game.form.State();
  Game painter(game.surface, game.random);
  painter.fs = fs;
  const Int16 now = fs.StepNo;
  DrawShip(painter, now, 0);
  game.surface.SetForeColor(fs.ColBackground);
  game.surface.SetDrawWidth(1);
  game.surface.Line(MapX(fs, fs.PosX(now - 1)), MapY(fs, fs.PosY(now - 1)), MapX(fs, fs.PosX(now)),
                    MapY(fs, fs.PosY(now)));
  before.Restore(fs);
  painter.fs = fs;
  DrawShip(painter, fs.StepNo, 3);
  DrawCourse(painter);
}

// Arguments: the path (index into kStepPaths) and the device pixel ratio.
// The flight has given 199 burns along the path's heading, so this burn is
// the 200th and ends at the top speed of 100 units per second.
void BM_BurnCommand(benchmark::State& state) {
  const StepPath& path = kStepPaths[state.range(0)];
  const auto dpr = static_cast<double>(state.range(1));
  state.SetLabel(path.name);
  BenchGame game(kUhdPixels, dpr);
  game.StartFlight();
  FlightState& fs = game.form.State();
  PrepareTopSpeed(fs, path, kStartFuel - 1);
  // The picture the player would see before the burn.
  game.form.Form_Paint();
  const StepSnapshot before(fs);

  IterationTimes times;
  bool burnedEveryTime = true;
  const RasterSurface& raster = game.surface.Raster();
  std::uint64_t drawn = 0;
  std::uint64_t skipped = 0;
  for (auto _ : state) {
    const std::uint64_t drawnBefore = raster.DrawnSegments();
    const std::uint64_t skippedBefore = raster.SkippedSegments();
    const Clock::time_point t0 = Clock::now();
    game.form.ButAcc_Click(1);
    state.SetIterationTime(times.Add(t0));
    drawn = raster.DrawnSegments() - drawnBefore;
    skipped = raster.SkippedSegments() - skippedBefore;
    burnedEveryTime = burnedEveryTime && fs.StepNo == before.stepNo + 1;
    PutPictureBack(game, before);
  }
  game.form.ButAcc_Click(1);

  // The burn ran in full, at top speed, and turned no page.
  const bool burned = burnedEveryTime && fs.StepNo == before.stepNo + 1 && fs.Fuel == 0;
  if (!burned || fs.PageX != 0 || fs.PageY != 0) {
    state.SkipWithError("the burn did not run on the page shown");
    return;
  }
  state.counters["median_us"] = times.Median() * 1e6;
  state.counters["speed"] = std::sqrt(fs.VelX * fs.VelX + fs.VelY * fs.VelY);
  state.counters["crashed"] = fs.FlightStatus == kCrashed ? 1 : 0;
  state.counters["beams_cleared"] = fs.BeamsCleared;
  // What the last timed burn drew and skipped.
  state.counters["segments_drawn"] = static_cast<double>(drawn);
  state.counters["segments_skipped"] = static_cast<double>(skipped);
}
BENCHMARK(BM_BurnCommand)
    ->ArgsProduct({{0, 1, 2}, {1, 2}})
    ->ArgNames({"path", "dpr"})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace taldrift::bench
