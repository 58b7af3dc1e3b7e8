#include "platform/qt/qt_surface.h"

#include <QColor>
#include <QLineF>
#include <QPen>
#include <algorithm>

#include "taldrift/layout.h"

namespace taldrift {

namespace {

QColor ToQColor(Colour c) { return QColor(c.r, c.g, c.b); }

}  // namespace

QtSurface::QtSurface(QSize size, double logicalDpi, double devicePixelRatio)
    : dpi_(logicalDpi), dpr_(devicePixelRatio) {
  Allocate(size);
}

QtSurface::~QtSurface() { Flush(); }

void QtSurface::Resize(QSize size, double logicalDpi, double devicePixelRatio) {
  Flush();
  dpi_ = logicalDpi;
  dpr_ = devicePixelRatio;
  Allocate(size);
}

void QtSurface::Allocate(QSize size) {
  if (size.width() <= 0 || size.height() <= 0) {
    image_ = QImage();
    return;
  }
  image_ = QImage(size, QImage::Format_RGB32);
  // A failed allocation gives a null image, which simply takes no drawing.
  if (!image_.isNull()) image_.fill(ToQColor(back_));
}

const QImage& QtSurface::Image() {
  Flush();
  return image_;
}

void QtSurface::Flush() {
  if (painter_) {
    painter_->end();
    painter_.reset();
  }
}

QPainter* QtSurface::Painter() {
  if (image_.isNull()) return nullptr;
  if (!painter_) {
    painter_ = std::make_unique<QPainter>(&image_);
    painter_->setRenderHint(QPainter::Antialiasing, false);
  }
  return painter_.get();
}

double QtSurface::PixelsPerMillimetre() const { return dpi_ * dpr_ / kMillimetresPerInch; }

double QtSurface::ScaleWidth() const {
  const double perMm = PixelsPerMillimetre();
  return perMm > 0 ? image_.width() / perMm : 0;
}

double QtSurface::ScaleHeight() const {
  const double perMm = PixelsPerMillimetre();
  return perMm > 0 ? image_.height() / perMm : 0;
}

void QtSurface::Cls() {
  Flush();
  if (!image_.isNull()) image_.fill(ToQColor(back_));
  cx_ = 0;
  cy_ = 0;
}

void QtSurface::Line(double x1, double y1, double x2, double y2) {
  cx_ = x2;
  cy_ = y2;
  QPainter* p = Painter();
  if (p == nullptr) return;
  // Widths are in logical pixels, so a line looks as thick on a high-DPI
  // screen as on any other.
  QPen pen(ToQColor(pen_colour_));
  pen.setWidthF(std::max(pen_width_, 1) * dpr_);
  pen.setCapStyle(Qt::SquareCap);
  pen.setJoinStyle(Qt::MiterJoin);
  p->setPen(pen);
  const double k = PixelsPerMillimetre();
  p->drawLine(QLineF(x1 * k, y1 * k, x2 * k, y2 * k));
}

void QtSurface::SetCurrentPoint(double x, double y) {
  cx_ = x;
  cy_ = y;
}

void QtSurface::LineTo(double x, double y) { Line(cx_, cy_, x, y); }

}  // namespace taldrift
