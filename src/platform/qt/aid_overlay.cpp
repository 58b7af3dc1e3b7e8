#include "platform/qt/aid_overlay.h"

#include <QFont>
#include <QFontMetrics>
#include <QPen>
#include <algorithm>

#include "platform/qt/design_units.h"
#include "platform/qt/qt_conversions.h"
#include "taldrift/layout.h"
#include "taldrift/vector_overlay.h"
#include "taldrift/velocity_diagram.h"

namespace taldrift {

namespace {

constexpr QColor kMargin(22, 22, 22);
constexpr QColor kPageEdge(70, 70, 70);
constexpr int kFaintAlpha = 110;
constexpr double kArrowWidth = 2.0;
constexpr double kFaintWidth = 1.5;
constexpr int kReadoutPadding = 4;
// The velocity diagram's box, and its legend's swatches and gaps (millimetres).
constexpr QColor kDiagramFill(0, 0, 0, 190);
constexpr QColor kDiagramEdge(110, 110, 110);
// In the diagram, on its dark box, the faint part is drawn stronger than on
// the map, as wide as the others.
constexpr int kDiagramFaintAlpha = 190;
constexpr double kSwatchMm = 4;
constexpr double kSwatchGapMm = 1;
constexpr double kEntryGapMm = 3;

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

QPen PartPen(OverlayPart part, bool diagram) {
  QColor colour = ToQColor(OverlayColour(part));
  const bool faint = OverlayFaint(part);
  if (faint) colour.setAlpha(diagram ? kDiagramFaintAlpha : kFaintAlpha);
  const bool thin =
      (faint && !diagram) || part == OverlayPart::kHeadingShip || part == OverlayPart::kScaleBar;
  QPen pen(colour, thin ? kFaintWidth : kArrowWidth);
  pen.setCapStyle(Qt::RoundCap);
  return pen;
}

void PaintSegments(QPainter& p, const std::vector<OverlaySegment>& segments, double perMm,
                   bool diagram) {
  for (const OverlaySegment& s : segments) {
    p.setPen(PartPen(s.part, diagram));
    p.drawLine(QPointF(s.x1 * perMm, s.y1 * perMm), QPointF(s.x2 * perMm, s.y2 * perMm));
  }
}

// The velocity diagram: its box, the arrows, the labels kept inside the box,
// and the legend along its bottom.
void PaintDiagram(QPainter& p, const FlightState& fs, double perMm) {
  const VelocityDiagram d = BuildVelocityDiagram(fs, TopBarBottom());
  if (!d.shown) return;
  const QRectF box(d.left * perMm, d.top * perMm, d.width * perMm, d.height * perMm);
  p.setPen(QPen(kDiagramEdge, 1));
  p.setBrush(kDiagramFill);
  p.drawRect(box);
  p.setBrush(Qt::NoBrush);
  // As in the page, nothing of it leaves its box.
  p.save();
  p.setClipRect(box);
  PaintSegments(p, d.segments, perMm, true);

  static const QFont font = DesignFont(FontSpec{"Sans", 8, true});
  p.setFont(font);
  const QFontMetricsF metrics(font);
  for (const DiagramLabel& l : d.labels) {
    const QString text = ToQString(l.text);
    const double w = metrics.horizontalAdvance(text);
    const double h = metrics.height();
    QRectF r(l.x * perMm - (l.alignX < 0    ? w
                            : l.alignX == 0 ? w / 2
                                            : 0),
             l.y * perMm - (l.alignY < 0    ? h
                            : l.alignY == 0 ? h / 2
                                            : 0),
             w, h);
    r.moveLeft(std::clamp(r.left(), box.left() + 1, std::max(box.left() + 1, box.right() - 1 - w)));
    r.moveTop(std::clamp(r.top(), box.top() + 1, std::max(box.top() + 1, box.bottom() - 1 - h)));
    p.setPen(ToQColor(OverlayColour(l.part)));
    p.drawText(QPointF(r.left(), r.top() + metrics.ascent()), text);
  }
  double x = d.legendX * perMm;
  const double y = d.legendY * perMm;
  for (const DiagramLabel& e : d.legend) {
    p.setPen(PartPen(e.part, true));
    p.drawLine(QPointF(x, y), QPointF(x + kSwatchMm * perMm, y));
    x += (kSwatchMm + kSwatchGapMm) * perMm;
    const QString text = ToQString(e.text);
    p.setPen(ToQColor(OverlayColour(e.part)));
    p.drawText(QPointF(x, y - metrics.height() / 2 + metrics.ascent()), text);
    x += metrics.horizontalAdvance(text) + kEntryGapMm * perMm;
  }
  p.restore();
}

void PaintTriangle(QPainter& p, const FlightState& fs, double perMm, QSizeF area) {
  PaintDiagram(p, fs, perMm);
  const VectorOverlay o = BuildVectorOverlay(fs);
  PaintSegments(p, o.segments, perMm, false);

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
