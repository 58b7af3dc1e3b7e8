// The time step and the contact tests leave out what a group of samples cannot
// reach (ContactReach), and the walks take shortcuts of their own. These tests
// hold them to the tests and the step as the rules give them, without any of
// that: every sample tested against every obstacle and beam, every walk walked
// to its end, each near point running the actions at once. They compare all
// that the tests do, after every sample: the flight status, where the explosion
// picture stands, the beams' states and count, and every erase line.

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "course/course.h"
#include "fixture.h"
#include "taldrift/prediction.h"

namespace taldrift::coretest {
namespace {

namespace reference {

// Every point of the walk, as the rules give it: no shortcut.
template <typename Visit>
void Walk(double x1, double y1, double x2, double y2, double divisor, Visit visit) {
  const double m = (y2 - y1) / (x2 - x1);
  const double c = y1 - m * x1;
  const double L = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
  const double s = (x2 - x1) / L / divisor;
  for (double x = x1; (s > 0 && x <= x2) || (s < 0 && x >= x2); x = x + s) visit(x, m * x + c);
}

bool Near(double SampleX, double SampleY, double x, double y) {
  return std::fabs(SampleX - x) <= kNearness && std::fabs(SampleY - y) <= kNearness;
}

void ObstacleContact(Game& g, double SampleX, double SampleY) {
  FlightState& fs = g.fs;
  for (Int16 i = 1; i <= fs.ObstCount; ++i) {
    if (!(SampleX > fs.ObstOrgX(i) && SampleY > fs.ObstOrgY(i) && SampleX < fs.ObstMaxX(i) &&
          SampleY < fs.ObstMaxY(i))) {
      continue;
    }
    for (Int16 j = fs.ObstFirst(i); j <= fs.ObstLast(i) - 1; ++j) {
      Walk(fs.VertX(j), fs.VertY(j), fs.VertX(j + 1), fs.VertY(j + 1), 1, [&](double x, double y) {
        if (Near(SampleX, SampleY, x, y)) ContactActions(g, SampleX, SampleY);
      });
    }
  }
}

void BeamCrossing(Game& g, double SampleX, double SampleY) {
  FlightState& fs = g.fs;
  for (Int16 i = 1; i <= fs.BeamCount; ++i) {
    if (fs.BeamActive(i) == 0) continue;
    const double lowX = std::min(fs.BeamX1(i), fs.BeamX2(i));
    const double highX = std::max(fs.BeamX1(i), fs.BeamX2(i));
    const double lowY = std::min(fs.BeamY1(i), fs.BeamY2(i));
    const double highY = std::max(fs.BeamY1(i), fs.BeamY2(i));
    if (!(SampleX > lowX - kBeamBoxMargin && SampleY > lowY - kBeamBoxMargin &&
          SampleX < highX + kBeamBoxMargin && SampleY < highY + kBeamBoxMargin)) {
      continue;
    }
    Walk(fs.BeamX1(i), fs.BeamY1(i), fs.BeamX2(i), fs.BeamY2(i), 2, [&](double x, double y) {
      if (Near(SampleX, SampleY, x, y)) HitActions(g, i);
    });
  }
}

void Step(Game& g, double acceleration) {
  FlightState& fs = g.fs;
  const StepMotion m = PredictStep(CurrentShip(fs), fs.HeadingRad(fs.StepNo), acceleration);
  fs.VelX = m.End.VelX;
  fs.VelY = m.End.VelY;
  const double s = std::sqrt(fs.VelX * fs.VelX + fs.VelY * fs.VelY);
  if (s > kSampleThreshold) {
    const double d = 1 / s;
    for (double t = 0; t <= 1; t = t + d) {
      const double SampleX = fs.PosX(fs.StepNo) + m.MeanX * t;
      const double SampleY = fs.PosY(fs.StepNo) + m.MeanY * t;
      if (g.sampleListener != nullptr) g.sampleListener->OnSample(SampleX, SampleY);
      ObstacleContact(g, SampleX, SampleY);
      BeamCrossing(g, SampleX, SampleY);
    }
  }
  fs.StepNo = static_cast<Int16>(fs.StepNo + 1);
  fs.PosX(fs.StepNo) = m.End.PosX;
  fs.PosY(fs.StepNo) = m.End.PosY;
  fs.HeadingRad(fs.StepNo) = fs.HeadingRad(fs.StepNo - 1);
  fs.ThrustOn(fs.StepNo) = kFalse;
}

// Every walked point, for placing samples at the edge of nearness.
std::vector<std::pair<double, double>> WalkedPoints(double x1, double y1, double x2, double y2,
                                                    double divisor) {
  std::vector<std::pair<double, double>> points;
  Walk(x1, y1, x2, y2, divisor, [&](double x, double y) { points.emplace_back(x, y); });
  return points;
}

}  // namespace reference

// What the tests have done so far, erase lines included.
struct Observed {
  Int16 status;
  Int16 cleared;
  Table<Int16, kBeamSlots> active;
  double left, top;
  bool visible;
  std::size_t lines;

