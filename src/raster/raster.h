#pragma once
// The pixel rule of every segment the game draws, in device pixels.
//
// A pixel (i, j) covers [i, i + 1) x [j, j + 1); its centre is (i + 0.5, j + 0.5).
// A segment from (x1, y1) to (x2, y2) with a pen of w whole pixels (w >= 1) is
// walked along its major axis, the axis on which it is longer (x when |dx| >= |dy|).
// For an x-major segment, with its ends ordered so that x1 <= x2 and m its slope
// (0 when it has no length):
//   - it covers the columns i whose centre X = i + 0.5 lies in [x1 - w/2, x2 + w/2):
//     the square caps, half the pen beyond each end;
//   - in column i the centre line is at yc = y1 + (X - x1) * m, and the segment covers
//     the w rows from top = ceil(yc - w/2 - 0.5) to top + w - 1. yc - 0.5 is taken in
//     fixed point with 24 fractional bits: c0 = y1 + (0.5 - x1) * m - 0.5 (its value at
//     column 0) and m are each rounded to a multiple of 2^-24 once, and column i has
//     c0 + i * m in exact integer arithmetic. (A segment whose c0 lies 2^31 pixels or
//     more from 0 has no pixel on any buffer and draws nothing.)
// A y-major segment is the same with the axes swapped. Nothing is blended: every covered
// pixel takes the pen colour.
//
// What follows from it:
//   - each pixel's membership depends only on its own column (or row) and the segment,
//     never on which part of the buffer is drawn: drawing through any clip rectangle
//     sets exactly the covered pixels inside it (clip-invariance);
//   - the same segment in the same pen covers the same pixels, so drawing it again in the
//     back colour removes exactly what it drew (the erase property); drawn from its other
//     end it covers the same pixels too;
//   - a wider pen covers everything a narrower one does on the same segment.
// Coordinates may be fractional and lie anywhere, off the buffer too; a segment with a
// coordinate that is not finite draws nothing.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace taldrift::raster {

// 0xffRRGGBB, the layout of a 32-bit RGB picture (QImage::Format_RGB32).
using Pixel = std::uint32_t;

constexpr Pixel ToPixel(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return 0xff000000u | (Pixel{r} << 16) | (Pixel{g} << 8) | Pixel{b};
}

