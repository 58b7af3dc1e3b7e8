// Start-up to the first finished frame: the window is built, shown, reaches
// its size, runs Form_Load, and its first frame of the game is painted.

#include <benchmark/benchmark.h>

#include "bench_flight.h"
#include "first_frame.h"
#include "iteration_times.h"
#include "platform/qt/main_window.h"

namespace taldrift::bench {

namespace {

using Clock = IterationTimes::Clock;

enum StartMode { kShowAndStart = 0, kStartAtOnce = 1 };

// Argument 0: the program's own start-up, ShowAndStart (shows the window
// maximised and starts once its size has settled). Argument 1: show, then
// Start at once, to tell the window's own work from its wait.
void BM_StartUp(benchmark::State& state) {
  const auto mode = static_cast<StartMode>(state.range(0));
  state.SetLabel(mode == kShowAndStart ? "ShowAndStart" : "show+Start");
  IterationTimes times;
  int width = 0;
  int height = 0;
  for (auto _ : state) {
    StdRandom random;
    QueueTopStart(random, 10);
    const Clock::time_point t0 = Clock::now();
    MainWindow window(&random);
    FirstFrameWatcher watcher(window);
    if (mode == kShowAndStart) {
      window.ShowAndStart();
    } else {
      window.showMaximized();
      window.Start();
    }
    const bool painted = WaitForFirstFrame(watcher);
    const double seconds = times.Add(t0);
    if (!painted) {
      state.SkipWithError("no first frame");
      return;
    }
    state.SetIterationTime(seconds);
    width = window.Surface().PixelSize().width();
    height = window.Surface().PixelSize().height();
    window.hide();
  }
  state.counters["median_ms"] = times.Median() * 1e3;
  state.counters["surface_w"] = width;
  state.counters["surface_h"] = height;
}
BENCHMARK(BM_StartUp)
    ->Arg(kShowAndStart)
    ->Arg(kStartAtOnce)
    ->ArgName("mode")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace

}  // namespace taldrift::bench
