#pragma once
// The rules of a race's result that a tool reading a finished flight needs:
// the score, its rating and the letters that disguise the score's digits in
// the result code.

#include <string>
#include <string_view>

namespace taldrift {

inline constexpr double kMaxScore = 32767;

// 1e7 * fuel / t^3, rounded half to even, at least 1 and at most 32767.
double ScoreFor(int fuel, int elapsedSeconds);
std::string_view RatingText(int elapsedSeconds, double score);

// The letter that disguises a score digit; empty for anything but a digit.
std::string_view DigitLetter(std::string_view ch);
// Score written in four places: left-aligned, blank-filled, cut to four.
std::string ScoreText(double score);

}  // namespace taldrift
