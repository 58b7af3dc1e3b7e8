#include "platform/web/page_surface.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "taldrift/layout.h"

namespace taldrift {

namespace {

// The colour with red and blue exchanged (see the header).
Colour ForBytes(Colour c) { return Colour{c.b, c.g, c.r}; }

raster::PixelRect Union(raster::PixelRect a, raster::PixelRect b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

// A whole number of pixels for a coordinate far off the picture too.
int Clamp(double v, int high) {
  if (!(v > 0)) return 0;
  if (v >= high) return high;
  return static_cast<int>(v);
}

}  // namespace

PageSurface::PageSurface() : surface_({}, 1, kCssPixelsPerInch / kMillimetresPerInch) {}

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
  // held at once. The new one is not zeroed first: Cls fills it at once.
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
  surface_.Cls();
  surface_.SetCurrentPoint(cx_, cy_);
  changed_ = {0, 0, width, height};
}

const std::uint8_t* PageSurface::Bytes() const {
  return reinterpret_cast<const std::uint8_t*>(surface_.Pixels().pixels);
}

raster::PixelRect PageSurface::TakeChanged() {
  const raster::PixelRect r = changed_;
  changed_ = {};
  return r;
}

void PageSurface::Cls() {
  surface_.Cls();
  cx_ = 0;
  cy_ = 0;
  changed_ = {0, 0, PixelWidth(), PixelHeight()};
}

void PageSurface::SetBackColor(Colour c) { surface_.SetBackColor(ForBytes(c)); }

void PageSurface::SetForeColor(Colour c) { surface_.SetForeColor(ForBytes(c)); }

void PageSurface::SetDrawWidth(int pixels) {
  pen_width_ = pixels;
  surface_.SetDrawWidth(pixels);
}

void PageSurface::Line(double x1, double y1, double x2, double y2) {
  // A segment the rasterizer skips (its pixels already hold its colour: the
  // course drawn again at every refresh) changes nothing the canvas must get.
  const std::uint64_t skipped = surface_.SkippedSegments();
  surface_.Line(x1, y1, x2, y2);
  if (surface_.SkippedSegments() == skipped) Touch(x1, y1, x2, y2);
  cx_ = x2;
  cy_ = y2;
}

void PageSurface::SetCurrentPoint(double x, double y) {
  surface_.SetCurrentPoint(x, y);
  cx_ = x;
  cy_ = y;
}

void PageSurface::LineTo(double x, double y) { Line(cx_, cy_, x, y); }

// Widens the changed rectangle by the pixels a segment can cover: its box in
// device pixels and a pen and a pixel more on every side. Along its major axis
// the square cap reaches half a pen past an end; across it the pen reaches half
// a pen from the centre line, which itself runs on into the cap by up to half a
// pen (slopes of at most 1), so a whole pen in all.
void PageSurface::Touch(double x1, double y1, double x2, double y2) {
  const int width = PixelWidth();
  const int height = PixelHeight();
  if (width == 0 || height == 0) return;
  const double k = surface_.PixelsPerMillimetre();
  const double reach = raster::PenPixels(pen_width_, surface_.DevicePixelRatio()) + 1.0;
  const double left = std::min(x1, x2) * k - reach;
  const double right = std::max(x1, x2) * k + reach;
  const double top = std::min(y1, y2) * k - reach;
  const double bottom = std::max(y1, y2) * k + reach;
  // A segment with a coordinate that is not finite draws nothing.
  if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(top) ||
      !std::isfinite(bottom)) {
    return;
  }
  const raster::PixelRect box{Clamp(std::floor(left), width), Clamp(std::floor(top), height),
                              Clamp(std::ceil(right), width), Clamp(std::ceil(bottom), height)};
  changed_ = Union(changed_, box);
}

}  // namespace taldrift
