/*
 * Turns one line of script text into a ScriptEvent and runs nothing. The line is cut at its first
 * blank into a name and a rest, and the name picks the helper that checks the rest. Bad input
 * comes back as a script::Error value with its reason, not as an exception, so a caller has to
 * look at which alternative the variant holds. Names match exactly, case included, and nothing is
 * kept from one line to the next.
 */
#include "session/script_line.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>

#include "taldrift/number_text.h"
#include "taldrift/utf8.h"

namespace taldrift {

namespace {

constexpr char kBlank = ' ';

script::Error Bad(std::string reason) { return script::Error{std::move(reason)}; }

// The words after the event name, split at single blanks. An empty word (two
// blanks in a row, a blank at the end) is kept, and is malformed wherever a
// number is wanted.
std::vector<std::string_view> SplitWords(std::string_view rest) {
  std::vector<std::string_view> words;
  for (;;) {
    const std::size_t blank = rest.find(kBlank);
    // With no blank left, substr takes the whole remainder, so the last word is pushed before the
    // return: "1  2" gives "1", "" and "2". The words are views into the caller's line and must
    // not outlive it.
    words.push_back(rest.substr(0, blank));
    if (blank == std::string_view::npos) return words;
    rest.remove_prefix(blank + 1);
  }
}

// Takes digits only: from_chars accepts no leading blank or plus, and no minus for an unsigned
// type. It stops at the first other character without an error, so "12x" is caught by ptr falling
// short of end. A number above 2^64 - 1 is refused through ec.
std::optional<std::uint64_t> ParseWhole(std::string_view word) {
  std::uint64_t value = 0;
  const char* end = word.data() + word.size();
  const auto [ptr, ec] = std::from_chars(word.data(), end, value);
  if (word.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

ScriptEvent ParseSeed(const std::vector<std::string_view>& words) {
  if (words.size() != 1) return Bad("seed takes one whole number");
  const auto value = ParseWhole(words[0]);
  if (!value) return Bad("malformed whole number");
  return script::Seed{*value};
}

// One bad word refuses the whole line, so no partial list gets out. "random" followed by a lone
// blank arrives as one empty word and fails as malformed, so a returned list has at least one
// value.
ScriptEvent ParseRandom(const std::vector<std::string_view>& words) {
  script::Random event;
  event.values.reserve(words.size());
  for (std::string_view word : words) {
    const auto value = ParseDecimal(word);
    if (!value) return Bad("malformed number");
    // ParseDecimal has already refused a leading minus, so only the upper bound is left to test: 0
    // passes, 1 does not.
    if (!(*value < 1)) return Bad("random value outside [0, 1)");
    event.values.push_back(*value);
  }
  return event;
}

ScriptEvent ParseArea(const std::vector<std::string_view>& words) {
  if (words.size() != 2) return Bad("area takes a width and a height");
  const auto width = ParseDecimal(words[0]);
  const auto height = ParseDecimal(words[1]);
  if (!width || !height) return Bad("malformed number");
  // Zero and exactly 100000 both pass; negative and infinite sizes were stopped by ParseDecimal.
  if (*width > kMaxAreaMillimetres || *height > kMaxAreaMillimetres) {
    return Bad("area larger than 100000 mm");
  }
  return script::Area{*width, *height};
}

ScriptEvent ParseClick(std::string_view name) {
  const auto id = ControlFromName(name);
  if (!id) return Bad("unknown control");
  return script::Click{*id};
}

ScriptEvent ParseKey(std::string_view key) {
  // Has to come before the one-character test, which would refuse the word for its five
  // characters.
  if (key == "enter") return script::Key{kEnterKeyAscii};
  // ValidUtf8 changes the text just where bytes are malformed, so any difference means bad input.
  // The key is not split at blanks: a second blank after "key" is itself the key, code 32.
  if (key.empty() || ValidUtf8(key) != key) return Bad("key takes one character or enter");
  const std::vector<char32_t> chars = DecodeUtf8(key);
  // Counts code points, not bytes: the two bytes C3 A9 are one character, code 233, while a letter
  // with a separate combining accent makes two and is refused.
  if (chars.size() != 1) return Bad("key takes one character or enter");
  return script::Key{static_cast<int>(chars.front())};
}

}  // namespace

ScriptEvent ParseScriptLine(std::string_view line) {
  // Done before the test for an empty line, so that a line holding just a carriage return is
  // skipped too.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.empty() || line.front() == '#') return script::Skip{};

  const std::size_t blank = line.find(kBlank);
  const std::string_view name = line.substr(0, blank);
  // Tells "load" from "load" with a blank after it: both have an empty rest, but the second counts
  // as having arguments and is refused.
  const bool hasRest = blank != std::string_view::npos;
  const std::string_view rest = hasRest ? line.substr(blank + 1) : std::string_view{};

  // Events without arguments.
  const auto bare = [&](ScriptEvent event) -> ScriptEvent {
    if (hasRest) return Bad(std::string(name) + " takes no arguments");
    return event;
  };
  if (name == "load") return bare(script::Load{});
  if (name == "paint") return bare(script::Paint{});
  if (name == "state") return bare(script::State{});
  if (name == "history") return bare(script::History{});
  if (name == "ops") return bare(script::Ops{});
  if (name == "record") return bare(script::Record{});
  if (name == "aids") return bare(script::Aids{});
  if (name == "log") return bare(script::Log{});
  if (name == "proportions") {
    if (hasRest && rest == "on") return script::Proportions{true};
    if (hasRest && rest == "off") return script::Proportions{false};
    return Bad("proportions takes on or off");
  }

  // The name box takes the rest of the line as it stands, blanks included.
  if (name == "type") return script::Type{ValidUtf8(rest)};
  if (name == "key") return hasRest ? ParseKey(rest) : Bad("key takes one character or enter");
  if (name == "click") return hasRest ? ParseClick(rest) : Bad("click takes a control name");

  if (name == "seed" || name == "random" || name == "area") {
    if (!hasRest) return Bad(std::string(name) + " needs a value");
    const std::vector<std::string_view> words = SplitWords(rest);
    if (name == "seed") return ParseSeed(words);
    if (name == "random") return ParseRandom(words);
    return ParseArea(words);
  }
  return Bad("unknown event");
}

}  // namespace taldrift
