#pragma once
// The velocity triangle over the current ship, as geometry on the drawing
// surface (millimetres, through the page mapping of the moment). A front end
// paints it above the game's picture, never into it.

#include <string>
#include <vector>

#include "taldrift/colour.h"
#include "taldrift/flight_state.h"

namespace taldrift {

enum class OverlayPart {
  kVelocity,     // where one coast second takes the ship
  kBurn,         // what one burn second adds to the velocity, at the velocity's head
  kBurnStretch,  // dashes that carry a short burn arrow to a length that shows
  kResultant,    // the velocity after a burn, closing the triangle (faint)
  kCoastShip,    // the ship after a coast second (faint outline)
  kBurnShip,     // the ship after a burn second (faint outline)
  kHeadingShip,  // the velocity diagram: the ship's outline at its origin
  kScaleBar,     // the velocity diagram: its scale bar
};

struct OverlaySegment {
  double x1 = 0;
  double y1 = 0;
  double x2 = 0;
  double y2 = 0;
  OverlayPart part = OverlayPart::kVelocity;
};

struct VectorOverlay {
  // Arrows carry their heads as two more segments of the same part. A burn
  // arrow shorter on the surface than a head can show keeps its true shaft and
  // is carried on by dashes (kBurnStretch) to a length that shows, its head at
  // their end. The faint outlines leave a gap wherever an arrow crosses them.
  std::vector<OverlaySegment> segments;
  // "Speed 12.5 m/s", "Heading 90°", "Beams 3/7".
  std::vector<std::string> readout;
  // Where the readout goes: a corner just off the current ship, on the side
  // the ship is not heading for, so that the box hides no arrow, unless the
  // trail of ghosts or the course lies under it there, or the page's edge:
  // then the corner that covers least of them. The box
  // extends to the left of (readoutX, readoutY) when readoutLeft, else to the
  // right; upwards when readoutAbove, else downwards.
  double readoutX = 0;
  double readoutY = 0;
  bool readoutLeft = false;
  bool readoutAbove = false;
};

// The colour a front end gives each part; faint parts are drawn translucent.
Colour OverlayColour(OverlayPart part);
bool OverlayFaint(OverlayPart part);

// Speed in m/s to one decimal, heading in degrees, beams cleared of all.
std::vector<std::string> VectorReadout(const FlightState& fs);

// The triangle for the current entry. Without a next second (not flying, or no
// history entry left) only the readout; without fuel no burn parts.
VectorOverlay BuildVectorOverlay(const FlightState& fs);

}  // namespace taldrift
