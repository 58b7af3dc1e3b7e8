// The pixel-buffer surface: millimetres, pens, clear, clip and buffers.

#include "raster/raster_surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace taldrift {
namespace {

using raster::Pixel;

constexpr Colour kGreen = Rgb(0, 255, 0);
constexpr Pixel kGreenPixel = raster::ToPixel(0, 255, 0);

// 400 x 300 logical pixels at 96 DPI and the given ratio, stride padded.
struct Picture {
  explicit Picture(double dpr)
      : width(static_cast<int>(400 * dpr)),
        height(static_cast<int>(300 * dpr)),
        stride(width + 3),
        pixels(static_cast<std::size_t>(stride * height), 0xffabcdefu),
        surface({pixels.data(), width, height, stride}, dpr, 96 / 25.4 * dpr) {}
  Pixel At(int x, int y) const { return pixels[static_cast<std::size_t>(y * stride + x)]; }
  int Count(Pixel p) const {
    int n = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) n += At(x, y) == p ? 1 : 0;
    }
    return n;
  }
  int width, height, stride;
  std::vector<Pixel> pixels;
  RasterSurface surface;
};

TEST(RasterSurfaceTest, MillimetresAndPenWidthsFollowTheRatio) {
  struct Case {
    double dpr;
    int width;
    int rows;
  };
  for (const Case c : {Case{1, 1, 1}, Case{1, 2, 2}, Case{2, 1, 2}, Case{2, 2, 4}, Case{1.5, 1, 2},
                       Case{1.5, 2, 3}}) {
    SCOPED_TRACE(testing::Message() << "dpr " << c.dpr << ", width " << c.width);
    Picture p(c.dpr);
    EXPECT_DOUBLE_EQ(p.surface.ScaleWidth(), p.width / (96 / 25.4 * c.dpr));
    EXPECT_DOUBLE_EQ(p.surface.ScaleHeight(), p.height / (96 / 25.4 * c.dpr));
    p.surface.Cls();
    EXPECT_EQ(p.Count(0xff000000u), p.width * p.height);

    // A horizontal line one inch down covers `rows` rows centred on row 96 x dpr.
    p.surface.SetDrawWidth(c.width);
    p.surface.SetForeColor(kGreen);
    p.surface.Line(0, 25.4, p.surface.ScaleWidth(), 25.4);
    int first = -1;
    int rows = 0;
    for (int y = 0; y < p.height; ++y) {
      if (p.At(p.width / 2, y) == kGreenPixel) {
        if (first < 0) first = y;
        ++rows;
      }
    }
    EXPECT_EQ(rows, c.rows);
    EXPECT_NEAR(first + rows / 2.0, 96 * c.dpr, 0.5);
    // The line spans the whole width, and no stride padding is written.
    EXPECT_EQ(p.Count(kGreenPixel), rows * p.width);
    EXPECT_EQ(p.pixels[static_cast<std::size_t>(first * p.stride + p.width)], 0xffabcdefu);
  }
}

TEST(RasterSurfaceTest, LineToStartsAtTheCurrentPointAndClsResetsIt) {
  Picture a(1);
  Picture b(1);
  for (Picture* p : {&a, &b}) {
    p->surface.SetForeColor(kGreen);
    p->surface.SetDrawWidth(2);
  }
  a.surface.Line(10, 20, 30, 40);
  a.surface.Line(30, 40, 50, 10);
  a.surface.Line(0, 0, 7, 7);
  b.surface.SetCurrentPoint(10, 20);
  b.surface.LineTo(30, 40);
  b.surface.LineTo(50, 10);
  b.surface.SetBackColor(Rgb(0xab, 0xcd, 0xef));
  b.surface.Cls();
  b.surface.Line(10, 20, 30, 40);
  b.surface.Line(30, 40, 50, 10);
  b.surface.SetCurrentPoint(0, 0);
  b.surface.LineTo(7, 7);
  EXPECT_EQ(a.pixels, b.pixels);
  EXPECT_GT(a.Count(kGreenPixel), 0);
}

