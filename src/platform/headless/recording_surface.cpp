/*
 * Keeps clears and lines in a list, each with the colour and width in force, and moves the current
 * point along so that successive LineTo calls join up.
 */
#include "platform/headless/recording_surface.h"

#include <utility>

namespace taldrift {

RecordingSurface::RecordingSurface(double width, double height) : width_(width), height_(height) {}

void RecordingSurface::Cls() {
  ops_.push_back(DrawOp{DrawOp::Kind::Clear, 0, 0, 0, 0, back_, 0});
  // A LineTo(3, 4) right after a clear therefore starts at (0, 0).
  cx_ = 0;
  cy_ = 0;
}

void RecordingSurface::Line(double x1, double y1, double x2, double y2) {
  ops_.push_back(DrawOp{DrawOp::Kind::Line, x1, y1, x2, y2, pen_, pen_width_});
  cx_ = x2;
  cy_ = y2;
}

void RecordingSurface::SetCurrentPoint(double x, double y) {
  cx_ = x;
  cy_ = y;
}

void RecordingSurface::LineTo(double x, double y) { Line(cx_, cy_, x, y); }

void RecordingSurface::SetSize(double width, double height) {
  width_ = width;
  height_ = height;
}

std::vector<DrawOp> RecordingSurface::TakeOps() { return std::exchange(ops_, {}); }

}  // namespace taldrift
