#include "session/json_text.h"

#include <cmath>
#include <vector>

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
  // Ill-formed text is written as its repaired copy. Valid text, nearly all of
  // it, is written from where it lies, a run of plain characters at a time: in
  // WebAssembly with exceptions on, every append made while a string of this
  // function's own is alive goes out and back through the script (the cleanup
  // the string would need), which made the page's table of controls take
  // milliseconds to write.
  if (!IsValidUtf8(text)) {
    AppendJsonString(out, ValidUtf8(text));
    return;
  }
  constexpr std::string_view kHex = "0123456789abcdef";
  out += '"';
  std::size_t plain = 0;  // where the run of characters written as they are starts
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char ch = text[k];
    const auto byte = static_cast<unsigned char>(ch);
    if (ch != '"' && ch != '\\' && byte >= 0x20) continue;
    out.append(text, plain, k - plain);
    plain = k + 1;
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
        out += "\\u00";
        out += kHex[byte >> 4];
        out += kHex[byte & 0x0F];
    }
  }
  out.append(text, plain);
  out += '"';
}

void AppendJsonBool(std::string& out, bool value) { out += value ? "true" : "false"; }

bool IsHiddenChar(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xAD || c == 0x61C || c == 0x180E ||
         (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
         (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB) ||
         (c >= 0x1D173 && c <= 0x1D17A) || (c >= 0xE0000 && c <= 0xE007F);
}

std::string EscapedText(std::string_view text) {
  constexpr std::string_view kHex = "0123456789abcdef";
  std::string out;
  const auto escape = [&out, kHex](char32_t unit) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
  };
  for (char32_t c : DecodeUtf8(text)) {
    if (c == U'"' || c == U'\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == U'\n') {
      out += "\\n";
    } else if (c == U'\r') {
      out += "\\r";
    } else if (c == U'\t') {
      out += "\\t";
    } else if (c > 0xFFFF && IsHiddenChar(c)) {
      // As JSON writes it: the UTF-16 pair.
      escape(0xD800 + ((c - 0x10000) >> 10));
      escape(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else if (IsHiddenChar(c)) {
      escape(c);
    } else {
      AppendUtf8(out, c);
    }
  }
  return out;
}

// A bad line is quoted in full up to this many characters, then cut.
constexpr std::size_t kMaxQuotedChars = 60;

std::string QuotedLine(std::string_view line) {
  // No character takes more than four bytes: this much of the line holds
  // one character more than is shown whenever the line has one.
  const std::vector<char32_t> chars = DecodeUtf8(line.substr(0, 4 * (kMaxQuotedChars + 1)));
  std::string kept;
  for (std::size_t k = 0; k < chars.size() && k < kMaxQuotedChars; ++k) AppendUtf8(kept, chars[k]);
  std::string quoted = "\"" + EscapedText(kept) + "\"";
  if (chars.size() > kMaxQuotedChars) quoted += "...";
  return quoted;
}

}  // namespace taldrift
