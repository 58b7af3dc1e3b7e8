/*
 * Draws the flight onto the game's surface: the ship at one step or along its whole trail, and the
 * course's obstacles and beams. Positions go through the page mapping as it stands, so scales,
 * origins and offsets have to be set first. The flight state is only read, and nothing is drawn
 * while g.drawing is off. Later strokes cover earlier ones, which fixes the order of the calls.
 */
#include "numeric/trig.h"
#include "view/mapping.h"
#include "view/view.h"

namespace taldrift {

namespace {

// Edges count as on the page, matching UpdateView, which does not turn the page for a position
// exactly on an edge.
bool OnPage(const FlightState& fs, Int16 i) {
  return !(fs.PosX(i) < fs.OriginX || fs.PosX(i) > fs.OriginX + kPageWidth ||
           fs.PosY(i) < fs.OriginY || fs.PosY(i) > fs.OriginY + kPageHeight);
}

Colour OutlineColour(const FlightState& fs, Int16 flags) {
  // The remainder picks the colour, apart from the trail-line flag that DrawShip tests itself. 0
  // paints in the background colour, 1 as a ghost, 2 and 3 as the ship.
  switch (flags % 4) {
    case 0:
      return fs.ColBackground;
    case 1:
      return fs.ColTrail;
    default:
      return fs.ColShip;
  }
}

}  // namespace

void RotatePoint(double& x, double& y, double angle) {
  const SinCos t = PortableSinCos(angle);
  // Both results need the old x and y, so neither is written back until both are known.
  const double x1 = x * t.cos - y * t.sin;
  const double y1 = x * t.sin + y * t.cos;
  x = x1;
  y = y1;
}

void DrawShip(Game& g, Int16 i, Int16 flags) {
  const FlightState& fs = g.fs;
  Surface& surface = g.surface;
  if (!g.drawing || !OnPage(fs, i)) return;

  // Reads step i - 1, so this flag needs i of at least 2. Only step i was tested against the page;
  // the line may start outside it.
  if ((flags & kDrawTrailLine) != 0) {
    surface.SetDrawWidth(kThinPen);
    surface.SetForeColor(fs.ColTrail);
    surface.Line(MapX(fs, fs.PosX(i - 1)), MapY(fs, fs.PosY(i - 1)), MapX(fs, fs.PosX(i)),
                 MapY(fs, fs.PosY(i)));
  }

  surface.SetForeColor(OutlineColour(fs, flags));

  const bool thrust = fs.ThrustOn(i) != 0;
  // The flame's points follow the body's and are filled in only under thrust, so segments 6 to 11
  // must stay behind the same test.
  const int n = thrust ? kShapePoints : kBodyPoints;
  double px[kShapePoints];
  double py[kShapePoints];
  for (int k = 0; k < n; ++k) {
    double x = kShapeX[k];
    double y = kShapeY[k];
    // Turned about the shape's own origin before it is moved to the ship's place; the other order
    // would swing the ship around the world's origin.
    RotatePoint(x, y, fs.HeadingRad(i));
    px[k] = ShiftX(fs, (x + fs.PosX(i) - fs.OriginX) * fs.ScaleX);
    py[k] = ShiftY(fs, (y + fs.PosY(i) - fs.OriginY) * fs.ScaleY);
  }

  // Points are numbered from 1 in the outline; the arrays start at 0.
  auto segment = [&](int a, int b) { surface.Line(px[a - 1], py[a - 1], px[b - 1], py[b - 1]); };
  surface.SetDrawWidth(kThickPen);
  segment(1, 2);
  segment(1, 3);
  segment(4, 5);

  if (thrust) {
    surface.SetForeColor(kFlameSide);
    segment(6, 7);
    surface.SetForeColor(kFlameCentre);
    segment(8, 9);
    surface.SetForeColor(kFlameSide);
    segment(10, 11);
  }
}

void DrawShipTrail(Game& g) {
  const Int16 last = g.fs.StepNo;
  if (!g.drawing || last < 2) return;
  // Step 1 has no step before it, hence no trail line. With four steps, 1 to 3 are ghosts and 4 is
  // the ship, drawn last so that it lies on top.
  DrawShip(g, 1, kFlagsGhost);
  for (Int16 i = 2; i <= last - 1; ++i) DrawShip(g, i, kFlagsGhostWithTrail);
  DrawShip(g, last, kFlagsShipWithTrail);
}

void DrawCourse(Game& g) {
  if (!g.drawing) return;
  const FlightState& fs = g.fs;
  Surface& surface = g.surface;

  surface.SetDrawWidth(kThickPen);
  surface.SetForeColor(fs.ColObstacle);
  for (Int16 o = 1; o <= fs.ObstCount; ++o) {
    if (!ObstacleOnPage(fs, o)) continue;
    const Int16 first = fs.ObstFirst(o);
    surface.SetCurrentPoint(MapX(fs, fs.VertX(first)), MapY(fs, fs.VertY(first)));
    // Each LineTo goes on from where the last one ended. No closing stroke is added, so an outline
    // closes only if its last vertex repeats the first.
    for (Int16 j = static_cast<Int16>(first + 1); j <= fs.ObstLast(o); ++j) {
      surface.LineTo(MapX(fs, fs.VertX(j)), MapY(fs, fs.VertY(j)));
    }
  }

  surface.SetDrawWidth(kThinPen);
  surface.SetForeColor(fs.ColBeam);
  for (Int16 b = 1; b <= kBeamSlots; ++b) {
    // An inactive slot may lie between active ones, so it is passed over and does not end the
    // loop.
    if (fs.BeamActive(b) == 0) continue;
    surface.Line(MapX(fs, fs.BeamX1(b)), MapY(fs, fs.BeamY1(b)), MapX(fs, fs.BeamX2(b)),
                 MapY(fs, fs.BeamY2(b)));
  }
}

}  // namespace taldrift
