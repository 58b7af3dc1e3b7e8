// The aids' core: the prediction of the next second against the time step
// itself, the true-angles mapping, the flight log and the velocity triangle.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "fixture.h"
#include "taldrift/flight_log.h"
#include "taldrift/number_text.h"
#include "taldrift/prediction.h"
#include "taldrift/vector_overlay.h"
#include "view/mapping.h"
#include "view/view.h"

namespace taldrift::coretest {
namespace {

std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

void ExpectSameBits(const Kinematics& predicted, const FlightState& fs, const std::string& what) {
  EXPECT_EQ(Bits(predicted.PosX), Bits(fs.PosX(fs.StepNo))) << what;
  EXPECT_EQ(Bits(predicted.PosY), Bits(fs.PosY(fs.StepNo))) << what;
  EXPECT_EQ(Bits(predicted.VelX), Bits(fs.VelX)) << what;
  EXPECT_EQ(Bits(predicted.VelY), Bits(fs.VelY)) << what;
}

// Far from the course, so that no contact ends the flight.
class Prediction : public GameTest {
 protected:
  void SetUp() override {
    StartFlight();
    PlaceShip(-500.125, -700.3);
  }
};

TEST_F(Prediction, IsBitForBitWhereEachCommandTakesTheShip) {
  struct Velocity {
    double vx, vy;
  };
  // At rest, after one burn at 90 (a tiny nonzero VelY), signed zeros, a top
  // speed, odd fractions and a speed near the sampling threshold.
  const Velocity velocities[] = {{0, 0},         {0.5, -8.077722872162934e-16},
                                 {-0.0, -0.0},   {99.75, -0.3},
                                 {-3.25, 7.1},   {1e-9, -1e-9},
                                 {0.1, 1.0 / 3}, {-42.000000000000007, 17.25}};
  for (const Velocity& v : velocities) {
    for (int turn = 0; turn < 24; ++turn) {
      // Every heading, reached by the turn command itself.
      RotateCommand(g, 0);
      g.fs.VelX = v.vx;
      g.fs.VelY = v.vy;
      const FlightState before = g.fs;
      const NextSecond next = PredictNextSecond(g.fs);
      ASSERT_TRUE(next.Coast && next.Burn);
      const std::string what = "heading " + std::to_string(g.fs.HeadingDeg) + " velocity " +
                               ShortestText(v.vx) + "," + ShortestText(v.vy);
      AccelerateCommand(g, 1);
      ExpectSameBits(*next.Burn, g.fs, "burn at " + what);
      g.fs = before;
      AccelerateCommand(g, 0);
      ExpectSameBits(*next.Coast, g.fs, "coast at " + what);
      g.fs = before;
    }
  }
}

TEST_F(Prediction, ATurnMovesTheBurnAtOnceAndLeavesTheCoast) {
  AccelerateCommand(g, 1);
  const NextSecond before = PredictNextSecond(g.fs);
  RotateCommand(g, 1);
  const NextSecond after = PredictNextSecond(g.fs);
  EXPECT_EQ(*after.Coast, *before.Coast);
  EXPECT_NE(after.Burn->VelY, before.Burn->VelY);
  AccelerateCommand(g, 1);
  ExpectSameBits(*after.Burn, g.fs, "burn after a turn");
}

TEST_F(Prediction, ARefusedCommandHasNone) {
  struct Case {
    const char* what;
    Int16 status;
    Int16 fuel;
    Int16 step;
    bool coast;
    bool burn;
  };
  for (const Case& c :
       {Case{"flying", kFlying, 1, 10, true, true}, Case{"no fuel", kFlying, 0, 10, true, false},
        Case{"crashed", kCrashed, 100, 10, false, false},
        Case{"finished", kFinished, 100, 10, false, false},
        Case{"no entry left", kFlying, 100, kHistorySize, false, false}}) {
    g.fs.FlightStatus = c.status;
    g.fs.Fuel = c.fuel;
    g.fs.StepNo = c.step;
    const NextSecond next = PredictNextSecond(g.fs);
    EXPECT_EQ(next.Coast.has_value(), c.coast) << c.what;
    EXPECT_EQ(next.Burn.has_value(), c.burn) << c.what;
  }
}

// The true-angles mapping through the window module, on areas of every shape.
class TrueAngles : public Form1Test {};

TEST_F(TrueAngles, OneScaleTheSmallerAndThePageCentred) {
  struct Case {
    double w, h;
    double scale;  // expected common scale
  };
  for (const Case& c : {Case{400, 242.4, 2}, Case{338.6, 500, 2}, Case{338.6, 242.4, 2},
                        Case{1600, 955, 955 / 121.2}, Case{0, 0, 0}, Case{0, 100, 0}}) {
    surface.SetSize(c.w, c.h);
    if (!form.Started()) LoadAndStart();
    form.Form_Resize();
    form.SetTrueAngles(true);
    const FlightState& f = fs();
    EXPECT_EQ(f.ScaleX, c.scale) << c.w << "x" << c.h;
    EXPECT_EQ(f.ScaleY, c.scale) << c.w << "x" << c.h;
    // The page's corners land at equal margins; one axis keeps none.
    const double left = MapX(f, f.OriginX);
    const double top = MapY(f, f.OriginY);
    EXPECT_NEAR(left, c.w - MapX(f, f.OriginX + kPageWidth), 1e-9) << c.w << "x" << c.h;
    EXPECT_NEAR(top, c.h - MapY(f, f.OriginY + kPageHeight), 1e-9) << c.w << "x" << c.h;
    EXPECT_TRUE(left == 0 || top == 0) << c.w << "x" << c.h;
    EXPECT_GE(std::min(left, top), 0);

    form.SetTrueAngles(false);
    EXPECT_EQ(f.ScaleX, c.w / kPageWidth);
    EXPECT_EQ(f.ScaleY, c.h / kPageHeight);
    EXPECT_EQ(f.OffsetX, 0);
    EXPECT_EQ(f.OffsetY, 0);
  }
}

TEST_F(TrueAngles, SwitchingRedrawsTheSamePageAndShipAtTheNewMapping) {
  surface.SetSize(400, 242.4);
  LoadAndStart();
  form.ButAcc_Click(1);
  form.ButAcc_Click(0);
  const FlightState plain = fs();
  surface.TakeOps();

  form.SetTrueAngles(true);
  const std::vector<DrawOp> ops = surface.TakeOps();
  ASSERT_FALSE(ops.empty());
  EXPECT_EQ(ops.front().kind, DrawOp::Kind::Clear);
  EXPECT_EQ(CountClears(ops), 1);
  // The trail line into the current ship ends where the centred mapping puts it.
  const std::vector<DrawOp> trail = LinesOf(ops, fs().ColTrail, 1);
  ASSERT_EQ(trail.size(), 2u);
  EXPECT_EQ(trail.back().x2, (fs().PosX(3) - fs().OriginX) * 2 + 30.7);
  EXPECT_EQ(fs().OffsetX, (400 - kPageWidth * 2) / 2);
  // Nothing of the flight or the page changed; switching again needs no redraw.
  EXPECT_EQ(fs().PageX, plain.PageX);
  EXPECT_EQ(fs().OriginX, plain.OriginX);
  EXPECT_EQ(fs().StepNo, plain.StepNo);
  form.SetTrueAngles(true);
  EXPECT_TRUE(surface.TakeOps().empty());
}

TEST_F(TrueAngles, TheExplosionIsPlacedThroughTheCentredMapping) {
  // The crash of golden/crash.script: at the sample x = 11, y = 26.75.
  surface.SetSize(400, 242.4);
  LoadAndStart({0.5, 0.7, 0.125});
  form.SetTrueAngles(true);
  form.ButAcc_Click(1);
  form.ButAcc_Click(1);
  for (int i = 0; i < 5; ++i) form.ButAcc_Click(0);
  ASSERT_EQ(fs().FlightStatus, kCrashed);
  const Picture& img = ctl().ImgExplode;
  EXPECT_DOUBLE_EQ(img.Left, (11 - img.Width / 2) * 2 + 30.7);
  EXPECT_DOUBLE_EQ(img.Top, (26.75 - img.Height / 2) * 2);
}

class Log : public Form1Test {};

TEST_F(Log, EntriesFollowTheFlightAndGetTheirCommandWhenASecondPasses) {
  LoadAndStart();
  ASSERT_EQ(form.Log().Entries().size(), 1u);
  form.ButAcc_Click(1);
  form.ButRotate_Click(0);  // a turn adds nothing and changes no entry
  ASSERT_EQ(form.Log().Entries().size(), 2u);
  int key = 's';
  form.Form_KeyPress(key);
  const std::vector<LogEntry>& e = form.Log().Entries();
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0].Command, LogCommand::kBurn);
  EXPECT_EQ(e[0].HeadingDeg, 90);
  EXPECT_EQ(e[1].Command, LogCommand::kCoast);
  EXPECT_EQ(e[1].HeadingDeg, 105);
  EXPECT_EQ(e[2].Command, LogCommand::kNone);
  EXPECT_EQ(e[1].Fuel, 199);
  EXPECT_EQ(e[2].Second, 2);
  EXPECT_EQ(e[2].X, fs().PosX(3));
  EXPECT_EQ(e[2].VelX, fs().VelX);
  EXPECT_EQ(e[2].SpeedMs, 10);

