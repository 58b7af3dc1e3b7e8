#include "platform/qt/aid_overlay.h"

#include <QFont>
#include <QFontMetrics>
#include <QPen>
#include <algorithm>

#include "platform/qt/design_units.h"
#include "platform/qt/qt_conversions.h"
#include "taldrift/vector_overlay.h"

namespace taldrift {

namespace {

constexpr QColor kMargin(22, 22, 22);
constexpr QColor kPageEdge(70, 70, 70);
constexpr int kFaintAlpha = 110;
constexpr double kArrowWidth = 2.0;
constexpr double kFaintWidth = 1.5;
constexpr int kReadoutPadding = 4;

// Outside the page shown, a true-angles mapping leaves room that shows
// nothing of the page: covered, as the window's edge covers it without the aid.
void PaintMargins(QPainter& p, const FlightState& fs, double perMm, QSizeF area) {
  const QRectF page(fs.OffsetX * perMm, fs.OffsetY * perMm, kPageWidth * fs.ScaleX * perMm,
                    kPageHeight * fs.ScaleY * perMm);
  const QRectF all(QPointF(0, 0), area);
  p.setPen(Qt::NoPen);
  p.setBrush(kMargin);
  p.drawRect(QRectF(all.left(), all.top(), all.width(), page.top() - all.top()));
  p.drawRect(QRectF(all.left(), page.bottom(), all.width(), all.bottom() - page.bottom()));
  p.drawRect(QRectF(all.left(), page.top(), page.left() - all.left(), page.height()));
  p.drawRect(QRectF(page.right(), page.top(), all.right() - page.right(), page.height()));
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kPageEdge, 1));
  p.drawRect(page);
}

void PaintTriangle(QPainter& p, const FlightState& fs, double perMm, QSizeF area) {
  const VectorOverlay o = BuildVectorOverlay(fs);
  for (const OverlaySegment& s : o.segments) {
    QColor colour = ToQColor(OverlayColour(s.part));
    const bool faint = OverlayFaint(s.part);
    if (faint) colour.setAlpha(kFaintAlpha);
    QPen pen(colour, faint ? kFaintWidth : kArrowWidth);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.drawLine(QPointF(s.x1 * perMm, s.y1 * perMm), QPointF(s.x2 * perMm, s.y2 * perMm));
  }

  // Looked up once: finding a font is far slower than drawing with it.
  static const QFont font = DesignFont(FontSpec{"Sans", 9, true});
  p.setFont(font);
  const QFontMetrics metrics(font);
  int width = 0;
  for (const std::string& line : o.readout) {
    width = std::max(width, metrics.horizontalAdvance(ToQString(line)));
  }
  const int lineHeight = metrics.height();
  const double boxWidth = width + 2 * kReadoutPadding;
  const double boxHeight = lineHeight * static_cast<int>(o.readout.size()) + 2 * kReadoutPadding;
  QRectF box(o.readoutX * perMm - (o.readoutLeft ? boxWidth : 0),
             o.readoutY * perMm - (o.readoutAbove ? boxHeight : 0), boxWidth, boxHeight);
  // Kept inside the window when the ship is near its right or bottom edge.
  box.moveLeft(std::max(0.0, std::min(box.left(), area.width() - box.width())));
  box.moveTop(std::max(0.0, std::min(box.top(), area.height() - box.height())));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 170));
  p.drawRect(box);
  p.setBrush(Qt::NoBrush);
  p.setPen(QColor(220, 220, 220));
  double y = box.top() + kReadoutPadding + metrics.ascent();
  for (const std::string& line : o.readout) {
    p.drawText(QPointF(box.left() + kReadoutPadding, y), ToQString(line));
    y += lineHeight;
  }
}

}  // namespace

void PaintAids(QPainter& painter, const Form1& form, double perMm, QSizeF area) {
  const AidSwitches& aids = form.Aids();
  if (!form.Started() || !(aids.TrueAngles || aids.Vectors)) return;
  painter.save();
  // Plain fills for the margins (the most pixels), smooth lines for the arrows.
  painter.setRenderHint(QPainter::Antialiasing, false);
  if (aids.TrueAngles) PaintMargins(painter, form.State(), perMm, area);
  painter.setRenderHint(QPainter::Antialiasing, true);
  if (aids.Vectors) PaintTriangle(painter, form.State(), perMm, area);
  painter.restore();
}

}  // namespace taldrift
