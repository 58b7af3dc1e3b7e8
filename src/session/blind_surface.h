#pragma once
// A surface that draws nothing, for replays that want the flight and not the
// picture.

#include "taldrift/surface.h"

namespace taldrift {

// A surface that draws nothing; its size is set by hand. For replays that
// only want the flight, not the picture.
class BlindSurface final : public Surface {
 public:
  void Cls() override {}
  void SetBackColor(Colour) override {}
  double ScaleWidth() const override { return width_; }
  double ScaleHeight() const override { return height_; }
  void SetForeColor(Colour) override {}
  void SetDrawWidth(int) override {}
  void Line(double, double, double, double) override {}
  void SetCurrentPoint(double, double) override {}
  void LineTo(double, double) override {}
  void SetSize(double width, double height) {
    width_ = width;
    height_ = height;
  }

 private:
  double width_ = 338.6;
  double height_ = 242.4;
};

}  // namespace taldrift
