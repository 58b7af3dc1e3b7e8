#pragma once
// RasterSurface: the game's drawing surface over a 32-bit pixel buffer that the
// caller owns. The desktop window and the browser page both draw through it, so
// one flight gives the same pixels on both.
//
//   using taldrift::raster::Pixel;              // 0xffRRGGBB (QImage::Format_RGB32)
//   std::vector<Pixel> buffer(width * height);
//   RasterSurface s({buffer.data(), width, height, width}, dpr, pixelsPerMm);
//   game draws through s (it is a taldrift::Surface);
//   the caller shows the buffer.
//
// - Buffer: pointer, width and height in device pixels, stride in pixels (>= width).
//   The pointer may be null when width or height is 0; the surface then draws nothing
//   and its size is 0 by 0 millimetres. The surface never allocates, resizes or
//   frees it and never reads it back except to decide what to redraw (below).
// - Millimetres to device pixels: a coordinate c in millimetres is c x pixelsPerMm
//   device pixels (pixelsPerMm = logical DPI / 25.4 x dpr). ScaleWidth() and
//   ScaleHeight() are the buffer's width and height divided by pixelsPerMm.
// - Pens: SetDrawWidth(n) is n logical pixels; the line is raster::PenPixels(n, dpr)
//   device pixels wide (n x dpr, halves rounded up, at least 1).
// - Every segment is rasterised by the rule in raster.h: square caps, no blending,
//   fractional and off-buffer coordinates, the same pixels whatever the clip.
// - Cls() fills the buffer (inside the clip) with the back colour and moves the
//   current point to (0, 0).
// - SetBuffer(): a new buffer or new geometry; what was drawn before is forgotten and
//   the pixels are taken as they are (call Cls() to clear them).
//   MoveBuffer(): the same picture at a new address (a copy-on-write copy, say).
// - SetClip(): from now on only pixels inside the rectangle change.
// - Partial redraw (on unless SetPartialRedraw(false)): the game redraws its course
//   over the picture at every refresh. The surface remembers every segment drawn since
//   the last clear and skips one that comes again in the colour it last had while no
//   pixel in the 64 x 64 tiles it lies in has changed since. Where one did, the segment
//   is drawn again, inside those tiles only, and only the tiles where that redraw
//   itself changed a pixel count as changed. So the picture is always pixel for pixel what drawing
//   every segment would give; only the work differs (docs/raster.md). The memory is dropped by
//   Cls(), SetBuffer() and SetClip(), and not kept while a clip is set. So nothing else may write
//   into the buffer while the surface draws on it (draw overlays on a copy, or call SetBuffer()
//   afterwards).
// - Held redraw (off unless SetHeldRedraw(true)): a clear of the whole buffer and every
//   segment drawn after it are held, not written, until Finish(). Finish() then writes
//   them a band of rows at a time: the band cleared, then every held segment inside it,
//   in the order drawn, while the band is still in the cache. The pixels are those the
//   clear and the segments give when written at once (each pixel lies in one band, and
//   the rasterizer is clip-invariant); only the time differs, since a full redraw no
//   longer draws into a picture that its own clear has pushed out of the caches.
//   Pixels() finishes first; a caller that reads the buffer through a pointer of its
//   own calls Finish() before. A later whole clear drops what is held (it would all be
//   cleared again), SetClip() and a redraw that must read pixels finish it, and
//   SetBuffer() drops it: call Finish() first to keep it in the old buffer.
//   FinishDrawnTiles() writes it too, but of the held clear only the tiles that a held
//   segment may reach (those TakeChangedTiles() lists after it): for a front end whose
//   display already shows the clear's colour (a new canvas is black) and copies only
//   those. The rest of the clear is written by Finish(), before anything else is drawn,
//   read (Pixels()) or clipped, or never if a whole clear comes first.
// - TakeChangedTiles(): the tiles where a pixel may have changed since the last call,
//   for a front end that copies only those (at most a few more tiles than changed).
// - raster::PictureHash() hashes a buffer, for comparing pictures across front ends.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "raster/raster.h"
#include "taldrift/surface.h"

namespace taldrift {

class RasterSurface final : public Surface {
 public:
  using Pixel = raster::Pixel;

  struct Buffer {
    Pixel* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;  // pixels from one row to the next
  };

  RasterSurface(Buffer buffer, double devicePixelRatio, double pixelsPerMillimetre);

