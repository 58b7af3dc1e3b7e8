#include <algorithm>
#include <cmath>

#include "course/course.h"
#include "view/mapping.h"

namespace taldrift {

namespace {

// Walks points along the segment from (x1, y1) towards (x2, y2), 1 / divisor
// world units apart: the first end always, the second only when the length is
// a whole multiple of the spacing. x advances by repeated addition.
//
// Only the points near (SampleX, SampleY) matter to the tests, which act on no
// other, and the shortcuts leave out only points that cannot be near, so the near
// points, and all that the tests do, stay the same. Those visited include every
// near one, in the walk's order:
// - a point more than kNearness from SampleX in x is not near, and is not visited;
// - a point near the sample has its x within kNearness of SampleX; along those x
//   the segment's line stays between its heights at SampleX -/+ kNearness, so when
//   SampleY is farther than kNearness from both (with a margin far above any
//   rounding of y = m * x + c), no point is near and nothing is walked;
// - x only moves one way along a walk (and the rounding of SampleX - x is monotone
//   too), so the walk ends once x has passed SampleX by more than kNearness.
template <typename Visit>
void WalkSegment(double x1, double y1, double x2, double y2, double divisor, double SampleX,
                 double SampleY, Visit visit) {
  const double m = (y2 - y1) / (x2 - x1);
  const double c = y1 - m * x1;
  constexpr double kSlack = 1e-6;
  const double reach = kNearness + kSlack;
  const double yLeft = m * (SampleX - reach) + c;
  const double yRight = m * (SampleX + reach) + c;
  const double margin = kSlack * (1 + std::fabs(c) + std::fabs(m) * (std::fabs(SampleX) + reach) +
                                  std::fabs(SampleY));
  if (SampleY - std::max(yLeft, yRight) > reach + margin ||
      std::min(yLeft, yRight) - SampleY > reach + margin) {
    return;
  }
  const double L = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
  const double s = (x2 - x1) / L / divisor;
  double x = x1;
  // Up to the sample's window of x only x advances: its points are not near.
  if (s > 0) {
    while (x <= x2 && SampleX - x > kNearness) x = x + s;
    while (x <= x2 && SampleX - x >= -kNearness) {
      visit(x, m * x + c);
      x = x + s;
    }
  } else if (s < 0) {
    while (x >= x2 && SampleX - x < -kNearness) x = x + s;
    while (x >= x2 && SampleX - x <= kNearness) {
      visit(x, m * x + c);
      x = x + s;
    }
  }
}

bool Near(double SampleX, double SampleY, double x, double y) {
  return std::fabs(SampleX - x) <= kNearness && std::fabs(SampleY - y) <= kNearness;
}

// Whether the walk along the segment, as WalkSegment walks it, can visit a point
// near some sample point in [lowX, highX] x [lowY, highY]. It answers false only
// where it cannot:
// - every walked x lies between x1 and x2: the walk starts at x1, moves one way
//   and stops before it passes x2 (it walks nothing when s is 0 or not a number);
// - IEEE rounding is monotone, so the rounded SampleX - x never falls as SampleX
//   grows and never grows as x grows: for every sample at or above lowX and every
//   walked x at or below some bound, it is at least lowX - bound (rounded), and when
//   that is above kNearness no such point is near. Likewise at highX, and in y;
// - so a walked x below lowX - 3 is not near when lowX minus that rounds above
//   kNearness, nor one above highX + 3 likewise, and the near points have their x in
//   [xLow, xHigh];
// - y = m * x + c, with the walk's m, c and expression, is monotone in x (one sign
//   of m; each rounding monotone), so the walked points with x in [xLow, xHigh] have
//   their y between its values at xLow and xHigh.
// A comparison with a number that is not one is false: the segment stays in reach.
bool SegmentInReach(double x1, double y1, double x2, double y2, double lowX, double highX,
                    double lowY, double highY) {
  double xLow = std::min(x1, x2);
  double xHigh = std::max(x1, x2);
  if (lowX - xHigh > kNearness || highX - xLow < -kNearness) return false;
  constexpr double kWindow = kNearness + 1;
  const double left = lowX - kWindow;
  if (lowX - left > kNearness && left > xLow) xLow = left;
  const double right = highX + kWindow;
  if (highX - right < -kNearness && right < xHigh) xHigh = right;
  if (xLow > xHigh) return false;
  const double m = (y2 - y1) / (x2 - x1);
  const double c = y1 - m * x1;
  const double yA = m * xLow + c;
  const double yB = m * xHigh + c;
  return !((lowY - yA > kNearness && lowY - yB > kNearness) ||
           (highY - yA < -kNearness && highY - yB < -kNearness));
}

// A beam's box, widened by kBeamBoxMargin on every side.
struct BeamBox {
  BeamBox(const FlightState& fs, Int16 i) {
    // The beam ends are finite numbers, for which std::min and std::max give the
    // same values as fmin and fmax, inline instead of as library calls.
    lowX = std::min(fs.BeamX1(i), fs.BeamX2(i)) - kBeamBoxMargin;
    highX = std::max(fs.BeamX1(i), fs.BeamX2(i)) + kBeamBoxMargin;
    lowY = std::min(fs.BeamY1(i), fs.BeamY2(i)) - kBeamBoxMargin;
    highY = std::max(fs.BeamY1(i), fs.BeamY2(i)) + kBeamBoxMargin;
  }
  double lowX, highX, lowY, highY;
};

}  // namespace

void ContactActions(Game& g, double SampleX, double SampleY) {
  FlightState& fs = g.fs;
  Picture& img = g.ctl.ImgExplode;
  fs.FlightStatus = kCrashed;
  const double h = img.Height;
  img.Top = ShiftY(fs, (SampleY - h / 2 - fs.OriginY) * fs.ScaleY);
  const double w = img.Width;
  img.Left = ShiftX(fs, (SampleX - w / 2 - fs.OriginX) * fs.ScaleX);
  img.Visible = true;
}

void HitActions(Game& g, Int16 i) {
  FlightState& fs = g.fs;
  g.surface.SetForeColor(fs.ColBackground);
  g.surface.SetDrawWidth(1);
  g.surface.Line(MapX(fs, fs.BeamX1(i)), MapY(fs, fs.BeamY1(i)), MapX(fs, fs.BeamX2(i)),
                 MapY(fs, fs.BeamY2(i)));
  if (fs.BeamActive(i) != 0) fs.BeamsCleared = static_cast<Int16>(fs.BeamsCleared + 1);
  fs.BeamActive(i) = kFalse;
}

ContactReach::ContactReach(const FlightState& fs, double lowX, double highX, double lowY,
                           double highY, const ContactReach* within) {
  const int obstacleCandidates = within != nullptr ? within->obstacleCount : fs.ObstCount;
  for (int n = 0; n < obstacleCandidates; ++n) {
    const Int16 i = within != nullptr ? within->obstacles[static_cast<std::size_t>(n)]
                                      : static_cast<Int16>(n + 1);
    // The box test fails for every point of the group when the group lies on or
    // beyond one side of the box.
    if (!(highX > fs.ObstOrgX(i) && highY > fs.ObstOrgY(i) && lowX < fs.ObstMaxX(i) &&
          lowY < fs.ObstMaxY(i))) {
      continue;
    }
    bool any = false;
    for (Int16 j = fs.ObstFirst(i); j <= fs.ObstLast(i) - 1; ++j) {
      const bool in = (within == nullptr || within->edgeInReach[static_cast<std::size_t>(j)]) &&
                      SegmentInReach(fs.VertX(j), fs.VertY(j), fs.VertX(j + 1), fs.VertY(j + 1),
                                     lowX, highX, lowY, highY);
      edgeInReach[static_cast<std::size_t>(j)] = in;
      any = any || in;
    }
    if (any) obstacles[static_cast<std::size_t>(obstacleCount++)] = i;
  }
  const int beamCandidates = within != nullptr ? within->beamCount : fs.BeamCount;
  for (int n = 0; n < beamCandidates; ++n) {
    const Int16 i =
        within != nullptr ? within->beams[static_cast<std::size_t>(n)] : static_cast<Int16>(n + 1);
    // The tests only ever clear a beam: one cleared now stays cleared.
    if (fs.BeamActive(i) == 0) continue;
    const BeamBox box(fs, i);
    if (!(highX > box.lowX && highY > box.lowY && lowX < box.highX && lowY < box.highY)) continue;
    if (!SegmentInReach(fs.BeamX1(i), fs.BeamY1(i), fs.BeamX2(i), fs.BeamY2(i), lowX, highX, lowY,
                        highY)) {
      continue;
    }
    beams[static_cast<std::size_t>(beamCount++)] = i;
  }
}

void CheckObstacleContact(Game& g, double SampleX, double SampleY, const ContactReach& reach) {
  FlightState& fs = g.fs;
  for (int n = 0; n < reach.obstacleCount; ++n) {
    const Int16 i = reach.obstacles[static_cast<std::size_t>(n)];
    if (!(SampleX > fs.ObstOrgX(i) && SampleY > fs.ObstOrgY(i) && SampleX < fs.ObstMaxX(i) &&
          SampleY < fs.ObstMaxY(i))) {
      continue;
    }
    for (Int16 j = fs.ObstFirst(i); j <= fs.ObstLast(i) - 1; ++j) {
      if (!reach.edgeInReach[static_cast<std::size_t>(j)]) continue;
      WalkSegment(fs.VertX(j), fs.VertY(j), fs.VertX(j + 1), fs.VertY(j + 1), 1, SampleX, SampleY,
                  [&](double x, double y) {
                    if (Near(SampleX, SampleY, x, y)) ContactActions(g, SampleX, SampleY);
                  });
    }
  }
}

void CheckBeamCrossing(Game& g, double SampleX, double SampleY, const ContactReach& reach) {
  FlightState& fs = g.fs;
  for (int n = 0; n < reach.beamCount; ++n) {
    const Int16 i = reach.beams[static_cast<std::size_t>(n)];
    if (fs.BeamActive(i) == 0) continue;
    const BeamBox box(fs, i);
    if (!(SampleX > box.lowX && SampleY > box.lowY && SampleX < box.highX && SampleY < box.highY)) {
      continue;
    }
    // Walked from end A to end B as stored, not in sorted order.
    WalkSegment(fs.BeamX1(i), fs.BeamY1(i), fs.BeamX2(i), fs.BeamY2(i), 2, SampleX, SampleY,
                [&](double x, double y) {
                  if (Near(SampleX, SampleY, x, y)) HitActions(g, i);
                });
  }
}

void CheckObstacleContact(Game& g, double SampleX, double SampleY) {
  CheckObstacleContact(g, SampleX, SampleY, ContactReach(g.fs, SampleX, SampleX, SampleY, SampleY));
}

void CheckBeamCrossing(Game& g, double SampleX, double SampleY) {
  CheckBeamCrossing(g, SampleX, SampleY, ContactReach(g.fs, SampleX, SampleX, SampleY, SampleY));
}

}  // namespace taldrift
