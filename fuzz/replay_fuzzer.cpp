// libFuzzer target: any bytes, read as a flight script, run line by line
// through the script driver and the game. After every line the flight state,
// the drawing and the printed output are checked; a broken rule aborts, so
// libFuzzer keeps the input that broke it.
//
// The same bytes then take the opener's path, as a flight file a pupil hands
// in: read with the record limits, replayed to its end, checked as
// taldrift-check checks it, and cut into the seconds the window's replay
// steps through. And the driver's record of what it ran must replay to the
// driver's own flight.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "output_checks.h"
#include "platform/headless/replay_driver.h"
#include "platform/headless/replay_output.h"
#include "session/flight_check.h"
#include "session/flight_record.h"
#include "session/flight_replay.h"

namespace taldrift {

namespace {

// The driver's path draws every operation and checks it, so its work per
// input is capped: a script can legitimately repaint a 500-entry trail
// thousands of times. The opener's path is not capped: it runs any file up
// to the record limits, as taldrift-check and the window do.
constexpr int kMaxLinesPerInput = 2000;
constexpr std::size_t kMaxOpsPerInput = 200'000;
// What one input may take in all, in milliseconds; more is a fault, since
// any file within the record limits checks and seeks in bounded time. The
// heaviest files (tests/replay/records/heavy) take 2 to 6 s in this build,
// with its sanitizers and coverage; the check alone took 50 s and more
// before it stopped computing the drawing.
// TALDRIFT_FUZZ_BUDGET_MS sets another (a slow machine, a debugger).
constexpr long kDefaultBudgetMs = 10'000;

long BudgetMs() {
  static const long budget = [] {
    const char* text = std::getenv("TALDRIFT_FUZZ_BUDGET_MS");
    const long value = text != nullptr ? std::strtol(text, nullptr, 10) : 0;
    return value > 0 ? value : kDefaultBudgetMs;
  }();
  return budget;
}

constexpr std::string_view kCodeLabel = kCodeCaption;

// What this process has run, told on standard error when it ends, so that a
// run's record can give the number of events and not only of inputs.
struct Tally {
  Tally() = default;
  Tally(const Tally&) = delete;
  Tally& operator=(const Tally&) = delete;
  ~Tally() {
    std::fprintf(stderr, "taldrift fuzz: %llu inputs, %llu lines, %llu drawing operations\n",
                 inputs, lines, ops);
  }
  unsigned long long inputs = 0;
  unsigned long long lines = 0;
  unsigned long long ops = 0;
};
Tally tally;

[[noreturn]] void Fail(const char* rule, std::string_view detail = {}) {
  std::fprintf(stderr, "taldrift fuzz: broken rule: %s %.*s\n", rule,
               static_cast<int>(detail.size()), detail.data());
  std::abort();
}

void Check(bool holds, const char* rule) {
  if (!holds) Fail(rule);
}

// The rules that hold between two commands once start-up has begun a flight.
void CheckFlightRules(const Form1& form) {
  const FlightState& fs = form.State();
  const Int16 step = fs.StepNo;
  Check(step >= 1, "StepNo >= 1");
  Check(fs.HeadingDeg >= 0 && fs.HeadingDeg <= 345 && fs.HeadingDeg % 15 == 0,
        "HeadingDeg is a multiple of 15 in 0..345");
  Check(fs.HeadingRad(step) == fs.HeadingDeg * kPi / 180, "HeadingRad(StepNo) matches HeadingDeg");
  Check(fs.ThrustOn(step) == kFalse, "ThrustOn(StepNo) is 0");
  int burns = 0;
  for (int k = 1; k < step; ++k) {
    Check(fs.ThrustOn(k) == kTrue || fs.ThrustOn(k) == kFalse, "ThrustOn holds a flag");
    if (fs.ThrustOn(k) == kTrue) ++burns;
  }
  Check(fs.Fuel >= 0 && burns == kStartFuel - fs.Fuel, "one fuel unit per burn in the history");
  Check(std::isfinite(fs.PosX(step)) && std::isfinite(fs.PosY(step)) && std::isfinite(fs.VelX) &&
            std::isfinite(fs.VelY),
        "position and velocity are finite");
  const Picture& explosion = form.Ctl().ImgExplode;
  Check(std::isfinite(fs.OriginX) && std::isfinite(fs.OriginY) && std::isfinite(fs.ScaleX) &&
            std::isfinite(fs.ScaleY) && std::isfinite(explosion.Left) &&
            std::isfinite(explosion.Top),
        "page mapping and explosion place are finite");
  int cleared = 0;
  for (int i = 1; i <= fs.BeamCount; ++i) {
    if (fs.BeamActive(i) == kFalse) ++cleared;
  }
  Check(fs.BeamsCleared == cleared, "BeamsCleared counts the inactive beams");
  Check(fs.FlightStatus == kFlying || fs.FlightStatus == kCrashed || fs.FlightStatus == kFinished,
        "FlightStatus is 0, 1 or -1");
  const std::vector<LogEntry>& log = form.Log().Entries();
  Check(log.size() == static_cast<std::size_t>(step), "one log entry per history entry");
  Check(log.back().X == fs.PosX(step) && log.back().VelX == fs.VelX && log.back().VelY == fs.VelY &&
            log.back().Fuel == fs.Fuel,
        "the last log entry is the current ship");
  Check(std::isfinite(fs.OffsetX) && std::isfinite(fs.OffsetY) && fs.OffsetX >= 0 &&
            fs.OffsetY >= 0 && (fs.OffsetX == 0 || fs.OffsetY == 0),
        "true angles centre the page along one axis at most");
}

// `log` prints the CSV, one row per entry after the header, then ".".
void CheckLogOutput(std::string_view out, const Form1& form) {
  std::size_t lines = 0;
  for (char c : out) lines += c == '\n' ? 1 : 0;
  Check(out.size() >= 3 && out.substr(out.size() - 3) == "\n.\n", "the log ends in a full stop");
  Check(out.substr(0, out.find('\n')) == LogCsvHeader(), "the log begins with its header");
  Check(lines == static_cast<std::size_t>(form.State().StepNo) + 2, "the log has a row per entry");
}

// Rules that hold at any time, before start-up too.
void CheckAlways(const FlightState& fs) {
  Check(fs.StepNo <= kHistorySize, "StepNo <= 500");
  Check(fs.BeamsCleared <= fs.BeamCount, "BeamsCleared <= BeamCount");
}

// The result of a finished flight: its score, and the code label showing its
// words alone or followed by a well-formed code.
void CheckResult(const Form1& form) {
  const FlightState& fs = form.State();
  if (fs.FlightStatus == kFinished) {
    Check(fs.Score >= 1 && fs.Score <= 32767 && fs.Score == std::nearbyint(fs.Score),
          "Score is a whole number in 1..32767");
  }
  const std::string_view code = form.Ctl().LabOver[2].Caption;
  if (code.substr(0, kCodeLabel.size()) != kCodeLabel) Fail("code label words", code);
  if (code.size() > kCodeLabel.size() &&
      !checks::IsResultCodeShape(code.substr(kCodeLabel.size()), fs.Score, fs.StepNo)) {
    Fail("result code shape", code);
  }
}

void CheckOps(const std::vector<DrawOp>& ops) {
  for (const DrawOp& op : ops) {
    Check(std::isfinite(op.x1) && std::isfinite(op.y1) && std::isfinite(op.x2) &&
              std::isfinite(op.y2),
          "drawn coordinates are finite");
  }
}

constexpr std::string_view kRecordStart = "# Taldrift flight record";
constexpr std::string_view kRecordEnd = "\n.\n";

// Every printed line is one JSON value and ends in a line feed, but for what
// a `record` line prints: a record, read back as a flight file, and a line
// holding only ".".
void CheckOutput(std::string_view out) {
  while (!out.empty()) {
    if (out.substr(0, kRecordStart.size()) == kRecordStart) {
      const std::size_t end = out.find(kRecordEnd);
      if (end == std::string_view::npos) Fail("a record ends in a line holding only .");
      const ReadRecordResult read = ReadFlightRecord(out.substr(0, end + 1));
      Check(read.record.has_value() || read.error.line == 0 ||
                static_cast<std::size_t>(read.error.line) > kMaxRecordLines,
            "a printed record reads back");
      out.remove_prefix(end + kRecordEnd.size());
      continue;
    }
    const std::size_t end = out.find('\n');
    if (end == std::string_view::npos) Fail("output line ends in a line feed");
    const std::string_view line = out.substr(0, end);
    if (!checks::IsJsonText(line)) Fail("output line is JSON", line.substr(0, 200));
    out.remove_prefix(end + 1);
  }
}

// The flight a replay shows: the state object and the history, or nothing
// before start-up.
std::string ShownFlight(const Form1& form) {
  if (!form.Started()) return {};
  return StateLine(form, 0) + HistoryLine(form.State());
}

// The bytes as a flight file: it reads or names a fault with a line within
// the file; it replays, is checked and is cut into seconds without failing.
void CheckOpener(std::string_view bytes) {
  const ReadRecordResult read = ReadFlightRecord(bytes);
  if (!read.record) {
    Check(!read.error.message.empty(), "a fault has a message");
    Check(read.error.line >= 0 && static_cast<std::size_t>(read.error.line) <= bytes.size() + 1,
          "a fault's line lies in the file");
    return;
  }
  const FlightRecord& record = *read.record;
  const taldrift::CheckedFlight checked = taldrift::CheckFlight(record);
  Check(checked.verdict == "complete" || checked.verdict == "crashed" ||
            checked.verdict == "unfinished" || checked.verdict == "altered",
        "a verdict is one of four");
  Check(checked.difference.empty() == (checked.verdict != "altered"),
        "an altered file, and only one, names a difference");

  const std::vector<std::size_t> seconds = ReplaySeconds(record);
  Check(!seconds.empty() && seconds.back() == record.events.size(),
        "the seconds end at the record's end");
  for (std::size_t k = 1; k < seconds.size(); ++k) {
    Check(seconds[k - 1] < seconds[k], "the seconds run forward");
  }

  // The window's seeks: to the end, the start, the middle and the second
  // before the end, each giving the flight a run from the beginning gives.
  const std::size_t n = record.events.size();
  const std::size_t beforeEnd = seconds.size() > 1 ? seconds[seconds.size() - 2] : n;
  const std::size_t order[] = {n, 0, n / 2, beforeEnd};
  std::map<std::size_t, std::string> ran;
  {
    BlindSurface surface;
    FlightReplay run(record, surface, [&surface](double w, double h) { surface.SetSize(w, h); });
    run.SetDrawing(false);
    std::vector<std::size_t> ascending(std::begin(order), std::end(order));
    std::sort(ascending.begin(), ascending.end());
    for (std::size_t count : ascending) {
      run.RunTo(count);
      ran[count] = ShownFlight(run.Form());
    }
  }
  BlindSurface surface;
  FlightReplay seek(record, surface, [&surface](double w, double h) { surface.SetSize(w, h); });
  seek.PrepareSeeks();
  for (std::size_t count : order) {
    seek.SeekTo(count);
    Check(ShownFlight(seek.Form()) == ran.at(count), "a seek gives the flight a run gives");
  }
}

// What the driver ran, recorded, replays to the driver's flight.
void CheckRecordRoundTrip(const ReplayDriver& driver) {
  if (!driver.Form().Started()) return;
  const std::string text = RecordText(driver.Form(), driver.Recorder(), "unknown");
  const ReadRecordResult read = ReadFlightRecord(text);
  if (!read.record) {
    Check(read.error.line == 0 || static_cast<std::size_t>(read.error.line) > kMaxRecordLines,
          "a record reads back unless it is beyond the limits");
    return;
  }
  BlindSurface surface;
  FlightReplay replay(*read.record, surface,
                      [&surface](double w, double h) { surface.SetSize(w, h); });
  replay.SetDrawing(false);
  replay.RunToEnd();
  Check(replay.Form().Started(), "a record starts the flight");
  Check(StateLine(replay.Form(), 0) == StateLine(driver.Form(), 0) &&
            HistoryLine(replay.Form().State()) == HistoryLine(driver.Form().State()),
        "a record replays to the flight it recorded");
}

}  // namespace

}  // namespace taldrift

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using taldrift::ReplayDriver;
  std::string_view script(reinterpret_cast<const char*>(data), size);

  const auto started = std::chrono::steady_clock::now();
  ReplayDriver driver;
  // A fixed seed in place of the clock, so that every run of an input is the
  // same; a script's own seed line still takes over.
  driver.RunLine("seed 0", 0);

  ++taldrift::tally.inputs;
  std::size_t opsSeen = 0;
  for (int lineNo = 1; lineNo <= taldrift::kMaxLinesPerInput && !script.empty(); ++lineNo) {
    const std::size_t end = script.find('\n');
    const std::string_view line = script.substr(0, end);
    script.remove_prefix(end == std::string_view::npos ? script.size() : end + 1);

    const ReplayDriver::Status status = driver.RunLine(line, lineNo);
    ++taldrift::tally.lines;
    if (status.outcome == ReplayDriver::Outcome::kFailure) {
      taldrift::Fail("a line failed", status.message);
    }
    // The log is CSV; every other printed line is JSON.
    const bool printsLog =
        status.outcome == ReplayDriver::Outcome::kContinue &&
        std::holds_alternative<taldrift::script::Log>(taldrift::ParseScriptLine(line));
    if (printsLog) {
      taldrift::CheckLogOutput(driver.TakeOutput(), driver.Form());
    } else {
      taldrift::CheckOutput(driver.TakeOutput());
    }
    const std::vector<taldrift::DrawOp> ops = driver.TakeOps();
    taldrift::CheckOps(ops);
    taldrift::CheckAlways(driver.Form().State());
    if (driver.Form().Started()) {
      taldrift::CheckFlightRules(driver.Form());
      taldrift::CheckResult(driver.Form());
    }

    opsSeen += ops.size();
    taldrift::tally.ops += ops.size();
    if (status.outcome != ReplayDriver::Outcome::kContinue || opsSeen > taldrift::kMaxOpsPerInput) {
      break;
    }
  }
  // The replays below compute no drawing but the seeks' pictures: they run
  // every input whole.
  taldrift::CheckRecordRoundTrip(driver);
  taldrift::CheckOpener(std::string_view(reinterpret_cast<const char*>(data), size));

  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - started)
                      .count();
  if (ms > taldrift::BudgetMs()) {
    taldrift::Fail(
        "an input takes no longer than its time budget",
        std::to_string(ms) + " ms, budget " + std::to_string(taldrift::BudgetMs()) + " ms");
  }
  return 0;
}
