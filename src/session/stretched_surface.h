#pragma once
// A surface of any size in millimetres drawn stretched over another surface: a
// replay draws at the size of the window it was flown in, and the picture
// fills the window it is shown in, as the game's page fills any window. At
// the same size nothing is stretched: every coordinate is passed on as it is,
// so the pixels are those the pilot saw.

#include "taldrift/surface.h"

namespace taldrift {

class StretchedSurface final : public Surface {
 public:
  explicit StretchedSurface(Surface& target) : target_(target) {}

  // The size the game is told, in millimetres.
  void SetSize(double width, double height);

  void Cls() override { target_.Cls(); }
  void SetBackColor(Colour c) override { target_.SetBackColor(c); }
  double ScaleWidth() const override { return width_; }
  double ScaleHeight() const override { return height_; }
  void SetForeColor(Colour c) override { target_.SetForeColor(c); }
  void SetDrawWidth(int pixels) override { target_.SetDrawWidth(pixels); }
  void Line(double x1, double y1, double x2, double y2) override;
  void SetCurrentPoint(double x, double y) override;
  void LineTo(double x, double y) override;

 private:
  double X(double x) const;
  double Y(double y) const;

  Surface& target_;
  double width_ = 0;
  double height_ = 0;
};

}  // namespace taldrift
