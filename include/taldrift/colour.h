#pragma once
// An RGB colour, as the surface and the controls use it.

#include <cstdint>
#include <string>

namespace taldrift {

struct Colour {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;

  friend constexpr bool operator==(const Colour&, const Colour&) = default;
};

constexpr Colour Rgb(int r, int g, int b) {
  return Colour{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                static_cast<std::uint8_t>(b)};
}

// "#rrggbb", lower-case hex.
std::string ToHex(Colour c);

}  // namespace taldrift
