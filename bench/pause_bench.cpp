// What a pause costs any code on this machine, the game's apart: a working set
// of cache lines walked in a random cycle, timed warm and after a pause of
// pure arithmetic that touches no memory at all.
//
// On a shared or virtual machine other work on the same core (the host, a
// sibling thread, interrupts) evicts what a program left in the first- and
// second-level caches while it waits; a burn after the player's think then
// finds its code and data colder as well as the picture. This benchmark
// shows how much of a working set of a given size a pause costs, with no code
// of the game in it, so that the burn's figures after a pause can be read
// against the machine's own.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "iteration_times.h"

namespace taldrift::bench {

namespace {

using Clock = IterationTimes::Clock;

// One 64-byte line of the working set: the index of the next line to visit.
struct alignas(64) Line {
  std::size_t next;
};

// A single cycle through every line, in random order, so that the walk's
// loads depend on each other and no prefetcher guesses the next one.
std::vector<Line> MakeCycle(std::size_t lines) {
  std::vector<std::size_t> order(lines);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::mt19937_64 random(12345);
  std::shuffle(order.begin() + 1, order.end(), random);
  std::vector<Line> cycle(lines);
  for (std::size_t i = 0; i < lines; ++i) cycle[order[i]].next = order[(i + 1) % lines];
  return cycle;
}

std::size_t Walk(const std::vector<Line>& cycle) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < cycle.size(); ++i) at = cycle[at].next;
  return at;
}

// Arithmetic alone, for about `micros` microseconds: a chain of multiplies
// held in registers, counted out once against the clock before timing.
std::uint64_t Spin(std::uint64_t rounds) {
  std::uint64_t x = 1;
  for (std::uint64_t i = 0; i < rounds; ++i) {
    x = x * 6364136223846793005ULL + 1442695040888963407ULL;
    benchmark::DoNotOptimize(x);
  }
  return x;
}

std::uint64_t RoundsFor(std::int64_t micros) {
  if (micros <= 0) return 0;
  constexpr std::uint64_t kProbe = 1 << 20;
  const Clock::time_point t0 = Clock::now();
  benchmark::DoNotOptimize(Spin(kProbe));
  const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  return static_cast<std::uint64_t>(static_cast<double>(kProbe) * static_cast<double>(micros) *
                                    1e-6 / seconds);
}

// Arguments: the working set in KB and the pause before each walk in µs.
void BM_WorkingSetAfterPause(benchmark::State& state) {
  const std::size_t lines = static_cast<std::size_t>(state.range(0)) * 1024 / sizeof(Line);
  const std::vector<Line> cycle = MakeCycle(lines);
  const std::uint64_t rounds = RoundsFor(state.range(1));
  benchmark::DoNotOptimize(Walk(cycle));
  IterationTimes times;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Spin(rounds));
    const Clock::time_point t0 = Clock::now();
    benchmark::DoNotOptimize(Walk(cycle));
    state.SetIterationTime(times.Add(t0));
  }
  const double median = times.Median();
  state.counters["median_us"] = median * 1e6;
  state.counters["ns_per_line"] = median * 1e9 / static_cast<double>(lines);
}
BENCHMARK(BM_WorkingSetAfterPause)
    ->ArgsProduct({{32, 128, 512}, {0, 400, 1500}})
    ->ArgNames({"kb", "pause_us"})
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace taldrift::bench