// A picture drawn through clips that tile it is the picture drawn whole;
// a clear clears only inside the clip.
TEST(RasterSurfaceTest, DrawingThroughTilingClipsGivesTheWholePicture) {
  auto draw = [](RasterSurface& s) {
    s.SetBackColor(Rgb(0, 0, 0));
    s.Cls();
    const double lines[][4] = {{-5, 3, 120, 70.2},
                               {33.3, 80, 34.1, -2},
                               {10, 10, 10, 10},
                               {100.7, 20.25, 20.5, 21},
                               {0, 79.375, 105.8, 0}};
    int n = 0;
    for (const auto& l : lines) {
      s.SetDrawWidth(1 + n % 2);
      s.SetForeColor(Rgb(40 * n, 255 - 30 * n, 7));
      s.Line(l[0], l[1], l[2], l[3]);
      ++n;
    }
  };
  for (double dpr : {1.0, 1.25, 2.0}) {
    Picture whole(dpr);
    draw(whole.surface);
    Picture tiled(dpr);
    for (int y = 0; y < tiled.height; y += 37) {
      for (int x = 0; x < tiled.width; x += 53) {
        tiled.surface.SetClip({x, y, x + 53, y + 37});
        draw(tiled.surface);
      }
    }
    EXPECT_EQ(tiled.pixels, whole.pixels) << "dpr " << dpr;
  }

  Picture p(1);
  p.surface.SetClip({10, 20, 30, 25});
  p.surface.Cls();
  EXPECT_EQ(p.Count(0xff000000u), 20 * 5);
  p.surface.ResetClip();
  p.surface.Cls();
  EXPECT_EQ(p.Count(0xff000000u), p.width * p.height);
}

// Partial redraw: a segment drawn again in the colour it has is skipped while
// nothing drawn in another colour came near it; one drawn over is drawn again,
// and the picture is always that of a surface drawing everything. The cut
// crosses only the lower rows of the wide line, in the next row of tiles.
TEST(RasterSurfaceTest, ASegmentIsDrawnAgainOnlyWhenSomethingWasDrawnOverIt) {
  Picture partial(2);
  Picture full(2);
  full.surface.SetPartialRedraw(false);
  const double mm = 25.4 / 96 / 2;  // one device pixel
  struct Step {
    Colour colour;
    int width;
    double x1, y1, x2, y2;  // device pixels
    bool skipped;
  };
  const Colour white = Rgb(255, 255, 255);
  const Step steps[] = {
      {kGreen, 2, 10, 64, 50, 64, false},    // rows 62 to 65, tiles of rows 0 and 1
      {white, 1, 300, 10, 500, 300, false},  // far away
      {kGreen, 2, 10, 64, 50, 64, true},     // nothing came near: skipped
      {white, 1, 300, 10, 500, 300, true},
      {Rgb(0, 0, 0), 1, 20, 66, 30, 66, false},  // cuts rows 65 and 66
      {kGreen, 2, 10, 64, 50, 64, false},        // drawn again
      {Rgb(0, 0, 0), 1, 20, 66, 30, 66, false},  // and over the cut: so is the cut
      {kGreen, 2, 10, 64, 50, 64, false},
      {white, 1, 300, 10, 500, 300, true},  // still skipped
      {kGreen, 2, 10, 64, 50, 64, true},
      {kGreen, 1, 10, 64, 50, 64, false},        // another pen is another segment
      {Rgb(9, 9, 9), 2, 10, 64, 50, 64, false},  // another colour is drawn
  };
  int n = 0;
  for (const Step& step : steps) {
    const std::uint64_t before = partial.surface.SkippedSegments();
    for (Picture* p : {&partial, &full}) {
      p->surface.SetForeColor(step.colour);
      p->surface.SetDrawWidth(step.width);
      p->surface.Line(step.x1 * mm, step.y1 * mm, step.x2 * mm, step.y2 * mm);
    }
    EXPECT_EQ(partial.surface.SkippedSegments() - before, step.skipped ? 1u : 0u) << "step " << n;
    EXPECT_EQ(partial.pixels, full.pixels) << "step " << n;
    ++n;
  }
  // A clear forgets: the same segment is drawn in full afterwards.
  partial.surface.Cls();
  const std::uint64_t before = partial.surface.SkippedSegments();
  partial.surface.Line(10 * mm, 64 * mm, 50 * mm, 64 * mm);
  EXPECT_EQ(partial.surface.SkippedSegments(), before);
  EXPECT_GT(partial.Count(raster::ToPixel(9, 9, 9)), 0);
}

