// The pixel rules of the rasterizer, as properties over random segments, pen
// widths, slopes and pixel ratios.

#include "raster/raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <utility>
#include <vector>

namespace taldrift::raster {

void PrintTo(const PixelRect& r, std::ostream* os) {
  *os << "[" << r.left << ", " << r.right << ") x [" << r.top << ", " << r.bottom << ")";
}

namespace {

constexpr Pixel kBack = ToPixel(0, 0, 0);
constexpr Pixel kPen = ToPixel(0, 255, 0);
constexpr Pixel kGuard = ToPixel(1, 2, 3);

// A picture of width x height pixels inside a guard band of 8 pixels on every
// side, so a write past the picture's edge shows in the band.
class Canvas {
 public:
  static constexpr int kBand = 8;
  Canvas(int width, int height, Pixel fill = kBack)
      : width_(width),
        height_(height),
        stride_(width + 2 * kBand),
        store_(static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height + 2 * kBand),
               kGuard) {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) At(x, y) = fill;
    }
  }
  Pixel& At(int x, int y) {
    return store_[static_cast<std::size_t>((y + kBand) * stride_ + x + kBand)];
  }
  void Draw(const SegmentCover& s, Pixel colour, PixelRect clip) {
    FillSegment(&At(0, 0), width_, height_, stride_, clip, s, colour);
  }
  void Draw(const SegmentCover& s, Pixel colour) { Draw(s, colour, {0, 0, width_, height_}); }
  bool BandUntouched() const {
    for (int y = -kBand; y < height_ + kBand; ++y) {
      for (int x = -kBand; x < width_ + kBand; ++x) {
        const bool inside = x >= 0 && y >= 0 && x < width_ && y < height_;
        if (!inside &&
            store_[static_cast<std::size_t>((y + kBand) * stride_ + x + kBand)] != kGuard) {
          return false;
        }
      }
    }
    return true;
  }
  int Count(Pixel colour) {
    int n = 0;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) n += At(x, y) == colour ? 1 : 0;
    }
    return n;
  }
  bool operator==(const Canvas& o) const { return store_ == o.store_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  int width_;
  int height_;
  int stride_;
  std::vector<Pixel> store_;
};

struct RandomSegment {
  double x1, y1, x2, y2;
  int pen;
};

// Segments on and around a 97 x 61 picture: fractional ends anywhere from well
// off the picture to inside it, some on pixel edges and centres, some axis
// parallel, diagonal or without length; pens of 1 and 2 logical pixels at
// ratios from 1 to 3.
class Segments {
 public:
  explicit Segments(unsigned seed) : rng_(seed) {}
  RandomSegment Next() {
    std::uniform_real_distribution<double> coord(-40, 140);
    std::uniform_int_distribution<int> kind(0, 7);
    std::uniform_int_distribution<int> half(-40, 280);
    const double ratios[] = {1, 1.25, 1.5, 2, 2.5, 3};
    std::uniform_int_distribution<int> ratio(0, 5);
    std::uniform_int_distribution<int> logical(1, 2);
    RandomSegment s{coord(rng_), coord(rng_), coord(rng_), coord(rng_),
                    PenPixels(logical(rng_), ratios[ratio(rng_)])};
    switch (kind(rng_)) {
      case 0:  // on half pixels: centres and edges, where ties fall
        s = {half(rng_) / 2.0, half(rng_) / 2.0, half(rng_) / 2.0, half(rng_) / 2.0, s.pen};
        break;
      case 1:
        s.y2 = s.y1;
        break;
      case 2:
        s.x2 = s.x1;
        break;
      case 3:
        s.y2 = s.y1 + (s.x2 - s.x1);
        break;
      case 4:
        s.x2 = s.x1;
        s.y2 = s.y1;
        break;
      default:
        break;
    }
    return s;
  }

 private:
  std::mt19937 rng_;
};

SegmentCover Cover(const RandomSegment& s) { return SegmentCover(s.x1, s.y1, s.x2, s.y2, s.pen); }

constexpr int kSegments = 3000;

