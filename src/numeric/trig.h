#pragma once
// Sine and cosine from IEEE double arithmetic alone, so that the time step and
// the ship's outline come out bit for bit the same on every platform: a
// platform's libm may be a unit in the last place off (WebAssembly's is, at
// 120 degrees), and the game's results would follow it.

namespace taldrift {

struct SinCos {
  double sin = 0;
  double cos = 0;
};

// The sine and cosine of x, each the double nearest to the exact value for every
// angle the game uses (HeadingDeg * kPi / 180 and kPi / 2). The angles of the 24
// headings are answered from a table that this function fills itself at first
// use; any other angle is computed.
SinCos PortableSinCos(double x);

// The computation behind PortableSinCos, without the table: the argument reduced
// by pi / 2 held to 160 bits, then the Taylor series in double-double arithmetic
// (about 100 correct bits), rounded once to double. Below |x| = 1.6e6 the
// reduction is exact to the last of those bits, so a result misses the nearest
// double only when the exact value lies within about 2^-100 of it of a halfway
// point. Beyond, the reduction loses bits with the size of x (a few units in the
// 8th digit at 1e9), and from about 1e20 the result is NaN; the game's angles all
// lie below 2 pi. Infinity and NaN give NaN.
SinCos ComputeSinCos(double x);

}  // namespace taldrift