// A long segment that something crossed is drawn again only in the tiles the
// crossing changed, and those tiles are the ones listed as changed. A pixel of
// the segment far from the crossing is altered behind the surface's back (which
// the surface's users must not do) to show where the redraw wrote.
TEST(RasterSurfaceTest, ASegmentDrawnOverIsDrawnAgainOnlyInTheTilesThatChanged) {
  Picture p(2);
  const double mm = 25.4 / 96 / 2;  // one device pixel
  const Colour white = Rgb(255, 255, 255);
  const Pixel whitePixel = raster::ToPixel(255, 255, 255);
  p.surface.SetDrawWidth(1);
  p.surface.SetForeColor(white);
  p.surface.Line(10 * mm, 100 * mm, 790 * mm, 100 * mm);  // row 99 or 100, tile row 1
  ASSERT_TRUE(p.surface.TakeChangedTiles().all);
  int row = 100;
  if (p.At(700, row) != whitePixel) row = 99;
  ASSERT_EQ(p.At(700, row), whitePixel);
  p.pixels[static_cast<std::size_t>(row * p.stride + 700)] = kGreenPixel;  // tile (10, 1)

  p.surface.SetForeColor(kGreen);
  p.surface.Line(200 * mm, 90 * mm, 200 * mm, 110 * mm);  // crosses in tile (3, 1)
  p.surface.SetForeColor(white);
  p.surface.Line(10 * mm, 100 * mm, 790 * mm, 100 * mm);
  EXPECT_EQ(p.At(200, row), whitePixel) << "drawn again where it was crossed";
  EXPECT_EQ(p.At(700, row), kGreenPixel) << "not drawn again where nothing changed";
  const RasterSurface::ChangedTiles changed = p.surface.TakeChangedTiles();
  ASSERT_FALSE(changed.all);
  std::vector<std::uint32_t> tiles = *changed.tiles;
  std::sort(tiles.begin(), tiles.end());
  const auto tile = [&](int tx, int ty) {
    return static_cast<std::uint32_t>(ty * p.surface.TileColumns() + tx);
  };
  // The crossing's tiles, in tile column 3, never the long segment's others.
  const auto columns = static_cast<std::uint32_t>(p.surface.TileColumns());
  for (const std::uint32_t t : tiles) EXPECT_EQ(t % columns, 3u);
  EXPECT_TRUE(std::binary_search(tiles.begin(), tiles.end(), tile(3, 1)));
  EXPECT_TRUE(p.surface.TakeChangedTiles().tiles->empty());
}

TEST(RasterSurfaceTest, ASurfaceWithoutPixelsTakesDrawingQuietly) {
  RasterSurface s({nullptr, 0, 0, 0}, 1, 96 / 25.4);
  s.SetForeColor(kGreen);
  s.Cls();
  s.Line(1, 1, 50, 50);
  s.LineTo(3, 3);
  EXPECT_EQ(s.ScaleWidth(), 0);
  EXPECT_EQ(s.ScaleHeight(), 0);

  // A pointer with no area is no picture either; a new buffer brings pixels.
  std::vector<Pixel> store(20 * 10, 0);
  s.SetBuffer({store.data(), 0, 10, 20}, 1, 96 / 25.4);
  s.Line(0, 0, 5, 2);
  EXPECT_EQ(store, std::vector<Pixel>(200, 0));
  s.SetBuffer({store.data(), 20, 10, 20}, 1, 96 / 25.4);
  s.SetDrawWidth(1);
  s.Line(0, 0.5 * 25.4 / 96, 20 * 25.4 / 96, 0.5 * 25.4 / 96);
  EXPECT_EQ(std::count(store.begin(), store.end(), kGreenPixel), 20);

  // Moved to a copy, it draws on the copy.
  std::vector<Pixel> copy = store;
  s.MoveBuffer(copy.data());
  s.SetForeColor(Rgb(0, 0, 0));
  s.Line(0, 0.5 * 25.4 / 96, 20 * 25.4 / 96, 0.5 * 25.4 / 96);
  EXPECT_EQ(std::count(copy.begin(), copy.end(), kGreenPixel), 0);
  EXPECT_EQ(std::count(store.begin(), store.end(), kGreenPixel), 20);
}

}  // namespace
}  // namespace taldrift