// Calls check(segment, n) for kSegments random segments, each named in the
// failure messages.
template <class F>
void ForRandomSegments(unsigned seed, F&& check) {
  Segments segments(seed);
  for (int n = 0; n < kSegments; ++n) {
    const RandomSegment s = segments.Next();
    SCOPED_TRACE(testing::Message() << "(" << s.x1 << ", " << s.y1 << ") to (" << s.x2 << ", "
                                    << s.y2 << "), pen " << s.pen);
    check(s, n);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(RasterTest, PenWidthsAreTheLogicalWidthTimesTheRatioRoundedHalfUp) {
  struct Case {
    int logical;
    double ratio;
    int pixels;
  };
  const Case cases[] = {
      {1, 1, 1},
      {2, 1, 2},
      {1, 2, 2},
      {2, 2, 4},
      {1, 1.25, 1},
      {2, 1.25, 3},
      {1, 1.5, 2},
      {2, 1.5, 3},
      {1, 1.75, 2},
      {2, 2.5, 5},
      {1, 0.5, 1},
      {0, 1, 1},
      {-3, 2, 2},
      {1, 0, 1},
      {2, -1, 2},
      {2, std::numeric_limits<double>::quiet_NaN(), 2},
      {1000, 3, kMaxPenPixels},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PenPixels(c.logical, c.ratio), c.pixels) << c.logical << " x " << c.ratio;
  }
}

// Square caps, no blending: a segment covers exactly the pixels whose centres
// lie in its pen's parallelogram, w pixels across the major axis and half a pen
// beyond each end along it. Checked against the geometry in long double, with
// a margin for the rounding of the centre line.
TEST(RasterTest, ASegmentCoversThePixelCentresInsideItsPen) {
  ForRandomSegments(1, [&](const RandomSegment& s, int) {
    Canvas c(97, 61);
    c.Draw(Cover(s), kPen);
    const long double dx = static_cast<long double>(s.x2 - s.x1);
    const long double dy = static_cast<long double>(s.y2 - s.y1);
    const bool xMajor = std::fabs(dx) >= std::fabs(dy);
    const long double half = s.pen / 2.0L;
    // The centre line is taken in fixed point (2^-24 of a pixel, the slope rounded
    // once), so points closer than this to the pen's border may fall either way.
    const long double eps = 1e-5L;
    for (int y = 0; y < c.Height(); ++y) {
      for (int x = 0; x < c.Width(); ++x) {
        const long double px = x + 0.5L;
        const long double py = y + 0.5L;
        // Position along the major axis and distance across it.
        const long double a = xMajor ? px : py;
        const long double b = xMajor ? py : px;
        const long double a1 =
            static_cast<long double>(std::min(xMajor ? s.x1 : s.y1, xMajor ? s.x2 : s.y2));
        const long double a2 =
            static_cast<long double>(std::max(xMajor ? s.x1 : s.y1, xMajor ? s.x2 : s.y2));
        const long double da = xMajor ? dx : dy;
        const long double db = xMajor ? dy : dx;
        const long double slope = da != 0 ? db / da : 0;
        const long double b0 = static_cast<long double>(xMajor ? s.y1 : s.x1);
        const long double a0 = static_cast<long double>(xMajor ? s.x1 : s.y1);
        const long double across = b - (b0 + (a - a0) * slope);
        const bool surelyIn = a >= a1 - half + eps && a < a2 + half - eps &&
                              across >= -half + eps && across < half - eps;
        const bool surelyOut = a < a1 - half - eps || a >= a2 + half + eps ||
                               across < -half - eps || across >= half + eps;
        const bool covered = c.At(x, y) == kPen;
        if (surelyIn) {
          ASSERT_TRUE(covered) << "pixel " << x << ", " << y;
        }
        if (surelyOut) {
          ASSERT_FALSE(covered) << "pixel " << x << ", " << y;
        }
      }
    }
  });
}

// The erase property on a picture full of other colours: drawing a segment
// again in another colour changes exactly the pixels it drew, and nothing else
// it ever writes lies outside the picture.
TEST(RasterTest, ASegmentDrawnAgainInAnotherColourReplacesExactlyItsOwnPixels) {
  std::mt19937 noise(3);
  ForRandomSegments(2, [&](const RandomSegment& s, int) {
    Canvas before(53, 41);
    for (int y = 0; y < before.Height(); ++y) {
      for (int x = 0; x < before.Width(); ++x) before.At(x, y) = 0xff000000u | (noise() & 0xfeu);
    }
    Canvas drawn = before;
    drawn.Draw(Cover(s), kPen);
    Canvas redrawn = drawn;
    redrawn.Draw(Cover(s), ToPixel(255, 255, 255));
    for (int y = 0; y < before.Height(); ++y) {
      for (int x = 0; x < before.Width(); ++x) {
        // Noise never holds the pen's green, so green marks the segment's pixels.
        const bool mine = drawn.At(x, y) == kPen;
        ASSERT_EQ(redrawn.At(x, y), mine ? ToPixel(255, 255, 255) : before.At(x, y))
            << "pixel " << x << ", " << y;
        if (!mine) {
          ASSERT_EQ(drawn.At(x, y), before.At(x, y));
        }
      }
    }
    ASSERT_TRUE(drawn.BandUntouched());
  });
}

// Clip-invariance: through any clip rectangle a segment sets exactly the
// pixels of the whole drawing that lie inside it; drawn in pieces, tile by
// tile, it gives the whole drawing.
TEST(RasterTest, ASegmentDrawnThroughAClipSetsExactlyItsPixelsInsideTheClip) {
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> edge(-10, 70);
  ForRandomSegments(4, [&](const RandomSegment& s, int n) {
    Canvas whole(61, 47);
    whole.Draw(Cover(s), kPen);

    const PixelRect clip{edge(rng), edge(rng), edge(rng), edge(rng)};
    Canvas clipped(61, 47);
    clipped.Draw(Cover(s), kPen, clip);
    for (int y = 0; y < whole.Height(); ++y) {
      for (int x = 0; x < whole.Width(); ++x) {
        const bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
        ASSERT_EQ(clipped.At(x, y), inside ? whole.At(x, y) : kBack) << "pixel " << x << ", " << y;
      }
    }

    const int tile = 1 + n % 13;
    Canvas tiled(61, 47);
    for (int ty = 0; ty < 47; ty += tile) {
      for (int tx = 0; tx < 61; tx += tile) {
        tiled.Draw(Cover(s), kPen, {tx, ty, tx + tile, ty + tile});
      }
    }
    ASSERT_TRUE(tiled == whole);
  });
}

// The pixels of a segment by the fixed-point rule of raster.h, written out one
// column (row) at a time with a multiply per column: the drawing, which comes in
// blocks of many columns, must set exactly these.
std::vector<bool> ColumnByColumn(const RandomSegment& s, PixelRect clip, int width, int height) {
  std::vector<bool> set(static_cast<std::size_t>(width * height));
  clip = Intersect(clip, {0, 0, width, height});
  const bool xMajor = std::fabs(s.x2 - s.x1) >= std::fabs(s.y2 - s.y1);
  double a1 = xMajor ? s.x1 : s.y1, b1 = xMajor ? s.y1 : s.x1;
  double a2 = xMajor ? s.x2 : s.y2, b2 = xMajor ? s.y2 : s.x2;
  if (a2 < a1) {
    std::swap(a1, a2);
    std::swap(b1, b2);
  }
  const double slope = a2 > a1 ? (b2 - b1) / (a2 - a1) : 0;
  const double base = b1 + (0.5 - a1) * slope - 0.5;
  if (!(std::fabs(base) < kFixedReach)) return set;
  const auto baseFixed = static_cast<std::int64_t>(std::nearbyint(base * kFixedOne));
  const auto slopeFixed = static_cast<std::int64_t>(std::nearbyint(slope * kFixedOne));
  const std::int64_t one = std::int64_t{1} << kFixedBits;
  const double half = s.pen / 2.0;
  const int aLow = xMajor ? clip.left : clip.top, aHigh = xMajor ? clip.right : clip.bottom;
  const int bLow = xMajor ? clip.top : clip.left, bHigh = xMajor ? clip.bottom : clip.right;
  for (int i = aLow; i < aHigh; ++i) {
    // Columns whose centre lies in [a1 - w/2, a2 + w/2).
    if (!(i + 0.5 >= a1 - half && i + 0.5 < a2 + half)) continue;
    const std::int64_t edge =
        baseFixed + i * slopeFixed - (std::int64_t{s.pen} << (kFixedBits - 1));
    // ceil(edge / one), by the floor of a division.
    std::int64_t top = edge / one;
    if (top * one < edge) ++top;
    for (std::int64_t b = std::max<std::int64_t>(top, bLow);
         b < std::min<std::int64_t>(top + s.pen, bHigh); ++b) {
      const auto x = static_cast<int>(xMajor ? i : b);
      const auto y = static_cast<int>(xMajor ? b : i);
      set[static_cast<std::size_t>(y * width + x)] = true;
    }
  }
  return set;
}

// Long, nearly axis-parallel segments, whose rows span many columns, and
// steeper ones, each way up and both majors, on a wide strip and a tall one,
// whole and through clips: the blocks hold exactly the rule's pixels.
TEST(RasterTest, BlocksOfColumnsHoldExactlyTheFixedPointRulesPixels) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> along(-300, 1500);
  std::uniform_real_distribution<double> across(-20, 60);
  std::uniform_real_distribution<double> unit(0, 1);
  std::uniform_int_distribution<int> pen(1, 5);
  std::uniform_int_distribution<int> cut(-20, 1220);
  const double slopes[] = {0, 1e-4, 1.0 / 1024, 0.01, 1.0 / 9, 0.124, 0.125, 0.126, 0.3, 1};
  for (int n = 0; n < 1200; ++n) {
    double slope = slopes[n % 10] * (n % 20 < 10 ? 1 : -1) + (n % 3 == 0 ? unit(rng) * 1e-3 : 0);
    double a1 = along(rng);
    double a2 = a1 + (unit(rng) * 1400 - 200);
    double b1 = across(rng);
    if (n % 5 == 4) {
      // On half pixels with a slope of a few 64ths: pen edges fall exactly on
      // pixel edges, where a row ends.
      slope = (1 + n % 7) / 64.0 * (n % 10 < 5 ? 1 : -1);
      a1 = std::floor(a1) + 0.5 * (n % 2);
      a2 = a1 + 64 * (1 + n % 13);
      b1 = std::floor(b1) + 0.5 * (n % 3 == 0 ? 1 : 0);
    }
    const double b2 = b1 + (a2 - a1) * slope;
    const bool wide = n % 2 == 0;
    RandomSegment s =
        wide ? RandomSegment{a1, b1, a2, b2, pen(rng)} : RandomSegment{b1, a1, b2, a2, pen(rng)};
    const int width = wide ? 1200 : 40;
    const int height = wide ? 40 : 1200;
    PixelRect clip{0, 0, width, height};
    if (n % 4 == 1) {
      const int c1 = cut(rng), c2 = cut(rng);
      clip = wide ? PixelRect{std::min(c1, c2), 3, std::max(c1, c2), 37}
                  : PixelRect{3, std::min(c1, c2), 37, std::max(c1, c2)};
    }
    SCOPED_TRACE(testing::Message() << "(" << s.x1 << ", " << s.y1 << ") to (" << s.x2 << ", "
                                    << s.y2 << "), pen " << s.pen);
    Canvas c(width, height);
    c.Draw(Cover(s), kPen, clip);
    const std::vector<bool> expected = ColumnByColumn(s, clip, width, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        ASSERT_EQ(c.At(x, y) == kPen, expected[static_cast<std::size_t>(y * width + x)])
            << "pixel " << x << ", " << y;
      }
    }
    ASSERT_TRUE(c.BandUntouched());
  }
}

