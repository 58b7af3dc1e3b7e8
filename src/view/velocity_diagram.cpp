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

// The diagram's size on the surface: this share of the page's width, at
// least kWidth by kHeight, at most kMostShare of the page either way; and its
// distance from the page's edges.
constexpr double kWidth = 66;
constexpr double kHeight = 54;
constexpr double kShare = 0.18;
constexpr double kMostShare = 0.45;
constexpr double kEdge = 3;
// Inside the box: the padding, the legend's line along the bottom and the
// room the scale bar takes above it.
constexpr double kPadding = 2.5;
constexpr double kLegendLine = 4.5;
constexpr double kBarRoom = 7;
// The tips reach at most these shares of the room's half-width and
// half-height from the origin at the room's centre, and one of them that far;
// less across, where the labels beside a tip need the room.
constexpr double kReachX = 0.72;
constexpr double kReachY = 0.88;
// The size of heads, of the ship at the origin (millimetres to one world
// unit), of a label's gap off its side and of a text line.
constexpr double kHead = 2.2;
constexpr double kShipMm = 1.6;
constexpr double kLabelGap = 1.2;
constexpr double kTextLine = 4.2;
// About the width of a label's character, for keeping labels apart; a label
// across a stroke costs as much as one lying on a fifth of another label.
constexpr double kCharMm = 1.9;
constexpr double kCrossCost = 80;
constexpr double kBarTick = 1;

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

// A label's box as a front end will about draw it: kCharMm a character.
Box BoxOf(const DiagramLabel& l) {
  const double w = TextChars(l.text) * kCharMm;
  const double x0 = l.x - (l.alignX < 0 ? w : l.alignX == 0 ? w / 2 : 0);
  const double y0 = l.y - (l.alignY < 0 ? kTextLine : l.alignY == 0 ? kTextLine / 2 : 0);
  return {x0, y0, x0 + w, y0 + kTextLine};
}

double Overlap(const Box& a, const Box& b) {
  const double w = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
  const double h = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
  return w > 0 && h > 0 ? w * h : 0;
}

// The magnitudes beside their sides. Each side's label tries places off its
// middle, a quarter and three quarters along it, on either side of it,
// beyond its tip, and a line or two further out, and takes the first that least covers the labels
// already placed, the drawing's strokes and the box's edge; the side away from the opposite corner
// first. The shortest side, with the least room, goes first.
void AddSideLabels(VelocityDiagram& d, double vLen, double dvLen, double afterLen) {
  const double s = d.mmPerMs;
  const double ox = d.originX;
  const double oy = d.originY;
  const double ax = ox + d.vX * s;  // v's tip
  const double ay = oy + d.vY * s;
  const double bx = ox + d.afterX * s;  // v + Δv's tip
  const double by = oy + d.afterY * s;
  struct SideOf {
    double x1, y1, x2, y2, cx, cy, length;
    OverlayPart part;
    std::string text;
  };
  std::vector<SideOf> sides = {
      {ox, oy, ax, ay, bx, by, vLen, OverlayPart::kVelocity, Magnitude("v", vLen)}};
  if (d.burn) {
    sides.push_back(
        {ax, ay, bx, by, ox, oy, dvLen, OverlayPart::kBurn, Magnitude("\u0394v", dvLen)});
    sides.push_back({ox, oy, bx, by, ax, ay, afterLen, OverlayPart::kResultant,
                     Magnitude("v+\u0394v", afterLen)});
  }
  std::vector<std::size_t> order(sides.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t p, std::size_t q) { return sides[p].length < sides[q].length; });
  const Box inside{d.left + kPadding / 2, d.top + kPadding / 2, d.left + d.width - kPadding / 2,
                   d.top + d.height - kPadding - kLegendLine - kBarRoom};
  std::vector<DiagramLabel> placed(sides.size());
  std::vector<Box> boxes;
  for (std::size_t k : order) {
    const SideOf& side = sides[k];
    const double dx = side.x2 - side.x1;
    const double dy = side.y2 - side.y1;
    const double len = Length(dx, dy);
    // Along the side and across it, away from the opposite corner (any way
    // for a side of no length, as v at rest).
    const double ux = len > 0 ? dx / len : 1;
    const double uy = len > 0 ? dy / len : 0;
    double nx = -uy;
    double ny = ux;
    const double mx = (side.x1 + side.x2) / 2;
    const double my = (side.y1 + side.y2) / 2;
    if (nx * (mx - side.cx) + ny * (my - side.cy) < 0) {
      nx = -nx;
      ny = -ny;
    }
    std::vector<DiagramLabel> tries;
    const double gap = len > 0 ? kLabelGap : 3 * kShipMm;
    // Next to the side, then a line and two further out (where a flat
    // triangle's labels stack).
    for (double row : {0.0, 1.0, 2.0}) {
      for (double sign : {1.0, -1.0}) {
        for (double along : {0.5, 0.25, 0.75}) {
          tries.push_back(LabelOff(side.x1 + dx * along, side.y1 + dy * along, sign * nx, sign * ny,
                                   gap + row * kTextLine, side.part, side.text));
        }
      }
      if (row == 0) {
        tries.push_back(
            LabelOff(side.x2, side.y2, ux, uy, kLabelGap + kHead, side.part, side.text));
      }
    }
    double best = 0;
    for (std::size_t t = 0; t < tries.size(); ++t) {
      const Box b = BoxOf(tries[t]);
      double cost = 0;
      for (const Box& other : boxes) cost += 4 * Overlap(b, other);
      for (const OverlaySegment& seg : d.segments) cost += Crosses(seg, b) ? kCrossCost : 0;
      // Out of the room: as bad as lying on a label.
      cost += 4 * (b.x1 - b.x0) * (b.y1 - b.y0) - 4 * Overlap(b, inside);
      // A little for each step down the list of places, so that ties keep the
      // first: the rows further out come last.
      cost += 0.1 * static_cast<double>(t);
      if (t == 0 || cost < best) {
        best = cost;
        placed[k] = tries[t];
      }
    }
    boxes.push_back(BoxOf(placed[k]));
  }
  d.labels.insert(d.labels.end(), placed.begin(), placed.end());
}

}  // namespace

