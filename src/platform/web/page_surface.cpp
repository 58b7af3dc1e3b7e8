#include "platform/web/page_surface.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "taldrift/layout.h"

namespace taldrift {

namespace {

// The colour with red and blue exchanged (see the header).
Colour ForBytes(Colour c) { return Colour{c.b, c.g, c.r}; }

raster::PixelRect Box(raster::PixelRect a, raster::PixelRect b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

long Area(raster::PixelRect r) {
  return static_cast<long>(r.right - r.left) * static_cast<long>(r.bottom - r.top);
}

}  // namespace

PageSurface::PageSurface() : surface_({}, 1, kCssPixelsPerInch / kMillimetresPerInch) {
  // A full redraw is written band by band when the picture is read (Bytes()).
  surface_.SetHeldRedraw(true);
  runs_.reserve(kMaxRects);
  joined_.reserve(kMaxRects);
}

void PageSurface::Resize(int cssWidth, int cssHeight, int deviceWidth, int deviceHeight,
                         double ratio) {
  if (!(ratio > 0) || !std::isfinite(ratio)) ratio = 1;
  int width = std::max(deviceWidth, 0);
  int height = std::max(deviceHeight, 0);
  double effective = ratio;
  // Too big a picture is kept smaller, at the same shape: the ratio shrinks by
  // the same factor, so the picture still spans the window in millimetres.
  const double area = static_cast<double>(width) * height;
  double shrink = 1;
  if (width > kMaxSide) shrink = std::min(shrink, kMaxSide / static_cast<double>(width));
  if (height > kMaxSide) shrink = std::min(shrink, kMaxSide / static_cast<double>(height));
  if (area * shrink * shrink > kMaxPixels) shrink = std::sqrt(kMaxPixels / area);
  if (shrink < 1) {
    width = std::min(kMaxSide, static_cast<int>(width * shrink));
    height = std::min(kMaxSide, static_cast<int>(height * shrink));
    effective = ratio * shrink;
  }
  if (width == 0 || height == 0 || cssWidth <= 0 || cssHeight <= 0) width = height = 0;

  // The old picture goes before the new one is made, so the two are never
  // held at once. The new one is not zeroed: it is filled before it is drawn
  // on or read.
  surface_.SetBuffer({}, effective, kCssPixelsPerInch / kMillimetresPerInch * effective);
  pixels_.reset();
  if (width > 0) {
    pixels_.reset(
        new (std::nothrow)
            raster::Pixel[static_cast<std::size_t>(width) * static_cast<std::size_t>(height)]);
    // No memory for the picture: the surface draws nothing, as when the window
    // has no area, and the game goes on.
    if (pixels_ == nullptr) width = height = 0;
  }
  surface_.SetBuffer({pixels_.get(), width, height, width}, effective,
                     kCssPixelsPerInch / kMillimetresPerInch * effective);
  fill_pending_ = width > 0;
  fill_colour_ = surface_.BackColor();
  surface_.SetCurrentPoint(cx_, cy_);
  // Room kept for the largest picture so far: the lists never grow while a
  // picture is copied.
  tiles_.clear();
  tiles_.reserve(static_cast<std::size_t>(surface_.TileColumns() * surface_.TileRows()));
  above_.reserve(static_cast<std::size_t>(surface_.TileColumns()));
  here_.reserve(static_cast<std::size_t>(surface_.TileColumns()));
}

void PageSurface::Settle() const {
  if (!fill_pending_) return;
  fill_pending_ = false;
  const Colour back = surface_.BackColor();
  surface_.SetBackColor(fill_colour_);
  Clear();
  surface_.SetBackColor(back);
  surface_.SetCurrentPoint(cx_, cy_);
}

void PageSurface::Clear() const {
  surface_.Cls();
  // The whole picture changed; the rasterizer's list from here on holds what
  // is drawn over the clear, which a canvas that shows only black needs alone.
  surface_.TakeChangedTiles();
  const Colour c = surface_.BackColor();
  cleared_ = true;
  cleared_black_ = c.r == 0 && c.g == 0 && c.b == 0;
}

const std::uint8_t* PageSurface::Bytes() const {
  Settle();
  return reinterpret_cast<const std::uint8_t*>(surface_.Pixels().pixels);
}

const std::vector<raster::PixelRect>& PageSurface::TakeChanged(bool overBlack) {
  Settle();
  const RasterSurface::ChangedTiles changed = surface_.TakeChangedTiles();
  const bool whole = changed.all || (overBlack ? !cleared_black_ : cleared_);
  cleared_ = false;
  cleared_black_ = false;
  if (whole || !overBlack) {
    surface_.Finish();
  } else {
    surface_.FinishDrawnTiles();
  }
  const int width = PixelWidth();
  const int height = PixelHeight();
  joined_.clear();
  if (width == 0 || height == 0) return joined_;
  if (whole) {
    joined_.push_back({0, 0, width, height});
    return joined_;
  }
  tiles_.assign(changed.tiles->begin(), changed.tiles->end());
  std::sort(tiles_.begin(), tiles_.end());
  const auto columns = static_cast<std::uint32_t>(surface_.TileColumns());
  constexpr int kTile = RasterSurface::kTile;
  const auto tileRect = [&](int tx0, int ty0, int tx1, int ty1) {
    return raster::PixelRect{tx0 * kTile, ty0 * kTile, std::min((tx1 + 1) * kTile, width),
                             std::min((ty1 + 1) * kTile, height)};
  };
  // Runs of tiles side by side, row after row, each joined with the run of the
  // same columns right above it: `above_` lists the rectangles that end at the
  // top of the row being gone through, `here_` those that end at its bottom.
  runs_.clear();
  above_.clear();
  here_.clear();
  std::size_t next = 0;  // the first of above_ that may lie right of the run
  int row = -1;
  for (std::size_t i = 0; i < tiles_.size();) {
    const auto ty = static_cast<int>(tiles_[i] / columns);
    const auto first = static_cast<int>(tiles_[i] % columns);
    int last = first;
    for (++i; i < tiles_.size() && tiles_[i] == tiles_[i - 1] + 1 &&
              static_cast<int>(tiles_[i] / columns) == ty;
         ++i) {
      ++last;
    }
    if (ty != row) {
      above_.swap(here_);
      if (ty != row + 1) above_.clear();
      here_.clear();
      next = 0;
      row = ty;
    }
    const raster::PixelRect run = tileRect(first, ty, last, ty);
    while (next < above_.size() && runs_[above_[next]].left < run.left) ++next;
    if (next < above_.size() && runs_[above_[next]].left == run.left &&
        runs_[above_[next]].right == run.right) {
      runs_[above_[next]].bottom = run.bottom;
      here_.push_back(above_[next]);
      continue;
    }
    if (runs_.size() == kMaxRects) {
      // Changes all over: one box around every changed tile.
      int left = static_cast<int>(columns);
      int right = 0;
      for (const std::uint32_t t : tiles_) {
        left = std::min(left, static_cast<int>(t % columns));
        right = std::max(right, static_cast<int>(t % columns));
      }
      joined_.push_back(tileRect(left, static_cast<int>(tiles_.front() / columns), right,
                                 static_cast<int>(tiles_.back() / columns)));
      return joined_;
    }
    here_.push_back(runs_.size());
    runs_.push_back(run);
  }
  // Neighbours in that order joined where the box costs fewer pixels than a call.
  long tilePixels = 0;  // the pixels of the changed tiles in joined_.back()
  for (const raster::PixelRect& r : runs_) {
    if (!joined_.empty()) {
      const raster::PixelRect box = Box(joined_.back(), r);
      if (Area(box) - tilePixels - Area(r) <= kJoinPixels) {
        joined_.back() = box;
        tilePixels += Area(r);
        continue;
      }
    }
    joined_.push_back(r);
    tilePixels = Area(r);
  }
  return joined_;
}

void PageSurface::Cls() {
  fill_pending_ = false;
  Clear();
  cx_ = 0;
  cy_ = 0;
}

void PageSurface::SetBackColor(Colour c) { surface_.SetBackColor(ForBytes(c)); }

void PageSurface::SetForeColor(Colour c) { surface_.SetForeColor(ForBytes(c)); }

void PageSurface::SetDrawWidth(int pixels) { surface_.SetDrawWidth(pixels); }

void PageSurface::Line(double x1, double y1, double x2, double y2) {
  Settle();
  surface_.Line(x1, y1, x2, y2);
  cx_ = x2;
  cy_ = y2;
}

void PageSurface::SetCurrentPoint(double x, double y) {
  surface_.SetCurrentPoint(x, y);
  cx_ = x;
  cy_ = y;
}

void PageSurface::LineTo(double x, double y) { Line(cx_, cy_, x, y); }

}  // namespace taldrift
