#pragma once
// Geometry shared by the triangle on the map and the velocity diagram: arrow
// heads, the ship's outline and magnitudes as text.

#include <array>
#include <string>
#include <vector>

#include "taldrift/vector_overlay.h"

namespace taldrift {

// The two strokes of an arrow head at (x, y) for a shaft along (dx, dy) of
// surface length `length` (> 0): `size` long, turned off the shaft by 0.45
// radians either way. No trigonometry of the platform's library is involved.
void AddArrowHead(std::vector<OverlaySegment>& out, double x, double y, double dx, double dy,
                  double length, double size, OverlayPart part);

// The ship's body turned to `heading`, in world units about its place: its
// three strokes, nose to both tail corners and the crossbar (part unset).
std::array<OverlaySegment, 3> ShipStrokes(double heading);

// Rounded to one decimal: "12.5".
std::string Tenths(double v);

// The characters of a UTF-8 text, as a front end draws them.
double TextChars(const std::string& text);

// A box on the surface, x0 < x1 and y0 < y1.
struct Box {
  double x0, y0, x1, y1;
};

// Whether the segment crosses the box (Liang and Barsky's clipping).
bool Crosses(const OverlaySegment& s, const Box& b);

}  // namespace taldrift
