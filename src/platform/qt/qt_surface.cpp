#include "platform/qt/qt_surface.h"

#include <QColor>
#include <QLineF>
#include <QPen>
#include <QPointF>
#include <algorithm>
#include <cmath>

#include "platform/qt/qt_conversions.h"
#include "taldrift/layout.h"

namespace taldrift {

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
  last_segment_.reset();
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
  last_segment_.reset();
  if (!image_.isNull()) image_.fill(ToQColor(back_));
  cx_ = 0;
  cy_ = 0;
}

void QtSurface::Line(double x1, double y1, double x2, double y2) {
  cx_ = x2;
  cy_ = y2;
  QPainter* p = Painter();
  if (p == nullptr) return;
  // The same segment again in the same pen, with nothing drawn since, would
  // put the same colour on the same pixels: the erase of a beam is drawn once
  // for every point of it that a sample comes near.
  const Segment segment{x1, y1, x2, y2, pen_colour_, pen_width_};
  if (last_segment_ && *last_segment_ == segment) return;
  last_segment_ = segment;

  // Widths are in logical pixels, so a line looks as thick on a high-DPI
  // screen as on any other.
  const double width = std::max(pen_width_, 1) * dpr_;
  const double k = PixelsPerMillimetre();
  if (width <= 1) {
    FillThinLine(*p, x1 * k, y1 * k, x2 * k, y2 * k);
    return;
  }
  QPen pen(ToQColor(pen_colour_));
  pen.setWidthF(width);
  pen.setCapStyle(Qt::SquareCap);
  pen.setJoinStyle(Qt::MiterJoin);
  p->setPen(pen);
  p->drawLine(QLineF(x1 * k, y1 * k, x2 * k, y2 * k));
}

void QtSurface::FillThinLine(QPainter& p, double x1, double y1, double x2, double y2) {
  // Qt draws one-pixel pens pixel by pixel, and a line that rises to the
  // right one span per pixel: a trail line across a 4K surface takes over
  // 100 us that way. This parallelogram, one pixel thick across the line's
  // longer axis and half a pixel longer at each end (the square caps),
  // covers one pixel in each column (or row) as such a line does, and Qt
  // fills it span by span.
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  QPointF corners[4];
  if (std::fabs(dx) >= std::fabs(dy)) {
    const double cap = dx >= 0 ? 0.5 : -0.5;
    const double slope = dx != 0 ? dy / dx : 0;
    const double ax = x1 - cap;
    const double ay = y1 - cap * slope;
    const double bx = x2 + cap;
    const double by = y2 + cap * slope;
    corners[0] = {ax, ay - 0.5};
    corners[1] = {bx, by - 0.5};
    corners[2] = {bx, by + 0.5};
    corners[3] = {ax, ay + 0.5};
  } else {
    const double cap = dy >= 0 ? 0.5 : -0.5;
    const double slope = dx / dy;
    const double ax = x1 - cap * slope;
    const double ay = y1 - cap;
    const double bx = x2 + cap * slope;
    const double by = y2 + cap;
    corners[0] = {ax - 0.5, ay};
    corners[1] = {bx - 0.5, by};
    corners[2] = {bx + 0.5, by};
    corners[3] = {ax + 0.5, ay};
  }
  p.setPen(Qt::NoPen);
  p.setBrush(ToQColor(pen_colour_));
  p.drawConvexPolygon(corners, 4);
}

void QtSurface::SetCurrentPoint(double x, double y) {
  cx_ = x;
  cy_ = y;
}

void QtSurface::LineTo(double x, double y) { Line(cx_, cy_, x, y); }

}  // namespace taldrift
