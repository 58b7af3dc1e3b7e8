// The partial redraw: over many seeded random flights, with crashes, beam clears,
// page turns, repaints, resizes and restarts, the surface that skips what it knows
// is unchanged shows after every event exactly the picture of a surface that draws
// every segment. So does one that also holds each full redraw and writes it band
// by band, read only now and then, so that what it holds outlasts several events.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "raster/raster_surface.h"
#include "taldrift/form1.h"
#include "taldrift/std_random.h"
#include "tee_surface.h"

namespace taldrift {
namespace {

using raster::Pixel;

// A surface with a buffer of its own; stride padded so that rows do not touch.
struct OwnedSurface {
  explicit OwnedSurface(bool partial, bool held = false) : surface({}, 1, 1) {
    surface.SetPartialRedraw(partial);
    surface.SetHeldRedraw(held);
  }
  void Resize(int width, int height, double dpr) {
    stride = width + 5;
    pixels.assign(static_cast<std::size_t>(stride * height), 0xff123456u);
    surface.SetBuffer({pixels.data(), width, height, stride}, dpr, 96 / 25.4 * dpr);
  }
  // The picture, padding left out.
  bool SamePicture(const OwnedSurface& o) const {
    const RasterSurface::Buffer& b = surface.Pixels();
    const RasterSurface::Buffer& ob = o.surface.Pixels();
    if (b.width != ob.width || b.height != ob.height) return false;
    for (int y = 0; y < b.height; ++y) {
      const Pixel* row = b.pixels + static_cast<std::ptrdiff_t>(y) * b.stride;
      if (!std::equal(row, row + b.width, ob.pixels + static_cast<std::ptrdiff_t>(y) * ob.stride)) {
        return false;
      }
    }
    return true;
  }
  int stride = 0;
  std::vector<Pixel> pixels;
  RasterSurface surface;
};

class NoHelp final : public HelpViewer {
 public:
  void ShowHelp(const std::string&, int) override {}
};

// The key presses of the shared whole-course flight, which clears all seven beams.
std::vector<int> WholeCourseKeys() {
  std::ifstream in(std::string(TALDRIFT_FLIGHTS_DIR) + "/full_course.script");
  std::vector<int> keys;
  std::string line;
  while (std::getline(in, line)) {
    if (line.size() == 5 && line.rfind("key ", 0) == 0) keys.push_back(line[4]);
  }
  return keys;
}

struct Sizes {
  int width, height;
  double dpr;
};
constexpr Sizes kSizes[] = {{640, 460, 1}, {1000, 700, 1.25}, {1280, 900, 2}, {333, 211, 1.5}};

struct Seen {
  int events = 0;
  int crashes = 0;
  int beamsCleared = 0;
  int pageTurns = 0;
  int finished = 0;
};

// One seeded flight: the whole-course keys up to a random point (or none), then
// random commands, repaints, resizes and restarts. Compares the pictures after
// every event.
void Fly(unsigned seed, const std::vector<int>& courseKeys, Seen& seen) {
  std::mt19937 rng(seed);
  OwnedSurface partial(true);
  OwnedSurface full(false);
  OwnedSurface held(true, true);
  const Sizes first = kSizes[seed % 4];
  partial.Resize(first.width, first.height, first.dpr);
  full.Resize(first.width, first.height, first.dpr);
  held.Resize(first.width, first.height, first.dpr);
  test::TeeSurface fullAndHeld(full.surface, held.surface);
  test::TeeSurface tee(partial.surface, fullAndHeld);
  StdRandom random;
  random.FixSeed(seed);
  const bool course = seed % 2 == 0;
  if (course) {
    random.Queue(0.1);  // the whole-course flight's start at (18.5, 13)
    random.Queue(0.1);
  }
  NoHelp help;
  Form1 form(tee, random, help);

  const auto check = [&](const char* what, int n) {
    ++seen.events;
    ASSERT_TRUE(partial.SamePicture(full)) << "seed " << seed << ", event " << n << ": " << what;
    // The held surface decides what to draw and skip as the partial one does.
    ASSERT_EQ(held.surface.SkippedSegments(), partial.surface.SkippedSegments());
    ASSERT_EQ(held.surface.DrawnSegments(), partial.surface.DrawnSegments());
    if (n % 4 == 3) {
      ASSERT_TRUE(held.SamePicture(full))
          << "held, seed " << seed << ", event " << n << ": " << what;
    }
  };
  form.Form_Load();
  check("load", 0);
  form.Click(ControlId::ButOk0);
  check("start", 0);

  std::size_t keys =
      course ? std::uniform_int_distribution<std::size_t>(0, courseKeys.size())(rng) : 0;
  if (seed % 8 == 0) keys = courseKeys.size();
  std::uniform_int_distribution<int> pick(0, 99);
  const int events = static_cast<int>(keys) + 60 + pick(rng) * 2;
  int pageX = form.State().PageX;
  int pageY = form.State().PageY;
  for (int n = 1; n <= events; ++n) {
    const FlightState& fs = form.State();
    const int crashedBefore = fs.FlightStatus == 1 ? 1 : 0;
    const int clearedBefore = fs.BeamsCleared;
    const char* what = "";
    if (static_cast<std::size_t>(n) <= keys) {
      int code = courseKeys[static_cast<std::size_t>(n - 1)];
      form.Form_KeyPress(code);
      what = "course key";
    } else {
      const int r = pick(rng);
      if (r < 40) {
        form.Click(ControlId::ButAcc1);
        what = "burn";
      } else if (r < 65) {
        form.Click(ControlId::ButAcc0);
        what = "coast";
      } else if (r < 80) {
        form.Click(r % 2 == 0 ? ControlId::ButRotate0 : ControlId::ButRotate1);
        what = "turn";
      } else if (r < 85) {
        form.Form_Paint();
        what = "paint";
      } else if (r < 89) {
        const Sizes s = kSizes[static_cast<std::size_t>(pick(rng)) % 4];
        partial.Resize(s.width, s.height, s.dpr);
        full.Resize(s.width, s.height, s.dpr);
        held.Resize(s.width, s.height, s.dpr);
        form.Form_Resize();
        what = "resize";
      } else if (r < 91) {
        form.Click(ControlId::ButRestart);
        form.Click(ControlId::ButOk0);
        what = "restart";
      } else {
        form.Click(ControlId::ButAcc1);
        form.Click(ControlId::ButAcc1);
        what = "two burns";
      }
    }
    seen.crashes += fs.FlightStatus == 1 ? 1 - crashedBefore : 0;
    seen.beamsCleared += fs.BeamsCleared > clearedBefore ? fs.BeamsCleared - clearedBefore : 0;
    seen.finished += fs.FlightStatus == -1 && clearedBefore < fs.BeamCount ? 1 : 0;
    if (fs.PageX != pageX || fs.PageY != pageY) ++seen.pageTurns;
    pageX = fs.PageX;
    pageY = fs.PageY;
    check(what, n);
    if (::testing::Test::HasFatalFailure()) return;
  }
  ASSERT_TRUE(held.SamePicture(full)) << "held, seed " << seed << ", at the end";
}

TEST(PartialRedrawTest, EveryEventOfRandomFlightsShowsThePictureOfAFullRedraw) {
  const std::vector<int> courseKeys = WholeCourseKeys();
  ASSERT_GT(courseKeys.size(), 400u);
  Seen seen;
  for (unsigned seed = 1; seed <= 48; ++seed) {
    Fly(seed, courseKeys, seen);
    if (HasFatalFailure()) return;
  }
  // The flights did reach what they are meant to try.
  EXPECT_GT(seen.crashes, 5);
  EXPECT_GT(seen.beamsCleared, 30);
  EXPECT_GT(seen.pageTurns, 20);
  EXPECT_GT(seen.finished, 2);
  RecordProperty("events", seen.events);
}

struct Seg {
  double x1, y1, x2, y2;
};

// 30 segments over a surface w x h millimetres and a fifth beyond each side; a
// third of them short, many to a tile.
std::vector<Seg> SegmentPool(std::mt19937& rng, double w, double h) {
  std::uniform_real_distribution<double> x(-0.2 * w, 1.2 * w);
  std::uniform_real_distribution<double> y(-0.2 * h, 1.2 * h);
  std::vector<Seg> pool;
  for (int k = 0; k < 30; ++k) {
    Seg seg{x(rng), y(rng), x(rng), y(rng)};
    if (k % 3 == 0) {
      seg.x2 = seg.x1 + (x(rng) - seg.x1) / 20;
      seg.y2 = seg.y1 + (y(rng) - seg.y1) / 20;
    }
    pool.push_back(seg);
  }
  return pool;
}

// Beyond the game's own patterns: random segments drawn again and again from a
// small pool, in a few colours, pens and ratios, over each other, with clears and
// new buffers between; after every operation the picture is that of drawing all.
TEST(PartialRedrawTest, RandomSegmentsDrawnOverEachOtherGiveThePictureOfAFullRedraw) {
  std::mt19937 rng(21);
  const Colour palette[] = {Rgb(0, 0, 0), Rgb(0, 255, 0), Rgb(255, 255, 255), Rgb(100, 0, 255)};
  std::uint64_t skipped = 0;
#if defined(__EMSCRIPTEN__)
  // Comparing whole pictures after every operation is ten times slower under
  // WebAssembly; a fourth of the rounds there, every size still three times.
  const int rounds = 12;
#else
  const int rounds = 40;
#endif
  for (int round = 0; round < rounds; ++round) {
    const Sizes size = kSizes[static_cast<std::size_t>(round) % 4];
    OwnedSurface partial(true);
    OwnedSurface full(false);
    partial.Resize(size.width, size.height, size.dpr);
    full.Resize(size.width, size.height, size.dpr);
    test::TeeSurface tee(partial.surface, full.surface);
    const std::vector<Seg> pool = SegmentPool(rng, tee.ScaleWidth(), tee.ScaleHeight());
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
    std::uniform_int_distribution<int> op(0, 99);
    for (int n = 0; n < 400; ++n) {
      const int r = op(rng);
      if (r == 0) {
        tee.SetBackColor(palette[static_cast<std::size_t>(op(rng)) % 4]);
        tee.Cls();
      } else {
        const Seg& seg = pool[pick(rng)];
        tee.SetForeColor(palette[static_cast<std::size_t>(r / 2) % 4]);
        tee.SetDrawWidth(1 + r % 2);
        tee.Line(seg.x1, seg.y1, seg.x2, seg.y2);
      }
      ASSERT_TRUE(partial.SamePicture(full)) << "round " << round << ", operation " << n;
    }
    skipped += partial.surface.SkippedSegments();
  }
  // 812 in 40 rounds with this seed natively: the skipping was exercised.
  EXPECT_GT(skipped, 500u * static_cast<unsigned>(rounds) / 40);
}

// Full redraws held and written band by band: random segments from a pool, many
// between two reads of the picture, over clears (which drop what is held), clips
// (which write it) and segments drawn again over others (whose redraw reads the
// picture, so writes it first), on buffers of several bands, tall, wide and
// square. Whenever it is read, the picture is that of drawing every segment at
// once, and what was drawn and skipped is what the surface that does not hold
// would draw and skip.
TEST(PartialRedrawTest, FullRedrawsHeldAndWrittenBandByBandGiveThePictureOfDrawingAll) {
  std::mt19937 rng(5);
  const Colour palette[] = {Rgb(0, 0, 0), Rgb(0, 255, 0), Rgb(255, 255, 255), Rgb(100, 0, 255)};
  constexpr Sizes kBands[] = {{97, 3000, 1}, {4000, 300, 1}, {1280, 900, 2}};
  int reads = 0;
  for (int round = 0; round < 12; ++round) {
    const Sizes size = kBands[static_cast<std::size_t>(round) % 3];
    OwnedSurface partial(true);
    OwnedSurface full(false);
    OwnedSurface held(true, true);
    for (OwnedSurface* s : {&partial, &full, &held}) s->Resize(size.width, size.height, size.dpr);
    test::TeeSurface fullAndHeld(full.surface, held.surface);
    test::TeeSurface tee(partial.surface, fullAndHeld);
    const std::vector<Seg> pool = SegmentPool(rng, tee.ScaleWidth(), tee.ScaleHeight());
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
    std::uniform_int_distribution<int> op(0, 199);
    std::uniform_int_distribution<int> across(0, size.width);
    std::uniform_int_distribution<int> down(0, size.height);
    const auto read = [&](int n) {
      ++reads;
      ASSERT_TRUE(held.SamePicture(full)) << "round " << round << ", operation " << n;
      ASSERT_EQ(held.surface.DrawnSegments(), partial.surface.DrawnSegments());
      ASSERT_EQ(held.surface.SkippedSegments(), partial.surface.SkippedSegments());
    };
    for (int n = 0; n < 600; ++n) {
      const int r = op(rng);
      if (r < 4) {
        tee.SetBackColor(palette[static_cast<std::size_t>(op(rng)) % 4]);
        tee.Cls();
      } else if (r == 4) {
        const int left = across(rng);
        const int top = down(rng);
        for (OwnedSurface* s : {&partial, &full, &held}) {
          s->surface.SetClip({left, top, left + size.width / 2, top + size.height / 2});
        }
      } else if (r < 8) {
        for (OwnedSurface* s : {&partial, &full, &held}) s->surface.ResetClip();
      } else if (r < 10) {
        read(n);
      } else {
        const Seg& seg = pool[pick(rng)];
        tee.SetForeColor(palette[static_cast<std::size_t>(r / 2) % 4]);
        tee.SetDrawWidth(1 + r % 3);
        tee.Line(seg.x1, seg.y1, seg.x2, seg.y2);
      }
      if (HasFatalFailure()) return;
    }
    read(600);
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(reads, 60);
}

// A full redraw of which only the tiles its segments reach are written, for a
// display that shows the clear already: those tiles hold the picture of drawing
// everything and the others are not touched, until the next thing done to the
// surface, which writes the rest of the clear first (or, a whole clear, drops
// it). Then the picture is that of drawing everything, with nothing read.
TEST(PartialRedrawTest, ARedrawWrittenOnlyWhereDrawnWritesTheRestOfItsClearBeforeAnythingElse) {
  const Colour palette[] = {Rgb(0, 0, 0), Rgb(0, 255, 0), Rgb(255, 255, 255), Rgb(100, 0, 255)};
  enum class Next { kRead, kNewLine, kSameLines, kLineOverOthers, kClip, kClippedClear, kClear };
  constexpr Next kNext[] = {Next::kRead,           Next::kNewLine, Next::kSameLines,
                            Next::kLineOverOthers, Next::kClip,    Next::kClippedClear,
                            Next::kClear};
  // The pictures as they lie in the buffers, nothing written first.
  const auto sameInMemory = [](const OwnedSurface& a, const OwnedSurface& b) {
    return a.pixels == b.pixels;
  };
  std::mt19937 rng(11);
  int untouched = 0;
  for (const Next next : kNext) {
    for (const Sizes size : {Sizes{700, 500, 1}, Sizes{300, 2000, 2}}) {
      OwnedSurface held(true, true);
      OwnedSurface full(false);
      held.Resize(size.width, size.height, size.dpr);
      full.Resize(size.width, size.height, size.dpr);
      test::TeeSurface tee(held.surface, full.surface);
      const std::vector<Seg> pool = SegmentPool(rng, tee.ScaleWidth(), tee.ScaleHeight());
      tee.SetBackColor(palette[0]);
      tee.Cls();
      held.surface.TakeChangedTiles();
      const auto drawFirstHalf = [&]() {
        for (std::size_t k = 0; k < pool.size() / 2; ++k) {
          tee.SetForeColor(palette[1 + k % 3]);
          tee.SetDrawWidth(1 + static_cast<int>(k % 3));
          tee.Line(pool[k].x1, pool[k].y1, pool[k].x2, pool[k].y2);
        }
      };
      drawFirstHalf();
      const RasterSurface::ChangedTiles changed = held.surface.TakeChangedTiles();
      ASSERT_FALSE(changed.all);
      std::vector<bool> listed(
          static_cast<std::size_t>(held.surface.TileColumns() * held.surface.TileRows()));
      for (std::uint32_t t : *changed.tiles) listed[t] = true;

      held.surface.FinishDrawnTiles();
      for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
          const auto at = static_cast<std::size_t>(y * held.stride + x);
          const int tile =
              y / RasterSurface::kTile * held.surface.TileColumns() + x / RasterSurface::kTile;
          if (listed[static_cast<std::size_t>(tile)]) {
            ASSERT_EQ(held.pixels[at], full.pixels[at]) << "drawn tile, pixel " << x << "," << y;
          } else {
            ASSERT_EQ(held.pixels[at], 0xff123456u) << "tile left, pixel " << x << "," << y;
            ++untouched;
          }
        }
      }

      const Seg& other = pool[pool.size() - 1];
      switch (next) {
        case Next::kRead:
          held.surface.Pixels();
          break;
        case Next::kNewLine:
          tee.SetForeColor(palette[3]);
          tee.Line(other.x1, other.y1, other.x2, other.y2);
          break;
        case Next::kSameLines: {
          // The last line again, which nothing has drawn over: skipped, so
          // nothing drawn and nothing written yet.
          const std::size_t last = pool.size() / 2 - 1;
          const std::uint64_t skipped = held.surface.SkippedSegments();
          tee.Line(pool[last].x1, pool[last].y1, pool[last].x2, pool[last].y2);
          EXPECT_EQ(held.surface.SkippedSegments(), skipped + 1);
          EXPECT_FALSE(sameInMemory(held, full));
          held.surface.Finish();
          break;
        }
        case Next::kLineOverOthers:
          // A wide line over the course, then the course again: its redraw reads.
          tee.SetForeColor(palette[3]);
          tee.SetDrawWidth(9);
          tee.Line(0, 0, tee.ScaleWidth(), tee.ScaleHeight());
          drawFirstHalf();
          break;
        case Next::kClip:
          for (OwnedSurface* s : {&held, &full}) s->surface.SetClip({10, 10, 100, 100});
          break;
        case Next::kClippedClear:
          for (OwnedSurface* s : {&held, &full}) s->surface.SetClip({10, 10, 100, 100});
          tee.SetBackColor(palette[2]);
          tee.Cls();
          break;
        case Next::kClear:
          // The rest of the first clear is never written: all of it is cleared
          // again, held, and written when read.
          tee.SetBackColor(palette[3]);
          tee.Cls();
          tee.SetForeColor(palette[2]);
          tee.Line(0, tee.ScaleHeight(), tee.ScaleWidth(), 0);
          held.surface.Finish();
          tee.Line(pool[0].x1, pool[0].y1, pool[0].x2, pool[0].y2);
          break;
      }
      ASSERT_TRUE(sameInMemory(held, full))
          << "next " << static_cast<int>(next) << ", " << size.width << " x " << size.height;
      ASSERT_TRUE(held.SamePicture(full));
    }
  }
  // Most of each picture was left to the clear.
  EXPECT_GT(untouched, 700 * 500);
}

// The skipping does happen: the refresh after a turn, which changes only the
// ship, skips most of the course it draws over the picture.
TEST(PartialRedrawTest, TheRefreshAfterATurnSkipsMostOfTheCourse) {
  OwnedSurface partial(true);
  partial.Resize(1280, 900, 1);
  StdRandom random;
  random.Queue(0.1);
  random.Queue(0.1);
  NoHelp help;
  Form1 form(partial.surface, random, help);
  form.Form_Load();
  form.Click(ControlId::ButOk0);
  const std::uint64_t before = partial.surface.SkippedSegments();
  form.Click(ControlId::ButRotate1);
  const std::uint64_t skipped = partial.surface.SkippedSegments() - before;

  // What the refresh draws: the outlines of the obstacles on the page, the active beams.
  const FlightState& fs = form.State();
  int course = 0;
  for (Int16 o = 1; o <= fs.ObstCount; ++o) {
    const double x = fs.VertX(fs.ObstFirst(o));
    if (x >= fs.OriginX && x <= fs.OriginX + 169.3) course += fs.ObstLast(o) - fs.ObstFirst(o);
  }
  course += fs.BeamCount;
  EXPECT_GE(skipped * 4, static_cast<std::uint64_t>(course) * 3) << skipped << " of " << course;
}

}  // namespace
}  // namespace taldrift
