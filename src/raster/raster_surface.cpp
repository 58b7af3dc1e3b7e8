#include "raster/raster_surface.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace taldrift {

namespace {

// The bits of a double, as a key. (std::bit_cast is missing from the libc++ of
// the WebAssembly build.)
std::uint64_t Bits(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15u + (h << 6) + (h >> 2);
  return h;
}

constexpr std::size_t kFirstSlots = 4096;

}  // namespace

RasterSurface::RasterSurface(Buffer buffer, double devicePixelRatio, double pixelsPerMillimetre) {
  SetBuffer(buffer, devicePixelRatio, pixelsPerMillimetre);
}

void RasterSurface::SetBuffer(Buffer buffer, double devicePixelRatio, double pixelsPerMillimetre) {
  holding_ = false;
  clear_left_ = false;
  held_.clear();
  if (buffer.pixels == nullptr || buffer.width <= 0 || buffer.height <= 0) buffer = Buffer{};
  buffer_ = buffer;
  dpr_ = devicePixelRatio;
  per_mm_ = pixelsPerMillimetre;
  pen_pixels_ = raster::PenPixels(pen_width_, dpr_);
  clip_ = Whole();
  const auto tiles = static_cast<std::size_t>(TileColumns()) * static_cast<std::size_t>(TileRows());
  tile_changed_.assign(tiles, 0);
  watch_head_.assign(tiles, kNoWatch);
  watches_.clear();
  watched_tiles_.clear();
  paint_no_ = 0;
  taken_at_ = 0;
  // Each list holds a tile at most once: room for all of them, so that no
  // stamp has to grow a list (the room is kept for a later, smaller buffer).
  changed_tiles_.clear();
  changed_tiles_.reserve(tiles);
  taken_tiles_.clear();
  taken_tiles_.reserve(tiles);
  all_changed_ = true;
  Forget();
}

void RasterSurface::MoveBuffer(Pixel* pixels) {
  if (buffer_.pixels != nullptr && pixels != nullptr) buffer_.pixels = pixels;
}

void RasterSurface::SetClip(raster::PixelRect clip) {
  Finish();
  clip_ = raster::Intersect(clip, Whole());
  Forget();
}

void RasterSurface::ResetClip() { SetClip(Whole()); }

void RasterSurface::SetPartialRedraw(bool on) {
  partial_ = on;
  Forget();
}

void RasterSurface::SetHeldRedraw(bool on) {
  Finish();
  held_redraw_ = on;
}

void RasterSurface::FillRowWhereTiles(int y, bool written, Pixel colour) const {
  Pixel* row = buffer_.pixels + static_cast<std::ptrdiff_t>(y) * buffer_.stride;
  const int columns = TileColumns();
  // A tile a held segment reached was stamped by its paint, after the clear.
  const std::uint64_t* stamps =
      tile_changed_.data() + static_cast<std::ptrdiff_t>(y / kTile) * columns;
  const auto drawn = [&](int tx) { return stamps[tx] > held_from_; };
  for (int tx = 0; tx < columns;) {
    if (drawn(tx) != written) {
      ++tx;
      continue;
    }
    const int first = tx;
    while (tx < columns && drawn(tx) == written) ++tx;
    const int left = first * kTile;
    const int right = std::min(tx * kTile, buffer_.width);
    raster::FillPixels(row + left, static_cast<std::size_t>(right - left), colour);
  }
}

void RasterSurface::WriteClearLeft() const {
  clear_left_ = false;
  for (int y = 0; y < buffer_.height; ++y) FillRowWhereTiles(y, false, held_back_);
}

