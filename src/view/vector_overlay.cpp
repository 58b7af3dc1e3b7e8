#include "taldrift/vector_overlay.h"

#include <cmath>
#include <utility>

#include "taldrift/prediction.h"
#include "taldrift/units.h"
#include "view/mapping.h"
#include "view/view.h"

namespace taldrift {

namespace {

// Arrow heads: this long on the surface, turned off the shaft by an angle of
// 0.45 radians (its cosine and sine).
constexpr double kHeadMillimetres = 2.5;
constexpr double kHeadCos = 0.9004471023526769;
constexpr double kHeadSin = 0.43496553411123023;
// The readout's corner, in millimetres off the ship along each axis.
constexpr double kReadoutGap = 6;

void AddSegment(VectorOverlay& o, const FlightState& fs, double x1, double y1, double x2, double y2,
                OverlayPart part) {
  o.segments.push_back({MapX(fs, x1), MapY(fs, y1), MapX(fs, x2), MapY(fs, y2), part});
}

// A shaft from world point 1 to world point 2 and its head on the surface.
// The head keeps its size on a short shaft (a burn adds only 0.5 units a
// second), so the direction shows; a shaft of no length gets none.
void AddArrow(VectorOverlay& o, const FlightState& fs, double x1, double y1, double x2, double y2,
              OverlayPart part) {
  AddSegment(o, fs, x1, y1, x2, y2, part);
  const OverlaySegment shaft = o.segments.back();
  const double dx = shaft.x2 - shaft.x1;
  const double dy = shaft.y2 - shaft.y1;
  const double length = std::sqrt(dx * dx + dy * dy);
  if (!(length > 0.01)) return;
  // The two strokes point back along the shaft, turned either way by the head
  // angle; no trigonometry of the platform's library is involved.
  const double bx = -dx / length;
  const double by = -dy / length;
  for (double side : {-1.0, 1.0}) {
    const double hx = bx * kHeadCos - side * by * kHeadSin;
    const double hy = side * bx * kHeadSin + by * kHeadCos;
    o.segments.push_back({shaft.x2, shaft.y2, shaft.x2 + kHeadMillimetres * hx,
                          shaft.y2 + kHeadMillimetres * hy, part});
  }
}

// The ship's body (nose to both tail corners, the crossbar) at a place.
void AddShip(VectorOverlay& o, const FlightState& fs, double x, double y, double heading,
             OverlayPart part) {
  double px[kBodyPoints];
  double py[kBodyPoints];
  for (int k = 0; k < kBodyPoints; ++k) {
    double sx = kShapeX[k];
    double sy = kShapeY[k];
    RotatePoint(sx, sy, heading);
    px[k] = sx + x;
    py[k] = sy + y;
  }
  for (auto [a, b] : {std::pair{0, 1}, std::pair{0, 2}, std::pair{3, 4}}) {
    AddSegment(o, fs, px[a], py[a], px[b], py[b], part);
  }
}

std::string Tenths(double v) {
  const long tenths = std::lround(v * 10);
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

}  // namespace

Colour OverlayColour(OverlayPart part) {
  switch (part) {
    case OverlayPart::kVelocity:
    case OverlayPart::kCoastShip:
      return Rgb(0, 210, 255);
    case OverlayPart::kBurn:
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
  o.readoutLeft = ship.VelX > 0;
  o.readoutAbove = ship.VelY > 0;
  o.readoutX = MapX(fs, ship.PosX) + (o.readoutLeft ? -kReadoutGap : kReadoutGap);
  o.readoutY = MapY(fs, ship.PosY) + (o.readoutAbove ? -kReadoutGap : kReadoutGap);

  const NextSecond next = PredictNextSecond(fs);
  const double heading = fs.HeadingRad(fs.StepNo);
  if (next.Coast) {
    AddShip(o, fs, next.Coast->PosX, next.Coast->PosY, heading, OverlayPart::kCoastShip);
  }
  if (next.Burn) {
    AddShip(o, fs, next.Burn->PosX, next.Burn->PosY, heading, OverlayPart::kBurnShip);
    AddSegment(o, fs, ship.PosX, ship.PosY, ship.PosX + next.Burn->VelX,
               ship.PosY + next.Burn->VelY, OverlayPart::kResultant);
  }
  if (next.Coast) {
    AddArrow(o, fs, ship.PosX, ship.PosY, next.Coast->PosX, next.Coast->PosY,
             OverlayPart::kVelocity);
  }
  if (next.Coast && next.Burn) {
    // The velocity a burn adds, drawn from the head of the velocity arrow.
    AddArrow(o, fs, next.Coast->PosX, next.Coast->PosY,
             next.Coast->PosX + (next.Burn->VelX - next.Coast->VelX),
             next.Coast->PosY + (next.Burn->VelY - next.Coast->VelY), OverlayPart::kBurn);
  }
  return o;
}

}  // namespace taldrift
