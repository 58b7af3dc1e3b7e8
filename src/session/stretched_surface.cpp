#include "session/stretched_surface.h"

namespace taldrift {

namespace {

// The factor from the game's millimetres to the target's; the same size gives
// exactly 1. An area of nothing puts every point at 0, as the game does.
double Stretch(double target, double size) { return size > 0 ? target / size : 0; }

}  // namespace

void StretchedSurface::SetSize(double width, double height) {
  width_ = width;
  height_ = height;
}

double StretchedSurface::X(double x) const { return x * Stretch(target_.ScaleWidth(), width_); }

double StretchedSurface::Y(double y) const { return y * Stretch(target_.ScaleHeight(), height_); }

void StretchedSurface::Line(double x1, double y1, double x2, double y2) {
  target_.Line(X(x1), Y(y1), X(x2), Y(y2));
}

void StretchedSurface::SetCurrentPoint(double x, double y) { target_.SetCurrentPoint(X(x), Y(y)); }

void StretchedSurface::LineTo(double x, double y) { target_.LineTo(X(x), Y(y)); }

}  // namespace taldrift
