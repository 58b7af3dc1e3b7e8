// The aids' core: the prediction of the next second against the time step
// itself, the true-angles mapping, the flight log and the velocity triangle.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "fixture.h"
#include "taldrift/flight_log.h"
#include "taldrift/layout.h"
#include "taldrift/number_text.h"
#include "taldrift/prediction.h"
#include "taldrift/vector_overlay.h"
#include "taldrift/velocity_diagram.h"
#include "view/mapping.h"
#include "view/view.h"

namespace taldrift::coretest {
namespace {

std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// To one decimal, as a pupil reads it.
std::string Tenths1(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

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
  // The outlines are cut where the heads cross them (see the test below).
  EXPECT_GE(count(OverlayPart::kCoastShip), 1);
  EXPECT_GE(count(OverlayPart::kBurnShip), 1);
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

// Whether the segment runs through the box, looked at every tenth of a
// millimetre along it.
bool RunsThrough(const OverlaySegment& s, double x0, double y0, double x1, double y1) {
  const double length = std::hypot(s.x2 - s.x1, s.y2 - s.y1);
  const int steps = std::max(1, static_cast<int>(length * 10));
  for (int k = 0; k <= steps; ++k) {
    const double x = s.x1 + (s.x2 - s.x1) * k / steps;
    const double y = s.y1 + (s.y2 - s.y1) * k / steps;
    if (x0 < x && x < x1 && y0 < y && y < y1) return true;
  }
  return false;
}

// Flights far from the course along the diagonals, an axis and across their
// heading, seen after six seconds of coasting in the middle of a page: the
// readout's box, as the front ends draw it (about 29 by 13 mm for these
// lines), covers none of the trail of ghosts and crosses no stroke of the
// triangle. Along a diagonal the corner away from the velocity lies on the
// trail itself.
TEST_F(GameTest, TheReadoutCoversNeitherTheTrailNorTheTriangle) {
  struct Way {
    const char* what;
    double vx, vy;
    int heading;
  };
  constexpr Way kWays[] = {
      {"down and right", 2, 2, 135},    {"up and right", 2, -2, 45}, {"down and left", -2, 2, 225},
      {"up and left", -2, -2, 315},     {"to the right", 3, 0, 90},  {"downwards", 0, 3, 180},
      {"across its heading", 2, 2, 45},
  };
  constexpr double kBoxWidth = 29;
  constexpr double kBoxHeight = 13;
  for (const Way& w : kWays) {
    StartFlight();
    // The middle of a page far up and to the left of the course.
    PlaceShip(-3 * kPageWidth + kPageWidth / 2, -6 * kPageHeight + kPageHeight / 2, w.vx, w.vy);
    for (int k = 0; k < 24 && g.fs.HeadingDeg != w.heading; ++k) RotateCommand(g, 0);
    for (int k = 0; k < 6; ++k) AccelerateCommand(g, 0);
    ASSERT_EQ(g.fs.FlightStatus, kFlying) << w.what;
    const VectorOverlay o = BuildVectorOverlay(g.fs);
    const double x0 = o.readoutLeft ? o.readoutX - kBoxWidth : o.readoutX;
    const double y0 = o.readoutAbove ? o.readoutY - kBoxHeight : o.readoutY;
    const double x1 = x0 + kBoxWidth;
    const double y1 = y0 + kBoxHeight;
    for (Int16 i = 2; i <= g.fs.StepNo; ++i) {
      const OverlaySegment trail{MapX(g.fs, g.fs.PosX(i - 1)), MapY(g.fs, g.fs.PosY(i - 1)),
                                 MapX(g.fs, g.fs.PosX(i)), MapY(g.fs, g.fs.PosY(i)),
                                 OverlayPart::kVelocity};
      EXPECT_FALSE(RunsThrough(trail, x0, y0, x1, y1)) << w.what << ": the trail into " << i;
    }
    for (const OverlaySegment& s : o.segments) {
      EXPECT_FALSE(RunsThrough(s, x0, y0, x1, y1)) << w.what << ": a stroke of the triangle";
    }
    // Beside the ship, off it by the same gap either way.
    const double shipX = MapX(g.fs, g.fs.PosX(g.fs.StepNo));
    const double shipY = MapY(g.fs, g.fs.PosY(g.fs.StepNo));
    EXPECT_DOUBLE_EQ(std::fabs(o.readoutX - shipX), std::fabs(o.readoutY - shipY)) << w.what;
    EXPECT_GT(std::fabs(o.readoutX - shipX), 0) << w.what;
  }
}

// A ship moving right just above and to the right of a beam's middle: the
// corner away from its velocity (left and below) would lie on the beam, so the
// readout takes a corner clear of it. The course is not covered where it need
// not be.
TEST_F(GameTest, TheReadoutKeepsOffTheCourseWhereItCan) {
  constexpr double kBoxWidth = 29;
  constexpr double kBoxHeight = 13;
  StartFlight();
  Int16 beam = 1;
  while (beam < kBeamSlots && g.fs.BeamActive(beam) == 0) ++beam;
  ASSERT_NE(g.fs.BeamActive(beam), 0);
  const FlightState& fs = g.fs;
  const OverlaySegment line{MapX(fs, fs.BeamX1(beam)), MapY(fs, fs.BeamY1(beam)),
                            MapX(fs, fs.BeamX2(beam)), MapY(fs, fs.BeamY2(beam)),
                            OverlayPart::kVelocity};
  // The ship where the left-and-below box is centred on the beam's middle.
  const double midX = (line.x1 + line.x2) / 2;
  const double midY = (line.y1 + line.y2) / 2;
  const double shipX = midX + 6 + kBoxWidth / 2;
  const double shipY = midY - 6 - kBoxHeight / 2;
  PlaceShip(fs.OriginX + (shipX - fs.OffsetX) / fs.ScaleX,
            fs.OriginY + (shipY - fs.OffsetY) / fs.ScaleY, 3, 0);
  ASSERT_TRUE(
      RunsThrough(line, shipX - 6 - kBoxWidth, shipY + 6, shipX - 6, shipY + 6 + kBoxHeight));

  const VectorOverlay o = BuildVectorOverlay(g.fs);
  const double x0 = o.readoutLeft ? o.readoutX - kBoxWidth : o.readoutX;
  const double y0 = o.readoutAbove ? o.readoutY - kBoxHeight : o.readoutY;
  EXPECT_FALSE(RunsThrough(line, x0, y0, x0 + kBoxWidth, y0 + kBoxHeight));
  for (const OverlaySegment& s : o.segments) {
    EXPECT_FALSE(RunsThrough(s, x0, y0, x0 + kBoxWidth, y0 + kBoxHeight));
  }
}

double SegmentLength(const OverlaySegment& s) { return std::hypot(s.x2 - s.x1, s.y2 - s.y1); }

// The distance from (px, py) to the segment s.
double DistanceTo(const OverlaySegment& s, double px, double py) {
  const double dx = s.x2 - s.x1;
  const double dy = s.y2 - s.y1;
  const double t =
      std::clamp(((px - s.x1) * dx + (py - s.y1) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(s.x1 + t * dx - px, s.y1 + t * dy - py);
}

std::vector<OverlaySegment> PartOf(const std::vector<OverlaySegment>& all, OverlayPart part) {
  std::vector<OverlaySegment> out;
  for (const OverlaySegment& s : all) {
    if (s.part == part) out.push_back(s);
  }
  return out;
}

// The states a pupil sees the aids in: at rest, after one burn, fast, and
// turned across the motion, each slow and fast on the page.
struct Moment {
  const char* what;
  double vx, vy;  // world units per second
  int heading;    // degrees, 0 nose up, 90 to the right
};
constexpr Moment kMoments[] = {
    {"at rest", 0, 0, 0},
    {"after one burn", 0.5, 0, 90},
    {"fast, burning on", 3, 0, 90},
    {"fast, braking", 3, 0, 270},
    {"fast, across", 3, 0, 0},
    {"turning across", 2, 1, 45},
    {"slow, turned", 0.2, -0.1, 150},
};

class Diagram : public GameTest {
 protected:
  void Fly(const Moment& m) {
    StartFlight();
    PlaceShip(60.25, 30.5, m.vx, m.vy);
    for (int k = 0; k < 24 && g.fs.HeadingDeg != m.heading; ++k) RotateCommand(g, 0);
    ASSERT_EQ(g.fs.HeadingDeg, m.heading);
  }
};

TEST_F(Diagram, TheMapsBurnSideShowsAtAnyScaleAndNoOutlineCrossesAHead) {
  for (const Moment& m : kMoments) {
    Fly(m);
    const VectorOverlay o = BuildVectorOverlay(g.fs);
    const std::vector<OverlaySegment> burn = PartOf(o.segments, OverlayPart::kBurn);
    ASSERT_EQ(burn.size(), 3u) << m.what;
    // The true shaft and then the dashes, on one line, to at least 9 mm.
    const OverlaySegment& shaft = burn[0];
    const double drawn = std::hypot(burn[1].x1 - shaft.x1, burn[1].y1 - shaft.y1);
    EXPECT_GE(drawn, 9 - 1e-9) << m.what;
    const std::vector<OverlaySegment> dashes = PartOf(o.segments, OverlayPart::kBurnStretch);
    EXPECT_EQ(dashes.empty(), SegmentLength(shaft) >= 9) << m.what;
    for (const OverlaySegment& d : dashes) {
      const double cross =
          (shaft.x2 - shaft.x1) * (d.y2 - shaft.y1) - (shaft.y2 - shaft.y1) * (d.x2 - shaft.x1);
      EXPECT_NEAR(cross / SegmentLength(shaft), 0, 1e-9) << m.what;
    }
    // The heads: the last two strokes of each arrow.
    std::vector<OverlaySegment> heads(burn.begin() + 1, burn.end());
    const std::vector<OverlaySegment> velocity = PartOf(o.segments, OverlayPart::kVelocity);
    if (velocity.size() == 3) heads.insert(heads.end(), velocity.begin() + 1, velocity.end());
    int outline = 0;
    for (const OverlaySegment& s : o.segments) {
      if (s.part != OverlayPart::kCoastShip && s.part != OverlayPart::kBurnShip) continue;
      ++outline;
      for (int k = 0; k <= 20; ++k) {
        const double x = s.x1 + (s.x2 - s.x1) * k / 20;
        const double y = s.y1 + (s.y2 - s.y1) * k / 20;
        for (const OverlaySegment& h : heads) {
          EXPECT_GE(DistanceTo(h, x, y), 1 - 1e-9) << m.what;
        }
      }
    }
    EXPECT_GT(outline, 0) << m.what << ": the outlines are not cut away whole";
  }
}

TEST_F(Diagram, ItsTipsAreThePredictedVelocitiesAndTheStepReachesThem) {
  for (const Moment& m : kMoments) {
    Fly(m);
    const NextSecond next = PredictNextSecond(g.fs);
    const VelocityDiagram d = BuildVelocityDiagram(g.fs);
    ASSERT_TRUE(d.shown && d.burn) << m.what;
    EXPECT_EQ(d.vX, next.Coast->VelX * kMetresPerUnit) << m.what;
    EXPECT_EQ(d.vY, next.Coast->VelY * kMetresPerUnit) << m.what;
    EXPECT_EQ(d.afterX, next.Burn->VelX * kMetresPerUnit) << m.what;
    EXPECT_EQ(d.afterY, next.Burn->VelY * kMetresPerUnit) << m.what;
    EXPECT_NEAR(std::hypot(d.dvX, d.dvY), 10, 1e-9) << m.what << ": a burn adds 10 m/s";

    // The arrows on the surface: v from the origin, Δv from v's tip, v + Δv
    // from the origin to Δv's tip.
    const OverlaySegment v = PartOf(d.segments, OverlayPart::kVelocity)[0];
    const OverlaySegment dv = PartOf(d.segments, OverlayPart::kBurn)[0];
    const OverlaySegment after = PartOf(d.segments, OverlayPart::kResultant)[0];
    EXPECT_EQ(v.x1, d.originX);
    EXPECT_EQ(v.y1, d.originY);
    EXPECT_EQ(v.x2, d.originX + d.vX * d.mmPerMs) << m.what;
    EXPECT_EQ(v.y2, d.originY + d.vY * d.mmPerMs) << m.what;
    EXPECT_EQ(dv.x1, v.x2);
    EXPECT_EQ(dv.y1, v.y2);
    EXPECT_EQ(after.x1, d.originX);
    EXPECT_EQ(after.x2, dv.x2) << m.what;
    EXPECT_EQ(after.y2, dv.y2) << m.what;
    EXPECT_EQ(after.x2, d.originX + d.afterX * d.mmPerMs) << m.what;

    // Flying the burn gives the ship the velocity of the diagram's v + Δv.
    AccelerateCommand(g, 1);
    EXPECT_EQ(g.fs.VelX * kMetresPerUnit, d.afterX) << m.what;
    EXPECT_EQ(g.fs.VelY * kMetresPerUnit, d.afterY) << m.what;
  }
}

TEST_F(Diagram, ItsOwnScaleFillsItsCornerAwayFromTheShipAndTheLabelsSayTheMagnitudes) {
  for (const Moment& m : kMoments) {
    Fly(m);
    const VelocityDiagram d = BuildVelocityDiagram(g.fs);
    const double vLen = std::hypot(d.vX, d.vY);
    const double afterLen = std::hypot(d.afterX, d.afterY);
    const double longest = std::max({vLen, afterLen, 10.0});
    // Both tips inside the room above the scale bar, and one of them most of
    // the way out to its edge.
    const double halfW = d.width / 2;
    const double halfH = d.originY - d.top;
    double fill = 0;
    for (auto [x, y] : {std::pair{d.vX, d.vY}, std::pair{d.afterX, d.afterY}}) {
      EXPECT_LT(std::fabs(x) * d.mmPerMs, halfW) << m.what;
      EXPECT_LT(std::fabs(y) * d.mmPerMs, halfH) << m.what;
      fill = std::max({fill, std::fabs(x) * d.mmPerMs / halfW, std::fabs(y) * d.mmPerMs / halfH});
    }
    EXPECT_GT(fill, 0.6) << m.what;

    // Inside the page, in a corner, and the ship not in it.
    const double shipX = MapX(g.fs, g.fs.PosX(g.fs.StepNo));
    const double shipY = MapY(g.fs, g.fs.PosY(g.fs.StepNo));
    EXPECT_TRUE(shipX < d.left || shipX > d.left + d.width || shipY < d.top ||
                shipY > d.top + d.height)
        << m.what;
    EXPECT_GE(d.left, 0);
    EXPECT_GE(d.top, 0);
    EXPECT_LE(d.left + d.width, kPageWidth * g.fs.ScaleX);
    EXPECT_LE(d.top + d.height, kPageHeight * g.fs.ScaleY);

    // The three magnitudes and the scale bar; the labels apart from each other.
    ASSERT_EQ(d.labels.size(), 4u) << m.what;
    EXPECT_EQ(d.labels[0].text, "v " + Tenths1(vLen) + " m/s") << m.what;
    EXPECT_EQ(d.labels[1].text, "\u0394v 10.0 m/s") << m.what;
    EXPECT_EQ(d.labels[2].text, "v+\u0394v " + Tenths1(afterLen) + " m/s") << m.what;
    for (std::size_t a = 0; a < 3; ++a) {
      for (std::size_t b = a + 1; b < 3; ++b) {
        const DiagramLabel& p = d.labels[a];
        const DiagramLabel& q = d.labels[b];
        const bool apart =
            std::hypot(p.x - q.x, p.y - q.y) > 3 || p.alignX != q.alignX || p.alignY != q.alignY;
        EXPECT_TRUE(apart) << m.what << ": " << p.text << " on " << q.text;
      }
    }
    // The bar: 1, 2 or 5 times a power of ten, shorter than the longest side.
    const OverlaySegment bar = PartOf(d.segments, OverlayPart::kScaleBar)[0];
    EXPECT_NEAR((bar.x2 - bar.x1) / d.mmPerMs, d.barMs, 1e-9);
    EXPECT_LE(d.barMs, 0.6 * longest);
    EXPECT_GT(d.barMs, 0.12 * longest);
    EXPECT_EQ(d.labels[3].text, ShortestText(d.barMs) + " m/s");
    EXPECT_EQ(d.legend.size(), 3u);
    // The heading's ship at the origin, its nose along the burn.
    const OverlaySegment nose = PartOf(d.segments, OverlayPart::kHeadingShip)[0];
    const double noseX = nose.x1 - d.originX;
    const double noseY = nose.y1 - d.originY;
    EXPECT_NEAR((noseX * d.dvX + noseY * d.dvY) / (std::hypot(noseX, noseY) * 10), 1, 1e-9)
        << m.what;
  }
}

// With the ship low on the page the diagram goes to a top corner: there it
// keeps below the controls over the picture's top (the window's own strip,
// or a deeper one), but never past the page's middle, and never over the ship.
TEST_F(Diagram, InATopCornerItKeepsBelowTheControlsOverThePictureButAboveTheMiddle) {
  for (const double shipX : {20.0, 150.0}) {
    Fly(kMoments[1]);
    PlaceShip(shipX, 100, 0.5, 0);
    const double pageTop = g.fs.OffsetY;
    const double middle = pageTop + kPageHeight * g.fs.ScaleY / 2;
    const double x = MapX(g.fs, g.fs.PosX(g.fs.StepNo));
    const double y = MapY(g.fs, g.fs.PosY(g.fs.StepNo));
    const VelocityDiagram bare = BuildVelocityDiagram(g.fs);
    const VelocityDiagram below = BuildVelocityDiagram(g.fs, TopBarBottom());
    const VelocityDiagram deep = BuildVelocityDiagram(g.fs, 1000);
    for (const VelocityDiagram* d : {&bare, &below, &deep}) {
      ASSERT_TRUE(d->shown);
      EXPECT_LT(d->top + d->height, y) << shipX << ": in a top corner, clear of the ship";
      EXPECT_GE(d->top, pageTop);
      EXPECT_EQ(d->left<x, shipX> 75) << shipX << ": the other side from the ship";
    }
    EXPECT_LT(bare.top, TopBarBottom()) << "the strip matters on this page";
    EXPECT_GE(below.top, TopBarBottom());
    EXPECT_LE(deep.top + deep.height, middle + 1e-9);
    EXPECT_GT(deep.top, below.top);
    // Nothing else of it moves: only its place.
    EXPECT_EQ(below.width, bare.width);
    EXPECT_EQ(below.height, bare.height);
    EXPECT_EQ(below.originY - below.top, bare.originY - bare.top);
  }
}

TEST_F(Diagram, WithoutFuelOnlyVAndWithoutASecondToFlyNothing) {
  Fly(kMoments[3]);
  g.fs.Fuel = 0;
  const VelocityDiagram dry = BuildVelocityDiagram(g.fs);
  ASSERT_TRUE(dry.shown);
  EXPECT_FALSE(dry.burn);
  EXPECT_TRUE(PartOf(dry.segments, OverlayPart::kBurn).empty());
  EXPECT_TRUE(PartOf(dry.segments, OverlayPart::kResultant).empty());
  EXPECT_EQ(dry.labels.size(), 2u);
  g.fs.FlightStatus = kCrashed;
  EXPECT_FALSE(BuildVelocityDiagram(g.fs).shown);
}

}  // namespace
}  // namespace taldrift::coretest