void RasterSurface::WriteHeld(bool drawnTilesOnly) const {
  if (!holding_) {
    if (clear_left_ && !drawnTilesOnly) WriteClearLeft();
    return;
  }
  holding_ = false;
  // Its clear is of the whole buffer, so nothing is left of an earlier one; what
  // is left of this one waits, and until it is written no tile is stamped that
  // was not when it was left: whatever stamps one writes the rest first.
  clear_left_ = drawnTilesOnly;
  const int width = buffer_.width;
  const int height = buffer_.height;
  const std::ptrdiff_t stride = buffer_.stride;
  const auto rowBytes = static_cast<std::size_t>(stride) * sizeof(Pixel);
  const int rows = static_cast<int>(std::clamp<std::size_t>(kBandBytes / rowBytes, 1, 1024));
  const int bands = (height + rows - 1) / rows;
  // Every segment listed in each band it may reach, in the order drawn: a count
  // per band, then the lists side by side.
  band_first_.assign(static_cast<std::size_t>(bands) + 1, 0);
  held_bands_.resize(held_.size() * 2);
  for (std::size_t i = 0; i < held_.size(); ++i) {
    int top = 0;
    int bottom = 0;
    std::uint32_t first = 0;
    std::uint32_t end = 0;
    if (held_[i].cover.RowsReached(Whole(), top, bottom)) {
      first = static_cast<std::uint32_t>(top / rows);
      end = static_cast<std::uint32_t>((bottom - 1) / rows) + 1;
    }
    held_bands_[2 * i] = first;
    held_bands_[2 * i + 1] = end;
    for (std::uint32_t b = first; b < end; ++b) ++band_first_[b + 1];
  }
  const auto bandCount = static_cast<std::size_t>(bands);
  for (std::size_t b = 0; b < bandCount; ++b) band_first_[b + 1] += band_first_[b];
  band_segments_.resize(band_first_[bandCount]);
  // band_first_[b] moves on as band b's list is filled: it ends where b + 1's starts.
  for (std::size_t i = 0; i < held_.size(); ++i) {
    for (std::uint32_t b = held_bands_[2 * i]; b < held_bands_[2 * i + 1]; ++b) {
      band_segments_[band_first_[b]++] = static_cast<std::uint32_t>(i);
    }
  }
  std::uint32_t from = 0;
  for (int b = 0; b < bands; ++b) {
    const int top = b * rows;
    const int bottom = std::min(height, top + rows);
    for (int y = top; y < bottom; ++y) {
      if (drawnTilesOnly) {
        FillRowWhereTiles(y, true, held_back_);
      } else {
        raster::FillPixels(buffer_.pixels + static_cast<std::ptrdiff_t>(y) * stride,
                           static_cast<std::size_t>(width), held_back_);
      }
    }
    const raster::PixelRect band{0, top, width, bottom};
    const std::uint32_t to = band_first_[static_cast<std::size_t>(b)];
    for (std::uint32_t k = from; k < to; ++k) {
      const Held& h = held_[band_segments_[k]];
      written_ += raster::FillSegment(buffer_.pixels, width, height, buffer_.stride, band, h.cover,
                                      h.colour);
    }
    from = to;
  }
  held_.clear();
}

void RasterSurface::Forget() {
  remembered_.clear();
  tile_pool_.clear();
  if (slot_count_ > 0) std::fill(slots_.begin(), slots_.end(), Slot{0});
  slot_count_ = 0;
  next_ = 0;
  for (std::uint32_t t : watched_tiles_) watch_head_[t] = kNoWatch;
  watches_.clear();
  watched_tiles_.clear();
}

RasterSurface::ChangedTiles RasterSurface::TakeChangedTiles() {
  taken_tiles_.swap(changed_tiles_);
  changed_tiles_.clear();
  taken_at_ = paint_no_;
  const bool all = all_changed_;
  all_changed_ = false;
  if (all) taken_tiles_.clear();
  return {all, &taken_tiles_};
}

std::uint64_t RasterSurface::HashOf(const Key& key) {
  std::uint64_t h = 0;
  for (std::uint64_t v : {key.x1, key.y1, key.x2, key.y2, static_cast<std::uint64_t>(key.pen)}) {
    h = Mix(h, v);
  }
  return h;
}

std::uint32_t RasterSurface::Find(const Key& key, std::uint64_t hash) const {
  if (slots_.empty()) return kUnremembered;
  const std::size_t mask = slots_.size() - 1;
  const std::uint64_t tag = hash >> 32;
  for (std::size_t i = static_cast<std::size_t>(hash) & mask;; i = (i + 1) & mask) {
    const Slot slot = slots_[i];
    if (slot == 0) return kUnremembered;
    if (slot >> 32 == tag) {
      const auto id = static_cast<std::uint32_t>(slot) - 1;
      if (remembered_[id].key == key) return id;
    }
  }
}