  void SetBuffer(Buffer buffer, double devicePixelRatio, double pixelsPerMillimetre);
  void MoveBuffer(Pixel* pixels);
  // The buffer, with everything drawn so far written into it.
  const Buffer& Pixels() const {
    Finish();
    return buffer_;
  }
  double DevicePixelRatio() const { return dpr_; }
  double PixelsPerMillimetre() const { return per_mm_; }

  void SetClip(raster::PixelRect clip);
  void ResetClip();

  Colour BackColor() const { return back_; }

  void SetPartialRedraw(bool on);
  void SetHeldRedraw(bool on);
  // Writes what is held (see above); nothing when nothing is.
  void Finish() const {
    if (holding_ || clear_left_) WriteHeld(false);
  }
  // Writes what is held, the clear only where a held segment may reach (above).
  void FinishDrawnTiles() const {
    if (holding_) WriteHeld(true);
  }
  // The buffer as given, without writing what is held into it: its size, and
  // for a caller that reads only what FinishDrawnTiles() wrote, its address.
  const Buffer& Geometry() const { return buffer_; }
  // Segments skipped because their pixels were known to hold their colour already,
  // since the surface was made; for tests and benchmarks.
  std::uint64_t SkippedSegments() const { return skipped_; }
  // Segments drawn since the surface was made.
  std::uint64_t DrawnSegments() const { return drawn_; }
  // Pixels those segments wrote, one more for every time a pixel was written.
  std::uint64_t WrittenPixels() const { return written_; }

  // Side of the square tiles that record where pixels changed.
  static constexpr int kTile = 64;
  // The tiles (index ty x TileColumns() + tx) where a pixel may have changed since
  // the last call or the last SetBuffer(), each once and in no order; `all` when
  // the whole buffer may have (a clear without a clip, or a new buffer), and then
  // `tiles` is empty. The list is the caller's until the next call.
  struct ChangedTiles {
    bool all = false;
    const std::vector<std::uint32_t>* tiles = nullptr;
  };
  ChangedTiles TakeChangedTiles();
  int TileColumns() const { return (buffer_.width + kTile - 1) / kTile; }
  int TileRows() const { return (buffer_.height + kTile - 1) / kTile; }

  static Pixel ToPixel(Colour c) { return raster::ToPixel(c.r, c.g, c.b); }

  // Surface.
  void Cls() override;
  void SetBackColor(Colour c) override { back_ = c; }
  double ScaleWidth() const override;
  double ScaleHeight() const override;
  void SetForeColor(Colour c) override { pen_colour_ = c; }
  void SetDrawWidth(int pixels) override {
    pen_width_ = pixels;
    pen_pixels_ = raster::PenPixels(pixels, dpr_);
  }
  void Line(double x1, double y1, double x2, double y2) override;
  void SetCurrentPoint(double x, double y) override;
  void LineTo(double x, double y) override;

 private:
  raster::PixelRect Whole() const { return {0, 0, buffer_.width, buffer_.height}; }
  // At most this many segments are remembered between two clears; later ones are
  // drawn in full every time (a flight draws a few thousand).
  static constexpr std::size_t kMaxRemembered = 1 << 16;
  static constexpr std::uint32_t kUnremembered = 0xffffffffu;

  struct Key {
    std::uint64_t x1, y1, x2, y2;  // the millimetre coordinates' bits
    int pen;
    bool operator==(const Key&) const = default;
  };
  struct Remembered {
    Key key;
    Pixel colour;
    // The number of the paint that last drew it: every pixel of it held `colour`
    // then, and still does unless a later paint changed a pixel in one of its tiles.
    std::uint64_t paintedAt;
    // Its tiles: tile_pool_[firstTile, firstTile + tileCount).
    std::uint32_t firstTile;
    std::uint32_t tileCount;
    // Listed in its tiles' watch lists, so that a stamp of one of them marks it
    // dirty: a pixel of it may have changed since its paint. Segments are watched
    // from the first time they come again (the course), not when new (the ship).
    bool watched = false;
    bool dirty = false;
  };
  static constexpr std::uint32_t kNoWatch = 0xffffffffu;
  struct Watch {
    std::uint32_t id;    // the segment
    std::uint32_t next;  // the next watch of the same tile, or kNoWatch
  };
  // Open addressing, linear probing. A slot is 8 bytes, so that a probe stays in
  // one cache line: the key's hash in its upper 32 bits and the segment's index
  // in remembered_ + 1 in its lower (0: free). The keys themselves lie in
  // remembered_, read only when the hashes agree.
  using Slot = std::uint64_t;
  static std::uint64_t HashOf(const Key& key);

