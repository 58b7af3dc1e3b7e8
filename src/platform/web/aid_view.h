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
#include "taldrift/ui_table.h"

namespace taldrift {

// {"started":B,"vectors":B,"trueAngles":B,"log":B,"readout":["Speed ...",...]}
// The readout is there only while the vectors are on.
std::string AidJson(const Form1& form);

// The aids' geometry, in millimetres, as numbers the page reads straight from
// memory (decimal text costs far more under WebAssembly than the drawing):
// the page shown (left, top, width, height), the readout's corner (x, y, 1
// when it extends to the left, 1 when upwards), the count of segments, then
// per segment x1, y1, x2, y2, its colour as 0xRRGGBB and 1 when faint. The
// triangle's parts are there only while the vectors are on. The page finds
// each part by its offset, named in the controls' export (UiTableJson).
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
std::vector<double> AidNumbers(const Form1& form);

// The name the switches' JSON (AidJson) gives an aid: "vectors", "trueAngles", "log".
const char* AidField(AidId id);

// The log's rows from entry `from` on, each ended by a line feed, as LogCsv
// writes them.
std::string LogRowsFrom(const FlightLog& log, std::size_t from);

}  // namespace taldrift
