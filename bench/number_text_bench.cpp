// Number text against the standard library over the same random doubles: the
// shortest text (ShortestText against std::to_chars, each into a std::string)
// and the reading of those texts (ParseDecimal against std::from_chars with
// the same checks). Half the values are any bit pattern, half like the game's:
// short decimals of moderate size.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "taldrift/number_text.h"

namespace taldrift::bench {

namespace {

// Built once, on the first call, from a fixed seed, so every benchmark in every run sees the same
// numbers. A round adds one or two values and the size is tested only between rounds, so the list
// ends with 4096 or 4097.
const std::vector<double>& Values() {
  static const std::vector<double> values = [] {
    std::mt19937_64 bits(20261220);
    std::vector<double> v;
    while (v.size() < 4096) {
      const std::uint64_t b = bits();
      double any = 0;
      std::memcpy(&any, &b, sizeof any);
      // Infinities and NaNs are dropped, and the sign is removed because StdParse refuses a
      // leading minus.
      if (std::isfinite(any)) v.push_back(std::fabs(any));
      // Gives 0 to 999.999 in thousandths: a remainder of 123456 becomes 123.456.
      v.push_back(static_cast<double>(bits() % 1000000) / 1000.0);
    }
    return v;
  }();
  return values;
}

// The shortest form of a double takes at most 24 characters, so the buffer cannot run out and the
// error code needs no test. to_chars writes no terminator; result.ptr marks the end.
std::string StdText(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

const std::vector<std::string>& Texts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> t;
    for (const double v : Values()) t.push_back(StdText(v));
    return t;
  }();
  return texts;
}

// The empty test must precede front(). from_chars stops at the first character it cannot use, so
// "1.5x" is refused by ptr != end, and it accepts "inf" and "nan", which isfinite refuses.
std::optional<double> StdParse(std::string_view word) {
  if (word.empty() || word.front() == '-') return std::nullopt;
  double value = 0;
  const char* end = word.data() + word.size();
  const auto [ptr, ec] = std::from_chars(word.data(), end, value);
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

template <typename F>
void OverValues(benchmark::State& state, F text) {
  // Fetched before the timed loop, so building the list is not measured.
  const std::vector<double>& values = Values();
  for (auto _ : state) {
    for (const double v : values) benchmark::DoNotOptimize(text(v));
  }
  // One iteration is a pass over the whole list; counting items gives the rate per number.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

template <typename F>
void OverTexts(benchmark::State& state, F parse) {
  // The first call also builds Values() and formats it, again outside the timing.
  const std::vector<std::string>& texts = Texts();
  for (auto _ : state) {
    for (const std::string& t : texts) benchmark::DoNotOptimize(parse(t));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}

void BM_NumberText_ShortestText(benchmark::State& state) { OverValues(state, ShortestText); }
void BM_NumberText_StdToChars(benchmark::State& state) { OverValues(state, StdText); }
void BM_NumberText_ParseDecimal(benchmark::State& state) { OverTexts(state, ParseDecimal); }
void BM_NumberText_StdFromChars(benchmark::State& state) { OverTexts(state, StdParse); }

// The time shown is for a whole pass: 410 µs means about 0.1 µs per number.
BENCHMARK(BM_NumberText_ShortestText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NumberText_StdToChars)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NumberText_ParseDecimal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NumberText_StdFromChars)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace taldrift::bench
