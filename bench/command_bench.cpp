// One burn command at top speed on a 3840 x 2160 QtSurface: the ghost of the
// old position, the time step, the ship at the new position and the view
// refresh with the course, painting flushed to the image.

#include <benchmark/benchmark.h>

#include <cmath>

#include "bench_flight.h"
#include "iteration_times.h"

namespace taldrift::bench {

namespace {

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
  game.surface.Flush();
  const StepSnapshot before(fs);

  IterationTimes times;
  for (auto _ : state) state.SetIterationTime(times.Record(TimedBurn(game, before)));

  // The burn ran in full, at top speed, and turned no page.
  const bool burned = fs.StepNo == before.stepNo + 1 && fs.Fuel == 0;
  if (!burned || fs.PageX != 0 || fs.PageY != 0) {
    state.SkipWithError("the burn did not run on the page shown");
    return;
  }
  state.counters["median_us"] = times.Median() * 1e6;
  state.counters["speed"] = std::sqrt(fs.VelX * fs.VelX + fs.VelY * fs.VelY);
  state.counters["crashed"] = fs.FlightStatus == kCrashed ? 1 : 0;
  state.counters["beams_cleared"] = fs.BeamsCleared;
}
BENCHMARK(BM_BurnCommand)
    ->ArgsProduct({{0, 1, 2}, {1, 2}})
    ->ArgNames({"path", "dpr"})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace taldrift::bench
