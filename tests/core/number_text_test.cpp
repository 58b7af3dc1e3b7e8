// Number text: the portable implementations must give exactly what the
// standard library's <charconv> gives, since the WebAssembly build uses them
// and its output is compared byte for byte with the native build's.

#include "taldrift/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace taldrift {
namespace {

std::string StdShortest(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

void ExpectSameText(double value) {
  ASSERT_EQ(detail::ShortestTextPortable(value), StdShortest(value))
      << "bits 0x" << std::hex << std::bit_cast<std::uint64_t>(value);
}

TEST(NumberText, ShortestMatchesCharconvOnEdgeValues) {
  const double lim_min = std::numeric_limits<double>::min();
  const double lim_max = std::numeric_limits<double>::max();
  const double denorm = std::numeric_limits<double>::denorm_min();
  const std::vector<double> values = {0.0,
                                      -0.0,
                                      1.0,
                                      -1.0,
                                      0.25,
                                      0.1,
                                      0.3,
                                      100,
                                      1e21,
                                      1e22,
                                      1e23,
                                      123456789012345678.0,
                                      1e-5,
                                      1e-7,
                                      1e-8,
                                      5e-324,
                                      9007199254740993.0,
                                      169.3,
                                      121.2,
                                      3.14159265358979,
                                      -8.08e-16,
                                      0.5 * 0.5,
                                      2.0 / 3.0,
                                      lim_min,
                                      lim_max,
                                      denorm,
                                      std::nextafter(1.0, 2.0),
                                      std::nextafter(1.0, 0.0),
                                      1.0 / 1024,
                                      4503599627370496.0,
                                      1e15,
                                      1e16,
                                      1e17,
                                      12345.678,
                                      std::numeric_limits<double>::infinity(),
                                      -std::numeric_limits<double>::infinity()};
  for (double v : values) ExpectSameText(v);
  EXPECT_EQ(detail::ShortestTextPortable(std::nan("")), StdShortest(std::nan("")));
}

// Powers of two sit where the gap below is half the gap above, the case in
// which the nearest shortest digits are not the correctly rounded ones.
TEST(NumberText, ShortestMatchesCharconvAtEveryPowerOfTwo) {
  for (int e = -1074; e <= 1023; ++e) {
    const double p = std::ldexp(1.0, e);
    ExpectSameText(p);
    ExpectSameText(std::nextafter(p, 0.0));
    ExpectSameText(std::nextafter(p, HUGE_VAL));
  }
}

TEST(NumberText, ShortestMatchesCharconvOnRandomDoubles) {
  std::mt19937_64 bits(20261220);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::uniform_int_distribution<int> exponent(-30, 30);
  for (int i = 0; i < 100000; ++i) {
    const double any = std::bit_cast<double>(bits());
    if (std::isfinite(any)) ExpectSameText(any);
    // Values like the game's: moderate magnitudes, sums of short decimals.
    ExpectSameText(unit(bits) * std::pow(10.0, exponent(bits)));
    ExpectSameText(static_cast<double>(bits() % 100000) / 1000.0);
  }
}

TEST(NumberText, ShortestTextReadsBack) {
  std::mt19937_64 bits(7);
  for (int i = 0; i < 20000; ++i) {
    const double v = std::fabs(std::bit_cast<double>(bits()));
    if (!std::isfinite(v)) continue;
    const auto back = detail::ParseDecimalPortable(detail::ShortestTextPortable(v));
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(std::bit_cast<std::uint64_t>(*back), std::bit_cast<std::uint64_t>(v));
  }
}

std::optional<double> StdParse(std::string_view word) {
  if (word.empty() || word.front() == '-') return std::nullopt;
  double value = 0;
  const char* end = word.data() + word.size();
  const auto [ptr, ec] = std::from_chars(word.data(), end, value);
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

TEST(NumberText, ParseMatchesCharconv) {
  const std::vector<std::string> words = {"0",
                                          "0.5",
                                          ".5",
                                          "5.",
                                          "00.5",
                                          "1e5",
                                          "1E+5",
                                          "2.5e-3",
                                          "0.0e0",
                                          "1e-400",
                                          "4e-320",
                                          "2.4703282292062328e-324",
                                          "2.4703282292062327e-324",
                                          "1e400",
                                          "1.7976931348623158e308",
                                          "1.7976931348623159e308",
                                          "0.99999999999999994",
                                          "0.999999999999999999",
                                          ".",
                                          "",
                                          "e5",
                                          "1e",
                                          "1e+",
                                          "-1",
                                          "+1",
                                          "inf",
                                          "nan",
                                          "0x1p3",
                                          "1.2.3",
                                          "1 ",
                                          " 1",
                                          "1,5",
                                          "١",
                                          "0.1234567890123456789012345678901234567890"};
  for (const std::string& w : words) {
    const auto mine = detail::ParseDecimalPortable(w);
    const auto theirs = StdParse(w);
    ASSERT_EQ(mine.has_value(), theirs.has_value()) << "'" << w << "'";
    if (mine) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(*mine), std::bit_cast<std::uint64_t>(*theirs)) << w;
    }
    EXPECT_EQ(ParseDecimal(w).has_value(), theirs.has_value()) << w;
  }
}

TEST(NumberText, ParseIgnoresTheProcessLocale) {
  // A GUI toolkit may switch LC_NUMERIC to a locale with a decimal comma.
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = old ? old : "C";
  const bool switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr ||
                        std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") != nullptr;
  EXPECT_EQ(detail::ParseDecimalPortable("0.25"), 0.25);
  EXPECT_EQ(detail::ShortestTextPortable(0.25), "0.25");
  std::setlocale(LC_NUMERIC, saved.c_str());
  if (!switched) GTEST_SKIP() << "no locale with a decimal comma installed";
}

}  // namespace
}  // namespace taldrift