// A steep segment visited with its columns announced ahead: the same columns and
// tops as without, each once and in order; the first `lead` of them announced
// before any is given, and each one given as "far" exactly while the column
// `lead` further on is the segment's too. A short segment is announced nothing.
TEST(RasterTest, ASteepSegmentsColumnsAnnouncedAheadAreTheColumnsItDraws) {
  struct Case {
    double x1, y1, x2, y2;
    int pen, lead;
  };
  const Case cases[] = {
      {10.3, 5.2, 400.7, 900.1, 1, 16},  // y-major
      {5.5, 3.5, 700.5, 350.5, 2, 16},   // x-major, on half pixels
      {900.2, 20.9, 30.4, 880.6, 4, 8},  // y-major, drawn from its lower end
      {100, 40, 120, 70, 2, 16},         // 32 rows: twice the lead, announced nothing
      {100, 40, 120, 71, 2, 16},         // 33 rows
  };
  const PixelRect clip{0, 0, 1000, 1000};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x1 << ", " << c.y1 << ") to (" << c.x2 << ", "
                                    << c.y2 << "), lead " << c.lead);
    const SegmentCover s(c.x1, c.y1, c.x2, c.y2, c.pen);
    std::vector<std::pair<int, int>> plain;
    ASSERT_TRUE(s.VisitSteep(clip, [&](int i, int top) { plain.emplace_back(i, top); }));
    ASSERT_GE(plain.size(), 32u);
    std::vector<std::pair<int, int>> announced;
    std::vector<std::pair<int, int>> given;
    std::vector<bool> far;
    ASSERT_TRUE(s.VisitSteep(
        clip, c.lead,
        [&](int i, int top) {
          EXPECT_TRUE(given.empty());
          announced.emplace_back(i, top);
        },
        [&](int i, int top, auto isFar) {
          given.emplace_back(i, top);
          far.push_back(decltype(isFar)::value);
        }));
    EXPECT_EQ(given, plain);
    const auto n = static_cast<int>(plain.size());
    if (n > 2 * c.lead) {
      const std::vector<std::pair<int, int>> first(plain.begin(), plain.begin() + c.lead);
      EXPECT_EQ(announced, first);
      for (int k = 0; k < n; ++k) EXPECT_EQ(far[static_cast<std::size_t>(k)], k + c.lead < n) << k;
    } else {
      EXPECT_TRUE(announced.empty());
      EXPECT_EQ(std::count(far.begin(), far.end(), true), 0);
    }
  }
}