void RasterSurface::Insert(std::uint64_t hash, std::uint32_t id) {
  // At most half full, so every probe ends at a free slot soon.
  if ((slot_count_ + 1) * 2 > slots_.size()) {
    slots_.assign(std::max(kFirstSlots, slots_.size() * 2), Slot{0});
    slot_count_ = 0;
    for (std::uint32_t k = 0; k < id; ++k) Insert(HashOf(remembered_[k].key), k);
  }
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = static_cast<std::size_t>(hash) & mask;
  while (slots_[i] != 0) i = (i + 1) & mask;
  slots_[i] = (hash >> 32 << 32) | (std::uint64_t{id} + 1);
  ++slot_count_;
}

bool RasterSurface::TilesUntouched(const Remembered& r) const {
  for (std::uint32_t k = r.firstTile; k < r.firstTile + r.tileCount; ++k) {
    if (tile_changed_[tile_pool_[k]] > r.paintedAt) return false;
  }
  return true;
}

bool RasterSurface::Clean(std::uint32_t id) {
  Remembered& r = remembered_[id];
  if (!r.watched) {
    r.dirty = !TilesUntouched(r);
    for (std::uint32_t k = r.firstTile; k < r.firstTile + r.tileCount; ++k) {
      const std::uint32_t t = tile_pool_[k];
      if (watch_head_[t] == kNoWatch) watched_tiles_.push_back(t);
      watches_.push_back({id, watch_head_[t]});
      watch_head_[t] = static_cast<std::uint32_t>(watches_.size() - 1);
    }
    r.watched = true;
  }
  return !r.dirty;
}

double RasterSurface::ScaleWidth() const { return per_mm_ > 0 ? buffer_.width / per_mm_ : 0; }

double RasterSurface::ScaleHeight() const { return per_mm_ > 0 ? buffer_.height / per_mm_ : 0; }

void RasterSurface::Cls() {
  cx_ = 0;
  cy_ = 0;
  Forget();
  if (buffer_.pixels == nullptr || clip_.Empty()) return;
  const Pixel back = ToPixel(back_);
  if (held_redraw_ && clip_ == Whole()) {
    // What is held, or a clear still to be written, would all be cleared again.
    held_.clear();
    clear_left_ = false;
    holding_ = true;
    held_back_ = back;
    held_from_ = paint_no_;
    all_changed_ = true;
    return;
  }
  Finish();
  for (int y = clip_.top; y < clip_.bottom; ++y) {
    raster::FillPixels(
        buffer_.pixels + static_cast<std::ptrdiff_t>(y) * buffer_.stride + clip_.left,
        static_cast<std::size_t>(clip_.right - clip_.left), back);
  }
  if (clip_ == Whole()) {
    all_changed_ = true;
    return;
  }
  const std::uint64_t now = ++paint_no_;
  const int columns = TileColumns();
  for (int ty = clip_.top / kTile; ty <= (clip_.bottom - 1) / kTile; ++ty) {
    for (int tx = clip_.left / kTile; tx <= (clip_.right - 1) / kTile; ++tx) {
      Stamp(static_cast<std::size_t>(ty * columns + tx), now);
    }
  }
}

void RasterSurface::Line(double x1, double y1, double x2, double y2) {
  cx_ = x2;
  cy_ = y2;
  if (buffer_.pixels == nullptr) return;
  const double k = per_mm_;
  const Pixel colour = ToPixel(pen_colour_);
  if (!Remembering()) {
    Paint(raster::SegmentCover(x1 * k, y1 * k, x2 * k, y2 * k, pen_pixels_), colour, kUnremembered,
          false);
    return;
  }
  const Key key{Bits(x1), Bits(y1), Bits(x2), Bits(y2), pen_pixels_};
  // The game draws its course in the same order at every refresh, so the
  // segment after the last one met is tried before the table.
  std::uint32_t found = kUnremembered;
  std::uint64_t hash = 0;
  if (next_ < remembered_.size() && remembered_[next_].key == key) {
    found = next_;
  } else {
    hash = HashOf(key);
    found = Find(key, hash);
  }
  if (found != kUnremembered) {
    next_ = found + 1;
    const Remembered& r = remembered_[found];
    if (r.colour == colour && Clean(found)) {
      ++skipped_;
      return;
    }
    const raster::SegmentCover cover(x1 * k, y1 * k, x2 * k, y2 * k, pen_pixels_);
    if (r.colour != colour) {
      // In another colour it changes all its pixels.
      Paint(cover, colour, found, false);
    } else {
      Repaint(cover, found);
    }
    return;
  }
  const raster::SegmentCover cover(x1 * k, y1 * k, x2 * k, y2 * k, pen_pixels_);
  if (remembered_.size() >= kMaxRemembered) {
    Paint(cover, colour, kUnremembered, false);
    return;
  }
  const auto id = static_cast<std::uint32_t>(remembered_.size());
  remembered_.push_back({key, colour, 0, static_cast<std::uint32_t>(tile_pool_.size()), 0});
  Insert(hash, id);
  next_ = id + 1;
  Paint(cover, colour, id, true);
}

