#pragma once
// The velocity diagram: the velocity triangle of the next second at a scale
// of its own, in a corner of the page shown that the ship is not in. The
// current velocity v from a fixed origin, the change a burn second makes (Δv,
// 10 m/s along the heading) from its tip, and the velocity after the burn
// (v + Δv) closing the triangle; with a scale bar, the magnitudes, the heading
// as the ship's outline at the origin and a one-line legend. Geometry on the
// drawing surface (millimetres), as the triangle on the map; a front end
// paints it above the game's picture, never into it.

#include <string>
#include <vector>

#include "taldrift/flight_state.h"
#include "taldrift/vector_overlay.h"

namespace taldrift {

// A text on the surface. alignX: -1 ends at x, 0 is centred on it, 1 starts
// at it; alignY likewise: -1 above y, 0 centred on it, 1 below it.
struct DiagramLabel {
  double x = 0;
  double y = 0;
  int alignX = 0;
  int alignY = 0;
  OverlayPart part = OverlayPart::kVelocity;
  std::string text;
};

struct VelocityDiagram {
  // Nothing to show while no second can be flown (the map has no triangle then).
  bool shown = false;
  // The diagram's box on the surface; the corners of the page shown that the
  // ship is farthest from.
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
  // The fixed origin on the surface, and the diagram's scale.
  double originX = 0;
  double originY = 0;
  double mmPerMs = 0;
  // The three vectors in m/s, y downwards as on the page: v is the coast
  // second's velocity, after the burn second's; dv their difference. Without
  // fuel there is no burn (burn false, after = v, dv = 0).
  bool burn = false;
  double vX = 0;
  double vY = 0;
  double dvX = 0;
  double dvY = 0;
  double afterX = 0;
  double afterY = 0;
  // The scale bar's length in m/s (1, 2 or 5 times a power of ten).
  double barMs = 0;
  // Arrows (shaft, then two head strokes), the ship at the origin, the scale
  // bar with its end ticks.
  std::vector<OverlaySegment> segments;
  // The magnitudes beside their sides, then the scale bar's value.
  std::vector<DiagramLabel> labels;
  // One line along the bottom: each entry a swatch of its part's colour
  // followed by its text, from (legendX, legendY) to the right, centred on y.
  double legendX = 0;
  double legendY = 0;
  std::vector<DiagramLabel> legend;
};

// The diagram for the current entry, from PredictNextSecond. `clearTop`: how
// far down the surface the front end's own controls cover the picture, in
// millimetres (TopBarBottom() for the window as designed); a diagram in a top
// corner starts below it, as far as the top half of the page allows.
VelocityDiagram BuildVelocityDiagram(const FlightState& fs, double clearTop = 0);

}  // namespace taldrift
