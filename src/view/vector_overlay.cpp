#include "taldrift/vector_overlay.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "taldrift/prediction.h"
#include "taldrift/units.h"
#include "view/mapping.h"
#include "view/overlay_geometry.h"
#include "view/view.h"

namespace taldrift {

namespace {

// Arrow heads: this long on the surface.
constexpr double kHeadMillimetres = 2.5;
// A burn arrow is drawn at least this long on the surface (on the course's
// scale a burn second adds well under a head's length); past its true tip,
// dashes this long with gaps this long.
constexpr double kLeastBurnMillimetres = 9;
constexpr double kDashMillimetres = 1.2;
constexpr double kGapMillimetres = 0.9;
// The faint outlines keep this far off the arrows' heads.
constexpr double kClearMillimetres = 1;
// The readout's corner, in millimetres off the ship along each axis.
constexpr double kReadoutGap = 6;
// The readout's box about as the front ends draw it (9 points, bold), for
// choosing its corner: a character, a line and the padding, in millimetres.
constexpr double kReadoutCharMm = 2;
constexpr double kReadoutLineMm = 3.9;
constexpr double kReadoutPaddingMm = 1;
// A line of the picture counts where it passes this near the box (a ghost's
// size), and an arrow or outline across the box costs as much as that many
// lines under it.
constexpr double kTrailReachMm = 2;
constexpr double kArrowCost = 1000;
// A box past the page's edge is moved back inside by the front end, over
// whatever lies there: it costs as much as half an arrow.
constexpr double kEdgeCost = 500;

void AddSegment(VectorOverlay& o, const FlightState& fs, double x1, double y1, double x2, double y2,
                OverlayPart part) {
  o.segments.push_back({MapX(fs, x1), MapY(fs, y1), MapX(fs, x2), MapY(fs, y2), part});
}

// A shaft from world point 1 to world point 2 and its head on the surface.
// The head keeps its size on a short shaft, so the direction shows; a shaft
// of no length gets none. A burn shaft shorter than kLeastBurnMillimetres goes
// on in dashes to that length, and its head sits at their end. The head's
// strokes are added to `heads` too.
void AddArrow(VectorOverlay& o, std::vector<OverlaySegment>& heads, const FlightState& fs,
              double x1, double y1, double x2, double y2, OverlayPart part) {
  AddSegment(o, fs, x1, y1, x2, y2, part);
  const OverlaySegment shaft = o.segments.back();
  const double dx = shaft.x2 - shaft.x1;
  const double dy = shaft.y2 - shaft.y1;
  const double length = std::sqrt(dx * dx + dy * dy);
  if (!(length > 0.01)) return;
  double tipX = shaft.x2;
  double tipY = shaft.y2;
  if (part == OverlayPart::kBurn && length < kLeastBurnMillimetres) {
    const double ux = dx / length;
    const double uy = dy / length;
    for (double at = length + kGapMillimetres; at < kLeastBurnMillimetres;
         at += kDashMillimetres + kGapMillimetres) {
      const double end = std::min(at + kDashMillimetres, kLeastBurnMillimetres);
      o.segments.push_back({shaft.x1 + ux * at, shaft.y1 + uy * at, shaft.x1 + ux * end,
                            shaft.y1 + uy * end, OverlayPart::kBurnStretch});
    }
    tipX = shaft.x1 + ux * kLeastBurnMillimetres;
    tipY = shaft.y1 + uy * kLeastBurnMillimetres;
  }
  AddArrowHead(o.segments, tipX, tipY, dx, dy, length, kHeadMillimetres, part);
  heads.insert(heads.end(), o.segments.end() - 2, o.segments.end());
}

// The ship's body (nose to both tail corners, the crossbar) at a place.
void AddShip(VectorOverlay& o, const FlightState& fs, double x, double y, double heading,
             OverlayPart part) {
  for (const OverlaySegment& s : ShipStrokes(heading)) {
    AddSegment(o, fs, s.x1 + x, s.y1 + y, s.x2 + x, s.y2 + y, part);
  }
}

// The stretch [t0, t1] of the line p + t d (t in [0, 1]) that lies within r of
// the segment a-b: the line's cut through that capsule, which is convex, so
// the hull of its cuts through the two end discs and the band between them.
bool CapsuleCut(double px, double py, double dx, double dy, const OverlaySegment& s, double r,
                double& t0, double& t1) {
  t0 = 1;
  t1 = 0;
  auto disc = [&](double cx, double cy) {
    const double fx = px - cx;
    const double fy = py - cy;
    const double a = dx * dx + dy * dy;
    const double b = fx * dx + fy * dy;
    const double c = fx * fx + fy * fy - r * r;
    const double q = b * b - a * c;
    if (!(a > 0) || q < 0) return;
    const double root = std::sqrt(q);
    t0 = std::min(t0, (-b - root) / a);
    t1 = std::max(t1, (-b + root) / a);
  };
  disc(s.x1, s.y1);
  disc(s.x2, s.y2);
  // The band: along the segment between its ends, across it within r.
  const double ex = s.x2 - s.x1;
  const double ey = s.y2 - s.y1;
  const double len = std::sqrt(ex * ex + ey * ey);
  if (len > 0) {
    const double ux = ex / len;
    const double uy = ey / len;
    double lo = -1e300;
    double hi = 1e300;
    // Each slab: lower <= k0 + k1 t <= upper.
    auto slab = [&](double k0, double k1, double lower, double upper) {
      if (k1 == 0) {
        if (k0 < lower || k0 > upper) hi = -1e300;
        return;
      }
      double a = (lower - k0) / k1;
      double b = (upper - k0) / k1;
      if (a > b) std::swap(a, b);
      lo = std::max(lo, a);
      hi = std::min(hi, b);
    };
    const double rx = px - s.x1;
    const double ry = py - s.y1;
    slab(rx * ux + ry * uy, dx * ux + dy * uy, 0, len);
    slab(-rx * uy + ry * ux, -dx * uy + dy * ux, -r, r);
    if (lo <= hi) {
      t0 = std::min(t0, lo);
      t1 = std::max(t1, hi);
    }
  }
  t0 = std::max(t0, 0.0);
  t1 = std::min(t1, 1.0);
  return t0 < t1;
}

// The faint outlines, less every stretch within kClearMillimetres of an arrow
// head, so that no outline runs across a tip.
void ClearHeads(VectorOverlay& o, const std::vector<OverlaySegment>& heads) {
  std::vector<OverlaySegment> kept;
  for (const OverlaySegment& s : o.segments) {
    if (s.part != OverlayPart::kCoastShip && s.part != OverlayPart::kBurnShip) {
      kept.push_back(s);
      continue;
    }
    // The stretches of [0, 1] left, cut by each arrow stroke in turn.
    std::vector<std::pair<double, double>> left = {{0.0, 1.0}};
    const double dx = s.x2 - s.x1;
    const double dy = s.y2 - s.y1;
    for (const OverlaySegment& a : heads) {
      double c0 = 0;
      double c1 = 0;
      if (!CapsuleCut(s.x1, s.y1, dx, dy, a, kClearMillimetres, c0, c1)) continue;
      std::vector<std::pair<double, double>> next;
      for (auto [l0, l1] : left) {
        if (c1 <= l0 || c0 >= l1) {
          next.push_back({l0, l1});
          continue;
        }
        if (c0 > l0) next.push_back({l0, c0});
        if (c1 < l1) next.push_back({c1, l1});
      }
      left = std::move(next);
    }
    if (left.size() == 1 && left[0].first == 0.0 && left[0].second == 1.0) {
      kept.push_back(s);
      continue;
    }
    for (auto [l0, l1] : left) {
      kept.push_back({s.x1 + dx * l0, s.y1 + dy * l0, s.x1 + dx * l1, s.y1 + dy * l1, s.part});
    }
  }
  o.segments = std::move(kept);
}

// Whether the segment from (x1, y1) to (x2, y2) passes through the box.
bool Meets(double x1, double y1, double x2, double y2, const Box& b) {
  if (std::max(x1, x2) < b.x0 || std::min(x1, x2) > b.x1 || std::max(y1, y2) < b.y0 ||
      std::min(y1, y2) > b.y1) {
    return false;
  }
  return Crosses({x1, y1, x2, y2, OverlayPart::kVelocity}, b);
}

// How many of the picture's lines pass near the box: the trail of ghosts (the
// lines from each second to the next, up to the ship), and the course's
// obstacle edges and beams as the page shows them.
double LinesUnder(const FlightState& fs, const Box& box) {
  const Box near{box.x0 - kTrailReachMm, box.y0 - kTrailReachMm, box.x1 + kTrailReachMm,
                 box.y1 + kTrailReachMm};
  double lines = 0;
  double fromX = MapX(fs, fs.PosX(1));
  double fromY = MapY(fs, fs.PosY(1));
  for (Int16 i = 2; i <= fs.StepNo; ++i) {
    const double toX = MapX(fs, fs.PosX(i));
    const double toY = MapY(fs, fs.PosY(i));
    lines += Meets(fromX, fromY, toX, toY, near) ? 1 : 0;
    fromX = toX;
    fromY = toY;
  }
  for (Int16 o = 1; o <= fs.ObstCount; ++o) {
    if (!ObstacleOnPage(fs, o)) continue;
    for (Int16 j = static_cast<Int16>(fs.ObstFirst(o) + 1); j <= fs.ObstLast(o); ++j) {
      lines += Meets(MapX(fs, fs.VertX(j - 1)), MapY(fs, fs.VertY(j - 1)), MapX(fs, fs.VertX(j)),
                     MapY(fs, fs.VertY(j)), near)
                   ? 1
                   : 0;
    }
  }
  for (Int16 b = 1; b <= kBeamSlots; ++b) {
    if (fs.BeamActive(b) == 0) continue;
    lines += Meets(MapX(fs, fs.BeamX1(b)), MapY(fs, fs.BeamY1(b)), MapX(fs, fs.BeamX2(b)),
                   MapY(fs, fs.BeamY2(b)), near)
                 ? 1
                 : 0;
  }
  return lines;
}

// The readout's corner: of the four just off the ship, the one whose box
// covers the least of the overlay's strokes and of the picture's lines, inside
// the page. First the corner away from the ship's velocity, which no arrow
// crosses; where the trail runs under it (a flight along a diagonal leaves
// its ghosts there), or the course, one that covers less.
void PlaceReadout(VectorOverlay& o, const FlightState& fs, const Kinematics& ship) {
  double chars = 0;
  for (const std::string& line : o.readout) chars = std::max(chars, TextChars(line));
  const double w = chars * kReadoutCharMm + 2 * kReadoutPaddingMm;
  const double h = static_cast<double>(o.readout.size()) * kReadoutLineMm + 2 * kReadoutPaddingMm;
  const double shipX = MapX(fs, ship.PosX);
  const double shipY = MapY(fs, ship.PosY);
  const double pageLeft = fs.OffsetX;
  const double pageTop = fs.OffsetY;
  const double pageRight = pageLeft + kPageWidth * fs.ScaleX;
  const double pageBottom = pageTop + kPageHeight * fs.ScaleY;
  const bool left = ship.VelX > 0;
  const bool above = ship.VelY > 0;
  const std::pair<bool, bool> corners[4] = {
      {left, above}, {left, !above}, {!left, above}, {!left, !above}};
  double best = -1;
  for (const auto& [toLeft, toTop] : corners) {
    const double x = shipX + (toLeft ? -kReadoutGap : kReadoutGap);
    const double y = shipY + (toTop ? -kReadoutGap : kReadoutGap);
    const Box box{toLeft ? x - w : x, toTop ? y - h : y, toLeft ? x : x + w, toTop ? y : y + h};
    double cost = 0;
    if (box.x0 < pageLeft || box.x1 > pageRight || box.y0 < pageTop || box.y1 > pageBottom) {
      cost += kEdgeCost;
    }
    for (const OverlaySegment& s : o.segments) cost += Crosses(s, box) ? kArrowCost : 0;
    // The picture's lines are counted only for a corner that may still win.
    if (best < 0 || cost < best) cost += LinesUnder(fs, box);
    if (best < 0 || cost < best) {
      best = cost;
      o.readoutLeft = toLeft;
      o.readoutAbove = toTop;
      o.readoutX = x;
      o.readoutY = y;
    }
    if (best == 0) break;
  }
}

}  // namespace

double TextChars(const std::string& text) {
  double chars = 0;
  for (char c : text) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return chars;
}

void AddArrowHead(std::vector<OverlaySegment>& out, double x, double y, double dx, double dy,
                  double length, double size, OverlayPart part) {
  // The head's angle of 0.45 radians, its cosine and sine.
  constexpr double kHeadCos = 0.9004471023526769;
  constexpr double kHeadSin = 0.43496553411123023;
  // The two strokes point back along the shaft, turned either way.
  const double bx = -dx / length;
  const double by = -dy / length;
  for (double side : {-1.0, 1.0}) {
    const double hx = bx * kHeadCos - side * by * kHeadSin;
    const double hy = side * bx * kHeadSin + by * kHeadCos;
    out.push_back({x, y, x + size * hx, y + size * hy, part});
  }
}

std::array<OverlaySegment, 3> ShipStrokes(double heading) {
  double px[kBodyPoints];
  double py[kBodyPoints];
  for (int k = 0; k < kBodyPoints; ++k) {
    px[k] = kShapeX[k];
    py[k] = kShapeY[k];
    RotatePoint(px[k], py[k], heading);
  }
  std::array<OverlaySegment, 3> out;
  int n = 0;
  for (auto [a, b] : {std::pair{0, 1}, std::pair{0, 2}, std::pair{3, 4}}) {
    out[static_cast<std::size_t>(n++)] = {px[a], py[a], px[b], py[b], OverlayPart::kVelocity};
  }
  return out;
}

bool Crosses(const OverlaySegment& s, const Box& b) {
  double t0 = 0;
  double t1 = 1;
  const double dx = s.x2 - s.x1;
  const double dy = s.y2 - s.y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {s.x1 - b.x0, b.x1 - s.x1, s.y1 - b.y0, b.y1 - s.y1};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0) {
      if (q[k] < 0) return false;
      continue;
    }
    const double t = q[k] / p[k];
    if (p[k] < 0) t0 = std::max(t0, t);
    if (p[k] > 0) t1 = std::min(t1, t);
  }
  return t0 < t1;
}

