// The aids as the page reads them: the triangle's numbers are the overlay's
// to the bit, and there are none with the vectors off; the log's rows are
// LogCsv's.

#include "platform/web/aid_view.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/web/web_app.h"
#include "taldrift/layout.h"
#include "taldrift/vector_overlay.h"
#include "taldrift/velocity_diagram.h"

namespace taldrift {
namespace {

// Brings the app to the same point of a flight for each test. The tests below lean on what this
// flight leaves behind: a burn for the diagram to show and at least four log entries.
class AidViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Queued before Load(), because start-up takes its random values from the queue; this fixes
    // where the flight starts.
    app_.Random().Queue(0.1);
    app_.Random().Queue(0.1);
    // These proportions must differ from the page's, or ScaleX would equal ScaleY from the outset
    // and the true-angles part of the first test would show nothing.
    app_.Resize(640, 400, 640, 400, 1);
    app_.Load();
    ASSERT_TRUE(app_.Form().Click(ControlId::ButOk0));
    // A refused click is fatal here, and a fatal failure in SetUp() keeps the test body from
    // running on a half-made flight.
    for (ControlId id :
         {ControlId::ButRotate0, ControlId::ButAcc1, ControlId::ButAcc1, ControlId::ButAcc0}) {
      ASSERT_TRUE(app_.Form().Click(id));
    }
  }
  // GoogleTest builds a new fixture for every test, so vectors switched on in one test are off
  // again in the next.
  WebApp app_;
};

// Compares the flat array of numbers with an overlay built separately from the same state. The
// comparisons are exact, with no tolerance, since the numbers should be passed on and not computed
// another way. With the vectors off, the header is still there but counts no segments.
TEST_F(AidViewTest, TheTriangleIsThereOnlyWithTheVectorsOnAndHoldsEverySegmentExactly) {
  const std::string off = AidJson(app_.Form());
  EXPECT_NE(off.find("\"vectors\":false"), std::string::npos) << off;
  EXPECT_NE(off.find("\"readout\":[]"), std::string::npos) << off;
  ASSERT_EQ(AidNumbers(app_.Form()).size(), static_cast<std::size_t>(kAidHeader));
  EXPECT_EQ(AidNumbers(app_.Form())[kAidSegmentCount], 0);

  app_.Form().SetVectors(true);
  const VectorOverlay o = BuildVectorOverlay(app_.Form().State());
  ASSERT_FALSE(o.segments.empty());
  const std::vector<double> n = AidNumbers(app_.Form());
  // The velocity diagram's numbers follow the segments (see the next test).
  ASSERT_GT(n.size(), kAidHeader + kAidPerSegment * o.segments.size());
  EXPECT_EQ(n[kAidReadout], o.readoutX);
  EXPECT_EQ(n[kAidReadout + 1], o.readoutY);
  EXPECT_EQ(n[kAidReadout + 2], o.readoutLeft ? 1 : 0);
  EXPECT_EQ(n[kAidReadout + 3], o.readoutAbove ? 1 : 0);
  EXPECT_EQ(n[kAidSegmentCount], static_cast<double>(o.segments.size()));
  for (std::size_t i = 0; i < o.segments.size(); ++i) {
    const OverlaySegment& s = o.segments[i];
    // Segments lie one after another behind the header, so segment 2 begins at kAidHeader + 2 *
    // kAidPerSegment. The size test above keeps these reads inside the array.
    const double* got = &n[kAidHeader + kAidPerSegment * i];
    const Colour c = OverlayColour(s.part);
    EXPECT_EQ(got[kSegmentFrom], s.x1) << i;
    EXPECT_EQ(got[kSegmentFrom + 1], s.y1) << i;
    EXPECT_EQ(got[kSegmentTo], s.x2) << i;
    EXPECT_EQ(got[kSegmentTo + 1], s.y2) << i;
    // The colour is packed into one number, red highest: 255, 255, 0 gives 16711680 + 65280 =
    // 16776960.
    EXPECT_EQ(got[kSegmentColour], c.r * 65536 + c.g * 256 + c.b) << i;
    EXPECT_EQ(got[kSegmentFaint], OverlayFaint(s.part) ? 1 : 0) << i;
  }
  const std::string on = AidJson(app_.Form());
  EXPECT_NE(on.find("\"vectors\":true"), std::string::npos);
  EXPECT_NE(on.find("\"readout\":[\"" + o.readout[0] + "\",\"" + o.readout[1] + "\",\"" +
                    o.readout[2] + "\"]"),
            std::string::npos)
      << on;

  // The page's rectangle follows the true-angles mapping.
  const FlightState& fs = app_.Form().State();
  // fs is not fetched again after the switch below, so the two expectations on it hold only while
  // it refers to the form's live state.
  EXPECT_NE(fs.ScaleX, fs.ScaleY) << "the window is not of the page's proportions";
  app_.Form().SetTrueAngles(true);
  EXPECT_EQ(fs.ScaleX, fs.ScaleY);
  const std::vector<double> page = AidNumbers(app_.Form());
  // Four numbers from kAidPage on: left, top, width and height, the size being the page's own size
  // times the scale.
  EXPECT_EQ(page[kAidPage], fs.OffsetX);
  EXPECT_EQ(page[kAidPage + 1], fs.OffsetY);
  EXPECT_GT(page[kAidPage] + page[kAidPage + 1], 0) << "centred: a margin on one side";
  EXPECT_EQ(page[kAidPage + 2], kPageWidth * fs.ScaleX);
  EXPECT_EQ(page[kAidPage + 3], kPageHeight * fs.ScaleY);
}

