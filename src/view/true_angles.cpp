#include "view/view.h"

namespace taldrift {

void ApplyTrueAngles(Game& g) {
  FlightState& fs = g.fs;
  fs.OffsetX = 0;
  fs.OffsetY = 0;
  if (!g.aids.TrueAngles) return;
  // The axis with the smaller scale fills the drawing area as before; the
  // other takes the same scale, and the room left over is shared equally on
  // both sides of the page. Origins and page indexes stay as they are.
  if (fs.ScaleX <= fs.ScaleY) {
    fs.ScaleY = fs.ScaleX;
    fs.OffsetY = (g.surface.ScaleHeight() - kPageHeight * fs.ScaleY) / 2;
  } else {
    fs.ScaleX = fs.ScaleY;
    fs.OffsetX = (g.surface.ScaleWidth() - kPageWidth * fs.ScaleX) / 2;
  }
}

}  // namespace taldrift
