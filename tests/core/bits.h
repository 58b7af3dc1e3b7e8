#pragma once
// The bits of a double, for comparing results bit for bit. (std::bit_cast is
// missing from the libc++ of the WebAssembly build, where these tests run too.)

#include <cstdint>
#include <cstring>

namespace taldrift::testbits {

inline std::uint64_t BitsOf(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

inline double DoubleOf(std::uint64_t bits) {
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace taldrift::testbits
