#pragma once
// Numbers as text, the same on every platform and in every locale.
//
// ShortestText writes the shortest decimal that reads back as the same double,
// character for character what std::to_chars(double) writes: the shortest digits
// (the nearest such if several), in fixed notation when that is no longer than
// scientific ("0.25", "100", "1e-08", "1.5e+22"). ParseDecimal reads an unsigned
// decimal as std::from_chars does: "1", ".5", "5.", "2.5e-3", the whole word,
// finite; a value that rounds to zero from non-zero digits is out of range.
//
// One implementation serves every build, the WebAssembly one too, whose libc++
// has no floating-point <charconv>: the shortest digits come from fmt, the
// reading from fast_float, the layout is the core's own. None of it depends on
// the process locale, which a GUI toolkit may have set to one with a decimal
// comma.

#include <optional>
#include <string>
#include <string_view>

namespace taldrift {

std::string ShortestText(double value);
void AppendShortest(std::string& out, double value);

std::optional<double> ParseDecimal(std::string_view word);

}  // namespace taldrift
