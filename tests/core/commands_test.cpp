/*
 * Runs the flight commands against a recorded drawing surface and checks both the flight state and
 * the order of the draw operations. Each test starts from a fresh flight at step 1 with 200 fuel
 * and heading 90, calls the accelerate, rotate or key command, then reads the state, the captions
 * and the recorded operations. The operations are checked by index, so a change in drawing order
 * fails here even if the final picture looks the same.
 */
#include "fixture.h"
#include "view/view.h"

namespace taldrift::coretest {
namespace {

// Marks what belongs to the past: the ghost outline and the trail line.
constexpr Colour kTrail = Rgb(100, 0, 255);
constexpr Colour kShip = Rgb(255, 100, 80);

class Commands : public GameTest {
 protected:
  void SetUp() override { StartFlight(); }
};

TEST_F(Commands, BurnDrawsTheGhostWithFlamesBeforeTheStep) {
  AccelerateCommand(g, 1);
  EXPECT_EQ(g.fs.Fuel, 199);
  EXPECT_EQ(g.fs.StepNo, 2);
  // Thrust is recorded at the step the burn starts from, not at the new one.
  EXPECT_EQ(g.fs.ThrustOn(1), kTrue);
  EXPECT_EQ(g.fs.ThrustOn(2), 0);

  const std::vector<DrawOp> ops = surface.TakeOps();
  ASSERT_GE(ops.size(), 10u);
  // The ghost at the old position, with the flames of this burn...
  for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(ops[k].colour, kTrail);
  EXPECT_EQ(ops[3].colour, Rgb(255, 0, 0));
  EXPECT_EQ(ops[4].colour, Rgb(255, 75, 0));
  // Drawing coordinates are twice the flight's: the ship at x 80.5 is drawn at 161, and this
  // outline point, 1.5 to its right, at 164.
  EXPECT_NEAR(ops[0].x1, (80.5 + 1.5) * 2, 1e-12);
  // ...then the trail line and the new ship without flames, then the course.
  EXPECT_EQ(ops[6], (DrawOp{DrawOp::Kind::Line, 161, 26, 161.5, g.fs.PosY(2) * 2, kTrail, 1}));
  for (std::size_t k = 7; k < 10; ++k) EXPECT_EQ(ops[k].colour, kShip);
  EXPECT_EQ(ops[10].colour, Rgb(255, 255, 255));
  EXPECT_EQ(g.ctl.LabTime.Caption, "Time: 1s");
  EXPECT_EQ(g.ctl.LabFuel.Caption, "Fuel: 199");
}

TEST_F(Commands, CoastDrawsAGhostWithoutFlamesAndKeepsTheFuel) {
  AccelerateCommand(g, 0);
  EXPECT_EQ(g.fs.Fuel, 200);
  EXPECT_EQ(g.fs.StepNo, 2);
  const std::vector<DrawOp> ops = surface.TakeOps();
  for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(ops[k].colour, kTrail);
  // Without flames the trail line moves up from index 6 to index 3.
  EXPECT_EQ(ops[3].width, 1);  // the trail line follows the three body lines
}

TEST_F(Commands, RefusedCommandsChangeAndDrawNothing) {
  struct Case {
    const char* why;
    void (*prepare)(FlightState&);
    int index;
  };
  // Each case spoils one condition of a fresh flight, so the refusal can be put down to that
  // condition alone.
  const Case cases[] = {
      {"burn without fuel", [](FlightState& fs) { fs.Fuel = 0; }, 1},
      {"burn after a crash", [](FlightState& fs) { fs.FlightStatus = kCrashed; }, 1},
      {"coast after the finish", [](FlightState& fs) { fs.FlightStatus = kFinished; }, 0},
      {"coast with the history full", [](FlightState& fs) { fs.StepNo = kHistorySize; }, 0},
      {"burn with the history full", [](FlightState& fs) { fs.StepNo = kHistorySize; }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    StartFlight();
    c.prepare(g.fs);
    // Copied after prepare, so that only changes made by the command count.
    const FlightState before = g.fs;
    AccelerateCommand(g, c.index);
    EXPECT_TRUE(surface.Ops().empty());
    EXPECT_EQ(g.fs.StepNo, before.StepNo);
    EXPECT_EQ(g.fs.Fuel, before.Fuel);
    EXPECT_EQ(g.fs.ThrustOn, before.ThrustOn);
  }
}

TEST_F(Commands, FlightEndsCleanlyAtTheLastHistoryEntry) {
  // Enabled first, so that finding it disabled below shows the command's own doing.
  g.ctl.ButAcc[0].Enabled = true;
  // Starting at step 1, the first kHistorySize - 1 calls advance the flight and the last five are
  // refused.
  for (int k = 1; k < kHistorySize + 5; ++k) AccelerateCommand(g, 0);
  EXPECT_EQ(g.fs.StepNo, kHistorySize);
  EXPECT_EQ(g.ctl.LabTime.Caption, "Time: 499s");
  EXPECT_FALSE(g.ctl.ButAcc[0].Enabled);
  // Turning is still possible.
  RotateCommand(g, 0);
  EXPECT_EQ(g.fs.HeadingDeg, 105);
}

TEST_F(Commands, TurnsWrapAndComeBackToTheSameBits) {
  const double start = g.fs.HeadingRad(1);
  // 24 turns of 15 degrees make a full circle. The exact comparison would catch rounding errors
  // piling up in the radians.
  for (int k = 0; k < 24; ++k) RotateCommand(g, 0);
  EXPECT_EQ(g.fs.HeadingDeg, 90);
  EXPECT_EQ(g.fs.HeadingRad(1), start);
  for (int k = 0; k < 24; ++k) RotateCommand(g, 1);
  EXPECT_EQ(g.fs.HeadingRad(1), start);

  // Only the degrees are set, and HeadingRad(1) keeps its old value. The final 0 therefore holds
  // only if a turn works out the radians from the degrees: 0 to 345, then 360 wraps to 0.
  g.fs.HeadingDeg = 0;
  RotateCommand(g, 1);
  EXPECT_EQ(g.fs.HeadingDeg, 345);
  RotateCommand(g, 0);
  EXPECT_EQ(g.fs.HeadingDeg, 0);
  EXPECT_EQ(g.fs.HeadingRad(1), 0);
}

TEST_F(Commands, TurnDrawsOldOutlineAsGhostThenTheNewOneAndIgnoresStatus) {
  g.fs.FlightStatus = kCrashed;
  RotateCommand(g, 1);
  EXPECT_EQ(g.fs.HeadingDeg, 75);
  EXPECT_EQ(g.fs.StepNo, 1);
  const std::vector<DrawOp> ops = surface.TakeOps();
  for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(ops[k].colour, kTrail);
  for (std::size_t k = 3; k < 6; ++k) EXPECT_EQ(ops[k].colour, kShip);
}

TEST_F(Commands, LetterKeysActInEitherCaseAndGoOnUnchanged) {
  struct Case {
    int key;
    Int16 step, fuel, heading;
  };
  const Case cases[] = {{'a', 2, 199, 90},  {'A', 2, 199, 90}, {'s', 2, 200, 90},
                        {'S', 2, 200, 90},  {'k', 1, 200, 75}, {'K', 1, 200, 75},
                        {'l', 1, 200, 105}, {'L', 1, 200, 105}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<char>(c.key));
    StartFlight();
    // The command takes the key by reference and may change it, so it gets a copy.
    int key = c.key;
    KeyPressCommand(g, key);  // the buttons are disabled: keys act regardless
    EXPECT_EQ(key, c.key);
    EXPECT_EQ(g.fs.StepNo, c.step);
    EXPECT_EQ(g.fs.Fuel, c.fuel);
    EXPECT_EQ(g.fs.HeadingDeg, c.heading);
  }
}

TEST_F(Commands, EnterIsDiscardedOnlyWhileFlying) {
  struct Case {
    Int16 status;
    int key, left;
  };
  // Enter becomes 0 only in flight; other keys, and Enter after the end, come back as they were.
  const Case cases[] = {{kFlying, 13, 0},    {kFlying, 'x', 'x'},  {kCrashed, 13, 13},
                        {kFinished, 13, 13}, {kCrashed, 'a', 'a'}, {kFlying, 0x212A, 0x212A}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.status << " " << c.key);
    StartFlight();
    g.fs.FlightStatus = c.status;
    int key = c.key;
    KeyPressCommand(g, key);
    EXPECT_EQ(key, c.left);
    EXPECT_EQ(g.fs.StepNo, 1);
    // A turn leaves the step number alone but draws, so this check is what rules one out.
    EXPECT_TRUE(surface.Ops().empty());
  }
}

}  // namespace
}  // namespace taldrift::coretest