// The same pixels drawn from either end; a wider pen covers all of a narrower
// one's on the same segment.
TEST(RasterTest, DirectionDoesNotMatterAndAWiderPenCoversANarrowerOne) {
  ForRandomSegments(6, [&](const RandomSegment& s, int) {
    Canvas forward(59, 43);
    forward.Draw(Cover(s), kPen);
    Canvas backward(59, 43);
    backward.Draw(SegmentCover(s.x2, s.y2, s.x1, s.y1, s.pen), kPen);
    ASSERT_TRUE(forward == backward);

    Canvas wide(59, 43);
    wide.Draw(SegmentCover(s.x1, s.y1, s.x2, s.y2, s.pen + 1), kPen);
    for (int y = 0; y < 43; ++y) {
      for (int x = 0; x < 59; ++x) {
        if (forward.At(x, y) == kPen) {
          ASSERT_EQ(wide.At(x, y), kPen) << "pixel " << x << ", " << y;
        }
      }
    }
  });
}

// The tiles a segment may cover, which the partial redraw records: every pixel
// it sets lies in one of them, and none lies outside the clip.
// VisitTiles and RowsReached each hold every pixel of the segment inside the
// clip, and nothing outside it.
TEST(RasterTest, TheTilesAndTheRowsOfASegmentHoldAllItsPixels) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> edge(-10, 70);
  ForRandomSegments(8, [&](const RandomSegment& s, int n) {
    const int tile = 1 << (2 + n % 5);
    const PixelRect clip =
        Intersect({edge(rng), edge(rng), edge(rng) + 40, edge(rng) + 40}, {0, 0, 97, 61});
    const int columns = (97 + tile - 1) / tile;
    std::vector<bool> listed(static_cast<std::size_t>(columns * ((61 + tile - 1) / tile)));
    Cover(s).VisitTiles(clip, tile, [&](int tx, int ty) {
      ASSERT_TRUE(tx * tile < clip.right && (tx + 1) * tile > clip.left &&
                  ty * tile < clip.bottom && (ty + 1) * tile > clip.top)
          << "tile " << tx << ", " << ty;
      listed[static_cast<std::size_t>(ty * columns + tx)] = true;
    });
    int top = 0;
    int bottom = 0;
    const bool rows = Cover(s).RowsReached(clip, top, bottom);
    if (rows) {
      ASSERT_TRUE(clip.top <= top && top < bottom && bottom <= clip.bottom);
    }
    Canvas c(97, 61);
    c.Draw(Cover(s), kPen, clip);
    for (int y = 0; y < 61; ++y) {
      for (int x = 0; x < 97; ++x) {
        if (c.At(x, y) == kPen) {
          ASSERT_TRUE(listed[static_cast<std::size_t>((y / tile) * columns + x / tile)])
              << "pixel " << x << ", " << y << ", tiles of " << tile;
          ASSERT_TRUE(rows && top <= y && y < bottom)
              << "pixel " << x << ", " << y << ", rows " << top << " to " << bottom;
        }
      }
    }
  });
}

