/*
 * Checks what happens once a flight is complete: fuel and seconds become a score, time and score
 * pick a rating, both go into the message on the results panel, and the player's name, score and
 * step become a result code. The first tests call these functions directly with tables of values.
 * The two fixtures run the same functions on the game state g, where Finish sets up a flight ready
 * to complete and Code queues chosen random draws so that a code can be compared letter by letter.
 * Seconds are one less than StepNo, which matters wherever a test sets the step.
 */
#include "result/result.h"

#include <set>

#include "fixture.h"
#include "view/view.h"

namespace taldrift::coretest {
namespace {

// The expected scores follow fuel * 10^7 / seconds^3, rounded and then clamped. Two units at 40 s
// give 2 * 10^7 / 64000 = 312.5, which goes to the even 312, while six units give 937.5, which
// goes to the even 938.
TEST(Score, RoundsHalfToEvenAndStaysWithinOneTo32767) {
  struct Case {
    int fuel, seconds;
    double score;
  };
  const Case cases[] = {
      {2, 40, 312},      // 312.5
      {6, 40, 938},      // 937.5
      {16, 80, 312},     // 312.5
      {0, 150, 1},       // no fuel left
      {1, 300, 1},       // 0.37
      {1, 271, 1},       // 0.5024 rounds to 1
      {200, 40, 31250},  // the largest score that fits
      {200, 39, 32767},  // 33716 is capped
      {1, 6, 32767},     // 46296
      {1, 7, 29155},    {200, 99, 2061}, {200, 100, 2000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScoreFor(c.fuel, c.seconds), c.score) << c.fuel << " units at " << c.seconds << " s";
  }
}

// Time is tested before score: 99 s earns the ace text even with a score of 1. From 100 s on the
// score alone decides, and a score equal to a bound falls to the lower row, so 1001 and 1000 get
// different texts.
TEST(Rating, FirstMatchingRowWinsAndBoundsAreStrict) {
  struct Case {
    int seconds;
    double score;
    std::string_view text;
  };
  const std::string_view ace =
      "Sweet!! Under 100 Seconds!!!!  You are an ACE, TALDRIFT!  -- Oh Yea!";
  const std::string_view taldrift = "Beautful Flight!! You qualify as a Taldrift.";
  const std::string_view superior =
      "Superior Flight!! You qualify as a Distinguished Expert Pilot.";
  const std::string_view excellent = "Excellent Flight!! You qualify as an Expert Pilot.";
  const std::string_view veryGood = "Very Good Flight!! You qualify as a Pilot - First Class.";
  const std::string_view good = "Good Flight!! You qualify as a Pilot.";
  const std::string_view nice = "Nice Flight!! You qualify for Helms Crew.";
  const std::string_view cadet = "You are getting the hang-of-it!  You qualify as a Cadet.";
  const std::string_view slow =
      "Not a very fast flight, but you did complete the course. You show good potential.";
  const Case cases[] = {
      {99, 2061, ace},       {99, 1, ace},          {1, 32767, ace},      {100, 2000, taldrift},
      {100, 1001, taldrift}, {100, 1000, superior}, {100, 901, superior}, {100, 900, excellent},
      {100, 701, excellent}, {100, 700, veryGood},  {100, 501, veryGood}, {100, 500, good},
      {100, 201, good},      {100, 200, nice},      {100, 51, nice},      {100, 50, cadet},
      {100, 11, cadet},      {100, 10, slow},       {100, 1, slow},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RatingText(c.seconds, c.score), c.text) << c.seconds << " s, score " << c.score;
  }
}

TEST(Completion, MessageIsJoinedFromItsPieces) {
  EXPECT_EQ(CompletionMessage(150, 1),
            "Congratulations, you have cleared all 7 beams.  Your score is 1 points.  "
            "Not a very fast flight, but you did complete the course. You show good potential.");
  EXPECT_EQ(CompletionMessage(40, 31250),
            "Congratulations, you have cleared all 7 beams.  Your score is 31250 points.  "
            "Sweet!! Under 100 Seconds!!!!  You are an ACE, TALDRIFT!  -- Oh Yea!");
}

class Finish : public GameTest {
 protected:
  void SetUp() override {
    StartFlight();
    // The ship's current position is the history entry at StepNo, so jumping to step 41 means
    // entry 41 has to be filled as well.
    g.fs.StepNo = 41;  // 40 seconds
    g.fs.PosX(41) = 50;
    g.fs.PosY(41) = 50;
    g.fs.Fuel = 2;
    g.fs.BeamsCleared = 7;
  }
};

TEST_F(Finish, CompletionScoresRatesAndOpensTheResultsPanel) {
  g.ctl.TextOver.Text = "typed";
  FinishRace(g);
  EXPECT_EQ(g.fs.FlightStatus, kFinished);
  EXPECT_EQ(g.fs.Score, 312);
  EXPECT_TRUE(g.ctl.FrameWin.Visible);
  EXPECT_TRUE(g.ctl.ButOver.Enabled);
  EXPECT_EQ(g.ctl.TextOver.Text, "");
  EXPECT_EQ(g.ctl.LabOver[0].Caption, CompletionMessage(40, 312));
}

// With all beams cleared, each refresh goes through completion again, which empties the name box
// and enables the button but leaves the code's label alone.
TEST_F(Finish, EveryLaterRefreshRunsItAgainButKeepsTheCode) {
  UpdateView(g);
  g.ctl.TextOver.Text = "Ada";
  ResultCodeCommand(g);
  const std::string code = g.ctl.LabOver[2].Caption;
  // The bare prefix means no code was made; without this check the later comparison would hold for
  // an empty result too.
  ASSERT_NE(code, "Your Code is: ");
  EXPECT_FALSE(g.ctl.ButOver.Enabled);

  RedrawAll(g);  // a repaint
  EXPECT_EQ(g.ctl.TextOver.Text, "");
  EXPECT_TRUE(g.ctl.ButOver.Enabled);
  EXPECT_EQ(g.ctl.LabOver[2].Caption, code);

  // A turn still acts after the finish and runs the completion again.
  g.ctl.TextOver.Text = "Ada";
  RotateCommand(g, 0);
  // A new flight heads 90 degrees and one turn adds 15.
  EXPECT_EQ(g.fs.HeadingDeg, 105);
  EXPECT_EQ(g.ctl.TextOver.Text, "");
}

TEST(DigitLetter, GivesOneSharedCapitalPerDigitAndNothingElse) {
  std::set<std::string> letters;
  for (char d = '0'; d <= '9'; ++d) {
    const std::string_view l = DigitLetter(std::string_view(&d, 1));
    ASSERT_EQ(l.size(), 1u) << d;
    EXPECT_TRUE(l[0] >= 'A' && l[0] <= 'Z') << d;
    letters.emplace(l);
  }
  EXPECT_LT(letters.size(), 10u);  // several digits share a letter
  EXPECT_EQ(DigitLetter(" "), "");
  EXPECT_EQ(DigitLetter("x"), "");
  EXPECT_EQ(DigitLetter("12"), "");
}

// The fifth digit is cut off, not rounded, so 32767 shows as 3276. The result code has the same
// four digits: its 32767 case ends in QBBN, for 3, 2, 7 and 6.
TEST(ScoreText, IsLeftAlignedInFourPlaces) {
  EXPECT_EQ(ScoreText(1), "1   ");
  EXPECT_EQ(ScoreText(444), "444 ");
  EXPECT_EQ(ScoreText(2061), "2061");
  EXPECT_EQ(ScoreText(32767), "3276");
}

// The expected letters fit character code 65 + 25 * r: a draw of 0.375 gives 74.375, so 74, which
// is J. A and Z each get half as wide a range of draws as the letters between them.
TEST(RandomLetter, MapsDrawsOntoAToZRoundingHalfToEven) {
  StdRandom random;
  const std::pair<double, char> cases[] = {
      {0, 'A'}, {0.0199, 'A'}, {0.5, 'N'} /* 77.5 */, {0.99999, 'Z'}, {0.375, 'J'}};
  for (const auto& [r, letter] : cases) {
    random.Queue(r);
    EXPECT_EQ(RandomLetter(random), letter) << r;
  }
}

class Code : public GameTest {
 protected:
  // The code with all eight random letters 'A'.
  std::string Make(std::string_view name, double score, Int16 step) {
    // One draw is used per random letter, four before the middle part and four after it.
    for (int k = 0; k < 8; ++k) random.Queue(0);
    return ResultCode(name, score, step, random);
  }
};

// The middle part is the initial, a Z for a fast flight, then one letter per score digit, with the
// padding blanks adding nothing. Step 100, which is 99 s, still gets the Z and step 101 does not.
TEST_F(Code, ShapeFollowsTheScoreAndTheTime) {
  struct Case {
    double score;
    Int16 step;
    const char* code;
  };
  // Digit letters: 0 Q, 1 X, 2 B, 3 Q, 4 H, 5 X, 6 N, 7 B, 8 H, 9 N.
  const Case cases[] = {
      {1, 200, "AAAA-PX-AAAA"},        {7, 100, "AAAA-PZB-AAAA"},
      {42, 200, "AAAA-PHB-AAAA"},      {312, 150, "AAAA-PQXB-AAAA"},
      {2061, 100, "AAAA-PZBQNX-AAAA"}, {32767, 40, "AAAA-PZQBBN-AAAA"},
      {10000, 101, "AAAA-PXQQQ-AAAA"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Make("pilot", c.score, c.step), c.code) << c.score;
  }
}

// A character may take several bytes in UTF-8, so cutting the name after its first byte would
// break the code's text. Characters without a single upper-case form stay as they are.
TEST_F(Code, InitialIsOneWholeCharacterInUpperCase) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"ada", "A"},
      {"\u00e9mile", "\u00c9"},
      {" x", " "},
      {"7up", "7"},
      {"\u00dfen", "\u00df"} /* no single upper-case form */,
      {"\U0001F680ship", "\U0001F680"},
      {"\u03c9mega", "\u03a9"},
  };
  for (const auto& [name, initial] : cases) {
    const std::string code = Make(name, 1, 200);
    EXPECT_EQ(code, "AAAA-" + std::string(initial) + "X-AAAA") << name;
  }
}

