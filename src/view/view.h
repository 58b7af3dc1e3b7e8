#pragma once
// Display: the paged view, the status labels and the drawing of ship, trail
// and course.

#include "taldrift/game.h"

namespace taldrift {

// Drawing flags of DrawShip.
inline constexpr Int16 kDrawTrailLine = 8;
inline constexpr Int16 kFlagsGhost = 1;           // ColTrail, no trail line
inline constexpr Int16 kFlagsShip = 3;            // ColShip, no trail line
inline constexpr Int16 kFlagsGhostWithTrail = 9;  // trail line, ColTrail
inline constexpr Int16 kFlagsShipWithTrail = 11;  // trail line, ColShip

inline constexpr int kThinPen = 1;   // trail lines, beams
inline constexpr int kThickPen = 2;  // outlines, flames, obstacles

// The ship at heading 0, nose up, in world units about its position: body
// points 1 to 5, flame roots and tips 6 to 11.
inline constexpr double kShapeX[kShapePoints] = {0, -1, 1, -0.5, 0.5, -0.5, -0.5, 0, 0, 0.5, 0.5};
inline constexpr double kShapeY[kShapePoints] = {-1.5, 1.5, 1.5, 0.5, 0.5, 1.5,
                                                 2.5,  1.5, 3,   1.5, 2.5};
inline constexpr int kBodyPoints = 5;

inline constexpr Colour kFlameSide = Rgb(255, 0, 0);
inline constexpr Colour kFlameCentre = Rgb(255, 75, 0);

// The scale from the surface's size and the origin from the page indexes, in
// that order: what the mapping of the world onto the surface starts from.
void SetPageMapping(Game& g);
// Runs at the end of SetPageMapping. With the true-angles aid on, both axes
// get the smaller of the two scales and the page is centred on the drawing
// area (OffsetX, OffsetY); with it off, the offsets are 0 and the mapping is
// the original one.
void ApplyTrueAngles(Game& g);
// The refresh after every change of the flight.
void UpdateView(Game& g);
// Clear, refresh and redraw the trail: what a resize or a repaint does.
void RedrawAll(Game& g);

void RotatePoint(double& x, double& y, double angle);
void DrawShip(Game& g, Int16 index, Int16 flags);
void DrawShipTrail(Game& g);
void DrawCourse(Game& g);

// Whether the page shown draws obstacle `o`: only its first vertex's X
// decides, inclusive at both ends.
inline bool ObstacleOnPage(const FlightState& fs, Int16 o) {
  const double x = fs.VertX(fs.ObstFirst(o));
  return fs.OriginX <= x && x <= fs.OriginX + kPageWidth;
}

}  // namespace taldrift
