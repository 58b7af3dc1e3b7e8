#pragma once
// The drawing surface on a retained QImage in device pixels. The game draws in
// millimetres; a millimetre is mm / 25.4 * logical DPI * devicePixelRatio
// device pixels. Lines are drawn without antialiasing with square caps, so a
// line drawn again in another colour covers exactly the pixels it covered
// before: erasing a line by drawing it in the back colour leaves nothing of it.
//
// The surface needs no window: the window hands it its size and copies the
// image to the screen.

#include <QImage>
#include <QPainter>
#include <QSize>
#include <memory>
#include <optional>

#include "taldrift/surface.h"

namespace taldrift {

class QtSurface final : public Surface {
 public:
  // size: device pixels; logicalDpi: dots per logical inch of the screen;
  // devicePixelRatio: device pixels per logical pixel.
  QtSurface(QSize size, double logicalDpi, double devicePixelRatio);
  ~QtSurface() override;

  QtSurface(const QtSurface&) = delete;
  QtSurface& operator=(const QtSurface&) = delete;

  // A new image of the given size, cleared to the back colour. What was drawn
  // is lost; the game redraws it.
  void Resize(QSize size, double logicalDpi, double devicePixelRatio);

  // Finishes any drawing in progress and gives the picture. Null when the
  // surface has no pixels.
  const QImage& Image();
  // Ends the painter so the image can be read or shown.
  void Flush();

  QSize PixelSize() const { return image_.size(); }
  double LogicalDpi() const { return dpi_; }
  double DevicePixelRatio() const { return dpr_; }
  // Device pixels per millimetre.
  double PixelsPerMillimetre() const;

  // Surface.
  void Cls() override;
  void SetBackColor(Colour c) override { back_ = c; }
  double ScaleWidth() const override;
  double ScaleHeight() const override;
  void SetForeColor(Colour c) override { pen_colour_ = c; }
  void SetDrawWidth(int pixels) override { pen_width_ = pixels; }
  void Line(double x1, double y1, double x2, double y2) override;
  void SetCurrentPoint(double x, double y) override;
  void LineTo(double x, double y) override;

 private:
  // The painter on the image, begun on first use; null when the image has no
  // pixels, since a painter cannot work on an empty image.
  QPainter* Painter();
  void Allocate(QSize size);
  // A line of a one-pixel pen, in device pixels, in the pen colour.
  void FillThinLine(QPainter& p, double x1, double y1, double x2, double y2);

  struct Segment {
    double x1, y1, x2, y2;
    Colour colour;
    int width;
    bool operator==(const Segment&) const = default;
  };

  QImage image_;
  std::unique_ptr<QPainter> painter_;
  double dpi_;
  double dpr_;
  Colour back_{};
  Colour pen_colour_{};
  int pen_width_ = 1;
  double cx_ = 0;
  double cy_ = 0;
  // The last segment drawn since the image was last cleared or replaced.
  std::optional<Segment> last_segment_;
};

}  // namespace taldrift