  // The remembered segment with this key and hash, or kUnremembered.
  std::uint32_t Find(const Key& key, std::uint64_t hash) const;
  void Insert(std::uint64_t hash, std::uint32_t id);
  // No tile of it has changed since its paint: a watched segment's flag, read
  // in one place; the first time, from its tiles, and then it is watched.
  bool Clean(std::uint32_t id);
  bool TilesUntouched(const Remembered& r) const;
  // Draws the segment and stamps the tiles it changed: every tile it may cover.
  // Segment `id` (kUnremembered for none) is then clean in `colour`; when `isNew` the
  // tiles it may cover are recorded as its own.
  void Paint(const raster::SegmentCover& cover, Pixel colour, std::uint32_t id, bool isNew);
  // Draws remembered segment `id` again in its own colour, inside the tiles of it
  // that changed since its paint only (elsewhere its pixels hold that colour), and
  // stamps the tiles where a pixel did not hold it yet.
  void Repaint(const raster::SegmentCover& cover, std::uint32_t id);
  void Stamp(std::size_t tile, std::uint64_t now) {
    if (tile_changed_[tile] <= taken_at_)
      changed_tiles_.push_back(static_cast<std::uint32_t>(tile));
    tile_changed_[tile] = now;
    for (std::uint32_t w = watch_head_[tile]; w != kNoWatch; w = watches_[w].next) {
      remembered_[watches_[w].id].dirty = true;
    }
  }
  void Forget();
  // The held segments, each band cleared before them; with `drawnTilesOnly`
  // only the tiles they may reach, the rest of the clear left for later.
  void WriteHeld(bool drawnTilesOnly) const;
  // The rest of a clear FinishDrawnTiles() left: every tile not yet written.
  void WriteClearLeft() const;
  // Fills row y of the buffer where its tiles were drawn on since the held clear
  // (`written`), or where they were not.
  void FillRowWhereTiles(int y, bool written, Pixel colour) const;
  bool Remembering() const { return partial_ && clip_ == Whole() && buffer_.pixels != nullptr; }

  bool partial_ = true;
  std::vector<Slot> slots_;
  std::size_t slot_count_ = 0;
  std::vector<Remembered> remembered_;
  // The segment after the one last drawn or skipped: the likeliest next.
  std::uint32_t next_ = 0;
  std::vector<std::uint32_t> tile_pool_;
  // Per tile: the number of the last paint that changed one of its pixels.
  std::vector<std::uint64_t> tile_changed_;
  // Per tile: the first of its watches in watches_, or kNoWatch; the tiles
  // that have any, to empty them again.
  std::vector<std::uint32_t> watch_head_;
  std::vector<Watch> watches_;
  std::vector<std::uint32_t> watched_tiles_;
  std::uint64_t paint_no_ = 0;
  // The paint number at the last TakeChangedTiles(): a tile stamped later is listed.
  std::uint64_t taken_at_ = 0;
  std::vector<std::uint32_t> changed_tiles_;
  std::vector<std::uint32_t> taken_tiles_;
  bool all_changed_ = true;
  std::uint64_t skipped_ = 0;
  std::uint64_t drawn_ = 0;
  mutable std::uint64_t written_ = 0;

  // The held clear (in held_back_) and the segments drawn since, in order.
  struct Held {
    raster::SegmentCover cover;
    Pixel colour;
  };
  // At most this many are held; then they are written and later ones drawn at once.
  static constexpr std::size_t kMaxHeld = 1 << 16;
  // About this many bytes of picture in a band.
  static constexpr std::size_t kBandBytes = 1024 * 1024;
  bool held_redraw_ = false;
  mutable bool holding_ = false;
  mutable Pixel held_back_ = 0;
  mutable std::vector<Held> held_;
  // WriteHeld()'s lists: per band, where its segments start in band_segments_.
  mutable std::vector<std::uint32_t> band_first_;
  mutable std::vector<std::uint32_t> band_segments_;
  mutable std::vector<std::uint32_t> held_bands_;  // per segment: first band, last band + 1
  // The paint number at the held clear: the tiles stamped later are those its
  // segments reached.
  std::uint64_t held_from_ = 0;
  // The clear, in held_back_, of the tiles no held segment reached, still to be
  // written (FinishDrawnTiles()).
  mutable bool clear_left_ = false;

  Buffer buffer_;
  double dpr_ = 1;
  double per_mm_ = 1;
  raster::PixelRect clip_;
  Colour back_{};
  Colour pen_colour_{};
  int pen_width_ = 1;
  int pen_pixels_ = 1;  // raster::PenPixels(pen_width_, dpr_)
  double cx_ = 0;
  double cy_ = 0;
};

}  // namespace taldrift
