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

// Characters that text from outside must not bring into a message as they
// are: control characters (C0, DEL, C1), the marks, embeddings, overrides and
// isolates that steer the direction of text, and the invisible ones (zero
// widths, joiners, the soft hyphen, word joiners and invisible operators,
// the byte order mark, line and paragraph separators, the interlinear
// annotations, musical formatting controls and tags).
bool IsHiddenChar(char32_t c);

// Outside text (a file's line, a file's name) for a message: valid UTF-8,
// every hidden character written as an escape, "\u202e", and quotes and
// backslashes escaped as in a JSON string, so that the text reads as it is
// on a terminal and in a dialog, whatever it holds.
std::string EscapedText(std::string_view text);

// A script line quoted for a message: EscapedText within quotes. A line of
// more than 60 characters is quoted by its first 60 and "...", so that a
// message stays as wide as a dialog can show.
std::string QuotedLine(std::string_view line);

}  // namespace taldrift
