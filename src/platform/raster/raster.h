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
//     the w rows from top = ceil(yc - w/2 - 0.5) to top + w - 1.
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
#include <cstdint>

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

// Device pixels of a pen `logicalWidth` logical pixels wide: logicalWidth x ratio,
// rounded to the nearest whole number with halves rounded up (2 x 1.25 gives 3), and at
// least 1. A width below 1 counts as 1, as does a ratio that is not a positive number.
int PenPixels(int logicalWidth, double devicePixelRatio);

// A segment in device pixels and the runs of pixels it covers. Visit(clip, f) calls
// f(x, y, count, vertical) for every run inside clip: `count` pixels from (x, y) down a
// column when vertical, along a row otherwise. The runs come column by column (x-major)
// or row by row (y-major), in increasing order.
class SegmentCover {
 public:
  SegmentCover(double x1, double y1, double x2, double y2, int penPixels);

  template <class F>
  void Visit(PixelRect clip, F&& f) const;

 private:
  bool drawable_ = false;
  bool xMajor_ = true;
  // Ordered ends on the major axis (a) and the minor axis (b); slope of b over a.
  double a1_ = 0, b1_ = 0, a2_ = 0, slope_ = 0;
  int pen_ = 1;
};

// Sets every pixel the segment covers inside clip (and inside the buffer) to colour.
// pixels may be null when width or height is 0; stride is in pixels.
void FillSegment(Pixel* pixels, int width, int height, int stride, PixelRect clip,
                 const SegmentCover& segment, Pixel colour);

// A 64-bit hash of the picture: FNV-1a taking one whole 32-bit pixel at a time,
// row by row (h = (h ^ pixel) x 1099511628211 from 14695981039346656037); what
// lies between rows is left out. Front ends compare pictures by it.
std::uint64_t PictureHash(const Pixel* pixels, int width, int height, int stride);

template <class F>
void SegmentCover::Visit(PixelRect clip, F&& f) const {
  if (!drawable_ || clip.Empty()) return;
  const double half = pen_ / 2.0;
  const int aLow = xMajor_ ? clip.left : clip.top;
  const int aHigh = xMajor_ ? clip.right : clip.bottom;
  const int bLow = xMajor_ ? clip.top : clip.left;
  const int bHigh = xMajor_ ? clip.bottom : clip.right;
  // Whole numbers held in doubles until they are known to lie inside the clip.
  const double first = std::max(std::ceil(a1_ - half - 0.5), static_cast<double>(aLow));
  const double end = std::min(std::ceil(a2_ + half - 0.5), static_cast<double>(aHigh));
  if (!(first < end)) return;
  const int iEnd = static_cast<int>(end);
  for (int i = static_cast<int>(first); i < iEnd; ++i) {
    const double centre = b1_ + (i + 0.5 - a1_) * slope_;
    const double top = std::ceil(centre - half - 0.5);
    const double from = std::max(top, static_cast<double>(bLow));
    const double to = std::min(top + pen_, static_cast<double>(bHigh));
    if (!(from < to)) continue;
    const int j = static_cast<int>(from);
    const int count = static_cast<int>(to) - j;
    if (xMajor_) {
      f(i, j, count, true);
    } else {
      f(j, i, count, false);
    }
  }
}

}  // namespace taldrift::raster