TEST_F(Code, OkMakesOneCodeFromANameOfTwoOrMoreCharacters) {
  g.fs.Score = 312;
  g.fs.StepNo = 150;
  g.ctl.ButOver.Enabled = true;

  // The accented letter is two bytes but one character, so it is refused only if the length is
  // counted in characters.
  for (const char* tooShort : {"", "A", "\u00e9"}) {
    g.ctl.TextOver.Text = tooShort;
    ResultCodeCommand(g);
    EXPECT_TRUE(g.ctl.ButOver.Enabled) << tooShort;
    EXPECT_EQ(g.ctl.LabOver[2].Caption, "Your Code is: ") << tooShort;
  }

  g.ctl.TextOver.Text = "  ";  // two blanks are a name
  // Unequal draws show the order of use: the first four become ANZJ, the last four NNNN. Between
  // them stand the blank initial and QXB for 312, without a Z at step 150.
  const double draws[] = {0, 0.5, 0.99999, 0.375, 0.5, 0.5, 0.5, 0.5};
  for (double r : draws) random.Queue(r);
  ResultCodeCommand(g);
  EXPECT_FALSE(g.ctl.ButOver.Enabled);
  EXPECT_EQ(g.ctl.LabOver[2].Caption, "Your Code is: ANZJ- QXB-NNNN");
}

}  // namespace
}  // namespace taldrift::coretest
