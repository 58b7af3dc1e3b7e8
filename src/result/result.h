#pragma once
// Race result: completion, score, rating and the result code.

#include <string>
#include <string_view>

#include "taldrift/game.h"

namespace taldrift {

inline constexpr double kMaxScore = 32767;

// 1e7 * fuel / t^3, rounded half to even, at least 1 and at most 32767.
double ScoreFor(int fuel, int elapsedSeconds);
std::string_view RatingText(int elapsedSeconds, double score);
std::string CompletionMessage(int elapsedSeconds, double score);

// Marks the flight finished, scores and rates it and opens the results panel.
// It runs again at every refresh while all beams are cleared.
void FinishRace(Game& g);

// The letter that disguises a score digit; empty for anything but a digit.
std::string_view DigitLetter(std::string_view ch);
// Score written in four places: left-aligned, blank-filled, cut to four.
std::string ScoreText(double score);
// One random capital letter from one draw.
char RandomLetter(RandomSource& random);
// The whole code; takes eight draws. `name` has at least one character.
std::string ResultCode(std::string_view name, double score, Int16 stepNo, RandomSource& random);

// The OK handler of the results panel.
void ResultCodeCommand(Game& g);

}  // namespace taldrift
