// Flight records headless: the driver's `record` line, reading records as
// outside input, replaying them, taldrift-check's verdicts and reading codes.

#include "session/flight_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/replay_driver.h"
#include "platform/headless/replay_output.h"
#include "session/flight_check.h"
#include "session/flight_replay.h"
#include "session/json_text.h"

namespace taldrift {
namespace {

std::string ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The shared whole flight without its `state` line.
std::string CourseScript() {
  std::istringstream course(ReadText(TALDRIFT_FLIGHTS_DIR "/full_course.script"));
  std::string script;
  for (std::string line; std::getline(course, line);) {
    if (line != "state") script += line + "\n";
  }
  return script;
}

struct Ran {
  std::string out;
  std::string state;    // the state object at the end
  std::string history;  // the history at the end
};

Ran RunScript(const std::string& script) {
  ReplayDriver driver;
  std::istringstream in(script);
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(driver.Run(in, out, err), kExitDone) << err.str();
  return {out.str(), StateLine(driver.Form(), 0), HistoryLine(driver.Form().State())};
}

// What a `record` line prints, without the closing ".".
std::string RecordOf(const std::string& script) {
  const std::string out = RunScript(script + "record\n").out;
  EXPECT_GE(out.size(), 2u);
  EXPECT_EQ(out.substr(out.size() - 2), ".\n");
  return out.substr(0, out.size() - 2);
}

FlightRecord Read(const std::string& text) {
  ReadRecordResult read = ReadFlightRecord(text);
  EXPECT_TRUE(read.record.has_value()) << ErrorText(read.error);
  return read.record ? std::move(*read.record) : FlightRecord{};
}

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int k = 0; k < times; ++k) out += text;
  return out;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The record with the first number drawn for the code changed so that it
// gives another letter.
std::string CodeDrawAltered(std::string record) {
  const std::size_t line = record.rfind("\nrandom ");
  EXPECT_NE(line, std::string::npos);
  const std::size_t first = line + std::string("\nrandom ").size();
  const std::size_t end = record.find(' ', first);
  const bool nearZ = record[first + 2] == '9' && record[first + 3] >= '8';
  record.replace(first, end - first, nearZ ? "0.001" : "0.999");
  return record;
}

const std::string kCourseAndCode = CourseScript() + "type Ann\nclick ButOver\n";

// The flights whose records must replay exactly: whole courses with a code,
// numbers drawn from a seeded generator (the record holds them all, the seed
// not at all), resizes to odd sizes and to nothing, a name ending in a
// carriage return, Exit.
TEST(RecordEventTest, ARecordReplaysToTheSameFlightAndRecordsItselfAgain) {
  const std::vector<std::string> scripts = {
      kCourseAndCode,
      "seed 99\nload\nclick ButOk(0)\nkey a\nkey a\nkey l\nclick ButRestart\nclick ButOk(0)\n"
      "key s\n",
      "area 100.25 3\nload\nclick ButOk(0)\nkey a\narea 0 0\nkey a\narea 1e-5 99999\npaint\n",
      CourseScript() + "type ab\r\r\nclick ButOver\narea 200 100\ntype  x\r\r\nclick ButOver\n",
  };
  for (const std::string& script : scripts) {
    // The flight and its record from one run: the numbers drawn from the
    // clock's seed differ from run to run.
    const Ran flown = RunScript(script + "record\n");
    const std::string record = flown.out.substr(0, flown.out.size() - 2);
    const Ran replayed = RunScript(record);
    EXPECT_EQ(replayed.state, flown.state) << script;
    EXPECT_EQ(replayed.history, flown.history) << script;
    EXPECT_EQ(RecordOf(record), record) << script;
  }
}

TEST(RecordEventTest, TheHeaderNamesTheProgramThePilotAndTheResult) {
  const std::string record = RecordOf(kCourseAndCode);
  const FlightRecord read = Read(record);
  const std::string code = *FindClaim(read.claims, "code");
  EXPECT_EQ(record.substr(0, record.find("random")),
            "# Taldrift flight record, format 2\n# program: taldrift " TALDRIFT_TEST_VERSION
            "\n# date: unknown\n# flight: 1 of 1\n# pilot: Ann\n# result: complete\n# time: 228\n# "
            "fuel: 95\n"
            "# score: 80\n# rating: Nice Flight!! You qualify for Helms Crew.\n# code: " +
                code + "\n");
  // The code's letters come from the numbers the record holds.
  EXPECT_EQ(code.size(), 13u);
  EXPECT_EQ(code.substr(4, 5), "-AHQ-");

  // An unfinished flight claims neither score nor code.
  const Claims unfinished = Read(RecordOf("load\nclick ButOk(0)\nkey a\n")).claims;
  EXPECT_EQ(*FindClaim(unfinished, "result"), "unfinished");
  EXPECT_EQ(*FindClaim(unfinished, "time"), "1");
  EXPECT_EQ(FindClaim(unfinished, "code"), nullptr);
  EXPECT_EQ(FindClaim(unfinished, "score"), nullptr);

  // The driver prints the record so far each time it is asked.
  const std::string out = RunScript("load\nrecord\nclick ButOk(0)\nrecord\n").out;
  const std::size_t firstEnd = out.find("\n.\n");
  ASSERT_NE(firstEnd, std::string::npos);
  EXPECT_EQ(out.substr(0, firstEnd).find("click ButOk(0)"), std::string::npos);
  EXPECT_NE(out.substr(firstEnd).find("load\nclick ButOk(0)\n.\n"), std::string::npos);
}

// Bad input: the first fault, with its line number; a file that is
// well formed but no real flight reads.
TEST(ReadFlightRecordTest, NamesTheFirstFaultWithItsLine) {
  struct Case {
    std::string text;
    int line;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"load\nclick ButAcc(2)\n", 2, "unknown control: \"click ButAcc(2)\""},
      {"# h\n\nload\nrecord\n", 4, "not an event of a flight: \"record\""},
      {"load\nops\n", 2, "not an event of a flight"},
      {"seed 1\n", 1, "not an event of a flight"},
      {"area 1 2 3\n", 1, "area takes a width and a height"},
      {"load\r\nkey xy\r\n", 2, "key takes one character or enter"},
      {std::string(kMaxRecordBytes + 1, '\n'), 0, "larger than 2097152 bytes"},
      {std::string(kMaxRecordLines, '\n') + "load", static_cast<int>(kMaxRecordLines) + 1,
       "more than 50000 lines"},
      // Nothing to replay: no file of a flight.
      {"", 0, "no events of a flight"},
      {"\n\n\r\n", 0, "no events of a flight"},
      {"# Taldrift flight record, format 2\n# pilot: Ann\n", 0, "no events of a flight"},
      // A format this program does not know.
      {"# Taldrift flight record, format 3\nload\n", 1,
       "a record of format 3, and this program reads format 2 and older"},
      {"\xEF\xBB\xBF# Taldrift flight record, format x\nload\n", 1, "a record of format x"},
  };
  for (const Case& c : cases) {
    const ReadRecordResult read = ReadFlightRecord(c.text);
    EXPECT_FALSE(read.record.has_value()) << c.message;
    EXPECT_EQ(read.error.line, c.line) << c.message;
    EXPECT_NE(read.error.message.find(c.message), std::string::npos) << read.error.message;
  }
  EXPECT_EQ(ErrorText({3, "unknown event"}), "line 3: unknown event");
  // Exactly at the limits a file still reads.
  EXPECT_TRUE(ReadFlightRecord(std::string(kMaxRecordLines - 1, '\n') + "load").record.has_value());
  EXPECT_TRUE(
      ReadFlightRecord("load\n" + std::string(kMaxRecordBytes - 5, '#')).record.has_value());
}

