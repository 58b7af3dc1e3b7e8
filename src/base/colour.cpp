/*
 * Renders a colour as '#' and six lower-case hex digits, red first.
 */
#include "taldrift/colour.h"

#include <array>

namespace taldrift {

std::string ToHex(Colour c) {
  constexpr std::array<char, 16> kDigits = {'0', '1', '2', '3', '4', '5', '6', '7',
                                            '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
  std::string out = "#";
  for (std::uint8_t v : {c.r, c.g, c.b}) {
    // High nibble first: 200 gives c, then 8.
    out += kDigits[v >> 4];
    out += kDigits[v & 0x0F];
  }
  return out;
}

}  // namespace taldrift
