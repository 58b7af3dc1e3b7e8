#include <cmath>

#include "fixture.h"

namespace taldrift::coretest {
namespace {

class Samples final : public SampleListener {
 public:
  void OnSample(double x, double y) override { points.emplace_back(x, y); }
  std::vector<std::pair<double, double>> points;
};

// Far from the course, so that only the sampling itself is seen.
class TimeStep : public GameTest {
 protected:
  void SetUp() override {
    StartFlight();
    PlaceShip(-500, -500);
    g.sampleListener = &samples;
  }
  // One burn at the current heading; returns the number of points sampled.
  std::size_t Burn() {
    samples.points.clear();
    AdvanceStep(g, kBurnAcceleration);
    return samples.points.size();
  }
  Samples samples;
};

TEST_F(TimeStep, BurnFromRestSamplesOnlyTheStartAndMovesAQuarter) {
  EXPECT_EQ(Burn(), 1u);
  EXPECT_EQ(samples.points[0], std::make_pair(-500.0, -500.0));
  EXPECT_EQ(g.fs.VelX, 0.5);
  // The pi of the game makes cos(90 degrees) a little above zero.
  EXPECT_NE(g.fs.VelY, 0);
  EXPECT_NEAR(g.fs.VelY, -8.08e-16, 0.01e-16);
  EXPECT_EQ(g.fs.StepNo, 2);
  EXPECT_EQ(g.fs.PosX(2), -499.75);
  EXPECT_EQ(g.fs.HeadingRad(2), g.fs.HeadingRad(1));
  EXPECT_EQ(g.fs.ThrustOn(2), 0);
}

TEST_F(TimeStep, RepeatedAdditionDecidesWhetherTheEndIsSampled) {
  // Burn n at heading 90 from rest ends at n/2 units per second.
  std::vector<std::size_t> counts;
  for (int n = 1; n <= 20; ++n) counts.push_back(Burn());
  EXPECT_EQ(g.fs.VelX, 10);
  // Nine additions of 1/9 overshoot 1: the 18th burn misses its end point.
  EXPECT_EQ(counts[17], 9u);
  // At speed 10 the sum stays just below 1 and an eleventh point is tested.
  EXPECT_EQ(counts[19], 11u);
  // The eleventh lies at the end point, within rounding.
  EXPECT_NEAR(samples.points.back().first, g.fs.PosX(g.fs.StepNo), 1e-9);
}

TEST_F(TimeStep, NearlyCancellingBurnSamplesNothingYetMoves) {
  Burn();
  g.fs.HeadingDeg = 270;
  g.fs.HeadingRad(g.fs.StepNo) = 270 * kPi / 180;
  const double before = g.fs.PosX(g.fs.StepNo);
  EXPECT_EQ(Burn(), 0u);
  EXPECT_EQ(g.fs.VelX, 0);
  EXPECT_NEAR(g.fs.VelY, 1.5e-15, 0.1e-15);
  EXPECT_EQ(g.fs.PosX(g.fs.StepNo), before + 0.25);
}

TEST_F(TimeStep, CoastAtRestRepeatsTheEntry) {
  samples.points.clear();
  AdvanceStep(g, 0);
  EXPECT_TRUE(samples.points.empty());
  EXPECT_EQ(g.fs.StepNo, 2);
  EXPECT_EQ(g.fs.PosX(2), g.fs.PosX(1));
  EXPECT_EQ(g.fs.PosY(2), g.fs.PosY(1));
  EXPECT_EQ(g.fs.HeadingRad(2), g.fs.HeadingRad(1));
  EXPECT_EQ(g.fs.VelX, 0);
  EXPECT_EQ(g.fs.VelY, 0);
}

TEST_F(TimeStep, WritesOnlyTheNewEntry) {
  for (int k = 3; k <= kHistorySize; ++k) g.fs.PosX(k) = 1e6 + k;  // left from a flight before
  Burn();
  Burn();
  const FlightState before = g.fs;
  Burn();
  for (int k = 1; k <= kHistorySize; ++k) {
    if (k == 4) continue;
    EXPECT_EQ(g.fs.PosX(k), before.PosX(k)) << k;
  }
  EXPECT_EQ(g.fs.PosX(4), before.PosX(3) + (before.VelX + g.fs.VelX) / 2);
}

TEST_F(TimeStep, SamplesAreOneSpeedApartAlongTheMeanVelocity) {
  PlaceShip(-500, -500, 3, -4);  // speed 5 while coasting
  samples.points.clear();
  AdvanceStep(g, 0);
  ASSERT_EQ(samples.points.size(), 6u);
  for (std::size_t k = 1; k < samples.points.size(); ++k) {
    EXPECT_NEAR(samples.points[k].first - samples.points[k - 1].first, 0.6, 1e-12);
    EXPECT_NEAR(samples.points[k].second - samples.points[k - 1].second, -0.8, 1e-12);
  }
}

// A coast that grazes obstacle 5 at its start and then crosses beam 2, the
// last beam left: the contact does not stop the sampling.
TEST_F(Form1Test, ContactDoesNotStopLaterBeamsInTheSameStep) {
  LoadAndStart();
  for (int b : {1, 3, 4, 5, 6, 7}) fs().BeamActive(b) = 0;
  fs().BeamsCleared = 6;
  fs().PosX(1) = 81;
  fs().PosY(1) = 41.5;
  fs().VelX = 10;
  fs().VelY = 0;

  form.ButAcc_Click(0);

  EXPECT_EQ(fs().BeamActive(2), 0);
  EXPECT_EQ(fs().BeamsCleared, 7);
  EXPECT_TRUE(ctl().ImgExplode.Visible);
  // The crash disabled the buttons; completion then finished the flight.
  EXPECT_FALSE(ctl().ButAcc[0].Enabled);
  EXPECT_FALSE(ctl().ButRotate[1].Enabled);
  EXPECT_EQ(fs().FlightStatus, kFinished);
  EXPECT_TRUE(ctl().FrameWin.Visible);
}

}  // namespace
}  // namespace taldrift::coretest
