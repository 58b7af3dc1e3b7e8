// Sine and cosine as the game takes them: PortableSinCos on the angles of the 24
// headings (the table), the computation behind it on the same angles, and the
// platform's std::sin and std::cos beside them for scale. RotatePoint takes one
// pair for every outline point of every ship drawn.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

#include "numeric/trig.h"
#include "taldrift/flight_state.h"

namespace taldrift::bench {

namespace {

std::array<double, 24> HeadingAngles() {
  std::array<double, 24> angles{};
  for (int i = 0; i < 24; ++i)
    angles[static_cast<std::size_t>(i)] = static_cast<Int16>(15 * i) * kPi / 180;
  return angles;
}

template <typename F>
void RunOverHeadings(benchmark::State& state, F sinCos) {
  const std::array<double, 24> angles = HeadingAngles();
  for (auto _ : state) {
    for (const double x : angles) {
      const SinCos t = sinCos(x);
      benchmark::DoNotOptimize(t.sin);
      benchmark::DoNotOptimize(t.cos);
    }
  }
  state.SetItemsProcessed(state.iterations() * 24);
}

void BM_SinCos_HeadingTable(benchmark::State& state) { RunOverHeadings(state, PortableSinCos); }
void BM_SinCos_Computed(benchmark::State& state) { RunOverHeadings(state, ComputeSinCos); }
void BM_SinCos_PlatformLibm(benchmark::State& state) {
  RunOverHeadings(state, [](double x) { return SinCos{std::sin(x), std::cos(x)}; });
}

BENCHMARK(BM_SinCos_HeadingTable)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_SinCos_Computed)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_SinCos_PlatformLibm)->Unit(benchmark::kNanosecond);

}  // namespace

}  // namespace taldrift::bench
