#include "platform/web/aid_view.h"

#include <cstdio>
#include <initializer_list>

#include "taldrift/number_text.h"
#include "taldrift/vector_overlay.h"

namespace taldrift {

namespace {

void AppendBool(std::string& out, const char* name, bool value) {
  out += '"';
  out += name;
  out += value ? "\":true," : "\":false,";
}

void AppendNumbers(std::string& out, std::initializer_list<double> values) {
  out += '[';
  bool first = true;
  for (double v : values) {
    if (!first) out += ',';
    first = false;
    AppendShortest(out, v);
  }
  out += ']';
}

std::string HexColour(Colour c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

}  // namespace

std::string AidJson(const Form1& form) {
  const AidSwitches& aids = form.Aids();
  const FlightState& fs = form.State();
  std::string out = "{";
  AppendBool(out, "started", form.Started());
  AppendBool(out, "vectors", aids.Vectors);
  AppendBool(out, "trueAngles", aids.TrueAngles);
  AppendBool(out, "log", aids.Log);
  out += "\"page\":";
  AppendNumbers(out, {fs.OffsetX, fs.OffsetY, kPageWidth * fs.ScaleX, kPageHeight * fs.ScaleY});
  VectorOverlay o;
  if (form.Started() && aids.Vectors) o = BuildVectorOverlay(fs);
  out += ",\"segments\":[";
  for (std::size_t i = 0; i < o.segments.size(); ++i) {
    const OverlaySegment& s = o.segments[i];
    if (i > 0) out += ',';
    AppendNumbers(out, {s.x1, s.y1, s.x2, s.y2});
    out.pop_back();
    out += ",\"" + HexColour(OverlayColour(s.part)) + "\"";
    out += OverlayFaint(s.part) ? ",true]" : ",false]";
  }
  out += "],\"readout\":[";
  for (std::size_t i = 0; i < o.readout.size(); ++i) {
    if (i > 0) out += ',';
    // The readout's lines are the overlay's own words and numbers: no quote
    // or backslash to escape.
    out += '"' + o.readout[i] + '"';
  }
  out += "],\"readoutAt\":";
  AppendNumbers(out, {o.readoutX, o.readoutY, o.readoutLeft ? 1.0 : 0.0, o.readoutAbove ? 1.0 : 0.0});
  out += '}';
  return out;
}

std::string LogRowsFrom(const FlightLog& log, std::size_t from) {
  std::string out;
  const std::vector<LogEntry>& entries = log.Entries();
  for (std::size_t i = from; i < entries.size(); ++i) {
    AppendLogCsvRow(out, entries[i]);
    out += '\n';
  }
  return out;
}

}  // namespace taldrift