// Packs a part's colour as the array holds it. The largest value, 16777215, is exact in a double,
// so EXPECT_EQ can compare it.
double RgbOf(OverlayPart part) {
  const Colour c = OverlayColour(part);
  return c.r * 65536 + c.g * 256 + c.b;
}

// Walks the array with one cursor, at, because the sections vary in length: the triangle's
// segments, the named fields, then segments, labels and legend, each of these three led by its
// count. A section added or resized in AidNumbers has to be matched here in the same order.
TEST_F(AidViewTest, TheDiagramFollowsTheTriangleByNameAndHoldsItsNumbersExactly) {
  app_.Form().SetVectors(true);
  const VelocityDiagram d = BuildVelocityDiagram(app_.Form().State(), TopBarBottom());
  // The burn is required because the table below expects a plain 1 for "burn".
  ASSERT_TRUE(d.shown && d.burn);
  const std::vector<double> n = AidNumbers(app_.Form());
  std::size_t at = kAidHeader + kAidPerSegment * static_cast<std::size_t>(n[kAidSegmentCount]);
  // The fields by the names the page reads them by.
  const std::pair<const char*, double> fields[] = {{"left", d.left},       {"top", d.top},
                                                   {"width", d.width},     {"height", d.height},
                                                   {"originX", d.originX}, {"originY", d.originY},
                                                   {"mmPerMs", d.mmPerMs}, {"burn", 1},
                                                   {"vX", d.vX},           {"vY", d.vY},
                                                   {"dvX", d.dvX},         {"dvY", d.dvY},
                                                   {"afterX", d.afterX},   {"afterY", d.afterY},
                                                   {"barMs", d.barMs},     {"legendX", d.legendX},
                                                   {"legendY", d.legendY}};
  // Fatal, since the loop indexes kDiagramFields by the size of the local table.
  ASSERT_EQ(std::size(fields), std::size(kDiagramFields));
  for (std::size_t i = 0; i < std::size(fields); ++i) {
    EXPECT_STREQ(kDiagramFields[i], fields[i].first);
    EXPECT_EQ(n[at + i], fields[i].second) << fields[i].first;
  }
  at += std::size(fields);
  // The macro evaluates its arguments once, so this reads the count and steps past it to the first
  // segment.
  ASSERT_EQ(n[at++], static_cast<double>(d.segments.size()));
  for (const OverlaySegment& s : d.segments) {
    EXPECT_EQ(n[at + kSegmentFrom], s.x1);
    EXPECT_EQ(n[at + kSegmentFrom + 1], s.y1);
    EXPECT_EQ(n[at + kSegmentTo], s.x2);
    EXPECT_EQ(n[at + kSegmentTo + 1], s.y2);
    EXPECT_EQ(n[at + kSegmentColour], RgbOf(s.part));
    EXPECT_EQ(n[at + kSegmentFaint], OverlayFaint(s.part) ? 1 : 0);
    at += kAidPerSegment;
  }
  ASSERT_EQ(n[at++], static_cast<double>(d.labels.size()));
  // Builds the expected JSON list along the way: a label that follows the opening bracket gets no
  // comma, later ones do. The closing bracket is added in the search below, so an extra label in
  // the JSON would not match.
  std::string labels = "\"labels\":[";
  for (const DiagramLabel& l : d.labels) {
    EXPECT_EQ(n[at + kLabelX], l.x);
    EXPECT_EQ(n[at + kLabelY], l.y);
    EXPECT_EQ(n[at + kLabelAlignX], l.alignX);
    EXPECT_EQ(n[at + kLabelAlignY], l.alignY);
    EXPECT_EQ(n[at + kLabelColour], RgbOf(l.part));
    at += kAidPerLabel;
    labels += (labels.back() == '[' ? "\"" : ",\"") + l.text + "\"";
  }
  ASSERT_EQ(n[at++], static_cast<double>(d.legend.size()));
  // A legend entry has only colour and faintness among the numbers; its text is looked for in the
  // JSON.
  for (const DiagramLabel& e : d.legend) {
    EXPECT_EQ(n[at + kLegendColour], RgbOf(e.part));
    EXPECT_EQ(n[at + kLegendFaint], OverlayFaint(e.part) ? 1 : 0);
    at += kAidPerLegend;
  }
  // The cursor must end exactly at the array's end, which shows that no number is left unaccounted
  // for.
  EXPECT_EQ(at, n.size());
  const std::string json = AidJson(app_.Form());
  EXPECT_NE(json.find("\"fields\":[\"left\",\"top\","), std::string::npos) << json;
  EXPECT_NE(json.find(labels + "]"), std::string::npos) << json;
  EXPECT_NE(json.find("\"legend\":[\"v now\","), std::string::npos) << json;

  // With the vectors off, nothing of it.
  app_.Form().SetVectors(false);
  EXPECT_EQ(AidNumbers(app_.Form()).size(), static_cast<std::size_t>(kAidHeader));
  EXPECT_EQ(AidJson(app_.Form()).find("diagram"), std::string::npos);
}

TEST_F(AidViewTest, TheLogRowsFromAnEntryOnAreLogCsvsLines) {
  const FlightLog& log = app_.Form().Log();
  const std::size_t size = log.Entries().size();
  ASSERT_GE(size, 4u) << "three seconds flown";
  const std::string csv = LogCsv(log);
  // Drops the heading line, as the rows are expected without it.
  const std::string rows = csv.substr(csv.find('\n') + 1);
  EXPECT_EQ(LogRowsFrom(log, 0), rows);
  // The last two entries: the last two lines.
  std::size_t cut = 0;
  // Steps past size - 2 line ends: with four entries, cut ends at the start of the third line.
  // Writing i + 2 < size avoids an unsigned subtraction.
  for (std::size_t i = 0; i + 2 < size; ++i) cut = rows.find('\n', cut) + 1;
  EXPECT_EQ(LogRowsFrom(log, size - 2), rows.substr(cut));
  EXPECT_EQ(LogRowsFrom(log, size), "");
  // A start beyond the end gives an empty text too. The flight in SetUp() must stay shorter than
  // 99 entries for this to test that.
  EXPECT_EQ(LogRowsFrom(log, 99), "");
}

}  // namespace
}  // namespace taldrift
