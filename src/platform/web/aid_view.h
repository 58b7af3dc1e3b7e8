#pragma once
// What the page shows of the aids, as its script reads it: the switches and
// the readout as one JSON object, the triangle's geometry as numbers, the
// flight log as CSV rows. The
// page draws the triangle on a canvas of its own above the game's picture;
// nothing here draws into the picture.

#include <cstddef>
#include <string>
#include <vector>

#include "taldrift/flight_log.h"
#include "taldrift/form1.h"
#include "taldrift/layout.h"
#include "taldrift/ui_table.h"
#include "taldrift/vector_overlay.h"
#include "taldrift/velocity_diagram.h"

namespace taldrift {

// The triangle and the velocity diagram of the moment, built once for the
// JSON and the numbers below (empty while the vectors are off).
struct AidView {
  VectorOverlay overlay;
  VelocityDiagram diagram;
};
// `clearTop`: how far down the page's controls cover the picture
// (BuildVelocityDiagram).
AidView BuildAidView(const Form1& form, double clearTop = TopBarBottom());

// {"started":B,"vectors":B,"trueAngles":B,"log":B,"readout":["Speed ...",...]}
// The readout is there only while the vectors are on; so is, while it is
// shown, the velocity diagram's text:
// "diagram":{"fields":[names of kDiagramFields],"labels":[...],"legend":[...]}.
std::string AidJson(const Form1& form, const AidView& view);
inline std::string AidJson(const Form1& form) { return AidJson(form, BuildAidView(form)); }

// The aids' geometry, in millimetres, as numbers the page reads straight from
// memory (decimal text costs far more under WebAssembly than the drawing):
// the page shown (left, top, width, height), the readout's corner (x, y, 1
// when it extends to the left, 1 when upwards), the count of segments, then
// per segment x1, y1, x2, y2, its colour as 0xRRGGBB and 1 when faint. The
// triangle's parts are there only while the vectors are on.
//
// While the vectors are on and the velocity diagram is shown, its numbers
// follow: the fields named in kDiagramFields, in that order; the count of its
// segments and the segments as above; the count of its labels and per label
// x, y, alignX, alignY and colour; the count of legend entries and per entry
// its colour and 1 when faint. The texts are AidJson's, in the same order.
//
// The page finds each part by its offset, named in the controls' export
// (UiTableJson).
inline constexpr int kAidPage = 0;
inline constexpr int kAidReadout = 4;
inline constexpr int kAidSegmentCount = 8;
inline constexpr int kAidHeader = 9;
// Within a segment.
inline constexpr int kSegmentFrom = 0;  // x1, y1
inline constexpr int kSegmentTo = 2;    // x2, y2
inline constexpr int kSegmentColour = 4;
inline constexpr int kSegmentFaint = 5;
inline constexpr int kAidPerSegment = 6;
// Within a label and a legend entry of the diagram.
inline constexpr int kLabelX = 0;
inline constexpr int kLabelY = 1;
inline constexpr int kLabelAlignX = 2;
inline constexpr int kLabelAlignY = 3;
inline constexpr int kLabelColour = 4;
inline constexpr int kAidPerLabel = 5;
inline constexpr int kLegendColour = 0;
inline constexpr int kLegendFaint = 1;
inline constexpr int kAidPerLegend = 2;
inline constexpr const char* kDiagramFields[] = {
    "left", "top", "width", "height", "originX", "originY", "mmPerMs", "burn",   "vX",
    "vY",   "dvX", "dvY",   "afterX", "afterY",  "barMs",   "legendX", "legendY"};
std::vector<double> AidNumbers(const Form1& form, const AidView& view);
inline std::vector<double> AidNumbers(const Form1& form) {
  return AidNumbers(form, BuildAidView(form));
}

// The name the switches' JSON (AidJson) gives an aid: "vectors", "trueAngles", "log".
const char* AidField(AidId id);

// The log's rows from entry `from` on, each ended by a line feed, as LogCsv
// writes them.
std::string LogRowsFrom(const FlightLog& log, std::size_t from);

}  // namespace taldrift