TEST(ReadFlightRecordTest, ClaimsComeFromTheHeaderOnlyAndCrLfReadsTheSame) {
  const std::string text =
      "# pilot: Ann\r\n# a remark: x\n# pilot: Bea\n# Score: 9\nload\n# result: complete\n";
  const FlightRecord read = Read(text);
  EXPECT_EQ(read.claims, (Claims{{"pilot", "Ann"}}));
  ASSERT_EQ(read.events.size(), 1u);
  EXPECT_EQ(read.events[0].first, 5);
  // A byte-order mark in front and blanks around a claim are an editor's,
  // not the record's.
  const FlightRecord marked =
      Read("\xEF\xBB\xBF# Taldrift flight record, format 2\n# pilot: \t Ann  \n# code:\nload\n");
  EXPECT_EQ(marked.claims, (Claims{{"pilot", "Ann"}, {"code", ""}}));
  EXPECT_TRUE(IsRecordText("\xEF\xBB\xBF# Taldrift flight record, format 2\n"));
  EXPECT_FALSE(IsRecordText("load\n# Taldrift flight record, format 2\n"));
}

// Whatever a well-formed file holds, it replays: clicks after the end, a
// flight that never starts, Exit in the middle, numbers it does not hold.
TEST(FlightReplayTest, ReplaysWhatAnyWellFormedFileGives) {
  const std::vector<std::string> texts = {
      "area 0 0\n",
      "click ButAcc(1)\nkey a\n",
      "load\nclick ButOk(0)\nclick ButExit\nkey a\nkey a\n",
      RecordOf(kCourseAndCode) + "click ButAcc(1)\nkey a\nclick ButOver\ntype\n",
  };
  for (const std::string& text : texts) {
    const FlightRecord record = Read(text);
    BlindSurface surface;
    FlightReplay replay(record, surface, [&](double w, double h) { surface.SetSize(w, h); });
    replay.RunToEnd();
    // A flight that never starts has no state to show, and stays unstarted.
    const bool started = replay.Form().Started();
    const std::string end = started ? StateLine(replay.Form(), 0) : "";
    // Going back and forth gives the same flight again.
    replay.RunTo(0);
    replay.RunToEnd();
    EXPECT_EQ(replay.Form().Started(), started) << text;
    if (started) {
      EXPECT_EQ(StateLine(replay.Form(), 0), end) << text;
    }
    const std::vector<std::size_t> seconds = ReplaySeconds(record);
    ASSERT_FALSE(seconds.empty());
    EXPECT_EQ(seconds.back(), record.events.size());
  }
  // Exit ends the replay where a script ends.
  const FlightRecord exits = Read("load\nclick ButOk(0)\nkey a\nclick ButExit\nkey a\n");
  BlindSurface surface;
  FlightReplay replay(exits, surface, [&](double w, double h) { surface.SetSize(w, h); });
  replay.RunToEnd();
  EXPECT_TRUE(replay.Stopped());
  EXPECT_EQ(replay.Form().State().StepNo, 2);
}

