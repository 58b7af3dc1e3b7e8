#include "session/json_text.h"

#include <cmath>

#include "taldrift/number_text.h"
#include "taldrift/utf8.h"

namespace taldrift {

void AppendJsonNumber(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  AppendShortest(out, value);
}

void AppendJsonNumber(std::string& out, long value) { out += std::to_string(value); }

void AppendJsonString(std::string& out, std::string_view text) {
  constexpr std::string_view kHex = "0123456789abcdef";
  const std::string valid = ValidUtf8(text);
  out += '"';
  for (const char ch : valid) {
    const auto byte = static_cast<unsigned char>(ch);
    switch (ch) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (byte < 0x20) {
          out += "\\u00";
          out += kHex[byte >> 4];
          out += kHex[byte & 0x0F];
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

void AppendJsonBool(std::string& out, bool value) { out += value ? "true" : "false"; }

// A bad line is quoted in full up to this many bytes, then cut.
constexpr std::size_t kMaxQuotedBytes = 160;

std::string QuotedLine(std::string_view line) {
  bool cut = false;
  if (line.size() > kMaxQuotedBytes) {
    std::size_t end = kMaxQuotedBytes;
    while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0u) == 0x80u) --end;
    line = line.substr(0, end);
    cut = true;
  }
  std::string quoted;
  AppendJsonString(quoted, line);
  if (cut) quoted += "...";
  return quoted;
}

}  // namespace taldrift
