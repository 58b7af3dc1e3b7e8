/*
 * Builds the result code the results panel shows once a name is entered. ResultCode puts the
 * name's first letter and the score's letters between two groups of random ones, and
 * ResultCodeCommand feeds it from the panel and the flight state.
 */
#include <array>
#include <cmath>

#include "result/result.h"
#include "taldrift/utf8.h"

namespace taldrift {

namespace {

// Digits 0 to 9. Pairs of digits share a letter, so a code shows the shape of
// the score without spelling it out.
constexpr std::array<std::string_view, 10> kDigitLetters = {"Q", "X", "B", "Q", "H",
                                                            "X", "N", "B", "H", "N"};

constexpr int kScoreWidth = 4;
constexpr Int16 kFastFlightLastStep = 100;

}  // namespace

std::string_view DigitLetter(std::string_view ch) {
  if (ch.size() != 1 || ch[0] < '0' || ch[0] > '9') return {};
  return kDigitLetters[static_cast<std::size_t>(ch[0] - '0')];
}

// Exactly four characters: 50 becomes "50" and two spaces, 12345 is cut to "1234".
std::string ScoreText(double score) {
  std::string text = std::to_string(static_cast<long>(score));
  text.resize(kScoreWidth, ' ');
  return text;
}

// Rounding makes A and Z half as likely as the letters between: only draws below 0.02 give A.
char RandomLetter(RandomSource& random) {
  return static_cast<char>(std::nearbyint(random.Rnd() * 25 + 65));
}

// The draws come four before and four after the middle part, and that order fixes the code for a
// given random sequence. A score of 1481 reads XHHX; padding spaces add no letter, so short scores
// give shorter codes.
std::string ResultCode(std::string_view name, double score, Int16 stepNo, RandomSource& random) {
  const std::string scoreText = ScoreText(score);
  std::string code;
  for (int k = 0; k < 4; ++k) code += RandomLetter(random);
  code += "-";
  const std::vector<char32_t> chars = DecodeUtf8(name);
  if (!chars.empty()) AppendUtf8(code, UpperChar(chars.front()));
  if (stepNo <= kFastFlightLastStep) code += "Z";
  for (char digit : scoreText) code += DigitLetter(std::string_view(&digit, 1));
  code += "-";
  for (int k = 0; k < 4; ++k) code += RandomLetter(random);
  return code;
}

void ResultCodeCommand(Game& g) {
  Controls& ctl = g.ctl;
  // A name under two characters leaves the button enabled, so the player can try again.
  if (CountChars(ctl.TextOver.Text) < 2) return;
  ctl.ButOver.Enabled = false;
  ctl.LabOver[2].Caption =
      std::string(kCodeCaption) + ResultCode(ctl.TextOver.Text, g.fs.Score, g.fs.StepNo, g.random);
}

}  // namespace taldrift
