#include "platform/web/aid_view.h"

#include "taldrift/vector_overlay.h"

namespace taldrift {

namespace {

void AppendBool(std::string& out, const char* name, bool value) {
  out += '"';
  out += name;
  out += value ? "\":true," : "\":false,";
}

VectorOverlay OverlayOf(const Form1& form) {
  return form.Started() && form.Aids().Vectors ? BuildVectorOverlay(form.State()) : VectorOverlay{};
}

}  // namespace

std::string AidJson(const Form1& form) {
  const AidSwitches& aids = form.Aids();
  std::string out = "{";
  AppendBool(out, "started", form.Started());
  AppendBool(out, "vectors", aids.Vectors);
  AppendBool(out, "trueAngles", aids.TrueAngles);
  AppendBool(out, "log", aids.Log);
  out += "\"readout\":[";
  const VectorOverlay o = OverlayOf(form);
  for (std::size_t i = 0; i < o.readout.size(); ++i) {
    if (i > 0) out += ',';
    // The readout's lines are the overlay's own words and numbers: no quote
    // or backslash to escape.
    out += '"' + o.readout[i] + '"';
  }
  out += "]}";
  return out;
}

std::vector<double> AidNumbers(const Form1& form) {
  const FlightState& fs = form.State();
  const VectorOverlay o = OverlayOf(form);
  std::vector<double> out = {fs.OffsetX,
                             fs.OffsetY,
                             kPageWidth * fs.ScaleX,
                             kPageHeight * fs.ScaleY,
                             o.readoutX,
                             o.readoutY,
                             o.readoutLeft ? 1.0 : 0.0,
                             o.readoutAbove ? 1.0 : 0.0,
                             static_cast<double>(o.segments.size())};
  for (const OverlaySegment& s : o.segments) {
    const Colour c = OverlayColour(s.part);
    const int rgb = c.r << 16 | c.g << 8 | c.b;
    out.insert(out.end(), {s.x1, s.y1, s.x2, s.y2, static_cast<double>(rgb),
                           OverlayFaint(s.part) ? 1.0 : 0.0});
  }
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