// Whole shapes at a glance: each column (or row) of a segment gets exactly w
// pixels, and its ends get square caps of half a pen.
TEST(RasterTest, AxisParallelAndDiagonalSegmentsHaveTheirExactPixels) {
  struct Case {
    double x1, y1, x2, y2;
    int pen;
    PixelRect box;  // bounding box of the pixels set on the 16 x 12 picture
    int pixels;     // how many are set
  };
  const Case cases[] = {
      {2, 5.5, 10, 5.5, 1, {1, 5, 10, 6}, 9},     // centres in [1.5, 10.5): columns 1 to 9
      {2, 5, 10, 5, 2, {1, 4, 11, 6}, 20},        // a cap of 1 pixel at each end, rows 4 and 5
      {3.5, 1, 3.5, 9, 1, {3, 0, 4, 9}, 9},       // vertical
      {3, 1, 3, 9, 4, {1, 0, 5, 11}, 44},         // a 4-pixel pen, cut off at the top
      {0.5, 0.5, 8.5, 8.5, 1, {0, 0, 9, 9}, 9},   // diagonal: one pixel per column
      {8.5, 0.5, 0.5, 8.5, 2, {0, 0, 9, 9}, 17},  // rising diagonal, 2 per column
      {5.5, 5.5, 5.5, 5.5, 1, {5, 5, 6, 6}, 1},   // no length: one pen-sized square
      {5, 5, 5, 5, 2, {4, 4, 6, 6}, 4},
      {-50, 3.5, 50, 3.5, 1, {0, 3, 16, 4}, 16},  // across the whole picture
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x1 << ", " << c.y1 << ") to (" << c.x2 << ", "
                                    << c.y2 << "), pen " << c.pen);
    Canvas canvas(16, 12);
    canvas.Draw(SegmentCover(c.x1, c.y1, c.x2, c.y2, c.pen), kPen);
    PixelRect box{16, 12, 0, 0};
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 16; ++x) {
        if (canvas.At(x, y) != kPen) continue;
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
               std::max(box.bottom, y + 1)};
      }
    }
    EXPECT_EQ(box, c.box);
    EXPECT_EQ(canvas.Count(kPen), c.pixels);
    EXPECT_TRUE(canvas.BandUntouched());
  }
}

