// The page's surface: the rasterizer's pixels in the canvas's byte order, the
// changed rectangles the page copies, and the picture's size limits.

#include "platform/web/page_surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "raster/raster_surface.h"

namespace taldrift {
namespace {

using raster::Pixel;

// A page of 400 x 300 CSS pixels at a ratio.
void SizePage(PageSurface& s, double ratio) {
  s.Resize(400, 300, static_cast<int>(std::lround(400 * ratio)),
           static_cast<int>(std::lround(300 * ratio)), ratio);
}

std::size_t Whole(int v) { return static_cast<std::size_t>(v); }

std::vector<std::uint8_t> Copy(const PageSurface& s) {
  const std::size_t n = Whole(s.PixelWidth()) * Whole(s.PixelHeight()) * 4;
  return std::vector<std::uint8_t>(s.Bytes(), s.Bytes() + n);
}

TEST(PageSurfaceTest, PixelsAreTheRasterizersInTheCanvasByteOrder) {
  // The same drawing on the rasterizer's own surface, pixel for pixel with red
  // and blue in the order ImageData wants: R, G, B, A.
  for (const double ratio : {1.0, 1.25, 2.0, 3.0}) {
    PageSurface page;
    SizePage(page, ratio);
    const int w = page.PixelWidth();
    const int h = page.PixelHeight();
    std::vector<Pixel> own(Whole(w) * Whole(h));
    RasterSurface raster({own.data(), w, h, w}, ratio, 96 / 25.4 * ratio);

    std::mt19937 rng(7);
    std::uniform_real_distribution<double> mm(-10, 120);
    for (Surface* s : {static_cast<Surface*>(&page), static_cast<Surface*>(&raster)}) {
      rng.seed(7);
      s->SetBackColor(Rgb(1, 2, 3));
      s->Cls();
      for (int i = 0; i < 200; ++i) {
        s->SetForeColor(Rgb(static_cast<int>(rng() % 256), 100, static_cast<int>(rng() % 256)));
        s->SetDrawWidth(1 + static_cast<int>(rng() % 3));
        if (i % 3 == 0) {
          s->LineTo(mm(rng), mm(rng));
        } else {
          s->Line(mm(rng), mm(rng), mm(rng), mm(rng));
        }
      }
    }
    const std::uint8_t* bytes = page.Bytes();
    int differing = 0;
    for (std::size_t i = 0; i < own.size(); ++i) {
      const Pixel p = own[i];
      const std::uint8_t want[4] = {static_cast<std::uint8_t>(p >> 16),
                                    static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p),
                                    0xff};
      for (int k = 0; k < 4; ++k)
        differing += bytes[i * 4 + static_cast<std::size_t>(k)] != want[k];
    }
    EXPECT_EQ(differing, 0) << "ratio " << ratio;
    EXPECT_DOUBLE_EQ(page.ScaleWidth(), raster.ScaleWidth());
  }
}

bool Inside(const std::vector<raster::PixelRect>& rects, int x, int y) {
  for (const raster::PixelRect& r : rects) {
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  }
  return false;
}

long Pixels(const std::vector<raster::PixelRect>& rects) {
  long n = 0;
  for (const raster::PixelRect& r : rects)
    n += static_cast<long>(r.right - r.left) * (r.bottom - r.top);
  return n;
}

TEST(PageSurfaceTest, TheChangedRectanglesHoldEveryChangedPixel) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> mm(-30, 140);
  for (const double ratio : {1.0, 1.5, 2.5}) {
    PageSurface s;
    SizePage(s, ratio);
    const std::vector<raster::PixelRect> whole{{0, 0, s.PixelWidth(), s.PixelHeight()}};
    EXPECT_EQ(s.TakeChanged(), whole);
    EXPECT_TRUE(s.TakeChanged().empty());
    for (int i = 0; i < 300; ++i) {
      const std::vector<std::uint8_t> before = Copy(s);
      // A few segments at a time, some of them drawn again, as the game's
      // refresh draws its course again over what changed.
      const int segments = 1 + static_cast<int>(rng() % 4);
      for (int k = 0; k < segments; ++k) {
        s.SetForeColor(Rgb(static_cast<int>(rng() % 4) * 80, 255, 0));
        s.SetDrawWidth(1 + static_cast<int>(rng() % 4));
        s.Line(mm(rng), mm(rng), mm(rng), mm(rng));
      }
      const std::vector<raster::PixelRect> rects = s.TakeChanged();
      const std::vector<std::uint8_t> after = Copy(s);
      for (const raster::PixelRect& r : rects) {
        EXPECT_FALSE(r.Empty());
        EXPECT_GE(r.left, 0);
        EXPECT_GE(r.top, 0);
        EXPECT_LE(r.right, s.PixelWidth());
        EXPECT_LE(r.bottom, s.PixelHeight());
      }
      for (int y = 0; y < s.PixelHeight(); ++y) {
        for (int x = 0; x < s.PixelWidth(); ++x) {
          const std::size_t at = (Whole(y) * Whole(s.PixelWidth()) + Whole(x)) * 4;
          const bool changed = std::memcmp(&before[at], &after[at], 4) != 0;
          ASSERT_TRUE(!changed || Inside(rects, x, y))
              << "pixel " << x << "," << y << " ratio " << ratio;
        }
      }
    }
    s.Cls();
    EXPECT_EQ(s.TakeChanged(), whole);
  }
}