TEST(FlightReplayTest, TheSecondsAreTheFlightsSecondsAfterTheirTurns) {
  const FlightRecord record =
      Read("random 0.1 0.1\nload\nclick ButOk(0)\nkey l\nkey a\nkey k\nkey k\nkey s\n");
  // Start-up and Start Game and the turn (StepNo 1), the burn and the two
  // turns (StepNo 2), the coast (StepNo 3).
  EXPECT_EQ(ReplaySeconds(record), (std::vector<std::size_t>{4, 7, 8}));
}

// taldrift-check's verdict on the course's record and on altered copies.
TEST(CheckFlightTest, CompleteOnlyWhenEveryClaimIsWhatTheReplayGives) {
  const std::string record = RecordOf(kCourseAndCode);
  const std::string code = *FindClaim(Read(record).claims, "code");
  struct Case {
    std::string text;
    std::string verdict;
    std::string difference;  // how the difference begins
  };
  const std::vector<Case> cases = {
      {record, "complete", ""},
      {Replace(record, "# score: 80", "# score: 800"), "altered",
       "score: the header says \"800\", the replay gives \"80\""},
      {Replace(record, "# pilot: Ann", "# pilot: Bea"), "altered", "pilot:"},
      {Replace(record, "# code: " + code, "# code: ABCD-AHQ-EFGH"), "altered", "code:"},
      {Replace(record, "# result: complete\n", ""), "altered",
       "result: the header claims nothing, the replay gives \"complete\""},
      // A number drawn for the code changed: the code's letters no longer
      // agree with the header.
      {CodeDrawAltered(record), "altered", "code:"},
      // One key fewer: another flight.
      {Replace(record, "key a\n", ""), "altered", ""},
      // After the end, clicks and keys change nothing.
      {record + "click ButAcc(1)\nkey a\n", "complete", ""},
      {"load\n", "altered", "result: the header claims nothing"},
  };
  for (const Case& c : cases) {
    const CheckedFlight checked = CheckFlight(Read(c.text));
    EXPECT_EQ(checked.verdict, c.verdict) << c.difference;
    EXPECT_EQ(checked.difference.rfind(c.difference, 0), 0u) << checked.difference;
    EXPECT_EQ(checked.difference.empty(), c.verdict != "altered") << checked.difference;
  }
}

