// Number text: exactly what the standard library's <charconv> gives, since the
// WebAssembly build's output is compared byte for byte with the native
// build's. Natively every value is held against std::to_chars and
// std::from_chars. The WebAssembly build's libc++ has neither for double;
// there the texts of the same values are held against a digest of what
// <charconv> gave for them, recorded here and checked again by every native
// run. The values come from the raw bits of mt19937_64 and from exact
// arithmetic, so both builds see the same ones.

#include "taldrift/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "bits.h"

namespace taldrift {
namespace {

#if defined(__cpp_lib_to_chars)
constexpr bool kHaveCharconv = true;

std::string StdShortest(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::optional<double> StdParse(std::string_view word) {
  if (word.empty() || word.front() == '-') return std::nullopt;
  double value = 0;
  const char* end = word.data() + word.size();
  const auto [ptr, ec] = std::from_chars(word.data(), end, value);
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}
#else
constexpr bool kHaveCharconv = false;
#endif

// FNV-1a over a sequence of texts.
class Digest {
 public:
  void Add(std::string_view text) {
    for (const char c : text) Mix(static_cast<unsigned char>(c));
    Mix('\n');
  }
  std::uint64_t value() const { return value_; }

 private:
  void Mix(unsigned char c) { value_ = (value_ ^ c) * 0x100000001b3; }
  std::uint64_t value_ = 0xcbf29ce484222325;
};

std::string Hex(std::uint64_t bits) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(bits));
  return text;
}

std::string Bits(double value) { return Hex(testbits::BitsOf(value)); }

// ShortestText of every value against std::to_chars, stopping at the first
// difference; and the digest of the texts against `charconv_digest`, which
// natively must be the digest of std::to_chars's texts.
::testing::AssertionResult SameTextsAsCharconv(const std::vector<double>& values,
                                               std::uint64_t charconv_digest) {
  Digest mine;
  Digest theirs;
  for (const double v : values) {
    const std::string text = ShortestText(v);
    mine.Add(text);
#if defined(__cpp_lib_to_chars)
    const std::string want = StdShortest(v);
    if (text != want) {
      return ::testing::AssertionFailure()
             << "bits " << Bits(v) << ": '" << text << "', std::to_chars '" << want << "'";
    }
    theirs.Add(want);
#endif
  }
  if (kHaveCharconv && theirs.value() != charconv_digest) {
    return ::testing::AssertionFailure()
           << "the recorded digest is not std::to_chars's " << Hex(theirs.value());
  }
  if (mine.value() != charconv_digest) {
    return ::testing::AssertionFailure() << "the texts' digest " << Hex(mine.value())
                                         << " is not std::to_chars's " << Hex(charconv_digest);
  }
  return ::testing::AssertionSuccess();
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
                                      0x1p64,
                                      std::nextafter(0x1p64, 0.0),
                                      0x1p70 + 0x1p18,
                                      9.999999999999999e21,
                                      12345.678,
                                      std::numeric_limits<double>::infinity(),
                                      -std::numeric_limits<double>::infinity(),
                                      std::nan(""),
                                      -std::nan("")};
  EXPECT_TRUE(SameTextsAsCharconv(values, 0xb7cc99bd433ad183));
}

// Powers of two sit where the gap below is half the gap above, the case in
// which the nearest shortest digits are not the correctly rounded ones.
TEST(NumberText, ShortestMatchesCharconvAtEveryPowerOfTwo) {
  std::vector<double> values;
  for (int e = -1074; e <= 1023; ++e) {
    const double p = std::ldexp(1.0, e);
    values.insert(values.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, HUGE_VAL)});
  }
  EXPECT_TRUE(SameTextsAsCharconv(values, 0x66f0054c413d9be5));
}

// Any bit pattern, and values like the game's: moderate magnitudes and sums of
// short decimals.
std::vector<double> RandomDoubles(std::uint64_t seed, int count) {
  std::mt19937_64 bits(seed);
  std::vector<double> powers = {1};  // near 1e-30 to 1e30, by IEEE arithmetic alone
  for (double p = 10; powers.size() <= 30; p *= 10) powers.insert(powers.end(), {p, 1 / p});
  std::vector<double> values;
  for (int i = 0; i < count; ++i) {
    const double any = testbits::DoubleOf(bits());
    if (std::isfinite(any)) values.push_back(any);
    const double unit = static_cast<double>(bits() >> 11) * 0x1p-53;
    values.push_back(unit * powers[bits() % powers.size()]);
    values.push_back(static_cast<double>(bits() % 100000) / 1000.0);
  }
  return values;
}

TEST(NumberText, ShortestMatchesCharconvOnRandomDoubles) {
  EXPECT_TRUE(SameTextsAsCharconv(RandomDoubles(20261220, 100000), 0x3575d55d5f197ab6));
}

TEST(NumberText, ShortestTextReadsBack) {
  for (const double any : RandomDoubles(7, 20000)) {
    const double v = std::fabs(any);
    const auto back = ParseDecimal(ShortestText(v));
    ASSERT_TRUE(back.has_value()) << Bits(v);
    ASSERT_EQ(testbits::BitsOf(*back), testbits::BitsOf(v));
  }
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
                                          "0e-999999",
                                          "1e-400",
                                          "0.0000e-400",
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
                                          "infinity",
                                          "nan",
                                          "0x1p3",
                                          "1.2.3",
                                          "1 ",
                                          " 1",
                                          "1,5",
                                          "١",
                                          "0.1234567890123456789012345678901234567890"};
  // Each word's result as text: "-" for rejected, else the value's bits.
  Digest mine;
  Digest theirs;
  for (const std::string& w : words) {
    const auto got = ParseDecimal(w);
    mine.Add(got ? Bits(*got) : "-");
#if defined(__cpp_lib_to_chars)
    const auto want = StdParse(w);
    ASSERT_EQ(got.has_value(), want.has_value()) << "'" << w << "'";
    if (got) {
      EXPECT_EQ(Bits(*got), Bits(*want)) << w;
    }
    theirs.Add(want ? Bits(*want) : "-");
#endif
  }
  const std::uint64_t charconv_digest = 0xe11434d8e0013550;
  if (kHaveCharconv) {
    EXPECT_EQ(Hex(theirs.value()), Hex(charconv_digest));
  }
  EXPECT_EQ(Hex(mine.value()), Hex(charconv_digest));
}

TEST(NumberText, IgnoresTheProcessLocale) {
  // A GUI toolkit may switch LC_NUMERIC to a locale with a decimal comma.
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = old ? old : "C";
  const bool switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr ||
                        std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") != nullptr;
  EXPECT_EQ(ParseDecimal("0.25"), 0.25);
  EXPECT_EQ(ShortestText(0.25), "0.25");
  std::setlocale(LC_NUMERIC, saved.c_str());
  if (!switched) GTEST_SKIP() << "no locale with a decimal comma installed";
}

}  // namespace
}  // namespace taldrift
