// One burn command at top speed on a 3840 x 2160 QtSurface: the ghost of the
// old position, the time step, the ship at the new position and the view
// refresh with the course, drawn into the image.
//
// Between iterations, outside the timed region, the picture is put back as it
// was before the burn (new ship and trail line erased, the ship at the old
// position, the course over them), so that every burn draws its ship and trail
// onto pixels that do not hold them yet, as in a real flight, and the surface's
// partial redraw meets what the burn really drew over.
//
// BM_BurnCommandCold is the same burn with the picture flushed from every cache
// before it, as after the player's think between two keys; BM_BurnFloorCold
// writes only the pixels that burn changes, in address order, to the picture so
// flushed: the least any burn could cost. BM_BurnCommandPaused waits as long as
// the flush takes, without flushing anything: what the pause alone costs the
// burn, which then finds its own code and data, not only the picture, colder.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#endif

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

#if defined(__x86_64__) || defined(__i386__)
bool HasClflushopt() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  return __get_cpuid_count(7, 0, &a, &b, &c, &d) != 0 && (b & (1u << 23)) != 0;
}

// clflushopt is pipelined: 1.5 ms for a 33 MB picture, where clflush takes 70 ms
// in a virtual machine.
__attribute__((target("clflushopt"))) void FlushLinesOpt(char* p, std::size_t n) {
  for (std::size_t i = 0; i < n; i += 64) _mm_clflushopt(p + i);
  _mm_sfence();
}

void FlushLines(char* p, std::size_t n) {
  for (std::size_t i = 0; i < n; i += 64) _mm_clflush(p + i);
  _mm_mfence();
}
#endif

// Pushes the picture, and only the picture, out of every cache level to memory;
// the rest of the game stays where the burn before left it.
void FlushPicture(const RasterSurface& raster) {
  const RasterSurface::Buffer& b = raster.Pixels();
  auto* bytes = reinterpret_cast<char*>(b.pixels);
  const std::size_t size = static_cast<std::size_t>(b.stride) * static_cast<std::size_t>(b.height) *
                           sizeof(RasterSurface::Pixel);
#if defined(__x86_64__) || defined(__i386__)
  static const bool opt = HasClflushopt();
  if (opt) {
    FlushLinesOpt(bytes, size);
  } else {
    FlushLines(bytes, size);
  }
#else
  // Elsewhere: a read of four times the picture's size of other memory.
  static const std::vector<std::uint64_t> sweep(size / 2, 1);
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < sweep.size(); i += 8) sum += sweep[i];
  benchmark::DoNotOptimize(sum);
  benchmark::DoNotOptimize(bytes);
#endif
  benchmark::ClobberMemory();
}

// Arguments of every burn benchmark: the path (index into kStepPaths) and the
// device pixel ratio. The flight has given 199 burns along the path's heading,
// so the burn is the 200th and ends at the top speed of 100 units per second.
struct BurnSetup {
  explicit BurnSetup(benchmark::State& state)
      : path(kStepPaths[state.range(0)]), game(kUhdPixels, static_cast<double>(state.range(1))) {
    state.SetLabel(path.name);
    game.StartFlight();
    PrepareTopSpeed(game.form.State(), path, kStartFuel - 1);
    // The picture the player would see before the burn, shown.
    game.form.Form_Paint();
    game.surface.Finish();
  }
  const StepPath& path;
  BenchGame game;
};

// What comes before each timed burn.
enum class Before { kNothing, kFlush, kPause };

// Waits about as long as FlushPicture takes, touching no memory.
void Pause() {
  const Clock::time_point start = Clock::now();
  while (Clock::now() - start < std::chrono::microseconds(1500)) {
  }
}

