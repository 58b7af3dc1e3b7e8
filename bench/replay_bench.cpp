// The heaviest records within the reading limits (tests/replay/records/heavy):
// how long taldrift-check takes over one, and how long the window's replay of
// one takes to open and to answer a seek, on a 3840 x 2160 picture.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "bench_flight.h"
#include "iteration_times.h"
#include "platform/qt/qt_surface.h"
#include "session/flight_check.h"
#include "session/flight_record.h"
#include "session/replay_session.h"

namespace taldrift::bench {

namespace {

using Clock = IterationTimes::Clock;

const char* const kHeavy[] = {"paints", "resizes", "proportions", "turns"};

std::string HeavyPath(std::int64_t k) {
  return std::string(TALDRIFT_HEAVY_RECORDS "/") + kHeavy[k] + ".taldrift";
}

// What taldrift-check does with one file: read it, parse it, replay it and
// hold the result against the header.
void BM_CheckHeavyRecord(benchmark::State& state) {
  const std::string path = HeavyPath(state.range(0));
  state.SetLabel(kHeavy[state.range(0)]);
  IterationTimes times;
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    const auto bytes = ReadRecordFile(path);
    if (!bytes) {
      state.SkipWithError("the record cannot be read");
      return;
    }
    const ReadRecordResult read = ReadFlightRecord(*bytes);
    if (!read.record) {
      state.SkipWithError("the record does not read");
      return;
    }
    const CheckedFlight checked = CheckFlight(*read.record);
    benchmark::DoNotOptimize(checked.verdict);
    state.SetIterationTime(times.Add(t0));
  }
  state.counters["median_ms"] = times.Median() * 1e3;
}

// The window's replay: opening the record (the session's preparation and
// its first picture), then seeks over its seconds as the bar asks for them:
// to the end (>|), to the start (|<), one back, one on, and far jumps.
void BM_ReplayHeavySeek(benchmark::State& state) {
  const std::string path = HeavyPath(state.range(0));
  state.SetLabel(kHeavy[state.range(0)]);
  const auto bytes = ReadRecordFile(path);
  ReadRecordResult read = bytes ? ReadFlightRecord(*bytes) : ReadRecordResult{};
  if (!read.record) {
    state.SkipWithError("the record does not read");
    return;
  }
  QtSurface picture(kUhdPixels, kLogicalDpi, 1);
  const Clock::time_point opened = Clock::now();
  ReplaySession session(std::move(*read.record), "heavy", picture);
  const double openSeconds = std::chrono::duration<double>(Clock::now() - opened).count();
  const int last = session.Count() - 1;
  IterationTimes times;
  double worst = 0;
  long k = 0;
  for (auto _ : state) {
    int target = 0;
    switch (k++ % 6) {
      case 0:
        target = last;
        break;
      case 1:
        target = 0;
        break;
      case 2:
        target = last / 2;
        break;
      case 3:
        target = last;
        break;
      case 4:
        target = last - 1;
        break;
      default:
        target = static_cast<int>((k * 7919) % (last + 1));
    }
    const Clock::time_point t0 = Clock::now();
    session.Seek(target);
    const double t = times.Add(t0);
    if (t > worst) worst = t;
    state.SetIterationTime(t);
  }
  state.counters["open_ms"] = openSeconds * 1e3;
  state.counters["median_ms"] = times.Median() * 1e3;
  state.counters["max_ms"] = worst * 1e3;
}

}  // namespace

BENCHMARK(BM_CheckHeavyRecord)
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_ReplayHeavySeek)
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

}  // namespace taldrift::bench
