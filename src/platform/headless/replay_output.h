#pragma once
// The JSON lines that the script events `state`, `history` and `ops` print,
// each without its line feed.

#include <string>
#include <vector>

#include "platform/headless/recording_surface.h"
#include "taldrift/form1.h"

namespace taldrift {

// The window as it stands: flight, view, labels, name box, buttons, panels.
// keyAscii is the code the last key press left for the focused control.
std::string StateLine(const Form1& form, int keyAscii);
// {"history": [[PosX, PosY, HeadingRad, ThrustOn], ...]} for entries 1 to StepNo.
std::string HistoryLine(const FlightState& fs);
// {"CoastPos":[x,y],"CoastVel":[vx,vy],"BurnPos":[x,y],"BurnVel":[vx,vy]} for
// the current ship, in world units; a command that would be refused (not
// flying, no entry left, a burn without fuel) gives null for its pair.
std::string AidsLine(const FlightState& fs);
// {"ops": [...]}: ["clear"] and ["line", x1, y1, x2, y2, "#rrggbb", width].
std::string OpsLine(const std::vector<DrawOp>& ops);

}  // namespace taldrift