  const std::uint64_t flights = form.Log().FlightCount();
  form.ButRestart_Click();
  EXPECT_EQ(form.Log().Entries().size(), 1u);
  EXPECT_EQ(form.Log().Entries()[0].X, fs().PosX(1));
  EXPECT_EQ(form.Log().FlightCount(), flights + 1);
}

class LogUpdates : public GameTest {};

TEST_F(LogUpdates, SecondsItDidNotSeeComeFromTheHistoryAsTheFlightHadThem) {
  StartFlight();
  FlightLog seen;
  FlightLog late;
  seen.Start(g.fs);
  late.Start(g.fs);
  // Burns, a turn and coasts, the log told of each second but one told of none.
  for (int c : {1, 1, 0, 1, 0, 0}) {
    if (c == 0) RotateCommand(g, 1);
    AccelerateCommand(g, c);
    seen.Update(g.fs);
  }
  late.Update(g.fs);
  ASSERT_EQ(late.Entries().size(), 7u);
  for (std::size_t k = 0; k < 7; ++k) {
    const LogEntry& a = seen.Entries()[k];
    const LogEntry& b = late.Entries()[k];
    EXPECT_EQ(Bits(a.VelX), Bits(b.VelX)) << k;
    EXPECT_EQ(Bits(a.VelY), Bits(b.VelY)) << k;
    EXPECT_EQ(a.X, b.X) << k;
    EXPECT_EQ(a.Fuel, b.Fuel) << k;
    EXPECT_EQ(a.Command, b.Command) << k;
    EXPECT_EQ(a.HeadingDeg, b.HeadingDeg) << k;
  }
  // Put back two seconds: the log follows.
  g.fs.StepNo = 5;
  late.Update(g.fs);
  ASSERT_EQ(late.Entries().size(), 5u);
  EXPECT_EQ(late.Entries().back().Command, LogCommand::kNone);
}

