// One run of the program as the page drives it: the controls the page shows
// for every row of the design table, keys, resizes before and after start-up.

#include "platform/web/web_app.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/web/control_view.h"
#include "session/blind_surface.h"
#include "session/flight_record.h"
#include "session/flight_replay.h"
#include "taldrift/layout.h"

namespace taldrift {
namespace {

// Pixels of an RGB colour in the page's byte order.
int CountColour(const PageSurface& s, Colour c) {
  int n = 0;
  const auto count =
      static_cast<std::size_t>(s.PixelWidth()) * static_cast<std::size_t>(s.PixelHeight());
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* p = s.Bytes() + i * 4;
    n += p[0] == c.r && p[1] == c.g && p[2] == c.b ? 1 : 0;
  }
  return n;
}

constexpr Colour kBeam = Rgb(0, 255, 0);

class WebAppTest : public ::testing::Test {
 protected:
  void Start() {
    app_.Random().Queue(0.1);
    app_.Random().Queue(0.1);
    app_.Resize(640, 400, 640, 400, 1);
    app_.Load();
  }
  WebApp app_;
};

TEST_F(WebAppTest, EveryRowOfTheDesignHasItsControlAsTheGameHoldsIt) {
  Start();
  for (const ControlDesign& d : WindowDesign()) EXPECT_NO_THROW(ViewOf(app_.Ctl(), d.Name));
  EXPECT_THROW(ViewOf(app_.Ctl(), "ButAcc(2)"), std::invalid_argument);

  // The title: the flight buttons disabled, Coast the default; the title panel
  // shown, the results panel and the explosion hidden.
  const ControlView coast = ViewOf(app_.Ctl(), "ButAcc(0)");
  EXPECT_FALSE(coast.Enabled);
  EXPECT_TRUE(coast.IsDefault);
  EXPECT_FALSE(ViewOf(app_.Ctl(), "ButAcc(1)").IsDefault);
  EXPECT_TRUE(ViewOf(app_.Ctl(), "CopyrightFrame(0)").Visible);
  EXPECT_FALSE(ViewOf(app_.Ctl(), "FrameWin").Visible);
  EXPECT_FALSE(ViewOf(app_.Ctl(), "ImgExplode").Visible);
  EXPECT_EQ(ViewOf(app_.Ctl(), "ImgExplode").Place, &app_.Ctl().ImgExplode);
  const ControlView time = ViewOf(app_.Ctl(), "LabTime");
  EXPECT_EQ(time.Text, "Time: 0s");
  EXPECT_EQ(time.ForeColor, Rgb(200, 200, 200));
  EXPECT_EQ(ViewOf(app_.Ctl(), "LabOver(2)").Text, "Your Code is: ");
  EXPECT_EQ(ViewOf(app_.Ctl(), "Help").Text, app_.Ctl().Help.Text);

  ASSERT_TRUE(app_.Form().Click(ControlId::ButOk0));
  EXPECT_TRUE(ViewOf(app_.Ctl(), "ButAcc(0)").Enabled);
  EXPECT_TRUE(ViewOf(app_.Ctl(), "ButRotate(1)").Enabled);
  EXPECT_FALSE(ViewOf(app_.Ctl(), "CopyrightFrame(0)").Visible);
}

TEST_F(WebAppTest, EnterIsDiscardedWhileFlyingAndPassesOnOnceTheFlightHasEnded) {
  Start();
  EXPECT_EQ(app_.Key(13), 0);
  EXPECT_EQ(app_.Key('s'), 's');
  EXPECT_EQ(app_.Form().State().StepNo, 2);
  app_.Form().State().FlightStatus = 1;
  EXPECT_EQ(app_.Key(13), 13);
  EXPECT_EQ(app_.Key('a'), 'a');
  EXPECT_EQ(app_.Form().State().StepNo, 2);
}

TEST_F(WebAppTest, AResizeSizesThePictureAndIsTheGamesResizeOnceStarted) {
  app_.Resize(640, 400, 640, 400, 1);
  EXPECT_EQ(app_.Surface().PixelWidth(), 640);
  EXPECT_FALSE(app_.Form().Started());
  EXPECT_EQ(CountColour(app_.Surface(), kBeam), 0);

  Start();
  const int beams = CountColour(app_.Surface(), kBeam);
  EXPECT_GT(beams, 0);
  app_.Resize(1280, 800, 2560, 1600, 2);
  EXPECT_EQ(app_.Surface().PixelWidth(), 2560);
  // Twice as long and twice as wide: four times the pixels.
  EXPECT_NEAR(CountColour(app_.Surface(), kBeam) / static_cast<double>(beams), 8, 1.5);
  app_.Resize(0, 0, 0, 0, 1);
  app_.Resize(640, 400, 640, 400, 1);
  EXPECT_EQ(CountColour(app_.Surface(), kBeam), beams);
}

TEST_F(WebAppTest, HelpIsAskedForByNameOnce) {
  Start();
  EXPECT_FALSE(app_.TakeHelpRequest());
  ASSERT_TRUE(app_.Form().Click(ControlId::ButOk1));
  EXPECT_EQ(app_.TakeHelpRequest(), "taldrift.hlp");
  EXPECT_FALSE(app_.TakeHelpRequest());
}

// The page records its session as the desktop window does: the record names
// every event the page sent, and replayed it gives the page's flight, turns,
// burns, a resize and the true-angles switch included.
TEST_F(WebAppTest, TheSessionIsRecordedAndItsRecordReplaysToThePagesFlight) {
  Start();
  ASSERT_TRUE(app_.Click(ControlId::ButOk0));
  const ControlId seconds[] = {ControlId::ButAcc1, ControlId::ButRotate1, ControlId::ButAcc1,
                               ControlId::ButAcc0, ControlId::ButRotate0, ControlId::ButAcc1};
  for (ControlId id : seconds) ASSERT_TRUE(app_.Click(id));
  app_.Resize(800, 500, 800, 500, 1);
  app_.Events().SetTrueAngles(true);
  EXPECT_EQ(app_.Key('s'), 's');

  const std::string text = app_.RecordText("2026-03-01 14:05:09 UTC");
  EXPECT_NE(text.find("\nload\n"), std::string::npos);
  EXPECT_NE(text.find("\nclick ButRotate(1)\n"), std::string::npos);
  EXPECT_NE(text.find("\nproportions on\n"), std::string::npos);
  const ReadRecordResult read = ReadFlightRecord(text);
  ASSERT_TRUE(read.record) << ErrorText(read.error);

  BlindSurface surface;
  FlightReplay replay(*read.record, surface, [&](double w, double h) { surface.SetSize(w, h); });
  replay.RunToEnd();
  const FlightState& page = app_.Form().State();
  const FlightState& replayed = replay.Form().State();
  ASSERT_EQ(replayed.StepNo, page.StepNo);
  EXPECT_GT(page.StepNo, 5);
  EXPECT_EQ(replayed.Fuel, page.Fuel);
  EXPECT_EQ(replayed.HeadingDeg, page.HeadingDeg);
  for (int i = 1; i <= page.StepNo; ++i) {
    EXPECT_EQ(replayed.PosX(i), page.PosX(i)) << i;
    EXPECT_EQ(replayed.PosY(i), page.PosY(i)) << i;
  }
  EXPECT_TRUE(replay.Form().Aids().TrueAngles);
}

// A saved flight shown in the page: a file that is no flight is refused with
// its line and the flight under way stays; a replay is read-only, shows the
// recorded flight at any second, survives a resize, and leaving it starts a
// fresh flight of the page's own.
TEST_F(WebAppTest, AReplayIsReadOnlyAndLeavingItStartsAFreshFlight) {
  Start();
  ASSERT_TRUE(app_.Click(ControlId::ButOk0));
  for (ControlId id :
       {ControlId::ButAcc1, ControlId::ButRotate0, ControlId::ButAcc1, ControlId::ButAcc0}) {
    ASSERT_TRUE(app_.Click(id));
  }
  const int flown = app_.Form().State().StepNo;
  ASSERT_TRUE(app_.FlightUnderWay());
  const std::string record = app_.RecordText("unknown");

  const std::optional<RecordError> bad = app_.OpenReplay("load\nkey ab\n", "bad.taldrift");
  ASSERT_TRUE(bad.has_value());
  EXPECT_EQ(bad->line, 2);
  EXPECT_FALSE(app_.Replaying());
  EXPECT_TRUE(app_.Click(ControlId::ButAcc0));
  const int step = app_.Form().State().StepNo;
  EXPECT_EQ(step, flown + 1);

  ASSERT_FALSE(app_.OpenReplay(record, "pilot.taldrift").has_value());
  ASSERT_TRUE(app_.Replaying());
  const ReplaySession& replay = *app_.Replay();
  EXPECT_EQ(replay.Count(), flown);
  app_.SeekReplay(replay.Count() - 1);
  EXPECT_EQ(app_.ShownForm().State().StepNo, flown);
  app_.SeekReplay(0);
  EXPECT_EQ(app_.ShownForm().State().StepNo, 1);
  EXPECT_EQ(&app_.ShownForm(), &replay.Form());

  // Nothing reaches the page's own flight, which the record does not hear of.
  const std::size_t length = app_.RecordLength();
  EXPECT_FALSE(app_.Click(ControlId::ButAcc1));
  EXPECT_EQ(app_.Key('a'), 0);
  app_.SetName("x");
  app_.Resize(800, 500, 800, 500, 1);
  EXPECT_EQ(app_.Form().State().StepNo, step);
  EXPECT_EQ(app_.RecordLength(), length);
  // The replay's second is drawn again at the new size.
  EXPECT_GT(CountColour(app_.Surface(), kBeam), 0);
  app_.SeekReplay(replay.Count() - 1);
  EXPECT_EQ(app_.ShownForm().State().StepNo, flown);

  app_.LeaveReplay();
  EXPECT_FALSE(app_.Replaying());
  EXPECT_EQ(&app_.ShownForm(), &app_.Form());
  EXPECT_EQ(app_.Form().State().StepNo, 1);
  EXPECT_FALSE(app_.FlightUnderWay());
  const std::string after = app_.RecordText("unknown");
  EXPECT_NE(after.find("\nclick ButRestart\n", record.size() - 100), std::string::npos);
}

}  // namespace
}  // namespace taldrift
