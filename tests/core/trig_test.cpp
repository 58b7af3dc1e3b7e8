// The portable sine and cosine against an independent reference: libquadmath's
// 113-bit sinq and cosq (under WebAssembly the C library's binary128 sinl and
// cosl), rounded once to double. A case counts only where the
// reference is decisive, that is where the 113-bit value lies clearly away from
// a halfway point between two doubles; the check of that is part of the test.

#include "numeric/trig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "bits.h"
#include "taldrift/flight_state.h"

#if defined(__EMSCRIPTEN__)
// WebAssembly's long double is IEEE binary128, and musl's sinl and cosl for it
// (from FreeBSD's 113-bit code) are as good as libquadmath's.
using Quad = long double;
inline Quad sinq(Quad x) { return sinl(x); }
inline Quad cosq(Quad x) { return cosl(x); }
#else
__extension__ typedef __float128 Quad;

extern "C" {
Quad sinq(Quad);
Quad cosq(Quad);
}
#endif

namespace taldrift::testing {
namespace {

// sinq and cosq are good to a few units of 2^-112; anything nearer a halfway
// point than this leaves the rounding open.
const Quad kDecisive = static_cast<Quad>(0x1.0p-100);

struct Reference {
  double value = 0;
  bool decisive = false;
};

Reference Round(Quad exact) {
  const double d = static_cast<double>(exact);  // rounds to nearest, ties to even
  if (static_cast<Quad>(d) == exact) return {d, true};
  const double other = std::nextafter(d, exact > static_cast<Quad>(d) ? 1e300 : -1e300);
  const Quad halfway = (static_cast<Quad>(d) + static_cast<Quad>(other)) / 2;
  const Quad distance = exact > halfway ? exact - halfway : halfway - exact;
  const Quad size = exact > 0 ? exact : -exact;
  return {d, distance > kDecisive * size};
}

std::string Hex(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%a", v);
  return text;
}

// Bit for bit, so that a zero of the wrong sign fails too.
void ExpectSame(double got, double want, double x, const char* what) {
  EXPECT_EQ(testbits::BitsOf(got), testbits::BitsOf(want))
      << what << "(" << Hex(x) << ") = " << Hex(got) << ", nearest double " << Hex(want);
}

void ExpectNearest(SinCos got, double x) {
  const Reference s = Round(sinq(static_cast<Quad>(x)));
  const Reference c = Round(cosq(static_cast<Quad>(x)));
  ASSERT_TRUE(s.decisive && c.decisive) << "reference not decisive at " << Hex(x);
  ExpectSame(got.sin, s.value, x, "sin");
  ExpectSame(got.cos, c.value, x, "cos");
}

// The angle of a heading exactly as the turn commands compute it.
double HeadingAngle(int degrees) { return static_cast<Int16>(degrees) * kPi / 180; }

TEST(PortableTrig, EveryHeadingIsTheNearestDouble) {
  for (int degrees = 0; degrees < 360; degrees += 15) {
    SCOPED_TRACE(degrees);
    const double x = HeadingAngle(degrees);
    ASSERT_NO_FATAL_FAILURE(ExpectNearest(PortableSinCos(x), x));
    ASSERT_NO_FATAL_FAILURE(ExpectNearest(ComputeSinCos(x), x));
  }
  // A new flight's heading is written as kPi / 2.
  ExpectNearest(PortableSinCos(kPi / 2), kPi / 2);
}

TEST(PortableTrig, TheHeadingWhereWebAssemblysLibmIsOneUlpHigh) {
  EXPECT_EQ(PortableSinCos(HeadingAngle(120)).sin, 0x1.bb67ae8584cb3p-1);
}

// Off the table: every quadrant, both signs, angles next to multiples of pi / 2
// (where the reduction cancels most bits), tiny and larger arguments.
TEST(PortableTrig, ComputedAnglesAreTheNearestDouble) {
  // clang-format off
  std::vector<double> angles = {0.0, -0.0, 1e-300, -1e-300, 1e-8, 0.5, -0.5, 0.7853981633974483,
                                0.7853981633974484, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 10.0, 100.0,
                                -100.0, 12345.678, 1.0e6, -1.5e6};
  // clang-format on
  for (int k = -40; k <= 40; ++k) {
    const double nearMultiple = k * std::numbers::pi / 2;
    for (int step = -3; step <= 3; ++step) {
      angles.push_back(nearMultiple + step * std::ldexp(std::fabs(nearMultiple), -52));
    }
  }
  std::mt19937_64 engine(20261220);
  std::uniform_real_distribution<double> within(-20, 20);
  for (int i = 0; i < 3000; ++i) angles.push_back(within(engine));

  int decided = 0;
  for (const double x : angles) {
    const Reference s = Round(sinq(static_cast<Quad>(x)));
    const Reference c = Round(cosq(static_cast<Quad>(x)));
    if (!s.decisive || !c.decisive) continue;
    ++decided;
    const SinCos got = ComputeSinCos(x);
    ExpectSame(got.sin, s.value, x, "sin");
    ExpectSame(got.cos, c.value, x, "cos");
    ExpectSame(PortableSinCos(x).sin, got.sin, x, "table sin");
  }
  // Only an ill-chosen reference could leave many cases undecided.
  EXPECT_GT(decided, static_cast<int>(angles.size()) - 5);
}

TEST(PortableTrig, NonFiniteAnglesGiveNaN) {
  for (const double x :
       {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN()}) {
    const SinCos t = PortableSinCos(x);
    EXPECT_TRUE(std::isnan(t.sin) && std::isnan(t.cos)) << x;
  }
}

}  // namespace
}  // namespace taldrift::testing