TEST_F(Log, CsvNamesTheColumnsAndWritesShortestDecimals) {
  LoadAndStart();
  form.ButAcc_Click(1);
  const std::string csv = LogCsv(form.Log());
  EXPECT_EQ(csv,
            "second,x (world units),y (world units),vx (world units/s),vy (world units/s),"
            "speed (m/s),fuel left (units),beams cleared,command,heading (degrees)\n"
            "0,80.5,13,0,0,0,200,0,burn,90\n"
            "1,80.75,13,0.5,-8.077722872162934e-16,10,199,0,,\n");
}

TEST(VectorOverlayTest, TheTriangleSitsOnTheShipAndThePredictions) {
  RecordingSurface surface;
  StdRandom random;
  Game g{surface, random};
  random.Queue(0.1);
  random.Queue(0.5);
  NewFlight(g);
  AccelerateCommand(g, 1);  // 0.5 units/s to the right, heading 90
  RotateCommand(g, 1);      // heading 75
  const VectorOverlay o = BuildVectorOverlay(g.fs);
  EXPECT_EQ(o.readout,
            (std::vector<std::string>{"Speed 10.0 m/s", "Heading 75\u00B0", "Beams 0/7"}));

  // Moving right (and a hair upwards): the readout goes left of the ship and
  // below it, away from the arrows.
  EXPECT_TRUE(o.readoutLeft);
  EXPECT_FALSE(o.readoutAbove);
  EXPECT_LT(o.readoutX, MapX(g.fs, g.fs.PosX(2)));
  EXPECT_GT(o.readoutY, MapY(g.fs, g.fs.PosY(2)));

  const NextSecond next = PredictNextSecond(g.fs);
  auto first = [&](OverlayPart part) {
    for (const OverlaySegment& s : o.segments) {
      if (s.part == part) return s;
    }
    ADD_FAILURE() << "no segment of that part";
    return OverlaySegment{};
  };
  const OverlaySegment velocity = first(OverlayPart::kVelocity);
  EXPECT_EQ(velocity.x1, MapX(g.fs, g.fs.PosX(2)));
  EXPECT_EQ(velocity.x2, MapX(g.fs, next.Coast->PosX));
  EXPECT_EQ(velocity.y2, MapY(g.fs, next.Coast->PosY));
  // The burn arrow adds the burn's change of velocity at the velocity's head.
  const OverlaySegment burn = first(OverlayPart::kBurn);
  EXPECT_EQ(burn.x1, velocity.x2);
  EXPECT_NEAR(burn.x2 - burn.x1, 0.5 * std::sin(75 * kPi / 180) * g.fs.ScaleX, 1e-9);
  EXPECT_NEAR(burn.y2 - burn.y1, -0.5 * std::cos(75 * kPi / 180) * g.fs.ScaleY, 1e-9);
  // Arrow heads: velocity and burn each have a shaft and two head strokes;
  // each predicted ship is the three strokes of the body.
  auto count = [&](OverlayPart part) {
    return std::count_if(o.segments.begin(), o.segments.end(),
                         [&](const OverlaySegment& s) { return s.part == part; });
  };
  EXPECT_EQ(count(OverlayPart::kVelocity), 3);
  EXPECT_EQ(count(OverlayPart::kBurn), 3);
  EXPECT_EQ(count(OverlayPart::kCoastShip), 3);
  EXPECT_EQ(count(OverlayPart::kBurnShip), 3);
  // The burn ship's nose is the nose of the ship drawn there after the burn.
  double nx = 0;
  double ny = -1.5;
  RotatePoint(nx, ny, g.fs.HeadingRad(2));
  EXPECT_EQ(first(OverlayPart::kBurnShip).x1, MapX(g.fs, nx + next.Burn->PosX));

  g.fs.Fuel = 0;
  const VectorOverlay dry = BuildVectorOverlay(g.fs);
  for (const OverlaySegment& s : dry.segments) {
    EXPECT_TRUE(s.part == OverlayPart::kVelocity || s.part == OverlayPart::kCoastShip);
  }
  g.fs.FlightStatus = kCrashed;
  EXPECT_TRUE(BuildVectorOverlay(g.fs).segments.empty());
  EXPECT_EQ(BuildVectorOverlay(g.fs).readout.size(), 3u);
}

}  // namespace
}  // namespace taldrift::coretest