// Pixels [left, right) x [top, bottom).
struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  bool Empty() const { return right <= left || bottom <= top; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

inline PixelRect Intersect(PixelRect a, PixelRect b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

// The widest pen drawn; a wider one is drawn this wide.
inline constexpr int kMaxPenPixels = 64;

// Fractional bits of the fixed-point centre line (see SegmentCover), and how far
// from pixel 0 its value at column 0 may lie for any pixel to be drawn at all.
inline constexpr int kFixedBits = 24;
inline constexpr double kFixedOne = 16777216.0;      // 2^kFixedBits
inline constexpr double kFixedReach = 2147483648.0;  // 2^31 pixels

// Device pixels of a pen `logicalWidth` logical pixels wide: logicalWidth x ratio,
// rounded to the nearest whole number with halves rounded up (2 x 1.25 gives 3), and at
// least 1. A width below 1 counts as 1, as does a ratio that is not a positive number.
int PenPixels(int logicalWidth, double devicePixelRatio);

// A segment in device pixels and the blocks of pixels it covers. Visit(clip, f) calls
// f(block) for rectangles that together hold exactly the segment's pixels inside clip,
// each pixel once: a block is a stretch of neighbouring columns (x-major) or rows
// (y-major) whose pen lies on the same rows (columns), so that a shallow line comes in
// a few long rows rather than a column at a time. The blocks come along the major
// axis, in increasing order.
class SegmentCover {
 public:
  SegmentCover(double x1, double y1, double x2, double y2, int penPixels);

  template <class F>
  void Visit(PixelRect clip, F&& f) const;

  // The quick case of Visit, for a segment of slope 1/8 or more (a row, or a column
  // of a y-major segment, lasts a few columns at most) whose pen lies inside clip
  // across its whole length there: f(i, top) for every column i (row, y-major) it
  // covers inside clip, the pen on rows (columns) [top, top + Pen()). Returns false,
  // calling nothing, for any other segment; true when f was given every pixel.
  template <class F>
  bool VisitSteep(PixelRect clip, F&& f) const;
  // The same for a caller that asks the caches for the pixels to come: f(i, top,
  // far) for every column, where far (std::true_type or std::false_type) says
  // whether the column `lead` further on is still one of the segment's; and
  // first ahead(i, top) for the first `lead` columns. Only a segment of more than
  // 2 x lead columns inside clip is given any true far or ahead call.
  template <class F, class A>
  bool VisitSteep(PixelRect clip, int lead, A&& ahead, F&& f) const;

  bool XMajor() const { return xMajor_; }
  // Pixels along the minor axis for one along the major axis.
  double Slope() const { return slope_; }
  int Pen() const { return pen_; }

  // The rows [top, bottom) of clip that hold every pixel Visit gives inside it, and
  // perhaps a row beside them; false when it gives none there.
  bool RowsReached(PixelRect clip, int& top, int& bottom) const;

  // Calls f(tx, ty) for every tile (tiles of `tile` x `tile` pixels from pixel 0)
  // inside clip that may hold a pixel Visit gives: all that do, and perhaps a few
  // more beside them. Much cheaper than Visit for a long segment.
  template <class F>
  void VisitTiles(PixelRect clip, int tile, F&& f) const;

 private:
  // The columns (rows for a y-major segment) [first, end) of the clip that the segment
  // reaches, and the clip's range [bLow, bHigh) across them.
  struct Span {
    int first, end, bLow, bHigh;
  };
  bool Clipped(PixelRect clip, Span& span) const {
    if (!drawable_ || clip.Empty()) return false;
    const double half = pen_ / 2.0;
    // Whole numbers held in doubles until they are known to lie inside the clip.
    const double first =
        std::max(std::ceil(a1_ - half - 0.5), static_cast<double>(xMajor_ ? clip.left : clip.top));
    const double end = std::min(std::ceil(a2_ + half - 0.5),
                                static_cast<double>(xMajor_ ? clip.right : clip.bottom));
    if (!(first < end)) return false;
    span = {static_cast<int>(first), static_cast<int>(end), xMajor_ ? clip.top : clip.left,
            xMajor_ ? clip.bottom : clip.right};
    return true;
  }

  // The minor axis's range [low, high] (whole pixels once truncated) across the
  // columns (rows, y-major) from..to of the span: the centre line at those two,
  // widened by the pen and a pixel for the rounding, inside the span's clip.
  // False when it lies outside the clip there.
  bool MinorReach(const Span& span, int from, int to, double& low, double& high) const {
    const double half = pen_ / 2.0;
    const double c1 = b1_ + (from + 0.5 - a1_) * slope_;
    const double c2 = b1_ + (to + 0.5 - a1_) * slope_;
    low = std::max(std::min(c1, c2) - half - 1, static_cast<double>(span.bLow));
    high = std::min(std::max(c1, c2) + half + 1, static_cast<double>(span.bHigh - 1));
    return low <= high;
  }

  // The centre line in fixed point (kFixedBits fractional bits), taken from its
  // value at column 0 and the slope, both rounded once, so that every column is
  // one integer multiply and add away from them, whatever the clip: the pen's
  // edge in column i is edge0 + i * slope, its first row TopOf(edge). False when
  // no column of any buffer is near the line.
  struct Fixed {
    std::int64_t edge0, slope;
  };
  static constexpr std::int64_t kOne = std::int64_t{1} << kFixedBits;
  static std::int64_t TopOf(std::int64_t edge) { return (edge + kOne - 1) >> kFixedBits; }
  static bool Steep(std::int64_t slope) { return slope >= kOne / 8 || -slope >= kOne / 8; }
  // VisitSteep's work once the span and the line are known.
  template <class F, class A>
  bool SteepUncut(const Span& span, const Fixed& line, int lead, A&& ahead, F&& f) const;
  bool FixedLine(Fixed& line) const {
    const double base = b1_ + (0.5 - a1_) * slope_ - 0.5;
    if (!(std::fabs(base) < kFixedReach)) return false;
    const auto baseFixed = static_cast<std::int64_t>(std::nearbyint(base * kFixedOne));
    // top = ceil(centre - 0.5 - w / 2), in whole pixels.
    line = {baseFixed - (static_cast<std::int64_t>(pen_) << (kFixedBits - 1)),
            static_cast<std::int64_t>(std::nearbyint(slope_ * kFixedOne))};
    return true;
  }

  bool drawable_ = false;
  bool xMajor_ = true;
  // Ordered ends on the major axis (a) and the minor axis (b); slope of b over a.
  double a1_ = 0, b1_ = 0, a2_ = 0, slope_ = 0;
  int pen_ = 1;
};

// Sets n pixels from p to colour, many per instruction where the machine can.
void FillPixels(Pixel* p, std::size_t n, Pixel colour);

// Sets every pixel the segment covers inside clip (and inside the buffer) to colour,
// and returns how many it set. pixels may be null when width or height is 0; stride
// is in pixels.
std::size_t FillSegment(Pixel* pixels, int width, int height, int stride, PixelRect clip,
                        const SegmentCover& segment, Pixel colour);

// A 64-bit hash of the picture: FNV-1a taking one whole 32-bit pixel at a time,
// row by row (h = (h ^ pixel) x 1099511628211 from 14695981039346656037); what
// lies between rows is left out. Front ends compare pictures by it.
std::uint64_t PictureHash(const Pixel* pixels, int width, int height, int stride);

namespace detail {

// floor(a / b) for b > 0, whatever the sign of a.
constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return q - ((a % b != 0 && a < 0) ? 1 : 0);
}

}  // namespace detail

template <class F, class A>
bool SegmentCover::SteepUncut(const Span& span, const Fixed& line, int lead, A&& ahead,
                              F&& f) const {
  if (!Steep(line.slope)) return false;
  const int last = span.end - 1;
  std::int64_t edge = line.edge0 + span.first * line.slope;
  // The top moves one way along the segment: when the pen lies inside the clip
  // at both ends it does at every column.
  const std::int64_t topFirst = TopOf(edge);
  const std::int64_t topLast = TopOf(line.edge0 + static_cast<std::int64_t>(last) * line.slope);
  if (std::min(topFirst, topLast) < span.bLow || std::max(topFirst, topLast) + pen_ > span.bHigh) {
    return false;
  }
  int i = span.first;
  // Worth it for a long segment only: a short one is a few lines, asked for by
  // its own stores at once.
  if (lead > 0 && last - i >= 2 * lead) {
    std::int64_t first = edge;
    for (int j = i; j <= std::min(last, i + lead - 1); ++j, first += line.slope) {
      ahead(j, static_cast<int>(TopOf(first)));
    }
    for (; i + lead <= last; ++i, edge += line.slope) {
      f(i, static_cast<int>(TopOf(edge)), std::true_type{});
    }
  }
  for (; i <= last; ++i, edge += line.slope) f(i, static_cast<int>(TopOf(edge)), std::false_type{});
  return true;
}

template <class F>
bool SegmentCover::VisitSteep(PixelRect clip, F&& f) const {
  return VisitSteep(
      clip, 0, [](int, int) {}, [&](int i, int top, auto) { f(i, top); });
}

template <class F, class A>
bool SegmentCover::VisitSteep(PixelRect clip, int lead, A&& ahead, F&& f) const {
  Span span;
  Fixed line;
  if (!Clipped(clip, span) || !FixedLine(line)) return true;  // no pixel inside clip
  return SteepUncut(span, line, lead, ahead, f);
}

template <class F>
void SegmentCover::Visit(PixelRect clip, F&& f) const {
  Span span;
  Fixed line;
  if (!Clipped(clip, span) || !FixedLine(line)) return;
  const bool whole = SteepUncut(
      span, line, 0, [](int, int) {},
      [&](int i, int top, auto) {
        if (xMajor_) {
          f(PixelRect{i, top, i + 1, top + pen_});
        } else {
          f(PixelRect{top, i, top + pen_, i + 1});
        }
      });
  if (whole) return;
  const int bLow = span.bLow;
  const int bHigh = span.bHigh;
  const std::int64_t edge0 = line.edge0;
  const std::int64_t slopeFixed = line.slope;
  const auto give = [&](int i, int next, std::int64_t top) {
    const std::int64_t from = std::max<std::int64_t>(top, bLow);
    const std::int64_t to = std::min<std::int64_t>(top + pen_, bHigh);
    if (from >= to) return;
    const auto b0 = static_cast<int>(from);
    const auto b1 = static_cast<int>(to);
    if (xMajor_) {
      f(PixelRect{i, b0, next, b1});
    } else {
      f(PixelRect{b0, i, b1, next});
    }
  };
  const int last = span.end - 1;
  // Steep, and cut by the clip: column by column, the edge of the next one an
  // addition away.
  if (Steep(slopeFixed)) {
    std::int64_t edge = edge0 + span.first * slopeFixed;
    for (int i = span.first; i <= last; ++i, edge += slopeFixed) give(i, i + 1, TopOf(edge));
    return;
  }
  // Shallower, a row lasts 8 columns or more, and its last column is found by
  // one division. The top rises with i when the slope is positive: it stays
  // while the edge is at most top * kOne. It falls when negative: it stays while
  // the edge is above (top - 1) * kOne.
  for (int i = span.first; i <= last;) {
    const std::int64_t top = TopOf(edge0 + i * slopeFixed);
    std::int64_t end = last;
    if (slopeFixed > 0) {
      end = std::min<std::int64_t>(last, detail::FloorDiv(top * kOne - edge0, slopeFixed));
    } else if (slopeFixed < 0) {
      end =
          std::min<std::int64_t>(last, detail::FloorDiv(edge0 - (top - 1) * kOne - 1, -slopeFixed));
    }
    const int next = static_cast<int>(end) + 1;
    give(i, next, top);
    i = next;
  }
}

template <class F>
void SegmentCover::VisitTiles(PixelRect clip, int tile, F&& f) const {
  Span span;
  if (!Clipped(clip, span)) return;
  const int iFirst = span.first;
  const int iLast = span.end - 1;
  for (int t = iFirst / tile; t <= iLast / tile; ++t) {
    // The stretch of this tile's columns.
    const int from = std::max(t * tile, iFirst);
    const int to = std::min(t * tile + tile - 1, iLast);
    double low = 0;
    double high = 0;
    if (!MinorReach(span, from, to, low, high)) continue;
    for (int u = static_cast<int>(low) / tile; u <= static_cast<int>(high) / tile; ++u) {
      if (xMajor_) {
        f(t, u);
      } else {
        f(u, t);
      }
    }
  }
}

}  // namespace taldrift::raster