// A short segment across a long one, and the long one drawn again over it as
// the refresh does: only the tiles around the crossing are copied, not the
// long segment's box.
TEST(PageSurfaceTest, ADrawingOverALongSegmentCopiesOnlyTheTilesItTouched) {
  PageSurface s;
  s.Resize(1600, 1000, 1600, 1000, 1);
  s.SetForeColor(Rgb(255, 255, 255));
  s.Line(5, 5, 400, 250);  // corner to corner, about 1500 x 950 pixels
  s.TakeChanged();
  s.SetForeColor(Rgb(0, 255, 0));
  s.Line(200, 120, 205, 130);
  s.SetForeColor(Rgb(255, 255, 255));
  s.Line(5, 5, 400, 250);
  const std::vector<raster::PixelRect> rects = s.TakeChanged();
  ASSERT_FALSE(rects.empty());
  EXPECT_LE(Pixels(rects), 9 * 64 * 64) << rects.size() << " rectangles";
  // Nothing changed since: nothing to copy, and a segment drawn again in its
  // own colour over an unchanged picture copies nothing either.
  EXPECT_TRUE(s.TakeChanged().empty());
  s.Line(5, 5, 400, 250);
  EXPECT_TRUE(s.TakeChanged().empty());
}

// A canvas just given its size shows only black. Over it, a picture whose last
// clear was to black needs only the tiles drawn since that clear, whether the
// clear was the game's or the one a new picture waits for, and every pixel
// that is not black lies in them. Anything else is the whole picture again:
// a clear to another colour, or no clear since the last copy.
TEST(PageSurfaceTest, OverABlackCanvasOnlyWhatWasDrawnAfterABlackClearIsCopied) {
  const std::uint8_t kBlack[4] = {0, 0, 0, 0xff};
  for (const bool gameClears : {false, true}) {
    PageSurface s;
    s.Resize(1600, 1000, 1600, 1000, 1);
    const std::vector<raster::PixelRect> whole{{0, 0, 1600, 1000}};
    if (gameClears) {
      s.SetBackColor(Rgb(255, 255, 255));
      s.Cls();
      s.Line(30, 30, 40, 40);
      s.SetBackColor(Rgb(0, 0, 0));
      s.Cls();
    }
    s.SetForeColor(Rgb(255, 255, 255));
    s.Line(10, 10, 60, 40);
    s.SetForeColor(Rgb(0, 255, 0));
    s.SetDrawWidth(3);
    s.Line(100, 200, 130, 200);
    const std::vector<raster::PixelRect> rects = s.TakeChanged(true);
    ASSERT_FALSE(rects.empty());
    EXPECT_LE(Pixels(rects), 1600L * 1000 / 8) << rects.size() << " rectangles";
    const std::vector<std::uint8_t> bytes = Copy(s);
    for (int y = 0; y < 1000; ++y) {
      for (int x = 0; x < 1600; ++x) {
        const std::size_t at = (Whole(y) * 1600 + Whole(x)) * 4;
        ASSERT_TRUE(std::memcmp(&bytes[at], kBlack, 4) == 0 || Inside(rects, x, y))
            << "pixel " << x << "," << y << (gameClears ? ", cleared by the game" : "");
      }
    }
    // No clear since the last copy: the canvas's black says nothing of it.
    s.Line(10, 100, 20, 100);
    EXPECT_EQ(s.TakeChanged(true), whole);
    // A clear to another colour, over a black canvas or any other.
    s.SetBackColor(Rgb(0, 0, 1));
    s.Cls();
    EXPECT_EQ(s.TakeChanged(true), whole);
    // A black clear over a canvas that shows the last picture.
    s.SetBackColor(Rgb(0, 0, 0));
    s.Cls();
    s.Line(10, 100, 20, 100);
    EXPECT_EQ(s.TakeChanged(false), whole);
  }
}

