/*
 * Checks how a flight's state turns into recorded drawing operations, page turns, label texts and
 * enabled buttons. Typically a test edits g.fs, calls a drawing or update function and compares
 * what the surface recorded. Taking the operations also empties the record, so a test can take
 * them after its setup to leave only the later drawing. Positions in g.fs are world units; at the
 * fixture's size they are scaled by 2, so the start at (80.5, 13) is drawn at (161, 26).
 */
#include "view/view.h"

#include "fixture.h"

namespace taldrift::coretest {
namespace {

constexpr Colour kTrail = Rgb(100, 0, 255);
constexpr Colour kShip = Rgb(255, 100, 80);
constexpr Colour kRed = Rgb(255, 0, 0);
constexpr Colour kOrange = Rgb(255, 75, 0);
constexpr Colour kWhite = Rgb(255, 255, 255);
constexpr Colour kGreen = Rgb(0, 255, 0);

class View : public GameTest {
 protected:
  void SetUp() override { StartFlight(); }
  // A second entry at (x, y), the first left where it is.
  void SecondEntry(double x, double y) {
    // History entries count from 1 and StepNo names the current one, so entry 2 becomes the ship
    // and entry 1 its past.
    g.fs.StepNo = 2;
    g.fs.PosX(2) = x;
    g.fs.PosY(2) = y;
    g.fs.HeadingRad(2) = g.fs.HeadingRad(1);
    g.fs.ThrustOn(2) = 0;
  }
};

TEST_F(View, GhostOfABurnShowsItsFlames) {
  g.fs.ThrustOn(1) = kTrue;
  DrawShip(g, 1, kFlagsGhost);
  const std::vector<DrawOp> ops = surface.TakeOps();
  // Three body lines come first, then the flames; the colours are compared by index, so a change
  // of drawing order fails here.
  ASSERT_EQ(ops.size(), 6u);
  const Colour colours[] = {kTrail, kTrail, kTrail, kRed, kOrange, kRed};
  for (std::size_t k = 0; k < ops.size(); ++k) {
    EXPECT_EQ(ops[k].colour, colours[k]) << k;
    EXPECT_EQ(ops[k].width, 2) << k;
  }
  // Heading 90: the nose points right, 1.5 units ahead of (80.5, 13).
  EXPECT_NEAR(ops[0].x1, (80.5 + 1.5) * 2, 1e-12);
  EXPECT_NEAR(ops[0].y1, 13 * 2, 1e-12);
  // The centre flame reaches 3 units behind the ship.
  EXPECT_NEAR(ops[4].x2, (80.5 - 3) * 2, 1e-12);
}

TEST_F(View, ShipWithTrailDrawsTheLineFirstThenTheBody) {
  SecondEntry(90, 20);
  DrawShip(g, 2, kFlagsShipWithTrail);
  const std::vector<DrawOp> ops = surface.TakeOps();
  ASSERT_EQ(ops.size(), 4u);
  // The line joins entry 1 to entry 2 in pixels: (80.5, 13) and (90, 20) doubled give (161, 26)
  // and (180, 40).
  EXPECT_EQ(ops[0], (DrawOp{DrawOp::Kind::Line, 161, 26, 180, 40, kTrail, 1}));
  for (std::size_t k = 1; k < 4; ++k) {
    EXPECT_EQ(ops[k].colour, kShip);
    EXPECT_EQ(ops[k].width, 2);
  }
}

TEST_F(View, PageTestComesFirstAndEdgesCountAsOnThePage) {
  struct Case {
    double x, y;
    bool drawn;
  };
  // A page is 169.3 by 121.2 units. Each edge is tried exactly on it and then 0.01 beyond, where
  // the ship must vanish.
  const Case cases[] = {{169.3, 50, true}, {169.31, 50, false}, {0, 50, true}, {-0.01, 50, false},
                        {50, 121.2, true}, {50, 121.21, false}, {50, 0, true}, {50, -0.01, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    SecondEntry(c.x, c.y);
    DrawShip(g, 2, kFlagsShipWithTrail);
    // Off the page nothing at all is drawn, not even the trail line.
    EXPECT_EQ(surface.TakeOps().size(), c.drawn ? 4u : 0u);
  }
}

TEST_F(View, RotatePointTurnsClockwiseOnTheScreen) {
  // The y axis points down, so (0, -1.5) lies above the centre and a quarter turn brings it to the
  // right. The point is changed in place, hence the fresh values before the half turn.
  double x = 0, y = -1.5;
  RotatePoint(x, y, kPi / 2);
  EXPECT_NEAR(x, 1.5, 1e-12);
  EXPECT_NEAR(y, 0, 1e-12);
  x = 0, y = -1.5;
  RotatePoint(x, y, kPi);
  EXPECT_NEAR(x, 0, 1e-12);
  EXPECT_NEAR(y, 1.5, 1e-12);
}

TEST_F(View, TrailDrawsGhostsThenTheCurrentShip) {
  DrawShipTrail(g);
  EXPECT_TRUE(surface.TakeOps().empty());  // nothing before the first step

  SecondEntry(90, 20);
  DrawShipTrail(g);
  const std::vector<DrawOp> ops = surface.TakeOps();
  ASSERT_EQ(ops.size(), 7u);
  EXPECT_EQ(LinesOf(ops, kTrail, 2).size(), 3u);  // entry 1 as a ghost
  EXPECT_EQ(ops[3].colour, kTrail);               // the trail line
  EXPECT_EQ(ops[3].width, 1);
  EXPECT_EQ(LinesOf(ops, kShip, 2).size(), 3u);
}

TEST_F(View, PageTurnAcrossACornerClearsOnceAndRedrawsTheTrailOnce) {
  SecondEntry(170, 122);
  UpdateView(g);
  EXPECT_EQ(g.fs.PageX, 1);
  EXPECT_EQ(g.fs.PageY, 1);
  EXPECT_DOUBLE_EQ(g.fs.OriginX, 169.3);
  EXPECT_DOUBLE_EQ(g.fs.OriginY, 121.2);
  const std::vector<DrawOp> ops = surface.TakeOps();
  EXPECT_EQ(CountClears(ops), 1);
  EXPECT_EQ(ops.front().kind, DrawOp::Kind::Clear);
  // Entry 1 is off the new page; entry 2 draws its trail line and body.
  EXPECT_EQ(LinesOf(ops, kTrail, 1).size(), 1u);
  EXPECT_EQ(LinesOf(ops, kShip, 2).size(), 3u);
}

TEST_F(View, PagesFollowTheShipToNegativeIndexes) {
  SecondEntry(-0.5, -0.5);
  UpdateView(g);
  EXPECT_EQ(g.fs.PageX, -1);
  EXPECT_EQ(g.fs.PageY, -1);
  SecondEntry(169.3, 121.2);  // exactly on the far edges of page (0, 0)...
  // The first update left the indexes at -1, so they go back to 0 to test the edges from that
  // page.
  g.fs.PageX = 0;
  g.fs.PageY = 0;
  surface.TakeOps();
  UpdateView(g);
  EXPECT_EQ(g.fs.PageX, 0);  // ...turns nothing
  EXPECT_EQ(g.fs.PageY, 0);
  EXPECT_EQ(CountClears(surface.Ops()), 0);
}

TEST_F(View, CourseDrawsObstaclesOfThePageAndActiveBeams) {
  g.fs.BeamActive(3) = 0;
  DrawCourse(g);
  std::vector<DrawOp> ops = surface.TakeOps();
  // Obstacles 1, 3, 4, 5, 7 and 8 start on page 0: 16+9+5+6+6+6 edges.
  EXPECT_EQ(LinesOf(ops, kWhite, 2).size(), 48u);
  const std::vector<DrawOp> beams = LinesOf(ops, kGreen, 1);
  ASSERT_EQ(beams.size(), 6u);  // beams have no page test, but 3 is cleared
  for (const DrawOp& b : beams) EXPECT_NE(b.x1, 15.3 * 2);
  // The outline is closed by its last vertex: obstacle 1 starts and ends at (64, 80).
  EXPECT_EQ(ops[0].x1, 128);
  // Sixteen edges fill operations 0 to 15, and the last ends at (64, 80) doubled, which is (128,
  // 160).
  EXPECT_EQ(ops[15].x2, 128);
  EXPECT_EQ(ops[15].y2, 160);

  // PageX stays 0 here: moving the origin alone selects the next page's obstacles.
  g.fs.OriginX = kPageWidth;
  DrawCourse(g);
  ops = surface.TakeOps();
  EXPECT_EQ(LinesOf(ops, kWhite, 2).size(), 22u);  // obstacles 2, 6 and 9
}

TEST_F(View, RefreshWritesTheLabelsAndOnlyEverDisables) {
  UpdateView(g);
  EXPECT_EQ(g.ctl.LabTime.Caption, "Time: 0s");
  EXPECT_EQ(g.ctl.LabFuel.Caption, "Fuel: 200");
  EXPECT_EQ(g.ctl.DefaultButton, ControlId::ButAcc0);
  EXPECT_FALSE(g.ctl.ButAcc[0].Enabled);  // still as the new flight left it

  for (CommandButton* b :
       {&g.ctl.ButAcc[0], &g.ctl.ButAcc[1], &g.ctl.ButRotate[0], &g.ctl.ButRotate[1]}) {
    b->Enabled = true;
  }
  g.fs.Fuel = 0;
  // Entry 1 is second 0, so entry 43 reads as 42 s. With no fuel only the burn button, ButAcc[1],
  // goes off; coasting and turning stay possible.
  g.fs.StepNo = 43;
  g.fs.PosX(43) = 50;
  g.fs.PosY(43) = 50;
  UpdateView(g);
  EXPECT_EQ(g.ctl.LabTime.Caption, "Time: 42s");
  EXPECT_EQ(g.ctl.LabFuel.Caption, "Fuel: 0");
  EXPECT_FALSE(g.ctl.ButAcc[1].Enabled);
  EXPECT_TRUE(g.ctl.ButAcc[0].Enabled);
  EXPECT_TRUE(g.ctl.ButRotate[0].Enabled);

  g.fs.FlightStatus = kCrashed;
  UpdateView(g);
  EXPECT_FALSE(g.ctl.ButAcc[0].Enabled);
  EXPECT_FALSE(g.ctl.ButRotate[0].Enabled);
  EXPECT_FALSE(g.ctl.ButRotate[1].Enabled);
}

TEST_F(View, FullHistoryDisablesBurnAndCoast) {
  g.ctl.ButAcc[0].Enabled = true;
  g.ctl.ButAcc[1].Enabled = true;
  g.ctl.ButRotate[0].Enabled = true;
  // The last entry has no room for a successor, so burn and coast go off, while turning stays
  // enabled.
  g.fs.StepNo = kHistorySize;
  g.fs.PosX(kHistorySize) = 50;
  g.fs.PosY(kHistorySize) = 50;
  UpdateView(g);
  EXPECT_FALSE(g.ctl.ButAcc[0].Enabled);
  EXPECT_FALSE(g.ctl.ButAcc[1].Enabled);
  EXPECT_TRUE(g.ctl.ButRotate[0].Enabled);
}

TEST_F(View, CompletionWhileFlyingLeavesTheButtonsToTheNextRefresh) {
  g.ctl.ButAcc[0].Enabled = true;
  g.fs.BeamsCleared = 7;
  SecondEntry(50, 50);
  // This update sets the finished status but leaves the button alone; the next one sees the status
  // and disables it.
  UpdateView(g);
  EXPECT_EQ(g.fs.FlightStatus, kFinished);
  EXPECT_TRUE(g.ctl.ButAcc[0].Enabled);
  UpdateView(g);
  EXPECT_FALSE(g.ctl.ButAcc[0].Enabled);
}

TEST_F(View, ResizeStretchesTheSamePage) {
  SecondEntry(200, 50);
  UpdateView(g);
  ASSERT_EQ(g.fs.PageX, 1);
  surface.TakeOps();
  // Width and height scale separately: 100 / 169.3 is about 0.59 and 50 / 121.2 about 0.41.
  surface.SetSize(100, 50);
  RedrawAll(g);
  EXPECT_EQ(g.fs.PageX, 1);
  EXPECT_DOUBLE_EQ(g.fs.ScaleX, 100 / 169.3);
  EXPECT_DOUBLE_EQ(g.fs.ScaleY, 50 / 121.2);
  const std::vector<DrawOp> ops = surface.TakeOps();
  EXPECT_EQ(CountClears(ops), 1);
  // The trail comes last, after the course.
  EXPECT_EQ(ops.back().colour, kShip);
}

}  // namespace
}  // namespace taldrift::coretest
