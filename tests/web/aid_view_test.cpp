// The aids as the page reads them: the triangle's JSON holds the overlay's
// segments to the bit and nothing with the vectors off; the log's rows are
// LogCsv's.

#include "platform/web/aid_view.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/web/web_app.h"
#include "taldrift/number_text.h"
#include "taldrift/vector_overlay.h"

namespace taldrift {
namespace {

class AidViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_.Random().Queue(0.1);
    app_.Random().Queue(0.1);
    app_.Resize(640, 400, 640, 400, 1);
    app_.Load();
    ASSERT_TRUE(app_.Form().Click(ControlId::ButOk0));
    for (ControlId id : {ControlId::ButRotate0, ControlId::ButAcc1, ControlId::ButAcc1,
                         ControlId::ButAcc0}) {
      ASSERT_TRUE(app_.Form().Click(id));
    }
  }
  WebApp app_;
};

TEST_F(AidViewTest, TheTriangleIsThereOnlyWithTheVectorsOnAndHoldsEverySegmentExactly) {
  std::string off = AidJson(app_.Form());
  EXPECT_NE(off.find("\"vectors\":false"), std::string::npos) << off;
  EXPECT_NE(off.find("\"segments\":[]"), std::string::npos) << off;
  EXPECT_NE(off.find("\"readout\":[]"), std::string::npos) << off;

  app_.Form().SetVectors(true);
  const std::string on = AidJson(app_.Form());
  const VectorOverlay o = BuildVectorOverlay(app_.Form().State());
  ASSERT_FALSE(o.segments.empty());
  std::string expected = "\"segments\":[";
  for (std::size_t i = 0; i < o.segments.size(); ++i) {
    const OverlaySegment& s = o.segments[i];
    expected += i > 0 ? ",[" : "[";
    for (double v : {s.x1, s.y1, s.x2, s.y2}) expected += ShortestText(v) + ",";
    const Colour c = OverlayColour(s.part);
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", c.r, c.g, c.b);
    expected += std::string("\"") + hex + "\"," + (OverlayFaint(s.part) ? "true]" : "false]");
  }
  expected += "],\"readout\":[\"" + o.readout[0] + "\",\"" + o.readout[1] + "\",\"" +
              o.readout[2] + "\"]";
  EXPECT_NE(on.find(expected), std::string::npos) << on << "\n" << expected;
  EXPECT_NE(on.find("\"vectors\":true"), std::string::npos);

  // The page's rectangle follows the true-angles mapping.
  const FlightState& fs = app_.Form().State();
  EXPECT_NE(fs.ScaleX, fs.ScaleY) << "the window is not of the page's proportions";
  app_.Form().SetTrueAngles(true);
  const std::string page = "\"page\":[" + ShortestText(fs.OffsetX) + "," +
                           ShortestText(fs.OffsetY) + "," + ShortestText(kPageWidth * fs.ScaleX) +
                           "," + ShortestText(kPageHeight * fs.ScaleY) + "]";
  EXPECT_NE(AidJson(app_.Form()).find(page), std::string::npos) << AidJson(app_.Form());
  EXPECT_EQ(fs.ScaleX, fs.ScaleY);
}

TEST_F(AidViewTest, TheLogRowsFromAnEntryOnAreLogCsvsLines) {
  const FlightLog& log = app_.Form().Log();
  const std::size_t size = log.Entries().size();
  ASSERT_GE(size, 4u) << "three seconds flown";
  const std::string csv = LogCsv(log);
  const std::string rows = csv.substr(csv.find('\n') + 1);
  EXPECT_EQ(LogRowsFrom(log, 0), rows);
  // The last two entries: the last two lines.
  std::size_t cut = 0;
  for (std::size_t i = 0; i + 2 < size; ++i) cut = rows.find('\n', cut) + 1;
  EXPECT_EQ(LogRowsFrom(log, size - 2), rows.substr(cut));
  EXPECT_EQ(LogRowsFrom(log, size), "");
  EXPECT_EQ(LogRowsFrom(log, 99), "");
}

}  // namespace
}  // namespace taldrift
