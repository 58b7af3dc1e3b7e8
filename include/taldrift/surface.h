#pragma once
// The drawing surface seam: the window's client area, measured in millimetres.
// Lines replace the pixels under them (copy-pen); nothing drawn is retained by
// the game, which rebuilds the picture from the flight state after every clear.

#include "taldrift/colour.h"

namespace taldrift {

class Surface {
 public:
  virtual ~Surface() = default;

  // Clears the whole surface to the back colour.
  virtual void Cls() = 0;
  virtual void SetBackColor(Colour c) = 0;

  // Inner size of the drawing area, in millimetres.
  virtual double ScaleWidth() const = 0;
  virtual double ScaleHeight() const = 0;

  virtual void SetForeColor(Colour c) = 0;
  // Pen width in device-independent pixels.
  virtual void SetDrawWidth(int pixels) = 0;

  // A segment from (x1, y1) to (x2, y2); the end becomes the current point.
  virtual void Line(double x1, double y1, double x2, double y2) = 0;
  virtual void SetCurrentPoint(double x, double y) = 0;
  // A segment from the current point to (x, y), which becomes the current point.
  virtual void LineTo(double x, double y) = 0;
};

}  // namespace taldrift
