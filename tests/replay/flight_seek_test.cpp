// The replay's seeks: whatever position a seek goes to, forward or back, from
// snapshots or kept pictures, it leaves the flight and the picture that a run
// from the beginning gives there.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/replay_output.h"
#include "raster/raster_surface.h"
#include "session/flight_record.h"
#include "session/flight_replay.h"
#include "taldrift/flight_log.h"

namespace taldrift {
namespace {

constexpr int kPixelsWide = 240;
constexpr int kPixelsHigh = 180;

// A picture of fixed pixels that the game sees at whatever size the record
// names, stretched as the window's replay stretches it.
class Picture final : public Surface {
 public:
  Picture()
      : pixels_(static_cast<std::size_t>(kPixelsWide) * kPixelsHigh),
        raster_({pixels_.data(), kPixelsWide, kPixelsHigh, kPixelsWide}, 1.0, 1.0) {
    // As the window's replay begins: on a cleared picture.
    raster_.Cls();
  }

  void SetSize(double width, double height) {
    width_ = width;
    height_ = height;
  }
  std::uint64_t Hash() const {
    std::uint64_t h = 1469598103934665603u;
    for (auto p : pixels_) h = (h ^ p) * 1099511628211u;
    return h;
  }

  void Cls() override { raster_.Cls(); }
  void SetBackColor(Colour c) override { raster_.SetBackColor(c); }
  double ScaleWidth() const override { return width_; }
  double ScaleHeight() const override { return height_; }
  void SetForeColor(Colour c) override { raster_.SetForeColor(c); }
  void SetDrawWidth(int pixels) override { raster_.SetDrawWidth(pixels); }
  void Line(double x1, double y1, double x2, double y2) override {
    raster_.Line(X(x1), Y(y1), X(x2), Y(y2));
  }
  void SetCurrentPoint(double x, double y) override { raster_.SetCurrentPoint(X(x), Y(y)); }
  void LineTo(double x, double y) override { raster_.LineTo(X(x), Y(y)); }

 private:
  double X(double x) const { return width_ > 0 ? x * kPixelsWide / width_ : 0; }
  double Y(double y) const { return height_ > 0 ? y * kPixelsHigh / height_ : 0; }

