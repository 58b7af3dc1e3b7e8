#include "taldrift/number_text.h"

#include <fast_float/fast_float.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace taldrift {

namespace {

__extension__ using Uint128 = unsigned __int128;

// Longer than the longest text: a sign, 17 digits, a point and "e-308".
constexpr std::size_t kTextSize = 32;

// The decimal digits of `value`, at least `width` of them (zeros in front).
template <typename Unsigned>
char* WriteDigits(char* out, Unsigned value, int width = 1) {
  char reversed[40];
  int n = 0;
  for (; value != 0 || n < width; value /= 10) {
    reversed[n++] = static_cast<char>('0' + static_cast<int>(value % 10));
  }
  return std::reverse_copy(reversed, reversed + n, out);
}

// The shortest digits of a positive finite double that read back as it (the
// nearest such if several): fmt's Dragonbox, the search behind its `{}`, taken
// directly. Only the digits and the exponent are fmt's. Its layout is not
// std::to_chars's (it writes 1e15 in full and 1e-4 as "0.0001"), and its
// writers, compiled format strings too, bring their locale and padding code
// with them: some 200 KB more in the page, where Dragonbox alone makes it
// smaller than the printf-based search it replaced.
struct Shortest {
  char digits[20];
  int count = 0;     // significant digits, 1 to 17, the last one non-zero
  int exponent = 0;  // the value is d.ddd × 10^exponent
};

Shortest ShortestDigits(double magnitude) {
  const auto decimal = fmt::detail::dragonbox::to_decimal(magnitude);
  std::uint64_t significand = decimal.significand;  // × 10^decimal.exponent
  int exponent = decimal.exponent;
  while (significand % 10 == 0) {
    significand /= 10;
    ++exponent;
  }
  Shortest s;
  s.count = static_cast<int>(WriteDigits(s.digits, significand) - s.digits);
  s.exponent = exponent + s.count - 1;
  return s;
}

// A whole number below 10^22 in its exact digits, as std::to_chars writes one
// in fixed notation (not the shortest digits padded with zeros: above 2^53 the
// two differ, in the same length).
char* WriteWhole(char* out, double magnitude) {
  if (magnitude < 0x1p64) {
    return WriteDigits(out, static_cast<std::uint64_t>(magnitude));
  }
  int exponent = 0;
  const double fraction = std::frexp(magnitude, &exponent);  // in [0.5, 1), exactly
  const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  const int shift = exponent - 53;  // at least 12 here
  return WriteDigits(out, Uint128{significand} << shift);
}

// The layout of std::to_chars(double): fixed notation when that is no longer
// than scientific, else scientific.
char* WriteMagnitude(char* out, double magnitude) {
  const Shortest s = ShortestDigits(magnitude);
  const int n = s.count;
  const int e = s.exponent;
  const int magnitude_digits = e <= -100 || e >= 100 ? 3 : 2;
  const int scientific_size = n + (n > 1 ? 1 : 0) + 2 + magnitude_digits;
  const int fixed_size = e >= n - 1 ? e + 1 : e >= 0 ? n + 1 : n + 1 - e;
  if (fixed_size > scientific_size) {
    *out++ = s.digits[0];
    if (n > 1) {
      *out++ = '.';
      out = std::copy(s.digits + 1, s.digits + n, out);
    }
    *out++ = 'e';
    *out++ = e < 0 ? '-' : '+';
    return WriteDigits(out, static_cast<unsigned>(e < 0 ? -e : e), 2);
  }
  if (e >= n - 1) return WriteWhole(out, magnitude);
  if (e >= 0) {
    out = std::copy(s.digits, s.digits + e + 1, out);
    *out++ = '.';
    return std::copy(s.digits + e + 1, s.digits + n, out);
  }
  *out++ = '0';
  *out++ = '.';
  out = std::fill_n(out, -e - 1, '0');
  return std::copy(s.digits, s.digits + n, out);
}

char* WriteShortest(char* out, double value) {
  if (std::signbit(value)) *out++ = '-';
  if (std::isnan(value)) return std::copy_n("nan", 3, out);
  if (std::isinf(value)) return std::copy_n("inf", 3, out);
  if (value == 0) {
    *out++ = '0';
    return out;
  }
  return WriteMagnitude(out, std::fabs(value));
}

// Whether the significand of a well-formed word (before any exponent) has a
// digit other than zero.
bool HasNonZeroDigit(std::string_view word) {
  for (const char c : word) {
    if (c == 'e' || c == 'E') return false;
    if (c >= '1' && c <= '9') return true;
  }
  return false;
}

}  // namespace

std::string ShortestText(double value) {
  char text[kTextSize];
  return std::string(text, WriteShortest(text, value));
}

void AppendShortest(std::string& out, double value) {
  char text[kTextSize];
  out.append(text, WriteShortest(text, value));
}

std::optional<double> ParseDecimal(std::string_view word) {
  // fast_float takes a leading '-', which is not part of the grammar.
  if (word.empty() || word.front() == '-') return std::nullopt;
  double value = 0;
  const char* end = word.data() + word.size();
  const auto [ptr, ec] = fast_float::from_chars(word.data(), end, value);
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  // fast_float reads a non-zero word below the least double as zero without an
  // error; std::from_chars calls it out of range.
  if (value == 0 && HasNonZeroDigit(word)) return std::nullopt;
  return value;
}

}  // namespace taldrift
