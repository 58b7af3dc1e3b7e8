#include "course/course.h"
#include "fixture.h"
#include "taldrift/layout.h"

namespace taldrift::coretest {
namespace {

struct PointCase {
  double x, y;
  bool touches;
  const char* why;
};

class Contact : public GameTest {
 protected:
  void SetUp() override { StartFlight(); }
};

TEST_F(Contact, ObstacleBoxIsStrictAndNearnessInclusive) {
  const PointCase cases[] = {
      {65, 80, false, "on an edge but on the box boundary"},
      {65, 80.5, true, "just inside the box, near the edge (64,80)-(66,80)"},
      {65, 79, false, "within 2 of the edge but outside the box"},
      {66, 96, false, "deep inside the outline, far from every edge point"},
      {63, 108, true, "exactly 2 in Y from (63,110) on edge (68,110)-(58,110)"},
      {63, 107.9, false, "just over 2 from every edge point"},
      {12, 27, true, "inside obstacle 4, near its edges"},
      {331, 33, true, "obstacle 9 on the second page"},
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(c.why);
    g.fs.FlightStatus = kFlying;
    g.ctl.ImgExplode.Visible = false;
    CheckObstacleContact(g, c.x, c.y);
    EXPECT_EQ(g.fs.FlightStatus, c.touches ? kCrashed : kFlying);
    EXPECT_EQ(g.ctl.ImgExplode.Visible, c.touches);
  }
}

TEST_F(Contact, ExplosionIsPlacedWithTheMappingOfTheMoment) {
  const double w = g.ctl.ImgExplode.Width;
  const double h = g.ctl.ImgExplode.Height;
  EXPECT_DOUBLE_EQ(w, TwipsToMillimetres(315));
  EXPECT_DOUBLE_EQ(h, TwipsToMillimetres(285));

  // At scale 1 the picture is centred on the point.
  g.fs.ScaleX = 1;
  g.fs.ScaleY = 1;
  CheckObstacleContact(g, 65, 80.5);
  EXPECT_DOUBLE_EQ(g.ctl.ImgExplode.Left + w / 2, 65);
  EXPECT_DOUBLE_EQ(g.ctl.ImgExplode.Top + h / 2, 80.5);

  // Half the picture is taken off in world units, before scaling, and the
  // origin of the page shown is subtracted.
  g.fs.ScaleX = 2;
  g.fs.ScaleY = 3;
  g.fs.OriginX = 10;
  g.fs.OriginY = 20;
  CheckObstacleContact(g, 65, 80.5);
  EXPECT_DOUBLE_EQ(g.ctl.ImgExplode.Left, (65 - w / 2 - 10) * 2);
  EXPECT_DOUBLE_EQ(g.ctl.ImgExplode.Top, (80.5 - h / 2 - 20) * 3);
}

TEST_F(Contact, BeamBoxIsWidenedByOneWithStrictBounds) {
  const PointCase cases[] = {
      {84, 42.5, false, "near beam 2 but outside its widened box"},
      {84, 42, false, "on the widened box's edge"},
      {84, 41.9, true, "inside the widened box and near"},
      {150, 39, false, "beyond the beam's end B"},
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(c.why);
    g.fs.BeamActive(2) = kTrue;
    g.fs.BeamsCleared = 0;
    CheckBeamCrossing(g, c.x, c.y);
    EXPECT_EQ(g.fs.BeamActive(2), c.touches ? 0 : kTrue);
    EXPECT_EQ(g.fs.BeamsCleared, c.touches ? 1 : 0);
  }
}

TEST_F(Contact, HitErasesTheBeamAndCountsItOnce) {
  CheckBeamCrossing(g, 84, 41.9);
  const std::vector<DrawOp> ops = surface.TakeOps();
  // Several walked points are near: each draws the erase line again.
  ASSERT_GT(ops.size(), 1u);
  for (const DrawOp& op : ops) {
    EXPECT_EQ(op, (DrawOp{DrawOp::Kind::Line, 83.1 * 2, 41 * 2, 135.2 * 2, 37 * 2,
                          Rgb(0, 0, 0), 1}));
  }
  EXPECT_EQ(g.fs.BeamsCleared, 1);

  // A cleared beam is skipped at once.
  CheckBeamCrossing(g, 84, 41.9);
  EXPECT_TRUE(surface.Ops().empty());
  EXPECT_EQ(g.fs.BeamsCleared, 1);
}

TEST_F(Contact, RightToLeftBeamIsWalkedToItsEndB) {
  // Beam 5 runs leftwards from (109.8, 88.9) to (79.9, 96.3): the walk steps
  // towards smaller X and reaches the far end.
  CheckBeamCrossing(g, 80.5, 96);
  EXPECT_EQ(g.fs.BeamActive(5), 0);
  EXPECT_EQ(g.fs.BeamsCleared, 1);
}

}  // namespace
}  // namespace taldrift::coretest
