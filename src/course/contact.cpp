#include <algorithm>
#include <cmath>

#include "course/course.h"
#include "view/mapping.h"

namespace taldrift {

namespace {

// Visits points along the segment from (x1, y1) towards (x2, y2), 1 / divisor
// world units apart: the first end always, the second only when the length is
// a whole multiple of the spacing. x advances by repeated addition.
//
// Only the points near (SampleX, SampleY) matter to the tests, and two shortcuts
// leave out only points that cannot be near, so the near points, and all that the
// tests do, stay the same:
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
  while ((s > 0 && x <= x2) || (s < 0 && x >= x2)) {
    if ((s > 0 && SampleX - x < -kNearness) || (s < 0 && SampleX - x > kNearness)) return;
    const double y = m * x + c;
    visit(x, y);
    x = x + s;
  }
}

bool Near(double SampleX, double SampleY, double x, double y) {
  return std::fabs(SampleX - x) <= kNearness && std::fabs(SampleY - y) <= kNearness;
}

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

}  // namespace

void CheckObstacleContact(Game& g, double SampleX, double SampleY) {
  FlightState& fs = g.fs;
  for (Int16 i = 1; i <= fs.ObstCount; ++i) {
    if (!(SampleX > fs.ObstOrgX(i) && SampleY > fs.ObstOrgY(i) && SampleX < fs.ObstMaxX(i) &&
          SampleY < fs.ObstMaxY(i))) {
      continue;
    }
    for (Int16 j = fs.ObstFirst(i); j <= fs.ObstLast(i) - 1; ++j) {
      WalkSegment(fs.VertX(j), fs.VertY(j), fs.VertX(j + 1), fs.VertY(j + 1), 1, SampleX, SampleY,
                  [&](double x, double y) {
                    if (Near(SampleX, SampleY, x, y)) ContactActions(g, SampleX, SampleY);
                  });
    }
  }
}

void CheckBeamCrossing(Game& g, double SampleX, double SampleY) {
  FlightState& fs = g.fs;
  for (Int16 i = 1; i <= fs.BeamCount; ++i) {
    if (fs.BeamActive(i) == 0) continue;
    // The beam ends are finite numbers, for which std::min and std::max give the
    // same values as fmin and fmax, inline instead of as library calls.
    const double lowX = std::min(fs.BeamX1(i), fs.BeamX2(i));
    const double highX = std::max(fs.BeamX1(i), fs.BeamX2(i));
    const double lowY = std::min(fs.BeamY1(i), fs.BeamY2(i));
    const double highY = std::max(fs.BeamY1(i), fs.BeamY2(i));
    if (!(SampleX > lowX - kBeamBoxMargin && SampleY > lowY - kBeamBoxMargin &&
          SampleX < highX + kBeamBoxMargin && SampleY < highY + kBeamBoxMargin)) {
      continue;
    }
    // Walked from end A to end B as stored, not in sorted order.
    WalkSegment(fs.BeamX1(i), fs.BeamY1(i), fs.BeamX2(i), fs.BeamY2(i), 2, SampleX, SampleY,
                [&](double x, double y) {
                  if (Near(SampleX, SampleY, x, y)) HitActions(g, i);
                });
  }
}

}  // namespace taldrift
