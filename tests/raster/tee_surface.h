#pragma once
// A surface that hands every operation to two others, so that one game draws
// the same flight on both.

#include "taldrift/surface.h"

namespace taldrift::test {

class TeeSurface final : public Surface {
 public:
  TeeSurface(Surface& a, Surface& b) : a_(a), b_(b) {}
  void Cls() override {
    a_.Cls();
    b_.Cls();
  }
  void SetBackColor(Colour c) override {
    a_.SetBackColor(c);
    b_.SetBackColor(c);
  }
  double ScaleWidth() const override { return a_.ScaleWidth(); }
  double ScaleHeight() const override { return a_.ScaleHeight(); }
  void SetForeColor(Colour c) override {
    a_.SetForeColor(c);
    b_.SetForeColor(c);
  }
  void SetDrawWidth(int pixels) override {
    a_.SetDrawWidth(pixels);
    b_.SetDrawWidth(pixels);
  }
  void Line(double x1, double y1, double x2, double y2) override {
    a_.Line(x1, y1, x2, y2);
    b_.Line(x1, y1, x2, y2);
  }
  void SetCurrentPoint(double x, double y) override {
    a_.SetCurrentPoint(x, y);
    b_.SetCurrentPoint(x, y);
  }
  void LineTo(double x, double y) override {
    a_.LineTo(x, y);
    b_.LineTo(x, y);
  }

 private:
  Surface& a_;
  Surface& b_;
};

}  // namespace taldrift::test
