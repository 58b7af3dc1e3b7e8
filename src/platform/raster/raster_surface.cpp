/*
 * Draws segments into the caller's pixels and skips those whose pixels are already there. Line
 * looks a segment up by its exact coordinates and pen; Paint writes the pixels and registers new
 * ids in the tiles they cross, so that a later change in a tile can mark the segments of other
 * colours there as no longer clean. This memory holds for one buffer geometry and one clip, so
 * whatever changes either, or clears the picture, must call Forget.
 */
#include "platform/raster/raster_surface.h"

#include <cstddef>
#include <cstring>

namespace taldrift {

namespace {

// The bits of a double, as a key. (std::bit_cast is missing from the libc++ of
// the WebAssembly build.)
std::uint64_t Bits(double v) {
  std::uint64_t bits;
  // The key compares bits, not values: 0.0 and -0.0 make two different keys.
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

}  // namespace

std::size_t RasterSurface::KeyHash::operator()(const Key& k) const {
  std::uint64_t h = 0x9e3779b97f4a7c15u;
  for (std::uint64_t v : {k.x1, k.y1, k.x2, k.y2, static_cast<std::uint64_t>(k.pen)}) {
    h ^= v + 0x9e3779b97f4a7c15u + (h << 6) + (h >> 2);
  }
  return static_cast<std::size_t>(h);
}

RasterSurface::RasterSurface(Buffer buffer, double devicePixelRatio, double pixelsPerMillimetre) {
  SetBuffer(buffer, devicePixelRatio, pixelsPerMillimetre);
}

void RasterSurface::SetBuffer(Buffer buffer, double devicePixelRatio, double pixelsPerMillimetre) {
  // An unusable buffer becomes the empty one, so later code need only test the pointer, and
  // Whole() is an empty rectangle.
  if (buffer.pixels == nullptr || buffer.width <= 0 || buffer.height <= 0) buffer = Buffer{};
  buffer_ = buffer;
  dpr_ = devicePixelRatio;
  per_mm_ = pixelsPerMillimetre;
  clip_ = Whole();
  const auto tiles = static_cast<std::size_t>(TileColumns()) * static_cast<std::size_t>(TileRows());
  tiles_.assign(tiles, {});
  // 0 means never stamped: Paint compares only with numbers from 1 up.
  changed_stamp_.assign(tiles, 0);
  covered_stamp_.assign(tiles, 0);
  Forget();
}

void RasterSurface::MoveBuffer(Pixel* pixels) {
  if (buffer_.pixels != nullptr && pixels != nullptr) buffer_.pixels = pixels;
}

void RasterSurface::SetClip(raster::PixelRect clip) {
  clip_ = raster::Intersect(clip, Whole());
  // A segment painted under the old clip may lack pixels that the new one lets through, so it
  // can't count as clean any more.
  Forget();
}

void RasterSurface::ResetClip() { SetClip(Whole()); }

void RasterSurface::SetPartialRedraw(bool on) {
  partial_ = on;
  Forget();
}

// Ids are indexes into remembered_, held by both ids_ and tiles_, so all three must be emptied
// together.
void RasterSurface::Forget() {
  ids_.clear();
  remembered_.clear();
  for (std::vector<std::uint32_t>& t : tiles_) t.clear();
}

double RasterSurface::ScaleWidth() const { return per_mm_ > 0 ? buffer_.width / per_mm_ : 0; }

double RasterSurface::ScaleHeight() const { return per_mm_ > 0 ? buffer_.height / per_mm_ : 0; }

void RasterSurface::Cls() {
  cx_ = 0;
  cy_ = 0;
  Forget();
  if (buffer_.pixels == nullptr || clip_.Empty()) return;
  const Pixel back = ToPixel(back_);
  for (int y = clip_.top; y < clip_.bottom; ++y) {
    Pixel* row = buffer_.pixels + static_cast<std::ptrdiff_t>(y) * buffer_.stride;
    std::fill(row + clip_.left, row + clip_.right, back);
  }
}

void RasterSurface::Line(double x1, double y1, double x2, double y2) {
  // The current point moves before any early return, so a chain of LineTo calls goes on from the
  // right place even when nothing is painted.
  cx_ = x2;
  cy_ = y2;
  if (buffer_.pixels == nullptr) return;
  const double k = per_mm_;
  const int pen = raster::PenPixels(pen_width_, dpr_);
  const raster::SegmentCover cover(x1 * k, y1 * k, x2 * k, y2 * k, pen);
  const Pixel colour = ToPixel(pen_colour_);
  if (!Remembering()) {
    raster::FillSegment(buffer_.pixels, buffer_.width, buffer_.height, buffer_.stride, clip_, cover,
                        colour);
    return;
  }
  // Unscaled coordinates are enough for the key, because the scale changes only in SetBuffer,
  // which forgets every segment.
  const Key key{Bits(x1), Bits(y1), Bits(x2), Bits(y2), pen};
  const auto found = ids_.find(key);
  if (found != ids_.end()) {
    Remembered& r = remembered_[found->second];
    if (r.clean && r.colour == colour) {
      ++skipped_;
      return;
    }
    Paint(cover, colour, found->second, false);
    return;
  }
  // With the table full, the segment is painted on each call, but it still marks the others it
  // disturbs.
  if (remembered_.size() >= kMaxRemembered) {
    Paint(cover, colour, kUnremembered, false);
    return;
  }
  const auto id = static_cast<std::uint32_t>(remembered_.size());
  // The entry must exist before Paint, which reads remembered_ through the ids in the tiles, this
  // one included.
  remembered_.push_back({colour, false});
  ids_.emplace(key, id);
  Paint(cover, colour, id, true);
}

void RasterSurface::Paint(const raster::SegmentCover& cover, Pixel colour, std::uint32_t id,
                          bool isNew) {
  // Stamps tell this paint's tiles from earlier ones without clearing them.
  if (++paint_no_ == 0) {
    // After the counter wraps, old stamps could equal new paint numbers, so all go back to 0 and
    // counting restarts at 1.
    std::fill(changed_stamp_.begin(), changed_stamp_.end(), 0);
    std::fill(covered_stamp_.begin(), covered_stamp_.end(), 0);
    paint_no_ = 1;
  }
  changed_tiles_.clear();
  const int columns = TileColumns();
  const std::ptrdiff_t stride = buffer_.stride;
  // Marks the tile of pixel (x, y) as covered (a new segment is registered there)
  // and, if `changed`, as changed.
  const auto mark = [&](int x, int y, bool changed) {
    const auto t = static_cast<std::size_t>((y / kTile) * columns + x / kTile);
    if (isNew && covered_stamp_[t] != paint_no_) {
      covered_stamp_[t] = paint_no_;
      tiles_[t].push_back(id);
    }
    if (changed && changed_stamp_[t] != paint_no_) {
      changed_stamp_[t] = paint_no_;
      changed_tiles_.push_back(static_cast<std::uint32_t>(t));
    }
  };
  cover.Visit(clip_, [&](int x, int y, int count, bool vertical) {
    Pixel* p = buffer_.pixels + static_cast<std::ptrdiff_t>(y) * stride + x;
    const std::ptrdiff_t step = vertical ? stride : 1;
    // A run spans at most a few tiles; each piece inside one tile is marked once.
    int k = 0;
    while (k < count) {
      const int at = vertical ? y + k : x + k;
      // Ends the piece at the next tile border. If kTile were 16, a run of 10 from 13 would split
      // into 3 and 7.
      const int pieceEnd = std::min(count, k + kTile - at % kTile);
      bool changed = false;
      for (; k < pieceEnd; ++k, p += step) {
        // A pixel that already has the colour is no change, so redrawing over it disturbs no other
        // segment.
        if (*p != colour) {
          *p = colour;
          changed = true;
        }
      }
      mark(vertical ? x : at, vertical ? at : y, changed);
    }
  });
  // What this paint changed no longer holds the colour of the segments it covered there.
  for (std::uint32_t t : changed_tiles_) {
    // The test is by tile, not by pixel: a segment that merely shares the tile is marked too,
    // which costs a repaint but loses nothing.
    for (std::uint32_t other : tiles_[t]) {
      if (remembered_[other].colour != colour) remembered_[other].clean = false;
    }
  }
  // Must follow the loop. When a green segment is redrawn in black, its entry still says green, so
  // the loop marks it unclean; this line then records it as black and clean.
  if (id != kUnremembered) remembered_[id] = {colour, true};
}

void RasterSurface::SetCurrentPoint(double x, double y) {
  cx_ = x;
  cy_ = y;
}

void RasterSurface::LineTo(double x, double y) { Line(cx_, cy_, x, y); }

}  // namespace taldrift
