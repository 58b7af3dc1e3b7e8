/*
 * Turns the state of the aids into what the page's script reads. BuildAidView computes the overlay
 * and the diagram, and AidJson and AidNumbers each write one half of that view: the words as JSON,
 * the geometry as a flat list of numbers. The halves are matched by position, so both should be
 * given the same view, and a change of order in one needs the same change in the other. The log's
 * rows are made separately, from the log alone.
 */
#include "platform/web/aid_view.h"

#include <array>
#include <iterator>

namespace taldrift {

namespace {

// Ends with a comma, so another member must follow; in AidJson that is the readout.
void AppendBool(std::string& out, const char* name, bool value) {
  out += '"';
  out += name;
  out += value ? "\":true," : "\":false,";
}

// The diagram's fields in the order of kDiagramFields.
std::vector<double> DiagramFields(const VelocityDiagram& d) {
  // The page pairs these values with the names by index. A field added here but not to
  // kDiagramFields, or the other way round, would shift the pairs and everything after them,
  // starting with the segment count. The flag burn travels as 1 or 0.
  std::vector<double> out = {
      d.left, d.top, d.width, d.height, d.originX, d.originY, d.mmPerMs, d.burn ? 1.0 : 0.0, d.vX,
      d.vY,   d.dvX, d.dvY,   d.afterX, d.afterY,  d.barMs,   d.legendX, d.legendY};
  return out;
}

double Rgb(OverlayPart part) {
  const Colour c = OverlayColour(part);
  // Red 255, green 128 and blue 0 give 0xFF8000, or 16744448; a double holds every 24-bit number
  // exactly.
  return static_cast<double>(c.r << 16 | c.g << 8 | c.b);
}

// Appends one part of the numbers, each value at its named offset.
template <std::size_t N>
void Append(std::vector<double>& out, const std::array<double, N>& part) {
  out.insert(out.end(), part.begin(), part.end());
}

void AppendSegments(std::vector<double>& out, const std::vector<OverlaySegment>& segments) {
  for (const OverlaySegment& s : segments) {
    std::array<double, kAidPerSegment> n{};
    n[kSegmentFrom] = s.x1;
    n[kSegmentFrom + 1] = s.y1;
    n[kSegmentTo] = s.x2;
    n[kSegmentTo + 1] = s.y2;
    n[kSegmentColour] = Rgb(s.part);
    n[kSegmentFaint] = OverlayFaint(s.part) ? 1.0 : 0.0;
    Append(out, n);
  }
}

void AppendTexts(std::string& out, const char* name, const std::vector<DiagramLabel>& labels) {
  out += '"';
  out += name;
  out += "\":[";
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (i > 0) out += ',';
    // The diagram's own words and numbers: no quote or backslash to escape.
    out += '"';
    out += labels[i].text;
    out += '"';
  }
  out += ']';
}

}  // namespace

AidView BuildAidView(const Form1& form, double clearTop) {
  // Both builders run only once the form has started and the vectors are on; otherwise the view is
  // default-constructed.
  if (!form.Started() || !form.Aids().Vectors) return {};
  return {BuildVectorOverlay(form.State()), BuildVelocityDiagram(form.State(), clearTop)};
}

const char* AidField(AidId id) {
  switch (id) {
    case AidId::Vectors:
      return "vectors";
    case AidId::TrueAngles:
      return "trueAngles";
    case AidId::Log:
      // Leaves the switch for the final return, which also gives a value outside the enumeration a
      // name. With no default case, compilers can warn when a new aid is not handled.
      break;
  }
  return "log";
}

