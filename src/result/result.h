#pragma once
// Race result: completion, score, rating and the result code.

#include <string>
#include <string_view>

#include "taldrift/game.h"
#include "taldrift/result_rules.h"

namespace taldrift {

std::string CompletionMessage(int elapsedSeconds, double score);

// Marks the flight finished, scores and rates it and opens the results panel.
// It runs again at every refresh while all beams are cleared.
void FinishRace(Game& g);

// One random capital letter from one draw.
char RandomLetter(RandomSource& random);
// The whole code; takes eight draws. `name` has at least one character.
std::string ResultCode(std::string_view name, double score, Int16 stepNo, RandomSource& random);

// The OK handler of the results panel.
void ResultCodeCommand(Game& g);

}  // namespace taldrift