// Over a black canvas the first copy waits for no more than it copies: the
// rectangles listed hold their pixels at Address() at once, and the rest of the
// clear is written by Finish() or by the next line drawn, whichever comes first.
TEST(PageSurfaceTest, OverABlackCanvasTheRestOfTheClearWaitsUntilFinishedOrDrawnOver) {
  for (const bool drawNext : {false, true}) {
    PageSurface s;
    PageSurface all;
    for (PageSurface* p : {&s, &all}) {
      p->Resize(1600, 1000, 1600, 1000, 1);
      p->SetBackColor(Rgb(0, 0, 0));
      p->Cls();
      p->SetForeColor(Rgb(255, 255, 255));
      p->Line(10, 10, 60, 40);
      p->SetForeColor(Rgb(0, 255, 0));
      p->SetDrawWidth(3);
      p->Line(100, 200, 130, 200);
    }
    const std::vector<raster::PixelRect> rects = s.TakeChanged(true);
    const std::vector<std::uint8_t> expected = Copy(all);
    const auto same = [&](int x, int y) {
      const std::size_t at = (Whole(y) * 1600 + Whole(x)) * 4;
      return std::memcmp(s.Address() + at, &expected[at], 4) == 0;
    };
    for (const raster::PixelRect& r : rects) {
      for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) ASSERT_TRUE(same(x, y)) << x << "," << y;
      }
    }
    if (drawNext) {
      for (PageSurface* p : {&s, &all}) p->Line(5, 250, 400, 250);
    } else {
      s.Finish();
    }
    const std::vector<std::uint8_t> after = Copy(all);
    ASSERT_EQ(std::memcmp(s.Address(), after.data(), after.size()), 0)
        << (drawNext ? "drawn over" : "finished");
  }
}

// Changes in more tiles apart than there may be rectangles: one box around them.
TEST(PageSurfaceTest, ChangesAllOverAreCopiedAsOneBox) {
  PageSurface s;
  s.Resize(3840, 2160, 3840, 2160, 1);
  s.TakeChanged();
  s.SetForeColor(Rgb(255, 255, 255));
  const double mm = 25.4 / 96;  // one pixel
  int dots = 0;
  // Every other tile of every other tile row, a dot at its centre: runs that
  // neither touch nor join.
  for (int ty = 1; ty < 33 && dots <= static_cast<int>(PageSurface::kMaxRects); ty += 2) {
    for (int tx = 1; tx < 59; tx += 2, ++dots) {
      s.Line((tx * 64 + 32) * mm, (ty * 64 + 32) * mm, (tx * 64 + 33) * mm, (ty * 64 + 32) * mm);
    }
  }
  ASSERT_GT(dots, static_cast<int>(PageSurface::kMaxRects));
  const std::vector<raster::PixelRect> rects = s.TakeChanged();
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_LE(rects[0].left, 64 + 32);
  EXPECT_LE(rects[0].top, 64 + 32);
  EXPECT_GT(rects[0].right, 37 * 64 + 32);
  EXPECT_LE(rects[0].right, s.PixelWidth());
  EXPECT_LE(rects[0].bottom, s.PixelHeight());
}

TEST(PageSurfaceTest, SegmentsOffThePictureOrNotFiniteChangeNothing) {
  PageSurface s;
  SizePage(s, 2);
  s.TakeChanged();
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  s.SetForeColor(Rgb(255, 255, 255));
  s.Line(-1e9, -1e9, -5e8, -1e9);
  s.Line(1e300, 5, 2e300, 6);
  s.Line(0, 0, inf, 10);
  s.Line(nan, 1, 2, 3);
  EXPECT_TRUE(s.TakeChanged().empty());
}

TEST(PageSurfaceTest, PictureSizesFromNothingToMoreThanIsKept) {
  struct Case {
    int cssW, cssH, devW, devH;
    double ratio;
    int wantW, wantH;  // -1: only the limits apply
  };
  const Case cases[] = {
      {1280, 800, 1280, 800, 1, 1280, 800},
      {1001, 601, 1101, 661, 1.1, 1101, 661},
      {0, 0, 0, 0, 1, 0, 0},
      {500, 0, 500, 0, 2, 0, 0},
      {300, 200, 900, 600, std::numeric_limits<double>::quiet_NaN(), 900, 600},
      {3840, 2160, 11520, 6480, 3, -1, -1},
      {20000, 12000, 40000, 24000, 2, -1, -1},
      {100000, 10, 100000, 10, 1, -1, -1},
  };
  for (const Case& c : cases) {
    PageSurface s;
    s.Resize(c.cssW, c.cssH, c.devW, c.devH, c.ratio);
    const double area = static_cast<double>(s.PixelWidth()) * s.PixelHeight();
    EXPECT_LE(s.PixelWidth(), PageSurface::kMaxSide);
    EXPECT_LE(s.PixelHeight(), PageSurface::kMaxSide);
    EXPECT_LE(area, PageSurface::kMaxPixels);
    if (c.wantW >= 0) {
      EXPECT_EQ(s.PixelWidth(), c.wantW) << c.cssW << " x " << c.cssH;
      EXPECT_EQ(s.PixelHeight(), c.wantH) << c.cssW << " x " << c.cssH;
    } else {
      // Kept smaller, it still spans the window's millimetres.
      EXPECT_GT(area, 0);
      EXPECT_NEAR(s.ScaleWidth() / (c.cssW * 25.4 / 96), 1, 0.002) << c.cssW << " x " << c.cssH;
      EXPECT_LT(s.DevicePixelRatio(), c.ratio);
    }
    if (area == 0) {
      EXPECT_EQ(s.Bytes(), nullptr);
      EXPECT_EQ(s.ScaleWidth(), 0);
      s.Line(0, 0, 10, 10);
      s.Cls();
      EXPECT_TRUE(s.TakeChanged().empty());
    }
  }
}

}  // namespace
}  // namespace taldrift
