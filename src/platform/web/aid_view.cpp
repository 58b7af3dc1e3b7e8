#include "platform/web/aid_view.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>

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

const char* AidField(AidId id) {
  switch (id) {
    case AidId::Vectors:
      return "vectors";
    case AidId::TrueAngles:
      return "trueAngles";
    case AidId::Log:
      break;
  }
  return "log";
}

std::string AidJson(const Form1& form) {
  const AidSwitches& aids = form.Aids();
  std::string out = "{";
  AppendBool(out, "started", form.Started());
  AppendBool(out, AidField(AidId::Vectors), aids.Vectors);
  AppendBool(out, AidField(AidId::TrueAngles), aids.TrueAngles);
  AppendBool(out, AidField(AidId::Log), aids.Log);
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
  std::vector<double> out(kAidHeader + kAidPerSegment * o.segments.size());
  const auto put = [&out](std::size_t at, std::initializer_list<double> values) {
    std::copy(values.begin(), values.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
  };
  put(kAidPage, {fs.OffsetX, fs.OffsetY, kPageWidth * fs.ScaleX, kPageHeight * fs.ScaleY});
  put(kAidReadout, {o.readoutX, o.readoutY, o.readoutLeft ? 1.0 : 0.0, o.readoutAbove ? 1.0 : 0.0});
  put(kAidSegmentCount, {static_cast<double>(o.segments.size())});
  std::size_t at = kAidHeader;
  for (const OverlaySegment& s : o.segments) {
    const Colour c = OverlayColour(s.part);
    put(at + kSegmentFrom, {s.x1, s.y1});
    put(at + kSegmentTo, {s.x2, s.y2});
    put(at + kSegmentColour, {static_cast<double>(c.r << 16 | c.g << 8 | c.b)});
    put(at + kSegmentFaint, {OverlayFaint(s.part) ? 1.0 : 0.0});
    at += kAidPerSegment;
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
