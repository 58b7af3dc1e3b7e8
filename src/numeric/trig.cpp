#include "numeric/trig.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "taldrift/flight_state.h"

namespace taldrift {

namespace {

// A double-double: the unevaluated sum hi + lo with |lo| at most half an ulp of
// hi. Every operation below is plain IEEE addition, subtraction, multiplication
// and division in round-to-nearest; the build forbids contraction into fused
// multiply-adds, so no platform rounds differently.
struct Dd {
  double hi = 0;
  double lo = 0;
};

Dd TwoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// Needs |a| >= |b| (or a == 0).
Dd FastTwoSum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

// Dekker's split into two halves of 26 bits each, whose products are exact.
Dd Split(double a) {
  constexpr double kSplitter = 134217729.0;  // 2^27 + 1
  const double c = kSplitter * a;
  const double hi = c - (c - a);
  return {hi, a - hi};
}

Dd TwoProduct(double a, double b) {
  const double p = a * b;
  const Dd as = Split(a);
  const Dd bs = Split(b);
  const double err = ((as.hi * bs.hi - p) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo;
  return {p, err};
}

Dd Add(Dd a, Dd b) {
  const Dd s = TwoSum(a.hi, b.hi);
  const Dd t = TwoSum(a.lo, b.lo);
  Dd r = FastTwoSum(s.hi, s.lo + t.hi);
  r = FastTwoSum(r.hi, r.lo + t.lo);
  return r;
}

Dd Neg(Dd a) { return {-a.hi, -a.lo}; }

Dd Mul(Dd a, Dd b) {
  const Dd p = TwoProduct(a.hi, b.hi);
  return FastTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

Dd Div(Dd a, double b) {
  const double q1 = a.hi / b;
  const Dd p = TwoProduct(q1, b);
  const double rest = ((a.hi - p.hi) - p.lo) + a.lo;
  return FastTwoSum(q1, rest / b);
}

// pi / 2 as the sum of four doubles, 160 bits in all. The first three hold 33
// bits each, so their products with a quadrant count below 2^20 are exact.
constexpr double kPio2Part1 = 0x1.921fb544p+0;
constexpr double kPio2Part2 = 0x1.0b4611a6p-34;
constexpr double kPio2Part3 = 0x1.3198a2ep-69;
constexpr double kPio2Part4 = 0x1.b839a252049c1p-104;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
constexpr double kExactQuadrants = 0x1.0p20;

// Stop the series once a term no longer reaches the last bit of a double-double.
constexpr double kSeriesEnd = 0x1.0p-110;

// sin r and cos r for |r| <= pi / 4 (a little more is harmless): the Taylor
// series, term by term, each term the previous one times -r^2 / ((m+1)(m+2)).
void SeriesSinCos(Dd r, Dd& sinR, Dd& cosR) {
  const Dd minusR2 = Neg(Mul(r, r));
  sinR = r;
  Dd term = r;
  for (double m = 1; std::fabs(term.hi) > kSeriesEnd * std::fabs(r.hi); m = m + 2) {
    term = Div(Mul(term, minusR2), (m + 1) * (m + 2));
    sinR = Add(sinR, term);
  }
  cosR = {1, 0};
  term = {1, 0};
  for (double m = 0; std::fabs(term.hi) > kSeriesEnd; m = m + 2) {
    term = Div(Mul(term, minusR2), (m + 1) * (m + 2));
    cosR = Add(cosR, term);
  }
}

// The angles of the 24 headings, as the pilot's turn commands compute them, and
// their sines and cosines. kPi / 2, the heading of a new flight, is one of them.
struct HeadingTable {
  static constexpr int kHeadings = 24;
  std::array<double, kHeadings> angle{};
  std::array<SinCos, kHeadings> value{};

  HeadingTable() {
    for (int i = 0; i < kHeadings; ++i) {
      const Int16 headingDeg = static_cast<Int16>(15 * i);
      angle[static_cast<std::size_t>(i)] = headingDeg * kPi / 180;
      value[static_cast<std::size_t>(i)] = ComputeSinCos(angle[static_cast<std::size_t>(i)]);
    }
  }
};

}  // namespace

SinCos ComputeSinCos(double x) {
  if (!std::isfinite(x)) return {x - x, x - x};

  // x = k * pi / 2 + r with |r| about pi / 4 at most. x - k * part1 is exact
  // (the two lie within a factor of two of each other), and so are the products
  // with the next two parts; the sums are carried in double-double.
  const double k = std::nearbyint(x * kTwoOverPi);
  Dd r{x, 0};
  if (k != 0 && std::fabs(k) < kExactQuadrants) {
    r = TwoSum(x - k * kPio2Part1, -(k * kPio2Part2));
    r = Add(r, {-(k * kPio2Part3), 0});
    r = Add(r, Neg(TwoProduct(k, kPio2Part4)));
  } else if (k != 0) {
    r.hi = ((x - k * kPio2Part1) - k * kPio2Part2) - k * kPio2Part3 - k * kPio2Part4;
  }

  Dd s;
  Dd c;
  SeriesSinCos(r, s, c);

  // The quadrant, k modulo 4, also for a negative k.
  const auto quadrant = static_cast<std::int64_t>(std::fmod(k, 4.0) + 4) % 4;
  switch (quadrant) {
    case 0:
      return {s.hi, c.hi};
    case 1:
      return {c.hi, -s.hi};
    case 2:
      return {-s.hi, -c.hi};
    default:
      return {-c.hi, s.hi};
  }
}

SinCos PortableSinCos(double x) {
  static const HeadingTable table;
  // The nearest heading's entry answers only for exactly its angle, bit for
  // bit: -0 is not the heading 0, its sine is -0.
  const double slot = std::nearbyint(x * (12 / kPi));
  if (slot >= 0 && slot < HeadingTable::kHeadings) {
    const auto i = static_cast<std::size_t>(slot);
    if (table.angle[i] == x && std::signbit(table.angle[i]) == std::signbit(x)) {
      return table.value[i];
    }
  }
  return ComputeSinCos(x);
}

}  // namespace taldrift
