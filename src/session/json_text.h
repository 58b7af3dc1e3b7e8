#pragma once
// Pieces of JSON text as the script driver prints them.

#include <string>
#include <string_view>

namespace taldrift {

// A double in its shortest form that reads back as the same double. A value
// that is not finite has no JSON form and is written as null.
void AppendJsonNumber(std::string& out, double value);
void AppendJsonNumber(std::string& out, long value);
// A quoted JSON string. Text that is not valid UTF-8 is made valid first
// (each bad sequence becomes U+FFFD); quotes, backslashes and control
// characters are escaped.
void AppendJsonString(std::string& out, std::string_view text);
void AppendJsonBool(std::string& out, bool value);

// A script line quoted for a message: a JSON string, so that control
// characters are escaped and bad UTF-8 replaced and the message is safe on a
// terminal. A line longer than 160 bytes is cut at a character boundary and
// marked with "...".
std::string QuotedLine(std::string_view line);

}  // namespace taldrift
