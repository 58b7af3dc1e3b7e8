#include "taldrift/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <version>

namespace taldrift {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal significand of `digits` (no point, first digit non-zero) times
// 10^(exponent - digits.size() + 1): the value d.ddd × 10^exponent.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

// The value correctly rounded to `precision` significant digits. snprintf's %e
// rounds correctly on every libc we build with; its radix character may be the
// locale's, so only the digits and the exponent are taken from its text.
Decimal RoundedTo(double magnitude, int precision) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, magnitude);
  Decimal d;
  const char* p = buffer;
  for (; *p != '\0' && *p != 'e'; ++p) {
    if (IsDigit(*p)) d.digits += *p;
  }
  d.exponent = (*p == 'e') ? std::atoi(p + 1) : 0;
  return d;
}

// Reads d.ddd × 10^exponent back as a double. Written as whole digits and an
// exponent, the text has no radix character, so strtod reads it the same in
// every locale; a value that underflows reads as zero and so fails to match.
double ReadBack(const Decimal& d) {
  std::string text = d.digits;
  text += 'e';
  text += std::to_string(d.exponent - static_cast<int>(d.digits.size()) + 1);
  return std::strtod(text.c_str(), nullptr);
}

// The neighbouring significand one unit in the last place up or down, with the
// exponent adjusted when the digit count would change.
Decimal Neighbour(Decimal d, int step) {
  const std::size_t width = d.digits.size();
  std::string& s = d.digits;
  if (step > 0) {
    std::size_t i = width;
    while (i > 0 && s[i - 1] == '9') s[--i] = '0';
    if (i == 0) {
      s.insert(s.begin(), '1');
      s.pop_back();
      ++d.exponent;
    } else {
      ++s[i - 1];
    }
  } else {
    std::size_t i = width;
    while (i > 0 && s[i - 1] == '0') s[--i] = '9';
    --s[i - 1];
    if (s[0] == '0') {
      s.erase(s.begin());
      s.push_back('9');
      --d.exponent;
    }
  }
  return d;
}

bool RoundTrips(const Decimal& d, double magnitude) {
  return !d.digits.empty() && d.digits[0] != '0' && ReadBack(d) == magnitude;
}

// The shortest significand that reads back as `magnitude` (positive, finite).
// More digits only come closer, so the shortest length is found by bisection;
// at that length the correctly rounded digits are the nearest, and where the
// value sits at a power of two its wider upper gap may admit only the next
// significand up.
Decimal Shortest(double magnitude) {
  auto fits = [&](int precision, Decimal* out) {
    Decimal d = RoundedTo(magnitude, precision);
    if (RoundTrips(d, magnitude)) {
      *out = d;
      return true;
    }
    for (int step : {1, -1}) {
      const Decimal n = Neighbour(d, step);
      if (n.digits.size() == static_cast<std::size_t>(precision) && RoundTrips(n, magnitude)) {
        *out = n;
        return true;
      }
    }
    return false;
  };
  int low = 1;
  int high = 17;  // 17 significant digits always read back
  Decimal best;
  fits(high, &best);
  while (low < high) {
    const int mid = (low + high) / 2;
    Decimal d;
    if (fits(mid, &d)) {
      high = mid;
      best = d;
    } else {
      low = mid + 1;
    }
  }
  // Shortest: no trailing zeros are needed to read back.
  while (best.digits.size() > 1 && best.digits.back() == '0') best.digits.pop_back();
  return best;
}

std::string Fixed(const Decimal& d) {
  const int n = static_cast<int>(d.digits.size());
  const int e = d.exponent;
  if (e >= n - 1) return d.digits + std::string(static_cast<std::size_t>(e - n + 1), '0');
  if (e >= 0) {
    const auto split = static_cast<std::size_t>(e + 1);
    return d.digits.substr(0, split) + "." + d.digits.substr(split);
  }
  return "0." + std::string(static_cast<std::size_t>(-e - 1), '0') + d.digits;
}

std::string Scientific(const Decimal& d) {
  std::string out(1, d.digits[0]);
  if (d.digits.size() > 1) {
    out += '.';
    out.append(d.digits, 1, std::string::npos);
  }
  const int e = d.exponent;
  out += (e < 0) ? "e-" : "e+";
  const int magnitude = e < 0 ? -e : e;
  if (magnitude < 10) out += '0';
  out += std::to_string(magnitude);
  return out;
}

// The unsigned decimal grammar of from_chars: digits, an optional point with
// digits, at least one digit in all, then optionally e or E, a sign and digits.
// Returns whether the mantissa holds a non-zero digit, or nothing if malformed.
std::optional<bool> CheckGrammar(std::string_view word) {
  std::size_t i = 0;
  std::size_t digits = 0;
  bool nonzero = false;
  auto take_digits = [&] {
    for (; i < word.size() && IsDigit(word[i]); ++i) {
      ++digits;
      nonzero = nonzero || word[i] != '0';
    }
  };
  take_digits();
  if (i < word.size() && word[i] == '.') {
    ++i;
    take_digits();
  }
  if (digits == 0) return std::nullopt;
  if (i < word.size() && (word[i] == 'e' || word[i] == 'E')) {
    ++i;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
    const std::size_t start = i;
    for (; i < word.size() && IsDigit(word[i]); ++i) {
    }
    if (i == start) return std::nullopt;
  }
  if (i != word.size()) return std::nullopt;
  return nonzero;
}

}  // namespace

namespace detail {

std::string ShortestTextPortable(double value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isinf(value)) return sign + "inf";
  if (value == 0) return sign + "0";
  const Decimal d = Shortest(std::fabs(value));
  std::string fixed = Fixed(d);
  std::string scientific = Scientific(d);
  if (fixed.size() > scientific.size()) return sign + scientific;
  // A whole number in fixed notation is written with its exact digits, as
  // printf's %.0f does, not the shortest digits padded with zeros; the length
  // is the same.
  if (d.exponent >= static_cast<int>(d.digits.size()) - 1) {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", std::fabs(value));
    fixed = buffer;
  }
  return sign + fixed;
}

std::optional<double> ParseDecimalPortable(std::string_view word) {
  const std::optional<bool> nonzero = CheckGrammar(word);
  if (!nonzero) return std::nullopt;
  // The grammar holds only digits, '.', 'e' and signs; the point is swapped
  // for the C library's radix character of the moment.
  std::string text(word);
  if (const std::size_t point = text.find('.'); point != std::string::npos) {
    char radix[8];
    std::snprintf(radix, sizeof radix, "%.1f", 0.0);  // "0.0" or "0,0"
    text.replace(point, 1, std::string(radix + 1, std::strlen(radix) - 2));
  }
  const double value = std::strtod(text.c_str(), nullptr);
  if (!std::isfinite(value) || (value == 0 && *nonzero)) return std::nullopt;
  return value;
}

}  // namespace detail

std::string ShortestText(double value) {
#if defined(__cpp_lib_to_chars)
  char buffer[32];  // the longest shortest form is 24 characters
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
#else
  return detail::ShortestTextPortable(value);
#endif
}

void AppendShortest(std::string& out, double value) { out += ShortestText(value); }

std::optional<double> ParseDecimal(std::string_view word) {
#if defined(__cpp_lib_to_chars)
  if (word.empty() || word.front() == '-') return std::nullopt;
  double value = 0;
  const char* end = word.data() + word.size();
  const auto [ptr, ec] = std::from_chars(word.data(), end, value);
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
#else
  return detail::ParseDecimalPortable(word);
#endif
}

}  // namespace taldrift