TEST(CheckFlightTest, CrashedAndUnfinishedFlightsKeepTheirVerdicts) {
  std::string crash = "random 0.1 0.1\nload\nclick ButOk(0)\nkey l\nkey l\nkey l\nkey l\n";
  for (int k = 0; k < 20; ++k) crash += "key a\n";
  const CheckedFlight crashed = CheckFlight(Read(RecordOf(crash)));
  EXPECT_EQ(crashed.verdict, "crashed");
  EXPECT_EQ(crashed.replayed.time, 18);
  const CheckedFlight unfinished = CheckFlight(Read(RecordOf("load\nclick ButOk(0)\nkey s\n")));
  EXPECT_EQ(unfinished.verdict, "unfinished");
  EXPECT_EQ(unfinished.replayed.time, 1);
  // A crash claimed as a completion is an alteration.
  const std::string claimed = Replace(RecordOf(crash), "# result: crashed", "# result: complete");
  EXPECT_EQ(CheckFlight(Read(claimed)).verdict, "altered");
}

// A session of several flights: the record reports its best complete
// flight, whatever came after it, and names it in its header; each flight's
// pilot is the name its own code was made from.
TEST(CheckFlightTest, ASessionReportsItsBestCompleteFlight) {
  const std::string crash =
      "click ButRestart\nclick ButOk(0)\nkey l\nkey l\nkey l\nkey l\n" + Repeat("key a\n", 20);
  struct Case {
    std::string script;
    std::string claims;  // the header's, from "# flight:" to before the first event
    std::size_t flights;
    std::string verdict;
  };
  const std::vector<Case> cases = {
      // Complete, then Restart and a crash: the completion is reported.
      {kCourseAndCode + crash, "# flight: 1 of 2\n# pilot: Ann\n# result: complete\n", 2,
       "complete"},
      // The pilot of a later flight without a code of its own is nobody,
      // though the name box still holds the earlier pilot's name.
      {kCourseAndCode + "click ButRestart\nclick ButOk(0)\nkey s\n",
       "# flight: 1 of 2\n# pilot: Ann\n", 2, "complete"},
      // A Restart before any time passed begins no flight of its own.
      {crash + "click ButRestart\nclick ButOk(0)\nkey s\n",
       "# flight: 2 of 2\n# pilot: \n# result: unfinished\n", 2, "unfinished"},
  };
  for (const Case& c : cases) {
    const std::string record = RecordOf(c.script);
    EXPECT_NE(record.find("\n" + c.claims), std::string::npos) << record.substr(0, 400);
    const CheckedFlight checked = CheckFlight(Read(record));
    EXPECT_EQ(checked.flights, c.flights);
    EXPECT_EQ(checked.verdict, c.verdict) << checked.difference;
  }
  // A record written before headers named their flight describes the last
  // one, with the name box's text as its pilot: its verdict stays.
  std::string old = RecordOf(kCourseAndCode + "click ButRestart\nclick ButOk(0)\nkey s\n");
  old = Replace(old, "# flight: 1 of 2\n", "");
  old = Replace(old, "# result: complete\n# time: 228\n# fuel: 95\n",
                "# result: unfinished\n# time: 1\n# fuel: 200\n");
  const std::size_t score = old.find("# score:");
  old.erase(score, old.find("random") - score);
  const CheckedFlight checked = CheckFlight(Read(old));
  EXPECT_EQ(checked.verdict, "unfinished") << checked.difference;
  EXPECT_EQ(checked.replayed.pilot, "Ann");
}

