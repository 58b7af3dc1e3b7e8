// AdvanceStep at the top speed of 100 units per second, on paths where the
// samples fall in the boxes of obstacles and beams and so walk their outlines.
// It calls the core below Form1 and includes its own header (flight/flight.h),
// so the benchmarks link taldrift_core_private (bench/CMakeLists.txt).

#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench_flight.h"
#include "flight/flight.h"
#include "iteration_times.h"
#include "taldrift/game.h"

namespace taldrift::bench {

namespace {

// Counts the samples of a step, those that fall in an obstacle's box and those
// in the widened box of beam 3.
class SampleCounter final : public SampleListener {
 public:
  explicit SampleCounter(const FlightState& fs) : fs_(fs) {}
  void OnSample(double SampleX, double SampleY) override {
    ++samples;
    for (Int16 i = 1; i <= fs_.ObstCount; ++i) {
      if (SampleX > fs_.ObstOrgX(i) && SampleY > fs_.ObstOrgY(i) && SampleX < fs_.ObstMaxX(i) &&
          SampleY < fs_.ObstMaxY(i)) {
        ++inObstacleBox;
      }
    }
    constexpr Int16 kBeam = 3;
    const double lowX = std::min(fs_.BeamX1(kBeam), fs_.BeamX2(kBeam)) - 1;
    const double highX = std::max(fs_.BeamX1(kBeam), fs_.BeamX2(kBeam)) + 1;
    const double lowY = std::min(fs_.BeamY1(kBeam), fs_.BeamY2(kBeam)) - 1;
    const double highY = std::max(fs_.BeamY1(kBeam), fs_.BeamY2(kBeam)) + 1;
    if (SampleX > lowX && SampleY > lowY && SampleX < highX && SampleY < highY) ++inBeam3Box;
  }
  int samples = 0;
  int inObstacleBox = 0;
  int inBeam3Box = 0;

 private:
  const FlightState& fs_;
};

// Argument: the path (index into kStepPaths). The ship has made all 200 burns
// and coasts at 100 units per second: 101 samples a second, one unit apart.
// Each iteration puts back what the step changed (a few fields); the crash
// path draws on the surface when it erases a beam.
void BM_AdvanceStep(benchmark::State& state) {
  const StepPath& path = kStepPaths[state.range(0)];
  state.SetLabel(path.name);
  QtSurface surface(kUhdPixels, kLogicalDpi, 1);
  StdRandom random;
  QueueTopStart(random, 10);
  Game game(surface, random);
  NewFlight(game);
  PrepareTopSpeed(game.fs, path, kStartFuel);
  const StepSnapshot before(game.fs);

  SampleCounter counter(game.fs);
  game.sampleListener = &counter;
  AdvanceStep(game, 0);
  game.sampleListener = nullptr;
  const bool crashed = game.fs.FlightStatus == kCrashed;
  const int cleared = game.fs.BeamsCleared;
  before.Restore(game.fs);

  IterationTimes times;
  for (auto _ : state) {
    const IterationTimes::Clock::time_point t0 = IterationTimes::Clock::now();
    AdvanceStep(game, 0);
    before.Restore(game.fs);
    state.SetIterationTime(times.Add(t0));
  }

  state.counters["median_us"] = times.Median() * 1e6;
  state.counters["samples"] = counter.samples;
  state.counters["in_obstacle_box"] = counter.inObstacleBox;
  state.counters["in_beam3_box"] = counter.inBeam3Box;
  state.counters["crashed"] = crashed ? 1 : 0;
  state.counters["beams_cleared"] = cleared;
}
BENCHMARK(BM_AdvanceStep)
    ->DenseRange(0, 2)
    ->ArgName("path")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace taldrift::bench