VelocityDiagram BuildVelocityDiagram(const FlightState& fs, double clearTop) {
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
  d.width = std::min(std::max(kWidth, kShare * pageWidth), kMostShare * pageWidth);
  d.height = std::min(d.width * (kHeight / kWidth), kMostShare * pageHeight);
  // The corner the ship is farthest from; a top corner below the controls
  // over the picture's top, but never past the middle, where the ship may be.
  d.left =
      shipX < pageLeft + pageWidth / 2 ? pageLeft + pageWidth - kEdge - d.width : pageLeft + kEdge;
  const double belowControls =
      std::max(pageTop + kEdge, std::min(clearTop + kEdge, pageTop + pageHeight / 2 - d.height));
  d.top =
      shipY < pageTop + pageHeight / 2 ? pageTop + pageHeight - kEdge - d.height : belowControls;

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
  const double reachX = kReachX * roomWidth / 2;
  const double reachY = kReachY * (roomBottom - roomTop) / 2;
  // Both tips (Δv's is v + Δv's) as far out as the room allows along the
  // axis they run furthest along.
  const double spanX = std::max(std::fabs(d.vX), std::fabs(d.afterX));
  const double spanY = std::max(std::fabs(d.vY), std::fabs(d.afterY));
  const double burnMs = kBurnAcceleration * kMetresPerUnit;
  if (spanX > 0 && spanY > 0) {
    d.mmPerMs = std::min(reachX / spanX, reachY / spanY);
  } else if (spanX > 0 || spanY > 0) {
    d.mmPerMs = spanX > 0 ? reachX / spanX : reachY / spanY;
  } else {
    // Without fuel and at rest nothing has a length: the scale a burn would have.
    d.mmPerMs = std::min(reachX, reachY) / burnMs;
  }
  double longest = std::max({vLen, dvLen, afterLen});
  if (!(longest > 0)) longest = burnMs;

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
              {0, 0, 1, 0, OverlayPart::kBurn, "\u0394v burn"},
              {0, 0, 1, 0, OverlayPart::kResultant, "v+\u0394v after"}};
  return d;
}

}  // namespace taldrift