TEST(RasterTest, FarAwayOrNotFiniteCoordinatesDrawNothingOutsideThePicture) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double big = std::numeric_limits<double>::max();
  struct Case {
    double x1, y1, x2, y2;
    bool draws;
  };
  const Case cases[] = {
      {nan, 1, 5, 5, false},        {1, 1, inf, 5, false},       {-inf, 1, 5, 5, false},
      {-big, 3, big, 3, false},     {-1e12, 5, 1e12, 5.5, true}, {8, -1e15, 8.2, 1e15, true},
      {-1e9, -1e9, 1e9, 1e9, true}, {1e9, 1e9, 2e9, 2e9, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "(" << c.x1 << ", " << c.y1 << ") to (" << c.x2 << ", " << c.y2 << ")");
    Canvas canvas(16, 12);
    canvas.Draw(SegmentCover(c.x1, c.y1, c.x2, c.y2, 2), kPen);
    EXPECT_EQ(canvas.Count(kPen) > 0, c.draws);
    EXPECT_TRUE(canvas.BandUntouched());
  }
}

// The pictures' hash, by which front ends compare pictures: one pixel changed
// anywhere changes it; what lies between the rows does not.
TEST(RasterTest, ThePictureHashSeesEveryPixelAndNoPadding) {
  std::vector<Pixel> a(7 * 5, kBack);
  std::vector<Pixel> b = a;
  const std::uint64_t h = PictureHash(a.data(), 6, 5, 7);
  for (int y = 0; y < 5; ++y) {
    b[static_cast<std::size_t>(y * 7 + 6)] = kPen;  // padding
  }
  EXPECT_EQ(PictureHash(b.data(), 6, 5, 7), h);
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (i % 7 == 6) continue;
    std::vector<Pixel> c = a;
    c[i] = ToPixel(0, 0, 1);
    EXPECT_NE(PictureHash(c.data(), 6, 5, 7), h) << "pixel " << i;
  }
}

}  // namespace
}  // namespace taldrift::raster
