/*
 * Answers yes or no about a piece of text. JSON is read once from left to right by methods that
 * call each other as the grammar nests and share one cursor; the first mismatch returns false
 * through every caller, and the cursor never moves back. The result code check instead decodes the
 * code to characters, works out its exact length from score and step, and only then looks at
 * positions.
 */
#include "output_checks.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "taldrift/utf8.h"

namespace taldrift::checks {

namespace {

// Nesting deeper than this is refused rather than followed on the stack; the
// driver's lines nest three deep.
constexpr int kMaxDepth = 64;

// A recursive-descent reader of the JSON grammar that only says yes or no.
class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : s_(text) {}

  // Leftover text is refused by the last test: in "01" Number() accepts the 0 and leaves the 1
  // unread.
  bool WholeText() {
    SkipSpace();
    if (!Value(0)) return false;
    SkipSpace();
    return pos_ == s_.size();
  }

 private:
  bool AtEnd() const { return pos_ >= s_.size(); }
  char Peek() const { return AtEnd() ? '\0' : s_[pos_]; }
  // Peek() gives NUL at the end, which no caller asks for.
  bool Eat(char c) {
    if (Peek() != c) return false;
    ++pos_;
    return true;
  }
  bool Word(std::string_view w) {
    if (s_.substr(pos_, w.size()) != w) return false;
    pos_ += w.size();
    return true;
  }
  void SkipSpace() {
    while (!AtEnd() &&
           (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r')) {
      ++pos_;
    }
  }
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  static bool IsHex(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  }

  // Value(64) still enters an array, but its elements would be at 65, so 65 nested empty arrays
  // pass and 66 fail. At the end of the text the NUL from Peek() goes to Number(), which refuses
  // it.
  bool Value(int depth) {
    if (depth > kMaxDepth) return false;
    switch (Peek()) {
      case '{':
        return Object(depth + 1);
      case '[':
        return Array(depth + 1);
      case '"':
        return String();
      case 't':
        return Word("true");
      case 'f':
        return Word("false");
      case 'n':
        return Word("null");
      default:
        return Number();
    }
  }

  bool Object(int depth) {
    Eat('{');
    SkipSpace();
    if (Eat('}')) return true;
    for (;;) {
      SkipSpace();
      // String() does not insist on its opening quote, so the quote is tested here. After a comma
      // the loop returns to this test, which refuses {"a":1,}.
      if (Peek() != '"' || !String()) return false;
      SkipSpace();
      if (!Eat(':')) return false;
      SkipSpace();
      if (!Value(depth)) return false;
      SkipSpace();
      if (Eat('}')) return true;
      if (!Eat(',')) return false;
    }
  }

  bool Array(int depth) {
    Eat('[');
    SkipSpace();
    if (Eat(']')) return true;
    for (;;) {
      SkipSpace();
      if (!Value(depth)) return false;
      SkipSpace();
      if (Eat(']')) return true;
      if (!Eat(',')) return false;
    }
  }

  bool String() {
    Eat('"');
    const std::size_t start = pos_;
    while (!AtEnd()) {
      const char c = s_[pos_];
      if (c == '"') {
        // The body, with its escapes still as written, passes only if ValidUtf8 hands it back
        // unchanged.
        const std::string_view body = s_.substr(start, pos_ - start);
        ++pos_;
        return ValidUtf8(body) == body;
      }
      // Without the cast, bytes from 0x80 up would be negative where char is signed and be refused
      // as control characters.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      ++pos_;
      if (c != '\\') continue;
      if (AtEnd()) return false;
      const char e = s_[pos_++];
      if (e == 'u') {
        for (int k = 0; k < 4; ++k) {
          if (!IsHex(Peek())) return false;
          ++pos_;
        }
      } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
        return false;
      }
    }
    return false;
  }

  bool Digits() {
    const std::size_t start = pos_;
    while (!AtEnd() && IsDigit(s_[pos_])) ++pos_;
    return pos_ > start;
  }

  bool Number() {
    Eat('-');
    // A single 0, or digits that do not begin with 0.
    if (!Eat('0') && !Digits()) return false;
    if (Eat('.') && !Digits()) return false;
    if (Peek() == 'e' || Peek() == 'E') {
      ++pos_;
      if (!Eat('+')) Eat('-');
      if (!Digits()) return false;
    }
    return true;
  }

  std::string_view s_;
  std::size_t pos_ = 0;
};

bool IsCapital(char32_t c) { return c >= U'A' && c <= U'Z'; }

// Needs from + count to lie within chars; the length test in IsResultCodeShape sees to that.
bool AllCapitals(const std::vector<char32_t>& chars, std::size_t from, std::size_t count) {
  for (std::size_t k = from; k < from + count; ++k) {
    if (!IsCapital(chars[k])) return false;
  }
  return true;
}

}  // namespace

bool IsJsonText(std::string_view text) { return JsonReader(text).WholeText(); }

bool IsResultCodeShape(std::string_view code, double score, int stepNo) {
  if (ValidUtf8(code) != code) return false;
  const std::vector<char32_t> chars = DecodeUtf8(code);
  // The score is cut to a whole number first: 57.9 counts as "57" and asks for two letters, 98765
  // for four.
  const std::size_t digits =
      std::min<std::size_t>(4, std::to_string(static_cast<long>(score)).size());
  const std::size_t fast = stepNo <= 100 ? 1 : 0;
  // Four letters, "-", the initial, the mark, the digits, "-", four letters.
  if (chars.size() != 4 + 1 + 1 + fast + digits + 1 + 4) return false;
  // Index 5, the initial, may be any character. For score 1234 at step 100 the length is 16: "Z"
  // at 6, letters at 7 to 10, "-" at 11, the last four from 12.
  const std::size_t middle = 6;
  return AllCapitals(chars, 0, 4) && chars[4] == U'-' && (fast == 0 || chars[middle] == U'Z') &&
         AllCapitals(chars, middle, fast + digits) && chars[middle + fast + digits] == U'-' &&
         AllCapitals(chars, chars.size() - 4, 4);
}

}  // namespace taldrift::checks
