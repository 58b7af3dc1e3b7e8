#include "taldrift/velocity_diagram.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "flight/flight.h"
#include "taldrift/flight_log.h"
#include "taldrift/prediction.h"
#include "view/mapping.h"
#include "view/overlay_geometry.h"
#include "view/view.h"

namespace taldrift {

namespace {

// The diagram's size on the surface, at most these shares of the page shown,
// and its distance from the page's edges.
constexpr double kWidth = 66;
constexpr double kHeight = 54;
constexpr double kMostShare = 0.45;
constexpr double kEdge = 3;
// Inside the box: the padding, the legend's line along the bottom and the
// room the scale bar takes above it.
constexpr double kPadding = 2.5;
constexpr double kLegendLine = 4.5;
constexpr double kBarRoom = 7;
// The longest vector reaches this share of the room's half-size from the
// origin at the room's centre.
constexpr double kReach = 0.92;
// The size of heads, of the ship at the origin (millimetres to one world
// unit), of a label's gap off its side and of a text line.
constexpr double kHead = 2.2;
constexpr double kShipMm = 1.6;
constexpr double kLabelGap = 1.2;
constexpr double kTextLine = 4.2;
constexpr double kBarTick = 1;
// Sides closer to parallel than this (the sine of the angle between v and Δv),
// or a v this much shorter than the longest vector, make a flat triangle: the
// labels go on either side of the line, Δv's one line further out.
constexpr double kFlatSine = 0.3;
constexpr double kShortShare = 0.12;

double Length(double x, double y) { return std::sqrt(x * x + y * y); }

// 1, 2 or 5 times a power of ten, the largest not above `most` (0.1 at least).
double NiceBar(double most) {
  double bar = 1;
  while (bar * 10 <= most) bar *= 10;
  while (bar > most && bar > 0.1) bar /= 10;
  if (bar * 5 <= most) return bar * 5;
  if (bar * 2 <= most) return bar * 2;
  return bar;
}

std::string Magnitude(const char* name, double ms) {
  return std::string(name) + " " + Tenths(ms) + " m/s";
}

std::string BarText(double ms) {
  const std::string t = Tenths(ms);
  return (t.size() > 2 && t.compare(t.size() - 2, 2, ".0") == 0 ? t.substr(0, t.size() - 2) : t) +
         " m/s";
}

int Side(double u) { return u > 0.38 ? 1 : (u < -0.38 ? -1 : 0); }

// A label `gap` off (x, y) in the direction (ux, uy) (of length 1), aligned so
// that it extends that way.
DiagramLabel LabelOff(double x, double y, double ux, double uy, double gap, OverlayPart part,
                      std::string text) {
  return {x + ux * gap, y + uy * gap, Side(ux), Side(uy), part, std::move(text)};
}

void AddArrow(VelocityDiagram& d, double x1, double y1, double x2, double y2, OverlayPart part) {
  d.segments.push_back({x1, y1, x2, y2, part});
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  const double length = Length(dx, dy);
  if (!(length > 0.01)) return;
  // A short side gets a smaller head, so that the head is not all of it.
  AddArrowHead(d.segments, x2, y2, dx, dy, length, std::min(kHead, 0.45 * length), part);
}

void AddHeadingShip(VelocityDiagram& d, double heading) {
  for (const OverlaySegment& s : ShipStrokes(heading)) {
    d.segments.push_back({d.originX + s.x1 * kShipMm, d.originY + s.y1 * kShipMm,
                          d.originX + s.x2 * kShipMm, d.originY + s.y2 * kShipMm,
                          OverlayPart::kHeadingShip});
  }
}

// The magnitudes beside their sides: off the middle of each side, away from
// the opposite corner; for a flat triangle on either side of its line.
void AddSideLabels(VelocityDiagram& d, double vLen, double dvLen, double afterLen) {
  const double s = d.mmPerMs;
  const double ox = d.originX;
  const double oy = d.originY;
  const double ax = ox + d.vX * s;  // v's tip
  const double ay = oy + d.vY * s;
  const double bx = ox + d.afterX * s;  // v + Δv's tip
  const double by = oy + d.afterY * s;
  const double longest = std::max({vLen, dvLen, afterLen});
  const std::string vText = Magnitude("v", vLen);
  if (!d.burn) {
    // v alone: beside its middle, or under the origin's ship when at rest.
    if (vLen > 0) {
      d.labels.push_back(LabelOff((ox + ax) / 2, (oy + ay) / 2, -d.vY / vLen, d.vX / vLen,
                                  kLabelGap, OverlayPart::kVelocity, vText));
    } else {
      d.labels.push_back(LabelOff(ox, oy, 0, 1, 3 * kShipMm, OverlayPart::kVelocity, vText));
    }
    return;
  }
  const double cross = d.vX * d.dvY - d.vY * d.dvX;
  const bool flat = vLen < kShortShare * longest || std::fabs(cross) < kFlatSine * vLen * dvLen;
  if (flat) {
    // The line the triangle lies along, and a normal to it.
    const double lx = (vLen >= kShortShare * longest ? d.vX / vLen : d.dvX / dvLen);
    const double ly = (vLen >= kShortShare * longest ? d.vY / vLen : d.dvY / dvLen);
    const double nx = -ly;
    const double ny = lx;
    d.labels.push_back(
        LabelOff((ox + ax) / 2, (oy + ay) / 2, nx, ny, kLabelGap, OverlayPart::kVelocity, vText));
    d.labels.push_back(LabelOff((ax + bx) / 2, (ay + by) / 2, nx, ny, kLabelGap + kTextLine,
                                OverlayPart::kBurn, Magnitude("\u0394v", dvLen)));
    d.labels.push_back(LabelOff((ox + bx) / 2, (oy + by) / 2, -nx, -ny, kLabelGap,
                                OverlayPart::kResultant, Magnitude("v+\u0394v", afterLen)));
    return;
  }
  // Each label off the middle of its side along the side's normal, on the
  // side away from the opposite corner.
  auto away = [&](double x1, double y1, double x2, double y2, double cx, double cy,
                  OverlayPart part, std::string text) {
    const double mx = (x1 + x2) / 2;
    const double my = (y1 + y2) / 2;
    const double len = Length(x2 - x1, y2 - y1);
    double nx = -(y2 - y1) / len;
    double ny = (x2 - x1) / len;
    if (nx * (mx - cx) + ny * (my - cy) < 0) {
      nx = -nx;
      ny = -ny;
    }
    d.labels.push_back(LabelOff(mx, my, nx, ny, kLabelGap, part, std::move(text)));
  };
  away(ox, oy, ax, ay, bx, by, OverlayPart::kVelocity, vText);
  away(ax, ay, bx, by, ox, oy, OverlayPart::kBurn, Magnitude("\u0394v", dvLen));
  away(ox, oy, bx, by, ax, ay, OverlayPart::kResultant, Magnitude("v+\u0394v", afterLen));
}

}  // namespace

VelocityDiagram BuildVelocityDiagram(const FlightState& fs) {
  VelocityDiagram d;
  const NextSecond next = PredictNextSecond(fs);
  if (!next.Coast) return d;
  d.shown = true;

  // The page shown, and the ship on it.
  const double pageLeft = fs.OffsetX;
  const double pageTop = fs.OffsetY;
  const double pageWidth = kPageWidth * fs.ScaleX;
  const double pageHeight = kPageHeight * fs.ScaleY;
  const Kinematics ship = CurrentShip(fs);
  const double shipX = MapX(fs, ship.PosX);
  const double shipY = MapY(fs, ship.PosY);
  d.width = std::min(kWidth, kMostShare * pageWidth);
  d.height = std::min(kHeight, kMostShare * pageHeight);
  // The corner the ship is farthest from.
  d.left =
      shipX < pageLeft + pageWidth / 2 ? pageLeft + pageWidth - kEdge - d.width : pageLeft + kEdge;
  d.top =
      shipY < pageTop + pageHeight / 2 ? pageTop + pageHeight - kEdge - d.height : pageTop + kEdge;

  // The three vectors in m/s: the tips are the predicted velocities.
  d.vX = next.Coast->VelX * kMetresPerUnit;
  d.vY = next.Coast->VelY * kMetresPerUnit;
  d.burn = next.Burn.has_value();
  d.afterX = d.burn ? next.Burn->VelX * kMetresPerUnit : d.vX;
  d.afterY = d.burn ? next.Burn->VelY * kMetresPerUnit : d.vY;
  d.dvX = d.afterX - d.vX;
  d.dvY = d.afterY - d.vY;
  const double vLen = Length(d.vX, d.vY);
  const double dvLen = Length(d.dvX, d.dvY);
  const double afterLen = Length(d.afterX, d.afterY);

  // The room for the triangle: the box less its padding, the legend and the
  // scale bar; the origin at its centre.
  const double roomTop = d.top + kPadding;
  const double roomBottom = d.top + d.height - kPadding - kLegendLine - kBarRoom;
  const double roomWidth = d.width - 2 * kPadding;
  d.originX = d.left + d.width / 2;
  d.originY = (roomTop + roomBottom) / 2;
  const double reach = kReach * std::min(roomWidth, roomBottom - roomTop) / 2;
  double longest = std::max({vLen, dvLen, afterLen});
  // Without fuel and at rest nothing has a length: the scale a burn would have.
  if (!(longest > 0)) longest = kBurnAcceleration * kMetresPerUnit;
  d.mmPerMs = reach / longest;

  AddHeadingShip(d, fs.HeadingRad(fs.StepNo));
  const double ax = d.originX + d.vX * d.mmPerMs;
  const double ay = d.originY + d.vY * d.mmPerMs;
  const double bx = d.originX + d.afterX * d.mmPerMs;
  const double by = d.originY + d.afterY * d.mmPerMs;
  if (d.burn) AddArrow(d, d.originX, d.originY, bx, by, OverlayPart::kResultant);
  AddArrow(d, d.originX, d.originY, ax, ay, OverlayPart::kVelocity);
  if (d.burn) AddArrow(d, ax, ay, bx, by, OverlayPart::kBurn);
  AddSideLabels(d, vLen, dvLen, afterLen);

  // The scale bar, bottom left above the legend, with its value above it.
  d.barMs = NiceBar(0.6 * longest);
  const double barY = d.top + d.height - kPadding - kLegendLine - kBarRoom / 2 + kTextLine / 2;
  const double barX = d.left + kPadding + 1;
  const double barEnd = barX + d.barMs * d.mmPerMs;
  d.segments.push_back({barX, barY, barEnd, barY, OverlayPart::kScaleBar});
  for (double x : {barX, barEnd}) {
    d.segments.push_back({x, barY - kBarTick, x, barY + kBarTick, OverlayPart::kScaleBar});
  }
  d.labels.push_back({barEnd + kLabelGap, barY, 1, 0, OverlayPart::kScaleBar, BarText(d.barMs)});

  d.legendX = d.left + kPadding;
  d.legendY = d.top + d.height - kPadding - kLegendLine / 2;
  d.legend = {{0, 0, 1, 0, OverlayPart::kVelocity, "v now"},
              {0, 0, 1, 0, OverlayPart::kBurn, "\u0394v a burn second"},
              {0, 0, 1, 0, OverlayPart::kResultant, "v+\u0394v after it"}};
  return d;
}

}  // namespace taldrift
