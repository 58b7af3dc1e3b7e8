#pragma once
// UTF-8 text as the name box holds it: characters are code points.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace taldrift {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes UTF-8; each ill-formed sequence becomes one U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t c);
// The same text with every ill-formed sequence replaced by U+FFFD.
std::string ValidUtf8(std::string_view text);
// Whether the text has no ill-formed sequence (ValidUtf8 would give it back).
bool IsValidUtf8(std::string_view text);

std::size_t CountChars(std::string_view text);
// The upper-case form of c where it is a single character; c otherwise.
char32_t UpperChar(char32_t c);

}  // namespace taldrift
