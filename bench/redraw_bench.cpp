// The full redraw (Form_Paint) of a 500-entry flight against the clear that
// every full redraw starts with, both timed in the same benchmark, turn about,
// on the same 3840 x 2160 QtSurface. Each is timed until its pixels are in the
// picture, as the window has them when it shows the picture (the surface holds a
// full redraw and writes it band by band then: QtSurface::Finish).

#include <benchmark/benchmark.h>

#include <QColor>
#include <cstdint>

#include "bench_flight.h"
#include "iteration_times.h"

namespace taldrift::bench {

namespace {

using Clock = IterationTimes::Clock;

int CountPixels(const QImage& image, QRgb rgb) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if ((line[x] & RGB_MASK) == (rgb & RGB_MASK)) ++n;
    }
  }
  return n;
}

// Argument: the device pixel ratio (1 or 2); the surface has 3840 x 2160
// device pixels either way, and pens are as many device pixels wide.
void BM_FullRedraw500(benchmark::State& state) {
  const auto dpr = static_cast<double>(state.range(0));
  BenchGame game(kUhdPixels, dpr);
  game.StartFlight();
  const FlightSummary flight = FlyFullFlight(game.form);
  if (flight.entries != kHistorySize || flight.offPage != 0 || !flight.flying) {
    state.SkipWithError("the prepared flight does not have 500 entries on the page shown");
    return;
  }

  IterationTimes clear;
  IterationTimes redraw;
  const RasterSurface& raster = game.surface.Raster();
  std::uint64_t drawn = 0;
  std::uint64_t written = 0;
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    game.surface.Cls();
    game.surface.Finish();
    clear.Add(t0);
    const std::uint64_t drawnBefore = raster.DrawnSegments();
    const std::uint64_t writtenBefore = raster.WrittenPixels();
    const Clock::time_point t1 = Clock::now();
    game.form.Form_Paint();
    game.surface.Finish();
    state.SetIterationTime(redraw.Add(t1));
    drawn = raster.DrawnSegments() - drawnBefore;
    written = raster.WrittenPixels() - writtenBefore;
  }

  // Medians of the iterations: the clear, the redraw, and their ratio.
  const double clearMedian = clear.Median();
  const double redrawMedian = redraw.Median();
  state.counters["clear_ms"] = clearMedian * 1e3;
  state.counters["redraw_ms"] = redrawMedian * 1e3;
  state.counters["redraw_per_clear"] = redrawMedian / clearMedian;
  state.counters["entries"] = flight.entries;
  state.counters["burns"] = flight.burns;
  // What the last redraw drew: segments, and pixels written (one for every write).
  state.counters["segments_drawn"] = static_cast<double>(drawn);
  state.counters["pixels_written"] = static_cast<double>(written);
  // The redraw reached the image: pixels in the trail colour.
  const Colour trail = game.form.State().ColTrail;
  const int trailPixels = CountPixels(game.surface.Image(), qRgb(trail.r, trail.g, trail.b));
  if (trailPixels == 0) state.SkipWithError("the redraw left no trail on the image");
  state.counters["trail_pixels"] = trailPixels;
}
BENCHMARK(BM_FullRedraw500)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace taldrift::bench
