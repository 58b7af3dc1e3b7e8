// What the page tells a screen reader: a line a second in the game's numbers,
// the flight's end with its result, and the picture in words.

#include "platform/web/spoken_view.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/web/web_app.h"

namespace taldrift {
namespace {

class SpokenViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_.Random().Queue(0.1);
    app_.Random().Queue(0.1);
    app_.Resize(640, 400, 640, 400, 1);
    app_.Load();
  }
  void Press(std::initializer_list<ControlId> ids) {
    for (ControlId id : ids) ASSERT_TRUE(app_.Form().Click(id));
  }
  Form1& Form() { return app_.Form(); }
  WebApp app_;
};

TEST_F(SpokenViewTest, SaysNothingOnTheTitleAndALineForEverySecondOfTheFlight) {
  EXPECT_EQ(Announcement(Form()), "");
  EXPECT_EQ(SpokenMoment(Form()), -1);
  EXPECT_FALSE(AnnouncesEnd(Form()));

  Press({ControlId::ButOk0});
  EXPECT_EQ(Announcement(Form()),
            "Time 0 s, speed 0.0 m/s, heading 90 degrees, fuel 200, beams cleared 0 of 7.");
  const double start = SpokenMoment(Form());
  // A turn is no new second: the same moment, though the heading changed.
  Press({ControlId::ButRotate0});
  EXPECT_EQ(SpokenMoment(Form()), start);
  Press({ControlId::ButAcc1});
  EXPECT_NE(SpokenMoment(Form()), start);
  Press({ControlId::ButAcc1, ControlId::ButAcc0});
  const int heading = Form().State().HeadingDeg;
  EXPECT_NE(heading, 90);
  // Two burns of 10 m/s each, in one direction: 20 m/s.
  EXPECT_EQ(Announcement(Form()), "Time 3 s, speed 20.0 m/s, heading " + std::to_string(heading) +
                                      " degrees, fuel 198, beams cleared 0 of 7.");
  EXPECT_FALSE(AnnouncesEnd(Form()));

  // A new flight is a new moment even at the same second and status.
  const double flown = SpokenMoment(Form());
  Press({ControlId::ButRestart, ControlId::ButOk0});
  EXPECT_NE(SpokenMoment(Form()), start);
  EXPECT_NE(SpokenMoment(Form()), flown);
}

TEST_F(SpokenViewTest, TheEndIsSpokenWithItsResult) {
  Press({ControlId::ButOk0, ControlId::ButAcc1, ControlId::ButAcc0});
  FlightState& fs = Form().State();
  const double flying = SpokenMoment(Form());
  fs.FlightStatus = kCrashed;
  EXPECT_TRUE(AnnouncesEnd(Form()));
  EXPECT_NE(SpokenMoment(Form()), flying);
  EXPECT_EQ(Announcement(Form()), "Crashed at 2 s, fuel 199, beams cleared 0 of 7.");

  struct Case {
    int seconds;
    double score;
    const char* said;
  };
  for (const Case& c :
       {Case{120, 580,
             "Score 580 points. Very Good Flight!! You qualify as a Pilot - First Class."},
        Case{99, 32767,
             "Score 32767 points. Sweet!! Under 100 Seconds!!!!  You are an ACE, "
             "TALDRIFT!  -- Oh Yea!"}}) {
    fs.FlightStatus = kFinished;
    fs.StepNo = static_cast<Int16>(c.seconds + 1);
    fs.Score = c.score;
    fs.BeamsCleared = 7;
    EXPECT_EQ(Announcement(Form()), "Finished in " + std::to_string(c.seconds) +
                                        " s, fuel 199, all 7 beams cleared. " + c.said);
  }
}

TEST_F(SpokenViewTest, ThePictureInWordsNamesTheNearestBeamStillToClear) {
  const std::string course =
      "The course seen from above: " + std::to_string(Form().State().ObstCount) +
      " obstacles to fly around and 7 beams to fly through.";
  EXPECT_EQ(PictureDescription(Form()), course + " The ship waits at the start.");
  Press({ControlId::ButOk0});
  FlightState& fs = Form().State();
  // The ship put 3 units (60 m) left of beam 2's middle and 1.5 units
  // (30 m) below it, every other beam cleared.
  for (int b = 1; b <= kBeamSlots; ++b) fs.BeamActive(b) = b == 2 ? kTrue : kFalse;
  fs.BeamsCleared = 6;
  fs.PosX(fs.StepNo) = (fs.BeamX1(2) + fs.BeamX2(2)) / 2 - 3;
  fs.PosY(fs.StepNo) = (fs.BeamY1(2) + fs.BeamY2(2)) / 2 + 1.5;
  EXPECT_EQ(PictureDescription(Form()),
            course +
                " The ship heads 90 degrees, 6 of 7 beams cleared. The nearest beam to clear "
                "is 60 m right and 30 m up of the ship.");
  fs.FlightStatus = kCrashed;
  EXPECT_EQ(PictureDescription(Form()), course + " The ship has crashed.");
}

}  // namespace
}  // namespace taldrift
