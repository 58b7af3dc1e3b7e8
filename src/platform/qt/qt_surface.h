#pragma once
// The drawing surface on a retained QImage in device pixels: a RasterSurface over
// the image's pixels, so the window draws with the same rasterizer as every other
// front end (docs/raster.md). A millimetre is logical DPI / 25.4 x devicePixelRatio
// device pixels; lines are drawn without antialiasing with square caps, so a line
// drawn again in another colour covers exactly the pixels it covered before:
// erasing a line by drawing it in the back colour leaves nothing of it.
//
// The surface needs no window: the window hands it its size and copies the
// image to the screen.

#include <QImage>
#include <QSize>

#include "raster/raster_surface.h"
#include "taldrift/surface.h"

namespace taldrift {

class QtSurface final : public Surface {
 public:
  // size: device pixels; logicalDpi: dots per logical inch of the screen;
  // devicePixelRatio: device pixels per logical pixel.
  QtSurface(QSize size, double logicalDpi, double devicePixelRatio);

  QtSurface(const QtSurface&) = delete;
  QtSurface& operator=(const QtSurface&) = delete;

  // A new image of the given size, cleared to the back colour. What was drawn
  // is lost; the game redraws it.
  void Resize(QSize size, double logicalDpi, double devicePixelRatio);

  // The picture, with everything drawn so far in it; null when the surface has
  // no pixels. A copy of it keeps what it shows: the surface draws on a picture
  // of its own from then on.
  const QImage& Image() const {
    raster_.Finish();
    return image_;
  }
  // Writes into the picture what the surface still holds of a full redraw
  // (RasterSurface's held redraw, which this surface has on); Image() does too.
  void Finish() const { raster_.Finish(); }

  QSize PixelSize() const { return image_.size(); }
  double LogicalDpi() const { return dpi_; }
  double DevicePixelRatio() const { return raster_.DevicePixelRatio(); }
  // Device pixels per millimetre.
  double PixelsPerMillimetre() const { return raster_.PixelsPerMillimetre(); }
  RasterSurface& Raster() { return raster_; }
  const RasterSurface& Raster() const { return raster_; }

  // Surface.
  void Cls() override;
  void SetBackColor(Colour c) override { raster_.SetBackColor(c); }
  double ScaleWidth() const override { return raster_.ScaleWidth(); }
  double ScaleHeight() const override { return raster_.ScaleHeight(); }
  void SetForeColor(Colour c) override { raster_.SetForeColor(c); }
  void SetDrawWidth(int pixels) override { raster_.SetDrawWidth(pixels); }
  void Line(double x1, double y1, double x2, double y2) override;
  void SetCurrentPoint(double x, double y) override { raster_.SetCurrentPoint(x, y); }
  void LineTo(double x, double y) override;

 private:
  void Allocate(QSize size, double devicePixelRatio);
  // Before drawing: a picture shared with a copy is copied first, so the copy
  // keeps what it shows.
  void Detach();

  QImage image_;
  double dpi_;
  RasterSurface raster_;
};

}  // namespace taldrift
