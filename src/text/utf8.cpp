/*
 * Converts between UTF-8 bytes and code points, and maps single characters through a table of
 * upper-case runs. SequenceLength alone decides what is well formed, and the decoding, checking,
 * repairing and counting functions all rest on it. Decoding does not fail on malformed input: it
 * puts in kReplacementChar and goes on.
 */
#include "taldrift/utf8.h"

#include <cstdint>

namespace taldrift {

namespace {

// The characters first, first + stride and so on up to last, all moved by the same delta.
// UpperChar divides by stride, so it must not be 0.
struct UpperRun {
  char32_t first;
  char32_t last;
  std::int32_t delta;
  std::uint32_t stride;
};

constexpr UpperRun kUpperRuns[] = {
#include "text/upper_table.inc"
};

// Length of the well-formed sequence at the start of `s`, or 0.
std::size_t SequenceLength(std::string_view s, char32_t& out) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  // Read without a size check, so `s` must not be empty; the callers loop only while text is left.
  const unsigned char b0 = byte(0);
  if (b0 < 0x80) {
    out = b0;
    return 1;
  }
  std::size_t n = 0;
  char32_t c = 0;
  char32_t min = 0;
  // C0 and C1 could start only overlong forms of ASCII, and bytes above F4 only values past
  // 10FFFF, so they are no lead bytes.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    n = 2, c = b0 & 0x1Fu, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    n = 3, c = b0 & 0x0Fu, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    n = 4, c = b0 & 0x07u, min = 0x10000;
  } else {
    return 0;
  }
  if (s.size() < n) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    const unsigned char b = byte(i);
    if ((b & 0xC0u) != 0x80u) return 0;
    c = (c << 6) | (b & 0x3Fu);
  }
  // The lead byte alone does not rule these out: E0 80 80 decodes to 0, below its min of 0x800,
  // and ED A0 80 to the surrogate D800.
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  out = c;
  return n;
}

}  // namespace

std::vector<char32_t> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> chars;
  chars.reserve(text.size());
  while (!text.empty()) {
    char32_t c = 0;
    std::size_t n = SequenceLength(text, c);
    if (n == 0) {
      c = kReplacementChar;
      // Only one byte is skipped, so a good character after a broken sequence survives: E2 82 41
      // gives two replacements, then "A".
      n = 1;
    }
    chars.push_back(c);
    text.remove_prefix(n);
  }
  return chars;
}

void AppendUtf8(std::string& out, char32_t c) {
  const auto put = [&](std::uint32_t v) { out.push_back(static_cast<char>(v)); };
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacementChar;
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0u | (c >> 6));
    put(0x80u | (c & 0x3Fu));
  } else if (c < 0x10000) {
    // For example, 20AC becomes E2 82 AC.
    put(0xE0u | (c >> 12));
    put(0x80u | ((c >> 6) & 0x3Fu));
    put(0x80u | (c & 0x3Fu));
  } else {
    put(0xF0u | (c >> 18));
    put(0x80u | ((c >> 12) & 0x3Fu));
    put(0x80u | ((c >> 6) & 0x3Fu));
    put(0x80u | (c & 0x3Fu));
  }
}

bool IsValidUtf8(std::string_view text) {
  while (!text.empty()) {
    char32_t c = 0;
    const std::size_t n = SequenceLength(text, c);
    if (n == 0) return false;
    text.remove_prefix(n);
  }
  return true;
}

std::string ValidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : DecodeUtf8(text)) AppendUtf8(out, c);
  return out;
}

std::size_t CountChars(std::string_view text) { return DecodeUtf8(text).size(); }

char32_t UpperChar(char32_t c) {
  for (const UpperRun& run : kUpperRuns) {
    // The test against first guards the unsigned subtraction, which would wrap for a smaller c.
    if (c >= run.first && c <= run.last && (c - run.first) % run.stride == 0) {
      return static_cast<char32_t>(static_cast<std::int64_t>(c) + run.delta);
    }
  }
  return c;
}

}  // namespace taldrift