  std::vector<RasterSurface::Pixel> pixels_;
  RasterSurface raster_;
  double width_ = 0;
  double height_ = 0;
};

// What a replay shows at its position: the flight, the controls, the log and
// the picture.
struct Shown {
  std::string state;
  std::string history;
  std::string log;
  std::uint64_t picture = 0;
  bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& shown, std::ostream* out) {
  *out << shown.state.substr(0, 200) << " / picture " << shown.picture;
}

Shown ShownBy(const FlightReplay& replay, const Picture& picture) {
  const Form1& form = replay.Form();
  if (!form.Started()) return {"", "", "", picture.Hash()};
  return {StateLine(form, 0), HistoryLine(form.State()), LogCsv(form.Log()), picture.Hash()};
}

FlightRecord Read(const std::string& text) {
  ReadRecordResult read = ReadFlightRecord(text);
  EXPECT_TRUE(read.record) << ErrorText(read.error);
  return read.record ? std::move(*read.record) : FlightRecord{};
}

std::string ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// A long session of every kind of event, drawn from a seeded generator:
// commands, turns, repaints, resizes, the true-angles mapping, Start Game,
// Restart, names and the result code.
std::string MixedSession(unsigned seed, int events) {
  std::mt19937 pick(seed);
  const std::vector<std::string> kinds = {"key s",
                                          "key a",
                                          "key k",
                                          "key l",
                                          "key s",
                                          "key a",
                                          "paint",
                                          "area 300 200",
                                          "area 338.6 242.4",
                                          "area 120.5 90",
                                          "proportions on",
                                          "proportions off",
                                          "click ButOk(0)",
                                          "click ButRestart",
                                          "type Ann",
                                          "click ButOver",
                                          "key s",
                                          "click ButAcc(1)",
                                          "click ButRotate(0)"};
  std::string text = "load\nclick ButOk(0)\n";
  for (int k = 0; k < events; ++k) {
    text += kinds[pick() % kinds.size()] + "\n";
  }
  return text;
}

// A flight that turns on the spot for longer than the kept pictures' spacing:
// the picture is not cleared, so the seek starts from a kept picture.
std::string TurningOnTheSpot() {
  std::string text = "load\nclick ButOk(0)\n";
  for (int k = 0; k < 40; ++k) text += k % 3 == 0 ? "key a\n" : "key s\n";
  for (std::size_t k = 0; k < 2 * FlightReplay::kPictureInterval + 700; ++k) {
    text += k % 7 < 4 ? "key l\n" : "key k\n";
  }
  // Then a repaint and a little more: the kept pictures are of an earlier
  // picture than this one.
  text += "paint\nkey l\nkey s\nkey k\n";
  return text;
}

void ExpectSeeksShowWhatARunShows(const FlightRecord& record, const std::string& what) {
  const std::size_t n = record.events.size();
  // Positions to look at: the ends, every kept picture's neighbourhood, a
  // spread of others.
  std::vector<std::size_t> positions = {0, 1, n};
  for (std::size_t p = FlightReplay::kPictureInterval; p < n; p += FlightReplay::kPictureInterval) {
    for (std::size_t q : {p - 1, p, p + 1, p + 3}) positions.push_back(q);
  }
  for (std::size_t p = 2; p < n; p += 1 + n / 40) positions.push_back(p);
  std::sort(positions.begin(), positions.end());
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  positions.erase(
      std::remove_if(positions.begin(), positions.end(), [n](std::size_t p) { return p > n; }),
      positions.end());

  // The reference: one replay that runs forward from the beginning, drawing
  // every event.
  Picture runPicture;
  FlightReplay run(record, runPicture, [&](double w, double h) { runPicture.SetSize(w, h); });
  std::vector<Shown> expected;
  for (std::size_t p : positions) {
    run.RunTo(p);
    expected.push_back(ShownBy(run, runPicture));
  }

  // Seeks in a shuffled order, back and forth, on a replay that has kept its
  // snapshots and pictures; after each, a step forward drawn as it comes.
  Picture seekPicture;
  FlightReplay seek(record, seekPicture, [&](double w, double h) { seekPicture.SetSize(w, h); });
  seek.PrepareSeeks();
  std::vector<std::size_t> order(positions.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::shuffle(order.begin(), order.end(), std::mt19937(7));
  for (std::size_t k : order) {
    seek.SeekTo(positions[k]);
    EXPECT_EQ(ShownBy(seek, seekPicture), expected[k]) << what << ": seek to " << positions[k];
    if (k + 1 < positions.size() && positions[k + 1] - positions[k] < 50) {
      seek.RunTo(positions[k + 1]);
      EXPECT_EQ(ShownBy(seek, seekPicture), expected[k + 1])
          << what << ": run on from " << positions[k] << " to " << positions[k + 1];
    }
  }
}

TEST(FlightSeekTest, EverySeekShowsWhatARunFromTheBeginningShows) {
  for (const char* name : {"ann-complete", "bea-altered", "cid-crashed", "dan-unfinished"}) {
    const FlightRecord record =
        Read(ReadText(std::string(TALDRIFT_RECORDS_DIR "/class/") + name + ".taldrift"));
    ExpectSeeksShowWhatARunShows(record, name);
  }
  for (unsigned seed : {1u, 2u, 3u}) {
    ExpectSeeksShowWhatARunShows(Read(MixedSession(seed, 5000)),
                                 "mixed session " + std::to_string(seed));
  }
  ExpectSeeksShowWhatARunShows(Read(TurningOnTheSpot()), "turning on the spot");
}

// Without PrepareSeeks a seek still shows the right picture.
TEST(FlightSeekTest, ASeekWithoutPreparingGivesTheSamePicture) {
  const FlightRecord record = Read(MixedSession(4, 1500));
  Picture runPicture;
  FlightReplay run(record, runPicture, [&](double w, double h) { runPicture.SetSize(w, h); });
  Picture seekPicture;
  FlightReplay seek(record, seekPicture, [&](double w, double h) { seekPicture.SetSize(w, h); });
  for (std::size_t p : {std::size_t{1200}, std::size_t{37}, std::size_t{1500}, std::size_t{900}}) {
    run.RunTo(p);
    seek.SeekTo(p);
    EXPECT_EQ(ShownBy(seek, seekPicture), ShownBy(run, runPicture)) << p;
  }
}

}  // namespace
}  // namespace taldrift
