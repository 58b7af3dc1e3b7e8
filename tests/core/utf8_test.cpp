#include "taldrift/utf8.h"

#include <gtest/gtest.h>

namespace taldrift {
namespace {

TEST(Utf8, CountsCodePointsNotBytes) {
  EXPECT_EQ(CountChars(""), 0u);
  EXPECT_EQ(CountChars("ab"), 2u);
  EXPECT_EQ(CountChars("\u00e9"), 1u);
  EXPECT_EQ(CountChars("\U0001F680\u05e9"), 2u);  // emoji and Hebrew
  EXPECT_EQ(CountChars("  "), 2u);
}

TEST(Utf8, IllFormedSequencesBecomeReplacementCharacters) {
  const std::pair<std::string_view, std::u32string> cases[] = {
      {"\xff", U"\uFFFD"},
      {"a\xc3", U"a\uFFFD"},                              // truncated
      {"\xc0\xaf", U"\uFFFD\uFFFD"},                      // overlong '/'
      {"\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"},            // a surrogate
      {"\xf4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
      {"\xe2\x82\xac", U"\u20AC"},
  };
  for (const auto& [bytes, chars] : cases) {
    const std::vector<char32_t> decoded = DecodeUtf8(bytes);
    EXPECT_EQ(std::u32string(decoded.begin(), decoded.end()), chars);
    // The repaired text decodes to the same characters and is valid; the text
    // is called valid exactly when the repair leaves it as it is.
    const std::string valid = ValidUtf8(bytes);
    const std::vector<char32_t> again = DecodeUtf8(valid);
    EXPECT_EQ(std::u32string(again.begin(), again.end()), chars);
    EXPECT_TRUE(IsValidUtf8(valid)) << valid;
    EXPECT_EQ(IsValidUtf8(bytes), valid == bytes) << bytes;
  }
}

TEST(Utf8, UpperCaseWhereTheFormIsOneCharacter) {
  const std::pair<char32_t, char32_t> cases[] = {
      {U'a', U'A'},
      {U'z', U'Z'},
      {U'A', U'A'},
      {U'\u00e9', U'\u00c9'},
      {U'\u00ff', U'\u0178'},
      {U'\u0101', U'\u0100'},
      {U'\u03c9', U'\u03a9'},
      {U'\u0436', U'\u0416'},
      {U'\u01c6', U'\u01c4'},
      {U'\u00df', U'\u00df'} /* SS: two characters */,
      {U'\ufb00', U'\ufb00'},
      {U'1', U'1'},
      {U' ', U' '},
      {U'\U0001F680', U'\U0001F680'},
      {U'\U00010428', U'\U00010400'},
  };
  for (const auto& [c, upper] : cases) {
    EXPECT_EQ(UpperChar(c), upper) << std::hex << static_cast<unsigned>(c);
  }
}

}  // namespace
}  // namespace taldrift
