#pragma once
// One line of a flight script, parsed into the event it names. Parsing reads
// the line only; it runs nothing, so a bad line is found before any of it acts.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "taldrift/controls.h"

namespace taldrift {

namespace script {

// An empty line or a comment.
struct Skip {};
struct Seed {
  std::uint64_t value = 0;
};
struct Random {
  std::vector<double> values;
};
struct Area {
  double width = 0;
  double height = 0;
};
struct Load {};
struct Paint {};
struct Click {
  ControlId control = ControlId::ButAcc0;
};
struct Key {
  int code = 0;
};
struct Type {
  std::string text;  // already valid UTF-8
};
struct State {};
struct History {};
struct Ops {};
// Prints the record of the flight so far, as Save flight writes it.
struct Record {};
struct Aids {};
struct Log {};
struct Proportions {
  bool on = false;
};

// Why a line is bad input, without the line itself.
struct Error {
  std::string reason;
};

}  // namespace script

using ScriptEvent =
    std::variant<script::Skip, script::Seed, script::Random, script::Area, script::Load,
                 script::Paint, script::Click, script::Key, script::Type, script::State,
                 script::History, script::Ops, script::Record, script::Aids, script::Log,
                 script::Proportions, script::Error>;

// The largest width or height that `area` accepts, in millimetres. With it
// every coordinate the game computes stays a finite double.
inline constexpr double kMaxAreaMillimetres = 100000;

// Parses one line, given without its line feed. One carriage return at its
// end is dropped first, so scripts saved with CRLF line ends read the same.
ScriptEvent ParseScriptLine(std::string_view line);

}  // namespace taldrift
