#pragma once
// A Surface that draws nothing and records every operation, with the pen's
// colour and width at that moment. Its size is set by hand.

#include <string>
#include <vector>

#include "taldrift/surface.h"

namespace taldrift {

struct DrawOp {
  enum class Kind { Clear, Line };
  Kind kind = Kind::Clear;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Colour colour{};
  int width = 0;

  friend bool operator==(const DrawOp&, const DrawOp&) = default;
};

class RecordingSurface final : public Surface {
 public:
  // The default area gives a scale of 2 on both axes.
  static constexpr double kDefaultWidth = 338.6;
  static constexpr double kDefaultHeight = 242.4;

  RecordingSurface(double width = kDefaultWidth, double height = kDefaultHeight);

  void Cls() override;
  void SetBackColor(Colour c) override { back_ = c; }
  double ScaleWidth() const override { return width_; }
  double ScaleHeight() const override { return height_; }
  void SetForeColor(Colour c) override { pen_ = c; }
  void SetDrawWidth(int pixels) override { pen_width_ = pixels; }
  void Line(double x1, double y1, double x2, double y2) override;
  void SetCurrentPoint(double x, double y) override;
  void LineTo(double x, double y) override;

  void SetSize(double width, double height);
  Colour BackColor() const { return back_; }

  const std::vector<DrawOp>& Ops() const { return ops_; }
  // Hands over the operations recorded so far and starts a new list.
  std::vector<DrawOp> TakeOps();

 private:
  double width_;
  double height_;
  Colour back_{};
  Colour pen_{};
  int pen_width_ = 1;
  double cx_ = 0;
  double cy_ = 0;
  std::vector<DrawOp> ops_;
};

}  // namespace taldrift
