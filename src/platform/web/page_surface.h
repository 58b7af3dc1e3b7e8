#pragma once
// The page's drawing surface: a RasterSurface over a pixel buffer it owns, laid
// out as the canvas's ImageData wants it (bytes R, G, B, A), and the rectangle
// of pixels changed since the page last copied the picture to the canvas.
//
// The rasterizer writes 0xffRRGGBB words; on a little-endian machine (every
// WebAssembly machine) their bytes are B, G, R, A. Handing it every colour with
// red and blue exchanged makes the bytes R, G, B, A, which the canvas takes as
// they are; which pixels a segment covers does not depend on its colour.

#include <cstdint>
#include <memory>

#include "raster/raster_surface.h"
#include "taldrift/surface.h"

namespace taldrift {

class PageSurface final : public Surface {
 public:
  // The largest picture kept, in device pixels: a side, and the whole area.
  // A window bigger than that is drawn at a smaller device-pixel ratio and
  // the canvas stretches the picture over it.
  static constexpr int kMaxSide = 16384;
  static constexpr double kMaxPixels = 40.0e6;
  static constexpr double kCssPixelsPerInch = 96;

  PageSurface();

  PageSurface(const PageSurface&) = delete;
  PageSurface& operator=(const PageSurface&) = delete;

  // A new picture for a window of cssWidth by cssHeight CSS pixels shown on
  // deviceWidth by deviceHeight device pixels at the given ratio, filled with
  // the back colour. What was drawn is lost; the game draws it again.
  void Resize(int cssWidth, int cssHeight, int deviceWidth, int deviceHeight, double ratio);

  // The pixels, 4 bytes each, row after row; null when there are none.
  const std::uint8_t* Bytes() const;
  int PixelWidth() const { return surface_.Pixels().width; }
  int PixelHeight() const { return surface_.Pixels().height; }
  double DevicePixelRatio() const { return surface_.DevicePixelRatio(); }

  // The pixels changed since the last call, and from then on none.
  raster::PixelRect TakeChanged();

  // Surface.
  void Cls() override;
  void SetBackColor(Colour c) override;
  double ScaleWidth() const override { return surface_.ScaleWidth(); }
  double ScaleHeight() const override { return surface_.ScaleHeight(); }
  void SetForeColor(Colour c) override;
  void SetDrawWidth(int pixels) override;
  void Line(double x1, double y1, double x2, double y2) override;
  void SetCurrentPoint(double x, double y) override;
  void LineTo(double x, double y) override;

 private:
  void Touch(double x1, double y1, double x2, double y2);

  std::unique_ptr<raster::Pixel[]> pixels_;
  RasterSurface surface_;
  raster::PixelRect changed_;
  int pen_width_ = 1;
  double cx_ = 0;
  double cy_ = 0;
};

}  // namespace taldrift