  friend bool operator==(const Observed&, const Observed&) = default;
};

struct Side {
  Side() {
    random.Queue(0.1);
    random.Queue(0.5);
    NewFlight(g);
    surface.TakeOps();
    course = g.fs;
  }
  // The flight as NewFlight leaves it, the picture hidden, no line drawn.
  void Reset() {
    g.fs = course;
    g.ctl.ImgExplode.Visible = false;
    g.ctl.ImgExplode.Left = 0;
    g.ctl.ImgExplode.Top = 0;
    surface.TakeOps();
  }
  Observed Now() const {
    const Picture& img = g.ctl.ImgExplode;
    return Observed{g.fs.FlightStatus, g.fs.BeamsCleared, g.fs.BeamActive,     img.Left,
                    img.Top,           img.Visible,       surface.Ops().size()};
  }

  RecordingSurface surface;
  StdRandom random;
  Game g{surface, random};
  FlightState course;
};

// Keeps what the tests had done before each sample, and the sample.
class Trace final : public SampleListener {
 public:
  explicit Trace(const Side& side) : side_(side) {}
  void OnSample(double x, double y) override {
    samples.emplace_back(x, y);
    before.push_back(side_.Now());
  }
  std::vector<std::pair<double, double>> samples;
  std::vector<Observed> before;

 private:
  const Side& side_;
};

double Up(double v) { return std::nextafter(v, std::numeric_limits<double>::infinity()); }
double Down(double v) { return std::nextafter(v, -std::numeric_limits<double>::infinity()); }

// The places where a test's outcome turns: every side of every box (the
// obstacles' and the beams' widened ones), and every walked point of every edge
// and beam with the points 2 away from it on each axis, each one also a rounding
// step either way. Returned as points, the coordinate that matters paired with
// the place it lies at on the other axis.
std::vector<std::pair<double, double>> Thresholds(const FlightState& fs) {
  std::vector<std::pair<double, double>> points;
  const auto add = [&](double x, double y) {
    for (const double px : {x, Up(x), Down(x)}) {
      for (const double py : {y, Up(y), Down(y)}) points.emplace_back(px, py);
    }
  };
  for (Int16 i = 1; i <= fs.ObstCount; ++i) {
    const double midX = (fs.ObstOrgX(i) + fs.ObstMaxX(i)) / 2.0;
    const double midY = (fs.ObstOrgY(i) + fs.ObstMaxY(i)) / 2.0;
    for (const Int16 x : {fs.ObstOrgX(i), fs.ObstMaxX(i)}) add(x, midY);
    for (const Int16 y : {fs.ObstOrgY(i), fs.ObstMaxY(i)}) add(midX, y);
    for (Int16 j = fs.ObstFirst(i); j < fs.ObstLast(i); ++j) {
      for (const auto& [x, y] :
           reference::WalkedPoints(fs.VertX(j), fs.VertY(j), fs.VertX(j + 1), fs.VertY(j + 1), 1)) {
        for (const double dx : {-kNearness, 0.0, kNearness}) {
          for (const double dy : {-kNearness, 0.0, kNearness}) add(x + dx, y + dy);
        }
      }
    }
  }
  for (Int16 i = 1; i <= fs.BeamCount; ++i) {
    const double lowX = std::min(fs.BeamX1(i), fs.BeamX2(i)) - kBeamBoxMargin;
    const double highX = std::max(fs.BeamX1(i), fs.BeamX2(i)) + kBeamBoxMargin;
    const double lowY = std::min(fs.BeamY1(i), fs.BeamY2(i)) - kBeamBoxMargin;
    const double highY = std::max(fs.BeamY1(i), fs.BeamY2(i)) + kBeamBoxMargin;
    for (const double x : {lowX, highX}) add(x, (lowY + highY) / 2);
    for (const double y : {lowY, highY}) add((lowX + highX) / 2, y);
    for (const auto& [x, y] :
         reference::WalkedPoints(fs.BeamX1(i), fs.BeamY1(i), fs.BeamX2(i), fs.BeamY2(i), 2)) {
      for (const double dx : {-kNearness, 0.0, kNearness}) {
        for (const double dy : {-kNearness, 0.0, kNearness}) add(x + dx, y + dy);
      }
    }
  }
  return points;
}

class ContactReachTest : public ::testing::Test {
 protected:
  Side fresh;  // the code under test
  Side plain;  // the reference
  std::mt19937 rng{23};
  const std::vector<std::pair<double, double>> thresholds = Thresholds(fresh.course);