// The burn command timed, after `before`.
void TimeBurnCommand(benchmark::State& state, Before before) {
  BurnSetup setup(state);
  BenchGame& game = setup.game;
  FlightState& fs = game.form.State();
  const StepSnapshot start(fs);

  IterationTimes times;
  bool burnedEveryTime = true;
  const RasterSurface& raster = game.surface.Raster();
  std::uint64_t drawn = 0;
  std::uint64_t skipped = 0;
  std::uint64_t written = 0;
  for (auto _ : state) {
    const std::uint64_t drawnBefore = raster.DrawnSegments();
    const std::uint64_t skippedBefore = raster.SkippedSegments();
    const std::uint64_t writtenBefore = raster.WrittenPixels();
    if (before == Before::kFlush) FlushPicture(raster);
    if (before == Before::kPause) Pause();
    const Clock::time_point t0 = Clock::now();
    game.form.ButAcc_Click(1);
    state.SetIterationTime(times.Add(t0));
    drawn = raster.DrawnSegments() - drawnBefore;
    skipped = raster.SkippedSegments() - skippedBefore;
    written = raster.WrittenPixels() - writtenBefore;
    burnedEveryTime = burnedEveryTime && fs.StepNo == start.stepNo + 1;
    PutPictureBack(game, start);
  }
  game.form.ButAcc_Click(1);

  // The burn ran in full, at top speed, and turned no page.
  const bool burned = burnedEveryTime && fs.StepNo == start.stepNo + 1 && fs.Fuel == 0;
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
  state.counters["pixels_written"] = static_cast<double>(written);
}

void BM_BurnCommand(benchmark::State& state) { TimeBurnCommand(state, Before::kNothing); }
BENCHMARK(BM_BurnCommand)
    ->ArgsProduct({{0, 1, 2}, {1, 2}})
    ->ArgNames({"path", "dpr"})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_BurnCommandCold(benchmark::State& state) { TimeBurnCommand(state, Before::kFlush); }
// A flush takes milliseconds: a fixed number of burns.
constexpr int kColdBurns = 200;

BENCHMARK(BM_BurnCommandCold)
    ->ArgsProduct({{0, 1}, {1, 2}})
    ->ArgNames({"path", "dpr"})
    ->Iterations(kColdBurns)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_BurnCommandPaused(benchmark::State& state) { TimeBurnCommand(state, Before::kPause); }
BENCHMARK(BM_BurnCommandPaused)
    ->ArgsProduct({{0, 1}, {1, 2}})
    ->ArgNames({"path", "dpr"})
    ->Iterations(kColdBurns)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The floor of the cold burn: the pixels the burn changes (found by comparing
// the picture before and after one burn) written to the flushed picture, and
// nothing else.
void BM_BurnFloorCold(benchmark::State& state) {
  BurnSetup setup(state);
  BenchGame& game = setup.game;
  FlightState& fs = game.form.State();
  const StepSnapshot before(fs);
  // One burn and the picture put back, so that the picture is the one every
  // timed burn of BM_BurnCommandCold starts from.
  game.form.ButAcc_Click(1);
  PutPictureBack(game, before);
  RasterSurface& raster = game.surface.Raster();
  const RasterSurface::Buffer& b = raster.Pixels();
  const std::size_t size = static_cast<std::size_t>(b.stride) * static_cast<std::size_t>(b.height);
  const std::vector<RasterSurface::Pixel> start(b.pixels, b.pixels + size);
  game.form.ButAcc_Click(1);
  struct Change {
    std::size_t at;
    RasterSurface::Pixel was, now;
  };
  std::vector<Change> changes;
  for (std::size_t i = 0; i < size; ++i) {
    if (b.pixels[i] != start[i]) changes.push_back({i, start[i], b.pixels[i]});
  }
  PutPictureBack(game, before);
  for (const Change& c : changes) b.pixels[c.at] = c.was;

  IterationTimes times;
  RasterSurface::Pixel* const pixels = b.pixels;
  for (auto _ : state) {
    FlushPicture(raster);
    const Clock::time_point t0 = Clock::now();
    for (const Change& c : changes) pixels[c.at] = c.now;
    benchmark::ClobberMemory();
    state.SetIterationTime(times.Add(t0));
    for (const Change& c : changes) pixels[c.at] = c.was;
  }
  state.counters["median_us"] = times.Median() * 1e6;
  state.counters["changed_pixels"] = static_cast<double>(changes.size());
}
BENCHMARK(BM_BurnFloorCold)
    ->ArgsProduct({{0, 1}, {1, 2}})
    ->ArgNames({"path", "dpr"})
    ->Iterations(kColdBurns)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace taldrift::bench