// Reading a code back: its shape, its initial against the name, the fast
// mark, and the scores a flight could reach with its letters. Digits share
// letters, so 41 reads as 45, 81 and 85.
TEST(ReadCodeTest, ShapeNameAndTheScoresItCanStandFor) {
  struct Case {
    std::string code;
    std::string name;
    bool wellFormed;
    bool agrees;
    bool fast;
    std::string scores;
  };
  const std::vector<Case> cases = {
      {"ABCD-AHX-EFGH", "ann", true, true, false, "41, 45, 81, 85"},
      {"ABCD-AHQ-EFGH", "Ann", true, true, false, "40, 43, 80, 83"},
      {"ABCD-BHX-EFGH", "Ann", true, false, false, "41, 45, 81, 85"},
      {"ABCD-AHX-EFGH", "A", true, false, false, "41, 45, 81, 85"},
      // 200 units in 99 s: 2061; a fast flight has a fast score.
      {"ABCD-AZBQNX-EFGH", "Ann", true, true, true,
       "2061, 2065, 2091, 2095, 2361, 7091, 7095, 7361, 23650"},
      {"ABCD-\xC3\x89ZX-EFGH", "\xC3\xA9va", true, true, true, ""},
      // A flight of 100 s or more scores at most 2000: no five-digit scores.
      {"ABCD-AXQQQ-EFGH", "Ann", true, true, false,
       "1000, 1003, 1030, 1033, 1300, 1303, 1330, 1333"},
      {"ABCD-ANNNN-EFGH", "Ann", true, true, false, ""},
      {"ABCD-AHXY-EFGH", "Ann", false, false, false, ""},
      {"ABCD-A-EFGH", "Ann", false, false, false, ""},
      {"ABCDAHXEFGHI", "Ann", false, false, false, ""},
      {"abcd-AHX-EFGH", "Ann", false, false, false, ""},
      {"ABCD-AHXXXXX-EFGH", "Ann", false, false, false, ""},
  };
  for (const Case& c : cases) {
    const CodeReading reading = ReadCode(c.code, c.name);
    EXPECT_EQ(reading.fault.empty(), c.wellFormed) << c.code << ": " << reading.fault;
    if (!c.wellFormed) continue;
    EXPECT_EQ(reading.nameFault.empty(), c.agrees) << c.code << " " << c.name;
    EXPECT_EQ(reading.fast, c.fast) << c.code;
    EXPECT_EQ(ScoreRuns(reading.scores), c.scores) << c.code;
  }
  EXPECT_EQ(ScoreRuns({1, 2, 3, 5, 7, 8}), "1-3, 5, 7-8");
}

TEST(ReadCodeTest, TheCodeOfARealFlightStandsForItsScore) {
  const FlightRecord record = Read(RecordOf(kCourseAndCode));
  const CodeReading reading = ReadCode(*FindClaim(record.claims, "code"), "Ann");
  EXPECT_TRUE(reading.fault.empty());
  EXPECT_TRUE(reading.nameFault.empty());
  EXPECT_NE(std::find(reading.scores.begin(), reading.scores.end(), 80), reading.scores.end());
}

// A line from a file, quoted in a message: what would hide or steer the text
// is escaped, what reads as it is stays, and a long line is cut by characters.
TEST(QuotedLineTest, HiddenCharactersAreEscapedAndALongLineIsCut) {
  const struct {
    std::string line;
    std::string quoted;
  } cases[] = {
      {"key \u202e\u202eevil", R"("key \u202e\u202eevil")"},  // right-to-left overrides
      {"jump \u009b31m", R"("jump \u009b31m")"},              // a C1 control
      {"a\u200Bb\u2066c\u2069d\uFEFF", R"("a\u200bb\u2066c\u2069d\ufeff")"},  // invisible, isolates
      {"tag \U000E0041", R"("tag \udb40\udc41")"},  // a tag: its UTF-16 pair
      {"x\x7f\x01\t\r", R"("x\u007f\u0001\t\r")"},  // DEL, C0, the short escapes
      {"say \"\\\"", R"("say \"\\\"")"},            // quote, backslash
      {"\xff", "\"\uFFFD\""},                       // bad UTF-8 made valid (U+FFFD)
      {"\u05e9\u05dc\u05d5\u05dd \u00e9 \U0001F680",
       "\"\u05e9\u05dc\u05d5\u05dd \u00e9 \U0001F680\""},  // text as it is
      {std::string(60, 'y'), "\"" + std::string(60, 'y') + "\""},
      {std::string(61, 'y'), "\"" + std::string(60, 'y') + "\"..."},
      // Cut by characters, not bytes: 61 two-byte letters keep 60 whole.
      {[] {
         std::string s;
         for (int k = 0; k < 61; ++k) s += "\u00e9";
         return s;
       }(),
       [] {
         std::string s = "\"";
         for (int k = 0; k < 60; ++k) s += "\u00e9";
         return s + "\"...";
       }()},
  };
  for (const auto& c : cases) EXPECT_EQ(QuotedLine(c.line), c.quoted) << c.line;
}

}  // namespace
}  // namespace taldrift