  double Uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(rng);
  }
  std::pair<double, double> AnyThreshold() {
    return thresholds[std::uniform_int_distribution<std::size_t>(0, thresholds.size() - 1)(rng)];
  }
};

// Groups of points around every threshold, each group tested within a reach of
// its own bounds inside a reach of wider bounds, as the step does; and single
// points through the plain signatures.
TEST_F(ContactReachTest, GroupsOfPointsDoWhatEachPointDoesAlone) {
  ASSERT_GT(thresholds.size(), 10000u);
  std::size_t contacts = 0;
  std::size_t lines = 0;
  for (int n = 0; n < 30000; ++n) {
    fresh.Reset();
    plain.Reset();
    // A few points on a short line through a threshold, some exactly on it.
    const auto [cx, cy] = AnyThreshold();
    const int count = std::uniform_int_distribution<int>(1, 16)(rng);
    const double dx = n % 4 == 0 ? 0 : Uniform(-1.5, 1.5);
    const double dy = n % 4 == 1 ? 0 : Uniform(-1.5, 1.5);
    const int on = std::uniform_int_distribution<int>(0, count - 1)(rng);
    std::vector<std::pair<double, double>> points;
    for (int k = 0; k < count; ++k) points.emplace_back(cx + dx * (k - on), cy + dy * (k - on));
    double lowX = points[0].first;
    double highX = lowX;
    double lowY = points[0].second;
    double highY = lowY;
    for (const auto& [x, y] : points) {
      lowX = std::min(lowX, x);
      highX = std::max(highX, x);
      lowY = std::min(lowY, y);
      highY = std::max(highY, y);
    }
    const bool alone = n % 5 == 0;
    const ContactReach wide(fresh.g.fs, lowX - Uniform(0, 40), highX + Uniform(0, 40),
                            lowY - Uniform(0, 40), highY + Uniform(0, 40));
    const ContactReach group(fresh.g.fs, lowX, highX, lowY, highY, &wide);

    for (const auto& [x, y] : points) {
      SCOPED_TRACE(::testing::Message() << "point (" << x << ", " << y << "), group of " << count
                                        << " around (" << cx << ", " << cy << ")");
      if (alone) {
        CheckObstacleContact(fresh.g, x, y);
        CheckBeamCrossing(fresh.g, x, y);
      } else {
        CheckObstacleContact(fresh.g, x, y, group);
        CheckBeamCrossing(fresh.g, x, y, group);
      }
      reference::ObstacleContact(plain.g, x, y);
      reference::BeamCrossing(plain.g, x, y);
      ASSERT_EQ(fresh.Now(), plain.Now());
    }
    ASSERT_EQ(fresh.surface.Ops(), plain.surface.Ops());
    contacts += plain.g.fs.FlightStatus == kCrashed ? 1u : 0u;
    lines += plain.surface.Ops().size();
  }
  // The thresholds are where the outcomes turn: many groups touch something.
  EXPECT_GT(contacts, 5000u);
  EXPECT_GT(lines, 20000u);
}

// Whole steps through every threshold, at speeds up to the top speed of 100
// units per second, in every direction, along the axes too (where a path can run
// exactly on a box's side), coasting and burning: the same samples, and the same
// outcome before every sample and after the step, watched or not.
TEST_F(ContactReachTest, StepsDoWhatTheSamplesOneByOneDo) {
  std::size_t crashes = 0;
  std::size_t cleared = 0;
  for (int n = 0; n < 12000; ++n) {
    const auto [cx, cy] =
        n % 8 == 0 ? std::make_pair(Uniform(-10, 350), Uniform(-10, 130)) : AnyThreshold();
    const double speed = n % 3 == 0 ? 100 : Uniform(0.3, 100);
    double vx = 0;
    double vy = 0;
    switch (n % 6) {
      case 0:
        vx = speed;
        break;
      case 1:
        vx = -speed;
        break;
      case 2:
        vy = n % 12 < 6 ? speed : -speed;
        break;
      default: {
        const double a = Uniform(0, 2 * kPi);
        vx = speed * std::cos(a);
        vy = speed * std::sin(a);
      }
    }
    // The threshold lies somewhere along the second's path.
    const double along = Uniform(0, 1);
    const double acceleration = n % 4 == 3 ? kBurnAcceleration : 0;
    const Int16 heading = static_cast<Int16>(15 * std::uniform_int_distribution<int>(0, 23)(rng));

    std::vector<Trace> traces;
    traces.reserve(3);
    std::vector<Observed> after;
    std::vector<std::vector<DrawOp>> drawn;
    for (int run = 0; run < 3; ++run) {
      Side& side = run == 2 ? plain : fresh;
      side.Reset();
      FlightState& fs = side.g.fs;
      fs.PosX(fs.StepNo) = cx - vx * along;
      fs.PosY(fs.StepNo) = cy - vy * along;
      fs.VelX = vx;
      fs.VelY = vy;
      fs.HeadingRad(fs.StepNo) = heading * kPi / 180;
      // Run 0 unwatched; runs 1 and 2 keep what happened before every sample.
      traces.emplace_back(side);
      side.g.sampleListener = run == 0 ? nullptr : &traces.back();
      if (run == 2) {
        reference::Step(side.g, acceleration);
      } else {
        AdvanceStep(side.g, acceleration);
      }
      side.g.sampleListener = nullptr;
      after.push_back(side.Now());
      drawn.push_back(side.surface.Ops());
      ASSERT_EQ(fs.StepNo, 2);
    }
    SCOPED_TRACE(::testing::Message()
                 << "step through (" << cx << ", " << cy << ") at (" << vx << ", " << vy
                 << "), acceleration " << acceleration << " at heading " << heading);
    ASSERT_FALSE(traces[2].samples.empty());
    ASSERT_EQ(traces[1].samples, traces[2].samples);
    ASSERT_EQ(traces[1].before, traces[2].before);
    ASSERT_EQ(after[0], after[2]);
    ASSERT_EQ(after[1], after[2]);
    ASSERT_EQ(drawn[0], drawn[2]);
    ASSERT_EQ(drawn[1], drawn[2]);
    ASSERT_EQ(fresh.g.fs.PosX(2), plain.g.fs.PosX(2));
    ASSERT_EQ(fresh.g.fs.PosY(2), plain.g.fs.PosY(2));
    ASSERT_EQ(fresh.g.fs.VelX, plain.g.fs.VelX);
    ASSERT_EQ(fresh.g.fs.VelY, plain.g.fs.VelY);
    crashes += after[2].status == kCrashed ? 1u : 0u;
    cleared += static_cast<std::size_t>(after[2].cleared);
  }
  EXPECT_GT(crashes, 3000u);
  EXPECT_GT(cleared, 4000u);
}

}  // namespace
}  // namespace taldrift::coretest
