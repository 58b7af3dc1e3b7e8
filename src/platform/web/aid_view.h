#pragma once
// What the page shows of the aids, as text its script reads: the switches and
// the velocity triangle as one JSON object, the flight log as CSV rows. The
// page draws the triangle on a canvas of its own above the game's picture;
// nothing here draws into the picture.

#include <cstddef>
#include <string>

#include "taldrift/flight_log.h"
#include "taldrift/form1.h"

namespace taldrift {

// {"started":B,"vectors":B,"trueAngles":B,"log":B,
//  "page":[left,top,width,height],             the page shown, in millimetres
//  "segments":[[x1,y1,x2,y2,"#rrggbb",faint],...],   in millimetres
//  "readout":["Speed ...",...],"readoutAt":[x,y,left,above]}
// The triangle's parts are there only while the vectors are on.
std::string AidJson(const Form1& form);

// The log's rows from entry `from` on, each ended by a line feed, as LogCsv
// writes them.
std::string LogRowsFrom(const FlightLog& log, std::size_t from);

}  // namespace taldrift
