/*
 * Checks what NewFlight leaves behind: the start position for given random draws, the fresh state
 * and controls, the single clear it records and the scale it takes from the surface. Draws are
 * queued beforehand and used in order, and the side chosen decides how many are needed.
 * StartFlight throws the recorded drawing away, so the test that looks at drawing calls NewFlight
 * itself.
 */
#include "fixture.h"

namespace taldrift::coretest {
namespace {

struct StartCase {
  // Also becomes the name of the generated test, so it must be unique and contain no spaces.
  const char* side;
  // One draw for each side test that is reached, then one for the position along that side.
  std::vector<double> draws;
  double x, y;
};

class StartSide : public GameTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartSide, EachTestAndFormulaTakesItsOwnDraw) {
  const StartCase& c = GetParam();
  for (double r : c.draws) random.Queue(r);
  NewFlight(g);
  EXPECT_EQ(g.fs.PosX(1), c.x);
  EXPECT_EQ(g.fs.PosY(1), c.y);
  // Exactly the queued draws were used: the next one is the generator's.
  random.Queue(0.125);
  // A draw left over from the case would come out of the queue first, in place of 0.125.
  EXPECT_EQ(random.Rnd(), 0.125);
}

// A first draw below 0.3 means the top; otherwise a second below 0.6 means the bottom, and
// anything else the left. Top and bottom give X = 3 + 155 * r, so 0.25 gives 41.75; left gives Y =
// 13 + 110 * r. The draws 0.3 and 0.6 sit on the limits and show that both tests are strict.
INSTANTIATE_TEST_SUITE_P(
    NewFlight, StartSide,
    ::testing::Values(StartCase{"top", {0.29, 0.5}, 80.5, 13},
                      // The second test draws afresh: 0.1 < 0.6 picks the bottom.
                      StartCase{"bottom", {0.9, 0.1, 0.25}, 41.75, 117},
                      StartCase{"bottom_edge", {0.3, 0.59, 0}, 3, 117},
                      StartCase{"left", {0.3, 0.6, 0.5}, 5, 68},
                      StartCase{"left_low", {0.95, 0.95, 0.99}, 5, 13 + 110 * 0.99}),
    [](const auto& p) { return std::string(p.param.side); });

TEST_F(GameTest, NewFlightSetsAFreshFlight) {
  StartFlight();
  const FlightState& fs = g.fs;
  EXPECT_EQ(fs.StepNo, 1);
  EXPECT_EQ(fs.Fuel, 200);
  EXPECT_EQ(fs.HeadingDeg, 90);
  // The literal is slightly less than the double nearest to half pi, and the comparison is exact,
  // so giving kPi more digits would break this line.
  EXPECT_EQ(fs.HeadingRad(1), 1.570796326794895);
  EXPECT_EQ(fs.HeadingRad(1), fs.HeadingDeg * kPi / 180);
  EXPECT_EQ(fs.ThrustOn(1), 0);
  EXPECT_EQ(fs.VelX, 0);
  EXPECT_EQ(fs.VelY, 0);
  EXPECT_EQ(fs.FlightStatus, kFlying);
  EXPECT_EQ(fs.BeamCount, 7);
  EXPECT_EQ(fs.BeamsCleared, 0);
  for (int b = 1; b <= 7; ++b) EXPECT_EQ(fs.BeamActive(b), kTrue);
  EXPECT_EQ(fs.PageX, 0);
  EXPECT_EQ(fs.PageY, 0);
  EXPECT_EQ(fs.ScaleX, 2);
  EXPECT_EQ(fs.ScaleY, 2);
  EXPECT_EQ(fs.OriginX, 0);
  EXPECT_EQ(fs.ColShip, Rgb(255, 100, 80));
  EXPECT_EQ(fs.ColTrail, Rgb(100, 0, 255));

  const Controls& ctl = g.ctl;
  EXPECT_FALSE(ctl.FrameWin.Visible);
  EXPECT_FALSE(ctl.ImgExplode.Visible);
  EXPECT_TRUE(ctl.CopyrightFrame0.Visible);
  EXPECT_FALSE(ctl.temp.Visible);
  EXPECT_EQ(ctl.LabOver[2].Caption, "Your Code is: ");
  EXPECT_EQ(ctl.LabTime.ForeColor, Rgb(200, 200, 200));
  EXPECT_EQ(ctl.LabFuel.BackColor, Rgb(0, 0, 0));
  for (const CommandButton* b :
       {&ctl.ButAcc[0], &ctl.ButAcc[1], &ctl.ButRotate[0], &ctl.ButRotate[1]}) {
    EXPECT_FALSE(b->Enabled);
  }
}

TEST_F(GameTest, NewFlightClearsOnceAndDrawsNothingElse) {
  random.Queue(0.1);
  random.Queue(0.5);
  NewFlight(g);
  // The ship is not among the operations: NewFlight leaves drawing it to its caller.
  ASSERT_EQ(surface.Ops().size(), 1u);
  EXPECT_EQ(surface.Ops()[0].kind, DrawOp::Kind::Clear);
  EXPECT_EQ(surface.BackColor(), Rgb(0, 0, 0));
}

TEST_F(GameTest, NewFlightReadsTheAreaForTheScale) {
  // The size must be set before the flight starts, because NewFlight reads it then. Unequal sides
  // show that each axis gets its own scale.
  surface.SetSize(169.3, 242.4);
  StartFlight();
  EXPECT_EQ(g.fs.ScaleX, 1);
  EXPECT_EQ(g.fs.ScaleY, 2);
}

TEST_F(GameTest, RestartMidFlightGivesTheSameStateAsStartUp) {
  StartFlight();
  // These are copies, so the flight below cannot alter what the restart is compared with.
  const FlightState fresh = g.fs;
  const Controls freshCtl = g.ctl;

  // Fly, turn, crash, clear a beam, move the view and open the results panel.
  g.ctl.ButAcc[0].Enabled = true;
  AccelerateCommand(g, 1);
  RotateCommand(g, 1);
  g.fs.FlightStatus = kCrashed;
  g.fs.BeamActive(3) = 0;
  g.fs.BeamsCleared = 1;
  g.fs.PageX = 1;
  g.ctl.FrameWin.Visible = true;
  g.ctl.ImgExplode.Visible = true;
  g.ctl.CopyrightFrame0.Visible = false;
  g.ctl.LabOver[2].Caption = "Your Code is: ABCD-XQ-EFGH";

  // The same default draws are queued as before, so the start position must match as well.
  StartFlight();
  EXPECT_EQ(g.fs.StepNo, 1);
  EXPECT_EQ(g.fs.PosX(1), fresh.PosX(1));
  EXPECT_EQ(g.fs.HeadingDeg, fresh.HeadingDeg);
  // Just entry 1 of the step tables is compared; nothing is claimed about entries left from the
  // longer flight.
  EXPECT_EQ(g.fs.HeadingRad(1), fresh.HeadingRad(1));
  EXPECT_EQ(g.fs.ThrustOn(1), 0);
  EXPECT_EQ(g.fs.Fuel, 200);
  EXPECT_EQ(g.fs.FlightStatus, 0);
  // Beam 3 is lit again here, whereas LoadCourse alone leaves a cleared beam cleared.
  EXPECT_EQ(g.fs.BeamActive, fresh.BeamActive);
  EXPECT_EQ(g.fs.BeamsCleared, 0);
  EXPECT_EQ(g.fs.PageX, 0);
  EXPECT_EQ(g.fs.VertX, fresh.VertX);
  EXPECT_EQ(g.ctl.FrameWin.Visible, freshCtl.FrameWin.Visible);
  EXPECT_EQ(g.ctl.ImgExplode.Visible, freshCtl.ImgExplode.Visible);
  EXPECT_TRUE(g.ctl.CopyrightFrame0.Visible);
  EXPECT_EQ(g.ctl.LabOver[2].Caption, "Your Code is: ");
  EXPECT_FALSE(g.ctl.ButAcc[0].Enabled);
}

}  // namespace
}  // namespace taldrift::coretest
