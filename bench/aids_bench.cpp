// The aids' cost. The burn command of BM_BurnCommand with every aid on (true
// angles, the velocity triangle painted above the picture, the flight-log
// window open) beside the same command with every aid off; and the flight-log
// window's update for each new entry of a whole 500-entry flight.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <functional>

#include "bench_flight.h"
#include "iteration_times.h"
#include "platform/qt/aid_overlay.h"
#include "platform/qt/log_window.h"

namespace taldrift::bench {

namespace {

using Clock = IterationTimes::Clock;

// One timed burn from `before`: the flight put back, then the burn and `after`
// (what the window does next for the aids). Returns the seconds from the burn on.
double TimedBurn(BenchGame& game, const StepSnapshot& before, const std::function<void()>& after) {
  before.Restore(game.form.State());
  const Clock::time_point t0 = Clock::now();
  game.form.ButAcc_Click(1);
  after();
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Arguments: the aids on, and the path (index into kStepPaths). Aids 0: none;
// 1: true angles; 2: true angles and the velocity triangle; 3: those and the
// log window open. The 200th burn at top speed, at device pixel ratio 1, as
// BM_BurnCommand times it; with the log window open, the window's update
// after the command too. What the aids paint is timed by BM_PaintWithAids.
void BM_BurnCommandAids(benchmark::State& state) {
  const int aids = static_cast<int>(state.range(0));
  const StepPath& path = kStepPaths[state.range(1)];
  state.SetLabel(path.name);
  BenchGame game(kUhdPixels, 1);
  game.StartFlight();
  FlightState& fs = game.form.State();
  PrepareTopSpeed(fs, path, kStartFuel - 1);
  LogWindow log(game.form.Log());
  game.form.SetTrueAngles(aids >= 1);
  game.form.SetVectors(aids >= 2);
  game.form.SetLogShown(aids >= 3);
  if (aids >= 3) log.show();
  const StepSnapshot before(fs);
  // One burn untimed, so that the log holds the prepared history (which was
  // written directly) and the window shows it: the timed burns find both as
  // a played flight leaves them.
  game.form.ButAcc_Click(1);
  log.Sync();
  before.Restore(fs);
  game.form.Form_Paint();

  IterationTimes times;
  const std::function<void()> after = [&] {
    if (aids >= 3) log.Sync();
  };
  for (auto _ : state) state.SetIterationTime(times.Record(TimedBurn(game, before, after)));

  if (fs.StepNo != before.stepNo + 1 || fs.Fuel != 0 || fs.PageX != 0 || fs.PageY != 0) {
    state.SkipWithError("the burn did not run on the page shown");
    return;
  }
  if (aids >= 1 && fs.ScaleX != fs.ScaleY) {
    state.SkipWithError("the aids were not on");
    return;
  }
  state.counters["median_us"] = times.Median() * 1e6;
}
BENCHMARK(BM_BurnCommandAids)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}})
    ->ArgNames({"aids", "path"})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The window's paint after a command on a 3840 x 2160 screen: the picture
// copied to the screen, then what the aids paint above it. Aids 0: none; 1:
// true angles (the margins beside the page); 2: those and the triangle.
void BM_PaintWithAids(benchmark::State& state) {
  const int aids = static_cast<int>(state.range(0));
  BenchGame game(kUhdPixels, 1);
  game.StartFlight();
  FlightState& fs = game.form.State();
  PrepareTopSpeed(fs, kStepPaths[0], kStartFuel - 1);
  game.form.SetTrueAngles(aids >= 1);
  game.form.SetVectors(aids >= 2);
  game.form.Form_Paint();
  const QImage& picture = game.surface.Image();
  QImage screen(kUhdPixels, QImage::Format_RGB32);
  const double perMm = game.surface.PixelsPerMillimetre();

  IterationTimes times;
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    {
      QPainter painter(&screen);
      painter.drawImage(QPointF(0, 0), picture);
      PaintAids(painter, game.form, perMm, QSizeF(screen.size()));
    }
    state.SetIterationTime(times.Add(t0));
  }
  state.counters["median_us"] = times.Median() * 1e6;
}
BENCHMARK(BM_PaintWithAids)
    ->DenseRange(0, 2)
    ->ArgName("aids")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// One iteration is a whole flight of 500 entries flown with the log window
// open; each new entry's update of the window (table row, plot points,
// scrolling) is timed on its own, after the command that made it.
void BM_LogUpdatePerEntry(benchmark::State& state) {
  BenchGame game(kUhdPixels, 1);
  game.StartFlight();
  game.form.SetLogShown(true);
  LogWindow log(game.form.Log());
  log.show();
  IterationTimes all;
  IterationTimes late;  // entries 400 to 500: the table and the plot at their fullest
  double slowest = 0;
  int entries = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QueueTopStart(game.random, 20);
    game.form.ButRestart_Click();
    game.form.ButOk_Click(0);
    log.Sync();
    state.ResumeTiming();
    double sum = 0;
    const FlightSummary flight = FlyFullFlight(game.form.State(), [&](Command c) {
      switch (c) {
        case Command::Burn:
          game.form.ButAcc_Click(1);
          break;
        case Command::Coast:
          game.form.ButAcc_Click(0);
          break;
        case Command::TurnClockwise:
          game.form.ButRotate_Click(0);
          break;
      }
      const Clock::time_point t0 = Clock::now();
      log.Sync();
      const double t = all.Add(t0);
      if (game.form.State().StepNo >= 400) late.Add(t0);
      slowest = std::max(slowest, t);
      sum += t;
    });
    entries = flight.entries;
    state.SetIterationTime(sum / std::max(1, flight.entries - 1));
  }
  if (entries != kHistorySize || static_cast<int>(log.SpeedSeries()->count()) != kHistorySize) {
    state.SkipWithError("the flight did not reach 500 entries in the log");
    return;
  }
  state.counters["median_us"] = all.Median() * 1e6;
  state.counters["median_last100_us"] = late.Median() * 1e6;
  state.counters["p99_us"] = all.Quantile(0.99) * 1e6;
  state.counters["max_us"] = slowest * 1e6;
  state.counters["over_1ms"] = static_cast<double>(all.Over(1e-3));
  state.counters["entries"] = static_cast<double>(all.Count());
}
BENCHMARK(BM_LogUpdatePerEntry)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);

}  // namespace

}  // namespace taldrift::bench
