// The drawing surface on its own, without a window.

#include "platform/qt/qt_surface.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "gui_support.h"
#include "raster/raster_surface.h"
#include "taldrift/form1.h"
#include "taldrift/std_random.h"
#include "tee_surface.h"

namespace taldrift {
namespace {

using test::CountColour;

constexpr Colour kBlack = Rgb(0, 0, 0);
constexpr Colour kGreen = Rgb(0, 255, 0);
constexpr QRgb kGreenRgb = qRgb(0, 255, 0);

// 400 x 300 logical pixels, about 106 x 79 mm at 96 DPI, whatever the ratio.
QSize PixelsFor(double dpr) {
  return QSize(static_cast<int>(std::lround(400 * dpr)), static_cast<int>(std::lround(300 * dpr)));
}

TEST(QtSurfaceTest, ALineDrawnAgainInTheBackColourLeavesNoneOfItsPixels) {
  struct Case {
    double dpr;
    int width;
    double x1, y1, x2, y2;  // millimetres
  };
  const Case cases[] = {
      {1, 1, 10, 10, 90, 10},               // horizontal, on whole millimetres
      {1, 1, 10.3, 12.7, 83.1, 61.9},       // shallow, fractional
      {1, 2, 20.25, 70.5, 25.75, 5.125},    // steep, drawn upwards
      {1, 2, 5.5, 5.5, 60.6, 60.6},         // diagonal
      {1, 2, 40.01, 30.02, 40.01, 75.77},   // vertical
      {2, 1, 33.3, 44.4, 11.1, 22.2},       // backwards, high DPI
      {2, 2, 0.37, 78.9, 105.1, 0.41},      // corner to corner
      {1.5, 2, 1.01, 70.0, 99.9, 69.0},     // fractional pixel ratio
      {1.25, 1, 50.5, 40.5, 150.0, 200.0},  // runs off the surface
      {1, 2, -20.0, 30.3, 50.7, 31.9},      // starts off the surface
      {1, 1, 5.3, 70.1, 100.6, 20.4},       // one pixel, rising to the right
      {1, 1, 50.2, 75.1, 52.9, 5.5},        // one pixel, steep, drawn upwards
      {1, 1, 30.0, 30.0, 30.0, 30.0},       // one pixel, no length
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "dpr " << c.dpr << ", width " << c.width << ", (" << c.x1
                                    << ", " << c.y1 << ") to (" << c.x2 << ", " << c.y2 << ")");
    QtSurface s(PixelsFor(c.dpr), 96, c.dpr);
    s.SetDrawWidth(c.width);
    s.SetForeColor(kGreen);
    s.Line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_GT(CountColour(s.Image(), kGreenRgb), 0);
    s.SetForeColor(kBlack);
    s.Line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(test::CountGreenish(s.Image()), 0);
  }
}

// The surface skips a segment that repeats the last one drawn in the same
// pen; a clear, a new image or another pen must each draw it again.
TEST(QtSurfaceTest, ARepeatedSegmentIsDrawnAgainAfterAClearANewImageOrInAnotherPen) {
  QtSurface s(PixelsFor(1), 96, 1);
  auto draw = [&s](Colour colour, int width) {
    s.SetForeColor(colour);
    s.SetDrawWidth(width);
    s.Line(10.2, 60.7, 90.4, 12.3);
    return CountColour(s.Image(), kGreenRgb);
  };
  const int thin = draw(kGreen, 1);
  ASSERT_GT(thin, 0);
  s.Cls();
  EXPECT_EQ(draw(kGreen, 1), thin);
  s.Resize(PixelsFor(1), 96, 1);
  EXPECT_EQ(draw(kGreen, 1), thin);
  EXPECT_GT(draw(kGreen, 2), thin);
  EXPECT_EQ(draw(kBlack, 2), 0);
}

TEST(QtSurfaceTest, MillimetresAndPenWidthsFollowTheScreen) {
  struct Case {
    double dpr;
    int width;
  };
  for (const Case c : {Case{1, 1}, Case{1, 2}, Case{2, 1}, Case{2, 2}}) {
    SCOPED_TRACE(testing::Message() << "dpr " << c.dpr << ", width " << c.width);
    QtSurface s(PixelsFor(c.dpr), 96, c.dpr);
    // 400 logical pixels at 96 DPI are 400 / 96 inches.
    EXPECT_DOUBLE_EQ(s.ScaleWidth(), 400.0 / 96 * 25.4);
    EXPECT_DOUBLE_EQ(s.ScaleHeight(), 300.0 / 96 * 25.4);

    // A horizontal line one inch down covers width x dpr rows around row
    // 96 x dpr, and nothing else.
    s.SetDrawWidth(c.width);
    s.SetForeColor(kGreen);
    s.Line(0, 25.4, s.ScaleWidth(), 25.4);
    const QImage& image = s.Image();
    const int column = image.width() / 2;
    int rows = 0;
    int first = -1;
    for (int y = 0; y < image.height(); ++y) {
      if (image.pixel(column, y) == kGreenRgb) {
        if (first < 0) first = y;
        ++rows;
      }
    }
    EXPECT_EQ(rows, static_cast<int>(c.width * c.dpr));
    const double centre = 96 * c.dpr;
    EXPECT_LE(std::fabs(first + rows / 2.0 - centre), 1.0);
  }
}

// The window copies the picture to the screen and tests keep copies of it;
// drawing on goes to the surface's own picture, never into such a copy.
TEST(QtSurfaceTest, ACopyOfThePictureKeepsWhatItShowed) {
  QtSurface s(PixelsFor(1), 96, 1);
  s.SetForeColor(kGreen);
  s.SetDrawWidth(2);
  s.Line(10, 10, 90, 40);
  const QImage before = s.Image();
  const int green = CountColour(before, kGreenRgb);
  ASSERT_GT(green, 0);
  s.Line(10, 40, 90, 10);
  s.SetForeColor(kBlack);
  s.Cls();
  s.Line(10, 10, 90, 40);
  EXPECT_EQ(CountColour(before, kGreenRgb), green);
  EXPECT_EQ(CountColour(s.Image(), kGreenRgb), 0);
}

TEST(QtSurfaceTest, ASurfaceWithoutPixelsTakesDrawingQuietly) {
  QtSurface s(QSize(0, 0), 96, 1);
  s.SetForeColor(kGreen);
  s.SetDrawWidth(2);
  s.Cls();
  s.Line(1, 1, 50, 50);
  s.SetCurrentPoint(3, 3);
  s.LineTo(4, 4);
  EXPECT_TRUE(s.Image().isNull());
  EXPECT_EQ(s.ScaleWidth(), 0);

  // Growing brings the pixels back, cleared to the back colour; shrinking to
  // nothing in the middle of drawing is just as quiet.
  s.SetBackColor(Rgb(10, 20, 30));
  s.Resize(QSize(20, 10), 96, 1);
  ASSERT_FALSE(s.Image().isNull());
  EXPECT_EQ(CountColour(s.Image(), qRgb(10, 20, 30)), 200);
  s.Line(0, 0, 5, 2);
  s.Resize(QSize(0, 7), 96, 1);
  s.Line(0, 0, 5, 2);
  EXPECT_TRUE(s.Image().isNull());
}

class NoHelp final : public HelpViewer {
 public:
  void ShowHelp(const std::string&, int) override {}
};

std::uint64_t HashOf(const QImage& image) {
  return raster::PictureHash(reinterpret_cast<const raster::Pixel*>(image.constBits()),
                             image.width(), image.height(),
                             static_cast<int>(image.bytesPerLine() / 4));
}

// The window's surface and a plain pixel buffer, as the browser page draws
// on, fly the shared whole-course flight side by side: after every key, and
// after a repaint, a resize and a restart, the two pictures hash the same.
TEST(QtSurfaceTest, TheWindowDrawsTheSamePixelsAsAPlainBuffer) {
  for (double dpr : {1.0, 1.5, 2.0}) {
    SCOPED_TRACE(testing::Message() << "dpr " << dpr);
    QtSurface window(PixelsFor(dpr), 96, dpr);
    const QSize size = PixelsFor(dpr);
    std::vector<raster::Pixel> pixels(static_cast<std::size_t>(size.width() * size.height()));
    RasterSurface plain({pixels.data(), size.width(), size.height(), size.width()}, dpr,
                        96 / 25.4 * dpr);
    plain.SetPartialRedraw(false);
    test::TeeSurface tee(window, plain);
    StdRandom random;
    random.Queue(0.1);
    random.Queue(0.1);
    NoHelp help;
    Form1 form(tee, random, help);
    const auto same = [&](const std::string& what) {
      EXPECT_EQ(HashOf(window.Image()),
                raster::PictureHash(pixels.data(), size.width(), size.height(), size.width()))
          << what;
    };
    form.Form_Load();
    form.Click(ControlId::ButOk0);
    same("start");
    std::ifstream in(std::string(TALDRIFT_FLIGHTS_DIR) + "/full_course.script");
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
      if (line.size() != 5 || line.rfind("key ", 0) != 0) continue;
      int code = line[4];
      form.Form_KeyPress(code);
      same("key " + std::to_string(++n));
      if (n == 150) {
        form.Form_Paint();
        same("paint");
      }
    }
    ASSERT_EQ(form.State().BeamsCleared, 7);
    const QSize smaller(size.width() - 37, size.height() - 21);
    window.Resize(smaller, 96, dpr);
    plain.SetBuffer({pixels.data(), smaller.width(), smaller.height(), size.width()}, dpr,
                    96 / 25.4 * dpr);
    form.Form_Resize();
    EXPECT_EQ(HashOf(window.Image()),
              raster::PictureHash(pixels.data(), smaller.width(), smaller.height(), size.width()));
  }
}

}  // namespace
}  // namespace taldrift
