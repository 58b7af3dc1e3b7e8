#include "raster/raster.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace taldrift::raster {

int PenPixels(int logicalWidth, double devicePixelRatio) {
  const double ratio =
      devicePixelRatio > 0 && std::isfinite(devicePixelRatio) ? devicePixelRatio : 1;
  const double pixels = std::floor(std::max(logicalWidth, 1) * ratio + 0.5);
  return static_cast<int>(std::clamp(pixels, 1.0, static_cast<double>(kMaxPenPixels)));
}

SegmentCover::SegmentCover(double x1, double y1, double x2, double y2, int penPixels)
    : pen_(std::clamp(penPixels, 1, kMaxPenPixels)) {
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) {
    return;
  }
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  // Differences of finite coordinates near the largest doubles overflow; such a
  // segment has no pixels anyone could see.
  if (!std::isfinite(dx) || !std::isfinite(dy)) return;
  xMajor_ = std::fabs(dx) >= std::fabs(dy);
  double a1 = xMajor_ ? x1 : y1;
  double b1 = xMajor_ ? y1 : x1;
  double a2 = xMajor_ ? x2 : y2;
  double b2 = xMajor_ ? y2 : x2;
  if (a2 < a1) {
    std::swap(a1, a2);
    std::swap(b1, b2);
  }
  a1_ = a1;
  b1_ = b1;
  a2_ = a2;
  slope_ = a2 > a1 ? (b2 - b1) / (a2 - a1) : 0;
  drawable_ = true;
}

bool SegmentCover::RowsReached(PixelRect clip, int& top, int& bottom) const {
  Span span;
  if (!Clipped(clip, span)) return false;
  if (!xMajor_) {
    top = span.first;
    bottom = span.end;
    return true;
  }
  double low = 0;
  double high = 0;
  if (!MinorReach(span, span.first, span.end - 1, low, high)) return false;
  top = static_cast<int>(low);
  bottom = static_cast<int>(high) + 1;
  return true;
}

void FillPixels(Pixel* p, std::size_t n, Pixel colour) {
  // Blocks of 64 bytes copied from a filled block compile to the widest stores the
  // target has; a loop of single pixels stays one 4-byte store at a time.
  constexpr std::size_t kBlock = 16;
  std::size_t i = 0;
  if (n >= kBlock) {
    Pixel block[kBlock];
    std::fill(block, block + kBlock, colour);
    for (; i + kBlock <= n; i += kBlock) std::memcpy(p + i, block, sizeof block);
  }
  for (; i < n; ++i) p[i] = colour;
}

namespace {

// Columns (rows) of a steep segment between the request for a pixel's line and
// its store.
constexpr int kLead = 16;

// Asks the caches for the line that holds the pixel at `address`, to be written
// soon; the address may lie a row or a pixel outside the picture, which a
// prefetch never faults on. (GCC drops a loop of __builtin_prefetch alone as one
// that does nothing, so x86 has an instruction of its own; elsewhere the
// builtin, which WebAssembly ignores.)
inline void PrefetchLine(std::uintptr_t address) {
#if defined(__x86_64__) || defined(__i386__)
  asm volatile("prefetcht0 (%0)" : : "r"(address));
#else
  __builtin_prefetch(reinterpret_cast<const void*>(address), 1);
#endif
}

}  // namespace

std::size_t FillSegment(Pixel* pixels, int width, int height, int stride, PixelRect clip,
                        const SegmentCover& segment, Pixel colour) {
  if (pixels == nullptr) return 0;
  std::size_t written = 0;
  const PixelRect area = Intersect(clip, PixelRect{0, 0, width, height});
  // A steep segment, uncut: one pen's width of stores per column (row), the
  // column's address from two multiplies.
  const int pen = segment.Pen();
  const std::ptrdiff_t along = segment.XMajor() ? 1 : stride;
  const std::ptrdiff_t down = segment.XMajor() ? stride : 1;
  std::size_t steps = 0;
  // The game's pens are 1 to 4 pixels at ratios up to 2: their stores written
  // out, the rest in a loop.
  // In a big picture each row is many lines and often a page of its own, a
  // stride that no hardware prefetcher follows, so a long segment asks for the
  // line of the column kLead further on with each column's stores: their misses
  // overlap instead of coming one after another. That column's pen lies within a
  // pixel of `far` from this one's (kLead times the slope, rounded).
  const std::uintptr_t far = static_cast<std::uintptr_t>(
      (kLead * along +
       static_cast<std::ptrdiff_t>(std::nearbyint(kLead * segment.Slope())) * down) *
      static_cast<std::ptrdiff_t>(sizeof(Pixel)));
  const auto steep = [&](auto penPixels) {
    return segment.VisitSteep(
        area, kLead,
        [&](int i, int top) {
          const Pixel* p = pixels + i * along + top * down;
          for (int k = 0; k < penPixels(); ++k, p += down) {
            PrefetchLine(reinterpret_cast<std::uintptr_t>(p));
          }
        },
        [&](int i, int top, auto farOn) {
          ++steps;
          Pixel* p = pixels + i * along + top * down;
          if constexpr (decltype(farOn)::value) {
            PrefetchLine(reinterpret_cast<std::uintptr_t>(p) + far);
          }
          for (int k = 0; k < penPixels(); ++k, p += down) *p = colour;
        });
  };
  bool whole = false;
  switch (pen) {
    case 1:
      whole = steep([] { return 1; });
      break;
    case 2:
      whole = steep([] { return 2; });
      break;
    case 4:
      whole = steep([] { return 4; });
      break;
    default:
      whole = steep([pen] { return pen; });
      break;
  }
  if (whole) return steps * static_cast<std::size_t>(pen);
  segment.Visit(area, [&](PixelRect block) {
    const auto across = static_cast<std::size_t>(block.right - block.left);
    written += across * static_cast<std::size_t>(block.bottom - block.top);
    Pixel* p = pixels + static_cast<std::ptrdiff_t>(block.top) * stride + block.left;
    if (across == 1) {
      for (int y = block.top; y < block.bottom; ++y, p += stride) *p = colour;
      return;
    }
    // Most blocks are a few pixels across (a steep line, a pen's width): plain
    // stores; a long row of a shallow line is filled many pixels at a time.
    if (across < 16) {
      for (int y = block.top; y < block.bottom; ++y, p += stride) {
        for (std::size_t n = 0; n < across; ++n) p[n] = colour;
      }
      return;
    }
    for (int y = block.top; y < block.bottom; ++y, p += stride) FillPixels(p, across, colour);
  });
  return written;
}

std::uint64_t PictureHash(const Pixel* pixels, int width, int height, int stride) {
  std::uint64_t h = 14695981039346656037u;
  if (pixels == nullptr) return h;
  for (int y = 0; y < height; ++y) {
    const Pixel* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < width; ++x) h = (h ^ row[x]) * 1099511628211u;
  }
  return h;
}

}  // namespace taldrift::raster
