// Hostile input at the edges the pilot and a script reach: names typed for the
// result code, and sizes of the drawing area.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "output_checks.h"
#include "platform/headless/replay_driver.h"

namespace taldrift {
namespace {

constexpr std::string_view kCodeLabel = kCodeCaption;

// Runs the lines of a script through the driver and keeps the printed output.
std::string RunLines(ReplayDriver& driver, const std::vector<std::string>& lines) {
  int lineNo = 0;
  for (const std::string& line : lines) {
    const ReplayDriver::Status status = driver.RunLine(line, ++lineNo);
    EXPECT_EQ(status.outcome, ReplayDriver::Outcome::kContinue) << status.message;
  }
  return driver.TakeOutput();
}

std::vector<std::string> ReadScript(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in) << path;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Flies the whole course, so that the results panel asks for a name.
void FinishFlight(ReplayDriver& driver) {
  RunLines(driver, ReadScript(TALDRIFT_FLIGHTS_DIR "/full_course.script"));
  ASSERT_EQ(driver.Form().State().FlightStatus, kFinished);
  ASSERT_TRUE(driver.Form().Ctl().FrameWin.Visible);
}

struct NameCase {
  const char* label;
  std::string name;
  // The initial the code shows, in UTF-8; empty when the name is refused.
  std::string initial;
};

std::vector<NameCase> NameCases() {
  return {
      {"empty", "", ""},
      {"one blank", " ", ""},
      {"one emoji", "\xF0\x9F\x9A\x80", ""},
      {"blanks only", "   ", " "},
      {"very long", std::string(100000, 'q'), "Q"},
      {"emoji first", "\xF0\x9F\x9A\x80 Ace", "\xF0\x9F\x9A\x80"},
      {"accented lower case", "\xC3\xA9lodie", "\xC3\x89"},
      {"Hebrew, right to left", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "\xD7\xA9"},
      {"right-to-left override first", std::string("\xE2\x80\xAE") + "abc", "\xE2\x80\xAE"},
      {"control characters", "\x01\x1F\x7F", "\x01"},
      {"quote and backslash", "\"\\", "\""},
      {"stray continuation byte", "\x80zz", "\xEF\xBF\xBD"},
      {"overlong slash", "\xC0\xAFzz", "\xEF\xBF\xBD"},
      {"encoded surrogate", "\xED\xA0\x80z", "\xEF\xBF\xBD"},
      {"cut sequence at the end", "a\xE2\x82", "A"},
      {"bytes that never occur", "\xFF\xFE", "\xEF\xBF\xBD"},
  };
}

// A name reaches the name box two ways: a pilot typing (the `type` line of a
// script) and a front end copying its widget's text back into TextOver.
enum class Entry { kTypeLine, kNameBox };

class HostileNameTest : public ::testing::TestWithParam<Entry> {};

TEST_P(HostileNameTest, CodeIsWellFormedOrNameRefused) {
  for (const NameCase& c : NameCases()) {
    SCOPED_TRACE(c.label);
    ReplayDriver driver;
    ASSERT_NO_FATAL_FAILURE(FinishFlight(driver));
    driver.TakeOutput();
    if (GetParam() == Entry::kTypeLine) {
      RunLines(driver, {"type " + c.name});
    } else {
      driver.Form().Ctl().TextOver.Text = c.name;
    }
    const std::string out = RunLines(driver, {"click ButOver", "state"});

    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), '\n');
    EXPECT_TRUE(checks::IsJsonText(std::string_view(out).substr(0, out.size() - 1)))
        << out.substr(0, 300);
    const Form1& form = driver.Form();
    const std::string& caption = form.Ctl().LabOver[2].Caption;
    ASSERT_EQ(caption.substr(0, kCodeLabel.size()), kCodeLabel);
    const std::string code = caption.substr(kCodeLabel.size());
    if (c.initial.empty()) {
      EXPECT_EQ(code, "");
      EXPECT_TRUE(form.Ctl().ButOver.Enabled);
      continue;
    }
    EXPECT_TRUE(checks::IsResultCodeShape(code, form.State().Score, form.State().StepNo)) << code;
    EXPECT_EQ(code.substr(5, c.initial.size()), c.initial);
    EXPECT_FALSE(form.Ctl().ButOver.Enabled);
  }
}

INSTANTIATE_TEST_SUITE_P(BothEntries, HostileNameTest,
                         ::testing::Values(Entry::kTypeLine, Entry::kNameBox));

// The checks themselves must refuse what they are there to catch.
TEST(OutputChecksTest, RefuseMalformedOutput) {
  EXPECT_TRUE(checks::IsJsonText(R"({"a": [1, -0.5e-3, "x\u00e9\n"], "b": null})"));
  for (std::string_view bad : {R"({"a": inf})", R"({"a": 01})", R"(["x)", "[\"\x01\"]",
                               "[\"\xFF\"]", R"({"a" 1})", R"([1,])", R"([1] x)"}) {
    EXPECT_FALSE(checks::IsJsonText(bad)) << bad;
  }
  EXPECT_TRUE(checks::IsResultCodeShape("ABCD-\xC3\x89QX-WXYZ", 80, 229));
  EXPECT_TRUE(checks::IsResultCodeShape("ABCD-aZBQQX-WXYZ", 2061, 100));
  for (std::string_view bad : {"ABCD-AQX-WXY", "ABCD-AQ-WXYZ", "ABCD-AZQX-WXYZ", "abcd-AQX-WXYZ",
                               "ABCD+AQX-WXYZ", "ABCD-AQXXWXYZ"}) {
    EXPECT_FALSE(checks::IsResultCodeShape(bad, 80, 229)) << bad;
  }
}

// The largest drawing area that `area` accepts still maps every point of a
// whole flight to a finite coordinate.
TEST(AreaBoundTest, LargestAcceptedAreaDrawsFiniteCoordinates) {
  std::vector<std::string> lines = ReadScript(TALDRIFT_FLIGHTS_DIR "/full_course.script");
  lines.insert(lines.begin(), "area 100000 100000");
  lines.push_back("paint");
  ReplayDriver driver;
  RunLines(driver, lines);
  ASSERT_EQ(driver.Form().State().FlightStatus, kFinished);
  const std::vector<DrawOp> ops = driver.TakeOps();
  ASSERT_FALSE(ops.empty());
  for (const DrawOp& op : ops) {
    ASSERT_TRUE(std::isfinite(op.x1) && std::isfinite(op.y1) && std::isfinite(op.x2) &&
                std::isfinite(op.y2));
  }
}

}  // namespace
}  // namespace taldrift