void RasterSurface::Paint(const raster::SegmentCover& cover, Pixel colour, std::uint32_t id,
                          bool isNew) {
  const std::uint64_t now = ++paint_no_;
  ++drawn_;
  const int columns = TileColumns();
  // A change anyway: written without looking (reading a cold picture costs more
  // than writing it), and every tile it may cover is stamped, which only ever
  // redraws more.
  if (holding_) {
    held_.push_back({cover, colour});
    if (held_.size() >= kMaxHeld) WriteHeld(false);
  } else {
    Finish();
    written_ += raster::FillSegment(buffer_.pixels, buffer_.width, buffer_.height, buffer_.stride,
                                    clip_, cover, colour);
  }
  cover.VisitTiles(clip_, kTile, [&](int tx, int ty) {
    const auto t = static_cast<std::size_t>(ty * columns + tx);
    Stamp(t, now);
    if (isNew) tile_pool_.push_back(static_cast<std::uint32_t>(t));
  });
  if (id == kUnremembered) return;
  Remembered& r = remembered_[id];
  r.colour = colour;
  r.paintedAt = now;
  r.dirty = false;
  if (isNew) r.tileCount = static_cast<std::uint32_t>(tile_pool_.size()) - r.firstTile;
}

void RasterSurface::Repaint(const raster::SegmentCover& cover, std::uint32_t id) {
  // It reads the pixels.
  Finish();
  const std::uint64_t now = ++paint_no_;
  ++drawn_;
  Remembered& r = remembered_[id];
  const Pixel colour = r.colour;
  const int columns = TileColumns();
  const std::ptrdiff_t stride = buffer_.stride;
  for (std::uint32_t k = r.firstTile; k < r.firstTile + r.tileCount; ++k) {
    const std::uint32_t t = tile_pool_[k];
    // Untouched since its paint: its pixels there hold its colour.
    if (tile_changed_[t] <= r.paintedAt) continue;
    const int tx = static_cast<int>(t) % columns;
    const int ty = static_cast<int>(t) / columns;
    const raster::PixelRect tile =
        raster::Intersect({tx * kTile, ty * kTile, tx * kTile + kTile, ty * kTile + kTile}, clip_);
    // The rasterizer is clip-invariant: inside the tile these are exactly the
    // pixels the whole segment covers there. Only the tile is stamped, and only
    // when one of them did not hold the colour yet.
    // A pixel that holds the colour already is not written: the line stays
    // clean, and the stores do not queue behind the reads.
    std::uint64_t changed = 0;
    cover.Visit(tile, [&](raster::PixelRect block) {
      const int across = block.right - block.left;
      Pixel* p = buffer_.pixels + static_cast<std::ptrdiff_t>(block.top) * stride + block.left;
      for (int y = block.top; y < block.bottom; ++y, p += stride) {
        for (int n = 0; n < across; ++n) {
          if (p[n] != colour) {
            p[n] = colour;
            ++changed;
          }
        }
      }
    });
    written_ += changed;
    if (changed != 0) Stamp(t, now);
  }
  r.paintedAt = now;
  r.dirty = false;
}

void RasterSurface::SetCurrentPoint(double x, double y) {
  cx_ = x;
  cy_ = y;
}

void RasterSurface::LineTo(double x, double y) { Line(cx_, cy_, x, y); }

}  // namespace taldrift