std::string Tenths(double v) {
  const long tenths = std::lround(v * 10);
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

Colour OverlayColour(OverlayPart part) {
  switch (part) {
    case OverlayPart::kVelocity:
    case OverlayPart::kCoastShip:
      return Rgb(0, 210, 255);
    case OverlayPart::kHeadingShip:
    case OverlayPart::kScaleBar:
      return Rgb(220, 220, 220);
    case OverlayPart::kBurn:
    case OverlayPart::kBurnStretch:
    case OverlayPart::kResultant:
    case OverlayPart::kBurnShip:
      break;
  }
  return Rgb(255, 215, 0);
}

bool OverlayFaint(OverlayPart part) {
  return part == OverlayPart::kResultant || part == OverlayPart::kCoastShip ||
         part == OverlayPart::kBurnShip;
}

std::vector<std::string> VectorReadout(const FlightState& fs) {
  const double speed = std::sqrt(fs.VelX * fs.VelX + fs.VelY * fs.VelY) * kMetresPerUnit;
  return {"Speed " + Tenths(speed) + " m/s", "Heading " + std::to_string(fs.HeadingDeg) + "\u00B0",
          "Beams " + std::to_string(fs.BeamsCleared) + "/" + std::to_string(fs.BeamCount)};
}

VectorOverlay BuildVectorOverlay(const FlightState& fs) {
  VectorOverlay o;
  o.readout = VectorReadout(fs);
  const Kinematics ship = CurrentShip(fs);

  const NextSecond next = PredictNextSecond(fs);
  const double heading = fs.HeadingRad(fs.StepNo);
  std::vector<OverlaySegment> heads;
  if (next.Coast) {
    AddShip(o, fs, next.Coast->PosX, next.Coast->PosY, heading, OverlayPart::kCoastShip);
  }
  if (next.Burn) {
    AddShip(o, fs, next.Burn->PosX, next.Burn->PosY, heading, OverlayPart::kBurnShip);
    AddSegment(o, fs, ship.PosX, ship.PosY, ship.PosX + next.Burn->VelX,
               ship.PosY + next.Burn->VelY, OverlayPart::kResultant);
  }
  if (next.Coast) {
    AddArrow(o, heads, fs, ship.PosX, ship.PosY, next.Coast->PosX, next.Coast->PosY,
             OverlayPart::kVelocity);
  }
  if (next.Coast && next.Burn) {
    // The velocity a burn adds, drawn from the head of the velocity arrow.
    AddArrow(o, heads, fs, next.Coast->PosX, next.Coast->PosY,
             next.Coast->PosX + (next.Burn->VelX - next.Coast->VelX),
             next.Coast->PosY + (next.Burn->VelY - next.Coast->VelY), OverlayPart::kBurn);
  }
  ClearHeads(o, heads);
  PlaceReadout(o, fs, ship);
  return o;
}

}  // namespace taldrift
