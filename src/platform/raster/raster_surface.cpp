#include "platform/raster/raster_surface.h"

#include <cstddef>

namespace taldrift {

RasterSurface::RasterSurface(Buffer buffer, double devicePixelRatio, double pixelsPerMillimetre) {
  SetBuffer(buffer, devicePixelRatio, pixelsPerMillimetre);
}

void RasterSurface::SetBuffer(Buffer buffer, double devicePixelRatio, double pixelsPerMillimetre) {
  if (buffer.pixels == nullptr || buffer.width <= 0 || buffer.height <= 0) buffer = Buffer{};
  buffer_ = buffer;
  dpr_ = devicePixelRatio;
  per_mm_ = pixelsPerMillimetre;
  clip_ = Whole();
}

void RasterSurface::MoveBuffer(Pixel* pixels) {
  if (buffer_.pixels != nullptr && pixels != nullptr) buffer_.pixels = pixels;
}

void RasterSurface::SetClip(raster::PixelRect clip) { clip_ = raster::Intersect(clip, Whole()); }

void RasterSurface::ResetClip() { clip_ = Whole(); }

double RasterSurface::ScaleWidth() const { return per_mm_ > 0 ? buffer_.width / per_mm_ : 0; }

double RasterSurface::ScaleHeight() const { return per_mm_ > 0 ? buffer_.height / per_mm_ : 0; }

void RasterSurface::Cls() {
  cx_ = 0;
  cy_ = 0;
  if (buffer_.pixels == nullptr || clip_.Empty()) return;
  const Pixel back = ToPixel(back_);
  for (int y = clip_.top; y < clip_.bottom; ++y) {
    Pixel* row = buffer_.pixels + static_cast<std::ptrdiff_t>(y) * buffer_.stride;
    std::fill(row + clip_.left, row + clip_.right, back);
  }
}

void RasterSurface::Line(double x1, double y1, double x2, double y2) {
  cx_ = x2;
  cy_ = y2;
  if (buffer_.pixels == nullptr) return;
  const double k = per_mm_;
  const raster::SegmentCover cover(x1 * k, y1 * k, x2 * k, y2 * k,
                                   raster::PenPixels(pen_width_, dpr_));
  raster::FillSegment(buffer_.pixels, buffer_.width, buffer_.height, buffer_.stride, clip_, cover,
                      ToPixel(pen_colour_));
}

void RasterSurface::SetCurrentPoint(double x, double y) {
  cx_ = x;
  cy_ = y;
}

void RasterSurface::LineTo(double x, double y) { Line(cx_, cy_, x, y); }

}  // namespace taldrift
