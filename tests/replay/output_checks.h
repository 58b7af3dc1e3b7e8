#pragma once
// Checks on what the script driver shows, shared by the replay tests and the
// fuzz target: that a printed line is well-formed JSON, and that a result code
// has the shape the results panel promises.

#include <string_view>

namespace taldrift::checks {

// True when `text` is exactly one JSON value with nothing but JSON whitespace
// around it: strings in valid UTF-8 without raw control characters, escapes
// and numbers as the JSON grammar writes them.
bool IsJsonText(std::string_view text);

// True when `code` is a result code for this score and step: four capitals
// A to Z, "-", one character (the name's initial), "Z" exactly when
// stepNo <= 100, one capital for each of the first four digits of the score,
// "-", four capitals.
bool IsResultCodeShape(std::string_view code, double score, int stepNo);

}  // namespace taldrift::checks