std::string AidJson(const Form1& form, const AidView& view) {
  const AidSwitches& aids = form.Aids();
  std::string out = "{";
  AppendBool(out, "started", form.Started());
  AppendBool(out, AidField(AidId::Vectors), aids.Vectors);
  AppendBool(out, AidField(AidId::TrueAngles), aids.TrueAngles);
  AppendBool(out, AidField(AidId::Log), aids.Log);
  out += "\"readout\":[";
  const VectorOverlay& o = view.overlay;
  for (std::size_t i = 0; i < o.readout.size(); ++i) {
    if (i > 0) out += ',';
    // The readout's lines are the overlay's own words and numbers: no quote
    // or backslash to escape.
    out += '"';
    out += o.readout[i];
    out += '"';
  }
  out += ']';
  const VelocityDiagram& d = view.diagram;
  if (d.shown) {
    // The leading comma separates this member from the readout, which is written even when it is
    // empty.
    out += ",\"diagram\":{\"fields\":[";
    for (std::size_t i = 0; i < std::size(kDiagramFields); ++i) {
      if (i > 0) out += ',';
      out += '"';
      out += kDiagramFields[i];
      out += '"';
    }
    out += "],";
    AppendTexts(out, "labels", d.labels);
    out += ',';
    AppendTexts(out, "legend", d.legend);
    out += '}';
  }
  out += '}';
  return out;
}

std::vector<double> AidNumbers(const Form1& form, const AidView& view) {
  const FlightState& fs = form.State();
  const VectorOverlay& o = view.overlay;
  std::array<double, kAidHeader> head{};
  head[kAidPage] = fs.OffsetX;
  head[kAidPage + 1] = fs.OffsetY;
  head[kAidPage + 2] = kPageWidth * fs.ScaleX;
  head[kAidPage + 3] = kPageHeight * fs.ScaleY;
  head[kAidReadout] = o.readoutX;
  head[kAidReadout + 1] = o.readoutY;
  head[kAidReadout + 2] = o.readoutLeft ? 1.0 : 0.0;
  head[kAidReadout + 3] = o.readoutAbove ? 1.0 : 0.0;
  // The count comes before the segments because nothing marks their end. With 3 segments they fill
  // 9 to 26, the diagram's 17 fields fill 27 to 43, and its own segment count is at 44.
  head[kAidSegmentCount] = static_cast<double>(o.segments.size());
  std::vector<double> out;
  Append(out, head);
  AppendSegments(out, o.segments);
  const VelocityDiagram& d = view.diagram;
  // A hidden diagram adds nothing, not even zero counts: the list ends after the overlay's
  // segments.
  if (!d.shown) return out;
  const std::vector<double> fields = DiagramFields(d);
  out.insert(out.end(), fields.begin(), fields.end());
  out.push_back(static_cast<double>(d.segments.size()));
  AppendSegments(out, d.segments);
  out.push_back(static_cast<double>(d.labels.size()));
  // Same order as the "labels" array in AidJson, so label i here has text i there.
  for (const DiagramLabel& l : d.labels) {
    std::array<double, kAidPerLabel> n{};
    n[kLabelX] = l.x;
    n[kLabelY] = l.y;
    n[kLabelAlignX] = static_cast<double>(l.alignX);
    n[kLabelAlignY] = static_cast<double>(l.alignY);
    n[kLabelColour] = Rgb(l.part);
    Append(out, n);
  }
  out.push_back(static_cast<double>(d.legend.size()));
  // Entries carry no position of their own; the diagram has one legendX and legendY for the whole
  // legend.
  for (const DiagramLabel& e : d.legend) {
    std::array<double, kAidPerLegend> n{};
    n[kLegendColour] = Rgb(e.part);
    n[kLegendFaint] = OverlayFaint(e.part) ? 1.0 : 0.0;
    Append(out, n);
  }
  return out;
}

std::string LogRowsFrom(const FlightLog& log, std::size_t from) {
  std::string out;
  const std::vector<LogEntry>& entries = log.Entries();
  // Counts from 0: with 5 entries, a start of 3 gives the last two rows. A start at or past the
  // end gives an empty string.
  for (std::size_t i = from; i < entries.size(); ++i) {
    AppendLogCsvRow(out, entries[i]);
    out += '\n';
  }
  return out;
}

}  // namespace taldrift
