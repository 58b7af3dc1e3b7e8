#include "raster/raster_surface.h"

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
  if (buffer.pixels == nullptr || buffer.width <= 0 || buffer.height <= 0) buffer = Buffer{};
  buffer_ = buffer;
  dpr_ = devicePixelRatio;
  per_mm_ = pixelsPerMillimetre;
  clip_ = Whole();
  const auto tiles = static_cast<std::size_t>(TileColumns()) * static_cast<std::size_t>(TileRows());
  tile_changed_.assign(tiles, 0);
  paint_no_ = 0;
  Forget();
}

void RasterSurface::MoveBuffer(Pixel* pixels) {
  if (buffer_.pixels != nullptr && pixels != nullptr) buffer_.pixels = pixels;
}

void RasterSurface::SetClip(raster::PixelRect clip) {
  clip_ = raster::Intersect(clip, Whole());
  Forget();
}

void RasterSurface::ResetClip() { SetClip(Whole()); }

void RasterSurface::SetPartialRedraw(bool on) {
  partial_ = on;
  Forget();
}

void RasterSurface::Forget() {
  remembered_.clear();
  tile_pool_.clear();
  if (++gen_ == 0) {
    for (Slot& slot : slots_) slot.gen = 0;
    gen_ = 1;
  }
}

std::uint32_t RasterSurface::Find(const Key& key) const {
  if (slots_.empty()) return kUnremembered;
  const std::size_t mask = slots_.size() - 1;
  std::uint64_t h = 0;
  for (std::uint64_t v : {key.x1, key.y1, key.x2, key.y2, static_cast<std::uint64_t>(key.pen)}) {
    h = Mix(h, v);
  }
  for (std::size_t i = static_cast<std::size_t>(h) & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.gen != gen_) return kUnremembered;
    if (slot.key == key) return slot.id;
  }
}

void RasterSurface::Insert(const Key& key, std::uint32_t id) {
  // At most half full, so every probe ends at a free slot soon.
  if ((remembered_.size() + 1) * 2 > slots_.size()) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max(kFirstSlots, old.size() * 2), Slot{{}, 0, 0});
    for (const Slot& slot : old) {
      if (slot.gen == gen_) Insert(slot.key, slot.id);
    }
  }
  const std::size_t mask = slots_.size() - 1;
  std::uint64_t h = 0;
  for (std::uint64_t v : {key.x1, key.y1, key.x2, key.y2, static_cast<std::uint64_t>(key.pen)}) {
    h = Mix(h, v);
  }
  std::size_t i = static_cast<std::size_t>(h) & mask;
  while (slots_[i].gen == gen_) i = (i + 1) & mask;
  slots_[i] = Slot{key, id, gen_};
}

bool RasterSurface::Clean(const Remembered& r) const {
  for (std::uint32_t k = r.firstTile; k < r.firstTile + r.tileCount; ++k) {
    if (tile_changed_[tile_pool_[k]] > r.paintedAt) return false;
  }
  return true;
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
    raster::FillPixels(
        buffer_.pixels + static_cast<std::ptrdiff_t>(y) * buffer_.stride + clip_.left,
        static_cast<std::size_t>(clip_.right - clip_.left), back);
  }
}

void RasterSurface::Line(double x1, double y1, double x2, double y2) {
  cx_ = x2;
  cy_ = y2;
  if (buffer_.pixels == nullptr) return;
  const double k = per_mm_;
  const int pen = raster::PenPixels(pen_width_, dpr_);
  const raster::SegmentCover cover(x1 * k, y1 * k, x2 * k, y2 * k, pen);
  const Pixel colour = ToPixel(pen_colour_);
  if (!Remembering()) {
    ++drawn_;
    raster::FillSegment(buffer_.pixels, buffer_.width, buffer_.height, buffer_.stride, clip_, cover,
                        colour);
    return;
  }
  const Key key{Bits(x1), Bits(y1), Bits(x2), Bits(y2), pen};
  const std::uint32_t found = Find(key);
  if (found != kUnremembered) {
    const Remembered& r = remembered_[found];
    if (r.colour == colour && Clean(r)) {
      ++skipped_;
      return;
    }
    // Drawn again in its own colour it may change only a few pixels: those are
    // looked for. In another colour it changes them all.
    Paint(cover, colour, found, false, r.colour == colour);
    return;
  }
  if (remembered_.size() >= kMaxRemembered) {
    Paint(cover, colour, kUnremembered, false, false);
    return;
  }
  const auto id = static_cast<std::uint32_t>(remembered_.size());
  remembered_.push_back({colour, 0, static_cast<std::uint32_t>(tile_pool_.size()), 0});
  Insert(key, id);
  Paint(cover, colour, id, true, false);
}

void RasterSurface::Paint(const raster::SegmentCover& cover, Pixel colour, std::uint32_t id,
                          bool isNew, bool onlyChanges) {
  const std::uint64_t now = ++paint_no_;
  ++drawn_;
  const int columns = TileColumns();
  std::uint64_t* const changedAt = tile_changed_.data();
  if (!onlyChanges) {
    // A change anyway: written without looking (reading a cold picture costs more
    // than writing it), and every tile it may cover is stamped, which only ever
    // redraws more.
    raster::FillSegment(buffer_.pixels, buffer_.width, buffer_.height, buffer_.stride, clip_, cover,
                        colour);
    cover.VisitTiles(clip_, kTile, [&](int tx, int ty) {
      const auto t = static_cast<std::size_t>(ty * columns + tx);
      changedAt[t] = now;
      if (isNew) tile_pool_.push_back(static_cast<std::uint32_t>(t));
    });
  } else {
    // Drawn again in its own colour: only the tiles where a pixel did not hold it
    // yet are stamped. Its tiles are known already.
    const std::ptrdiff_t stride = buffer_.stride;
    cover.Visit(clip_, [&](int x, int y, int count, bool vertical) {
      Pixel* p = buffer_.pixels + static_cast<std::ptrdiff_t>(y) * stride + x;
      const std::ptrdiff_t step = vertical ? stride : 1;
      bool changed = false;
      for (int k = 0; k < count; ++k, p += step) {
        changed = changed || *p != colour;
        *p = colour;
      }
      if (!changed) return;
      // A run is at most a pen (64 pixels) long: one tile or two. Coordinates
      // inside the buffer are not negative, so shifts give the tiles.
      static_assert(kTile == 1 << 6);
      const int end = (vertical ? y : x) + count - 1;
      changedAt[static_cast<std::size_t>((y >> 6) * columns + (x >> 6))] = now;
      changedAt[static_cast<std::size_t>(vertical ? (end >> 6) * columns + (x >> 6)
                                                  : (y >> 6) * columns + (end >> 6))] = now;
    });
  }
  if (id == kUnremembered) return;
  Remembered& r = remembered_[id];
  r.colour = colour;
  r.paintedAt = now;
  if (isNew) r.tileCount = static_cast<std::uint32_t>(tile_pool_.size()) - r.firstTile;
}

void RasterSurface::SetCurrentPoint(double x, double y) {
  cx_ = x;
  cy_ = y;
}

void RasterSurface::LineTo(double x, double y) { Line(cx_, cy_, x, y); }

}  // namespace taldrift
