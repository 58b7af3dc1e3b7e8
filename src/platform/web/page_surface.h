#pragma once
// The page's drawing surface: a RasterSurface over a pixel buffer it owns, laid
// out as the canvas's ImageData wants it (bytes R, G, B, A), and the rectangles
// of pixels changed since the page last copied the picture to the canvas.
//
// The rasterizer writes 0xffRRGGBB words; on a little-endian machine (every
// WebAssembly machine) their bytes are B, G, R, A. Handing it every colour with
// red and blue exchanged makes the bytes R, G, B, A, which the canvas takes as
// they are; which pixels a segment covers does not depend on its colour.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "raster/raster_surface.h"
#include "taldrift/surface.h"

namespace taldrift {

class PageSurface final : public Surface {
 public:
  // The largest picture kept, in device pixels: a side, and the whole area.
  // A window bigger than that is drawn at a smaller device-pixel ratio and
  // the canvas stretches the picture over it.
  static constexpr int kMaxSide = 16384;
  static constexpr double kMaxPixels = 40.0e6;
  static constexpr double kCssPixelsPerInch = 96;

  PageSurface();

  PageSurface(const PageSurface&) = delete;
  PageSurface& operator=(const PageSurface&) = delete;

  // A new picture for a window of cssWidth by cssHeight CSS pixels shown on
  // deviceWidth by deviceHeight device pixels at the given ratio, filled with
  // the back colour. What was drawn is lost; the game draws it again. The fill
  // waits until the picture is drawn on or read: the game's redraw after a
  // resize starts with a clear, which makes it unneeded (and the first fill
  // of fresh memory is the slow one).
  void Resize(int cssWidth, int cssHeight, int deviceWidth, int deviceHeight, double ratio);

  // The pixels, 4 bytes each, row after row; null when there are none.
  const std::uint8_t* Bytes() const;
  // Writes into the picture what the surface still holds (the fill after a
  // resize, a full redraw held to be written band by band, the rest of a clear
  // that TakeChanged(true) left); Bytes() does too.
  void Finish() const { Bytes(); }
  // Where the pixels lie, without writing anything: every rectangle the last
  // TakeChanged() listed holds its pixels, and all of them when it listed the
  // whole picture; elsewhere, after TakeChanged(true), the picture may still be
  // waiting for its clear (Finish() writes it).
  const std::uint8_t* Address() const {
    return reinterpret_cast<const std::uint8_t*>(surface_.Geometry().pixels);
  }
  int PixelWidth() const { return surface_.Geometry().width; }
  int PixelHeight() const { return surface_.Geometry().height; }
  double DevicePixelRatio() const { return surface_.DevicePixelRatio(); }

  // Rectangles that hold every pixel changed since the last call (from then on
  // none): the rasterizer's changed 64 x 64 tiles, those side by side in a row
  // one rectangle, a rectangle over one of the same columns right above it
  // joined with it, and rectangles next in that order joined into their box
  // where it holds at most kJoinPixels pixels that no tile of theirs does
  // (in Chromium a putImageData call costs 1.5 to 3.5 us beside its pixels,
  // 0.6 to 2 ns each: as much as 1000 to 5000 pixels).
  // A clear or a new picture: one rectangle over it all. None when nothing
  // changed or there is no picture. More than kMaxRects runs: one box around
  // every changed tile. The list is valid until the next call.
  // With `overBlack`, for a canvas that shows only black (one just made:
  // an opaque canvas starts black), the last clear since the last call, if it
  // was to black, changed only what was drawn after it: only those tiles are
  // listed (the first picture of a 4K screen is a few hundred of its 2040),
  // and only they are written: the rest of that clear, which the canvas shows
  // already, waits for Finish() or for anything else drawn or read (at 4K it
  // is 33 MB of memory not touched yet, and the page's first frame need not
  // wait for it).
  static constexpr long kJoinPixels = 2048;
  static constexpr std::size_t kMaxRects = 256;
  const std::vector<raster::PixelRect>& TakeChanged(bool overBlack = false);

  // Surface.
  void Cls() override;
  void SetBackColor(Colour c) override;
  double ScaleWidth() const override { return surface_.ScaleWidth(); }
  double ScaleHeight() const override { return surface_.ScaleHeight(); }
  void SetForeColor(Colour c) override;
  void SetDrawWidth(int pixels) override;
  void Line(double x1, double y1, double x2, double y2) override;
  void SetCurrentPoint(double x, double y) override;
  void LineTo(double x, double y) override;

 private:
  // The fill Resize left to do, in the back colour it had then.
  void Settle() const;
  // A clear of the whole picture, in the back colour.
  void Clear() const;

  std::unique_ptr<raster::Pixel[]> pixels_;
  // Mutable for Settle: a picture read is filled first.
  mutable RasterSurface surface_;
  mutable bool fill_pending_ = false;
  Colour fill_colour_{};
  // A clear since the last TakeChanged, and whether the last one was to
  // black; the tiles the rasterizer lists are then those drawn after it.
  mutable bool cleared_ = false;
  mutable bool cleared_black_ = false;
  // TakeChanged's lists, kept so that taking the changes allocates nothing.
  std::vector<std::uint32_t> tiles_;
  std::vector<raster::PixelRect> runs_;
  std::vector<raster::PixelRect> joined_;
  std::vector<std::size_t> above_;
  std::vector<std::size_t> here_;
  double cx_ = 0;
  double cy_ = 0;
};

}  // namespace taldrift
