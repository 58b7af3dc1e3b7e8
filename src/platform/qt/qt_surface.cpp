#include "platform/qt/qt_surface.h"

#include "platform/qt/qt_conversions.h"
#include "taldrift/layout.h"

namespace taldrift {

namespace {

RasterSurface::Pixel* PixelsOf(QImage& image) {
  // Format_RGB32 holds each pixel as one 32-bit word 0xffRRGGBB.
  return reinterpret_cast<RasterSurface::Pixel*>(image.bits());
}

}  // namespace

QtSurface::QtSurface(QSize size, double logicalDpi, double devicePixelRatio)
    : dpi_(logicalDpi), raster_({}, devicePixelRatio, 0) {
  // A full redraw is written band by band when the picture is shown.
  raster_.SetHeldRedraw(true);
  Allocate(size, devicePixelRatio);
}

void QtSurface::Resize(QSize size, double logicalDpi, double devicePixelRatio) {
  dpi_ = logicalDpi;
  Allocate(size, devicePixelRatio);
}

void QtSurface::Allocate(QSize size, double devicePixelRatio) {
  const double perMm = dpi_ * devicePixelRatio / kMillimetresPerInch;
  image_ = size.width() > 0 && size.height() > 0 ? QImage(size, QImage::Format_RGB32) : QImage();
  // A failed allocation gives a null image, which simply takes no drawing.
  if (image_.isNull()) {
    raster_.SetBuffer({}, devicePixelRatio, perMm);
    return;
  }
  image_.fill(ToQColor(raster_.BackColor()));
  raster_.SetBuffer({PixelsOf(image_), image_.width(), image_.height(),
                     static_cast<int>(image_.bytesPerLine() / 4)},
                    devicePixelRatio, perMm);
}

void QtSurface::Detach() {
  if (!image_.isNull() && !image_.isDetached()) raster_.MoveBuffer(PixelsOf(image_));
}

void QtSurface::Cls() {
  Detach();
  raster_.Cls();
}

void QtSurface::Line(double x1, double y1, double x2, double y2) {
  Detach();
  raster_.Line(x1, y1, x2, y2);
}

void QtSurface::LineTo(double x, double y) {
  Detach();
  raster_.LineTo(x, y);
}

}  // namespace taldrift
