#include <algorithm>
#include <cmath>
#include <random>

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
    EXPECT_EQ(op,
              (DrawOp{DrawOp::Kind::Line, 83.1 * 2, 41 * 2, 135.2 * 2, 37 * 2, Rgb(0, 0, 0), 1}));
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

// Every walked point, with nothing left out: the walk as the rules give it.
// Counts the walked points near (sx, sy).
int NearPointsOnFullWalk(double x1, double y1, double x2, double y2, double divisor, double sx,
                         double sy) {
  const double m = (y2 - y1) / (x2 - x1);
  const double c = y1 - m * x1;
  const double L = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
  const double s = (x2 - x1) / L / divisor;
  int n = 0;
  for (double x = x1; (s > 0 && x <= x2) || (s < 0 && x >= x2); x = x + s) {
    const double y = m * x + c;
    if (std::fabs(sx - x) <= 2 && std::fabs(sy - y) <= 2) ++n;
  }
  return n;
}

// The walks end early once they are past the sample; over random points around
// every obstacle and beam (many of them on the edge of nearness) the tests give
// exactly what the whole walks give: the contact, the picture's place, the
// beams cleared and one erase line for every near point of a beam.
TEST_F(Contact, TheTestsGiveWhatTheWholeWalksGive) {
  std::mt19937 rng(11);
  const FlightState course = g.fs;
  for (int n = 0; n < 20000; ++n) {
    g.fs = course;
    g.ctl.ImgExplode.Visible = false;
    // Around an obstacle vertex or a beam end, up to 5 units off, sometimes on
    // a quarter-unit grid where nearness is decided by equality.
    std::uniform_int_distribution<int> which(1, 200);
    const int k = which(rng);
    double bx = 0;
    double by = 0;
    if (k <= 100) {
      const Int16 v = static_cast<Int16>(1 + k % course.ObstLast(course.ObstCount));
      bx = course.VertX(v);
      by = course.VertY(v);
    } else {
      const Int16 b = static_cast<Int16>(1 + k % course.BeamCount);
      const double t = std::uniform_real_distribution<double>(0, 1)(rng);
      bx = course.BeamX1(b) + t * (course.BeamX2(b) - course.BeamX1(b));
      by = course.BeamY1(b) + t * (course.BeamY2(b) - course.BeamY1(b));
    }
    std::uniform_real_distribution<double> off(-5, 5);
    double sx = bx + off(rng);
    double sy = by + off(rng);
    if (n % 3 == 0) {
      sx = std::round(sx * 4) / 4;
      sy = std::round(sy * 4) / 4;
    }

    bool contact = false;
    for (Int16 i = 1; i <= course.ObstCount; ++i) {
      if (!(sx > course.ObstOrgX(i) && sy > course.ObstOrgY(i) && sx < course.ObstMaxX(i) &&
            sy < course.ObstMaxY(i))) {
        continue;
      }
      for (Int16 j = course.ObstFirst(i); j < course.ObstLast(i); ++j) {
        contact =
            contact || NearPointsOnFullWalk(course.VertX(j), course.VertY(j), course.VertX(j + 1),
                                            course.VertY(j + 1), 1, sx, sy) > 0;
      }
    }
    std::size_t eraseLines = 0;
    int cleared = 0;
    for (Int16 i = 1; i <= course.BeamCount; ++i) {
      const double lowX = std::min(course.BeamX1(i), course.BeamX2(i));
      const double highX = std::max(course.BeamX1(i), course.BeamX2(i));
      const double lowY = std::min(course.BeamY1(i), course.BeamY2(i));
      const double highY = std::max(course.BeamY1(i), course.BeamY2(i));
      if (!(sx > lowX - 1 && sy > lowY - 1 && sx < highX + 1 && sy < highY + 1)) continue;
      const int near = NearPointsOnFullWalk(course.BeamX1(i), course.BeamY1(i), course.BeamX2(i),
                                            course.BeamY2(i), 2, sx, sy);
      eraseLines += static_cast<std::size_t>(near);
      cleared += near > 0 ? 1 : 0;
    }

    SCOPED_TRACE(::testing::Message() << "sample (" << sx << ", " << sy << ")");
    surface.TakeOps();
    CheckObstacleContact(g, sx, sy);
    CheckBeamCrossing(g, sx, sy);
    ASSERT_EQ(g.fs.FlightStatus, contact ? kCrashed : kFlying);
    ASSERT_EQ(g.ctl.ImgExplode.Visible, contact);
    ASSERT_EQ(g.fs.BeamsCleared, cleared);
    ASSERT_EQ(surface.TakeOps().size(), eraseLines);
  }
}

}  // namespace
}  // namespace taldrift::coretest
