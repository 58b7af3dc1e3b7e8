// The script driver as a library: bad input, the forms each event accepts,
// when the script stops, and how text reaches the JSON.

#include "platform/headless/replay_driver.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace taldrift {
namespace {

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

RunResult RunScript(const std::string& script) {
  ReplayDriver driver;
  std::istringstream in(script);
  std::ostringstream out;
  std::ostringstream err;
  RunResult r;
  r.status = driver.Run(in, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

int CountLines(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n' ? 1 : 0;
  return n;
}

// Every bad line stops the script with status 2 and one message that names
// its line number and quotes it; the state printed before it stays printed
// and the state after it is never printed.
struct BadLine {
  std::string line;
  std::string quoted;  // how the message quotes it
};

void PrintTo(const BadLine& c, std::ostream* os) { *os << c.quoted; }

class BadInputTest : public testing::TestWithParam<BadLine> {};

TEST_P(BadInputTest, StopsWithStatus2AndQuotesTheLine) {
  const BadLine& c = GetParam();
  const RunResult r = RunScript("random 0.1 0.5\n# a comment\nstate\n" + c.line + "\nstate\n");
  EXPECT_EQ(r.status, kExitBadInput);
  EXPECT_EQ(CountLines(r.out), 1) << r.out;
  EXPECT_EQ(r.out.rfind("{\"StepNo\": 1, ", 0), 0u) << r.out;
  EXPECT_NE(r.err.find("line 4: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(c.quoted), std::string::npos) << r.err;
  EXPECT_EQ(CountLines(r.err), 1) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BadInputTest,
    testing::Values(
        // Events and their words.
        BadLine{"jump 5", R"q("jump 5")q"}, BadLine{"Seed 1", R"q("Seed 1")q"},
        BadLine{" state", R"q(" state")q"}, BadLine{"state x", R"q("state x")q"},
        BadLine{"load now", R"q("load now")q"}, BadLine{"ops ", R"q("ops ")q"},
        BadLine{"\tpaint", R"q("\tpaint")q"},
        // Only one carriage return is dropped from the end; the message quotes the
        // line as it was read.
        BadLine{"state\r\r", R"q("state\r\r")q"},
        // seed: a whole number that fits 64 bits, nothing else.
        BadLine{"seed", R"q("seed")q"}, BadLine{"seed -1", R"q("seed -1")q"},
        BadLine{"seed 1.5", R"q("seed 1.5")q"}, BadLine{"seed +1", R"q("seed +1")q"},
        BadLine{"seed 18446744073709551616", R"q("seed 18446744073709551616")q"},
        BadLine{"seed 1 2", R"q("seed 1 2")q"}, BadLine{"seed 1 ", R"q("seed 1 ")q"},
        BadLine{"seed  1", R"q("seed  1")q"},
        // random: at least one value, each a decimal in [0, 1).
        BadLine{"random", R"q("random")q"}, BadLine{"random 1", R"q("random 1")q"},
        BadLine{"random 0.5 1.0", R"q("random 0.5 1.0")q"},
        BadLine{"random -0", R"q("random -0")q"}, BadLine{"random 0.5x", R"q("random 0.5x")q"},
        BadLine{"random nan", R"q("random nan")q"},
        BadLine{"random 0.1  0.2", R"q("random 0.1  0.2")q"},
        BadLine{"random 1e-400", R"q("random 1e-400")q"},
        BadLine{"random 0x0.8", R"q("random 0x0.8")q"},
        // area: two finite decimals from 0 to 100000.
        BadLine{"area 10", R"q("area 10")q"}, BadLine{"area 10 20 30", R"q("area 10 20 30")q"},
        BadLine{"area 10 -1", R"q("area 10 -1")q"}, BadLine{"area inf 10", R"q("area inf 10")q"},
        BadLine{"area 100000.5 10", R"q("area 100000.5 10")q"},
        // click: the control names as written in the list.
        BadLine{"click", R"q("click")q"}, BadLine{"click ButAcc(2)", R"q("click ButAcc(2)")q"},
        BadLine{"click butexit", R"q("click butexit")q"},
        BadLine{"click ButAcc0", R"q("click ButAcc0")q"},
        BadLine{"click ButExit ", R"q("click ButExit ")q"},
        // key: one character or the word enter.
        BadLine{"key", R"q("key")q"}, BadLine{"key ", R"q("key ")q"},
        BadLine{"key ab", R"q("key ab")q"}, BadLine{"key Enter", R"q("key Enter")q"},
        // The aids' events: aids and log take nothing, proportions on or off.
        BadLine{"aids 1", R"q("aids 1")q"}, BadLine{"log ", R"q("log ")q"},
        BadLine{"proportions", R"q("proportions")q"},
        BadLine{"proportions On", R"q("proportions On")q"},
        BadLine{"proportions on ", R"q("proportions on ")q"},
        BadLine{"proportions  off", R"q("proportions  off")q"},
        // Bad UTF-8 is neither a character nor quoted raw.
        BadLine{"key \xC3", "\"key \xEF\xBF\xBD\""},
        // Control characters are quoted escaped.
        BadLine{std::string("jump\x01\0", 6), R"q("jump\u0001\u0000")q"}));

TEST(BadInputTest, ALongLineIsQuotedByItsStart) {
  const std::string line = "jump " + std::string(100000, 'x');
  const RunResult r = RunScript(line + "\n");
  EXPECT_EQ(r.status, kExitBadInput);
  EXPECT_NE(r.err.find("line 1: unknown event: \"jump xxx"), std::string::npos) << r.err;
  EXPECT_LT(r.err.size(), 400u);
}

TEST(BadInputTest, ABadLineRunsNothingNotEvenStartUp) {
  ReplayDriver driver;
  const ReplayDriver::Status s = driver.RunLine("click ButAcc(7)", 3);
  EXPECT_EQ(s.outcome, ReplayDriver::Outcome::kBadInput);
  EXPECT_EQ(s.message, "line 3: unknown control: \"click ButAcc(7)\"");
  EXPECT_FALSE(driver.Form().Started());
  // The script has stopped: later lines run nothing.
  EXPECT_EQ(driver.RunLine("state", 4).outcome, ReplayDriver::Outcome::kBadInput);
  EXPECT_EQ(driver.TakeOutput(), "");
  EXPECT_FALSE(driver.Form().Started());
}

// Lines that are accepted, with what they must do.
TEST(ScriptFormTest, KeysGiveTheirCodePoint) {
  struct Case {
    std::string line;
    int keyAscii;
  };
  // While flying Enter is discarded and every other key passes on.
  for (const Case& c : {Case{"key  ", 32}, Case{"key x", 120}, Case{"key \xC3\xA9", 0xE9},
                        Case{"key \xF0\x9F\x9A\x80", 0x1F680}, Case{"key enter", 0},
                        Case{"key \r\r", 0}, Case{"key e", 101}}) {
    ReplayDriver driver;
    ASSERT_EQ(driver.RunLine(c.line, 1).outcome, ReplayDriver::Outcome::kContinue) << c.line;
    EXPECT_EQ(driver.KeyAscii(), c.keyAscii) << c.line;
  }
}

TEST(ScriptFormTest, NumbersInEveryAcceptedForm) {
  ReplayDriver driver;
  for (const char* line : {"seed 0018446744073709551615", "random 0 .5 5e-1 0.9999999999999999",
                           "area 169.3 121.2", "area 1e2 0", "load"}) {
    ASSERT_EQ(driver.RunLine(line, 1).outcome, ReplayDriver::Outcome::kContinue) << line;
  }
  // The start took the queued values 0, .5 (a start along the top at X 80.5).
  EXPECT_EQ(driver.Form().State().PosX(1), 80.5);
  EXPECT_EQ(driver.Form().State().ScaleX, 100 / 169.3);
  EXPECT_EQ(driver.Form().State().ScaleY, 0);
}

TEST(ScriptFormTest, CrlfLinesReadLikeLfLines) {
  const std::string lf = "random 0.1 0.5\nclick ButOk(0)\nkey a\nstate\nhistory\n";
  std::string crlf;
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const RunResult a = RunScript(lf);
  const RunResult b = RunScript(crlf);
  EXPECT_EQ(a.status, kExitDone);
  EXPECT_EQ(b.status, kExitDone);
  EXPECT_EQ(CountLines(a.out), 2);
  EXPECT_EQ(a.out, b.out);
}

TEST(ScriptFormTest, AZeroAreaIsSurvived) {
  // A minimised window: everything maps to the corner, nothing breaks.
  const RunResult r = RunScript("random 0.1 0.5\narea 0 0\nclick ButOk(0)\nkey a\npaint\nops\n");
  EXPECT_EQ(r.status, kExitDone) << r.err;
  EXPECT_EQ(r.out.rfind("{\"ops\": [[\"clear\"], [\"line\", 0, 0, 0, 0, \"#ffffff\", 2]", 0), 0u)
      << r.out.substr(0, 200);
  EXPECT_EQ(r.out.find("null"), std::string::npos);
}

TEST(ScriptStopTest, ExitReadsNoFurtherLine) {
  // ButExit as the first event runs start-up, then stops; the bad line after
  // it is never read.
  const RunResult r = RunScript("seed 3\nclick ButExit\njump\nstate\n");
  EXPECT_EQ(r.status, kExitDone);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");

  ReplayDriver driver;
  EXPECT_EQ(driver.RunLine("click ButExit", 1).outcome, ReplayDriver::Outcome::kExit);
  EXPECT_TRUE(driver.Form().Started());
}

TEST(ScriptStopTest, DrawingWithoutOpsBeyondTheLimitFailsWithStatus1) {
  // Start-up draws 59 operations, a repaint at StepNo 1 draws 56 (a clear and
  // the course); with room for 100 the second repaint after `ops` is too many.
  ReplayDriver driver(100);
  std::istringstream in("load\nops\npaint\nstate\npaint\nstate\n");
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(driver.Run(in, out, err), kExitFailure);
  EXPECT_EQ(CountLines(out.str()), 2) << out.str();
  EXPECT_EQ(err.str(),
            "taldrift-replay: line 5: too many drawing operations since the last ops line: "
            "\"paint\"\n");
}

TEST(ScriptStopTest, AScriptWithoutNewlineAtTheEndRunsItsLastLine) {
  const RunResult r = RunScript("random 0.1 0.5\nstate");
  EXPECT_EQ(r.status, kExitDone);
  EXPECT_EQ(CountLines(r.out), 1);
}

TEST(ScriptStopTest, AnEmptyScriptRunsNothing) {
  const RunResult r = RunScript("");
  EXPECT_EQ(r.status, kExitDone);
  EXPECT_EQ(r.out, "");
}

// The name box on a results panel, shown by hand so that no flight is needed.
class NameBoxTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(driver_.RunLine("load", 1).outcome, ReplayDriver::Outcome::kContinue);
  }
  std::string StateAfter(const std::string& typeLine) {
    EXPECT_EQ(driver_.RunLine(typeLine, 2).outcome, ReplayDriver::Outcome::kContinue);
    EXPECT_EQ(driver_.RunLine("state", 3).outcome, ReplayDriver::Outcome::kContinue);
    return driver_.TakeOutput();
  }
  ReplayDriver driver_;
};

TEST_F(NameBoxTest, TypingDoesNothingWhileTheResultsPanelIsHidden) {
  EXPECT_NE(StateAfter("type Ann").find("\"TextOver\": \"\","), std::string::npos);
}

TEST_F(NameBoxTest, TextKeepsItsBlanksAndIsWrittenAsValidEscapedJson) {
  driver_.Form().Ctl().FrameWin.Visible = true;
  EXPECT_NE(StateAfter("type  A b ").find("\"TextOver\": \" A b \","), std::string::npos);
  const std::string state = StateAfter("type \xFF\x01\"\\\t\xC3\xA9\x7F");
  EXPECT_EQ(driver_.Form().Ctl().TextOver.Text, "\xEF\xBF\xBD\x01\"\\\t\xC3\xA9\x7F");
  EXPECT_NE(state.find("\"TextOver\": \"\xEF\xBF\xBD\\u0001\\\"\\\\\\t\xC3\xA9\x7F\","),
            std::string::npos)
      << state;
  // A bare "type" empties the box.
  EXPECT_NE(StateAfter("type").find("\"TextOver\": \"\","), std::string::npos);
}

}  // namespace
}  // namespace taldrift
