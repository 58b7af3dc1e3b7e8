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

#include "platform/raster/raster.h"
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
  const Buffer& Pixels() const { return buffer_; }
  double DevicePixelRatio() const { return dpr_; }
  double PixelsPerMillimetre() const { return per_mm_; }

  void SetClip(raster::PixelRect clip);
  void ResetClip();
  raster::PixelRect Clip() const { return clip_; }

  static Pixel ToPixel(Colour c) { return raster::ToPixel(c.r, c.g, c.b); }

  // Surface.
  void Cls() override;
  void SetBackColor(Colour c) override { back_ = c; }
  double ScaleWidth() const override;
  double ScaleHeight() const override;
  void SetForeColor(Colour c) override { pen_colour_ = c; }
  void SetDrawWidth(int pixels) override { pen_width_ = pixels; }
  void Line(double x1, double y1, double x2, double y2) override;
  void SetCurrentPoint(double x, double y) override;
  void LineTo(double x, double y) override;

 private:
  raster::PixelRect Whole() const { return {0, 0, buffer_.width, buffer_.height}; }

  Buffer buffer_;
  double dpr_ = 1;
  double per_mm_ = 1;
  raster::PixelRect clip_;
  Colour back_{};
  Colour pen_colour_{};
  int pen_width_ = 1;
  double cx_ = 0;
  double cy_ = 0;
};

}  // namespace taldrift
