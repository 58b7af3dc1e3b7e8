/*
 * Builds the script text in memory, putting any waiting draws ahead of the next line.
 */
#include "session/flight_recorder.h"

#include "taldrift/number_text.h"

namespace taldrift {

void AppendScriptLine(std::string& out, std::string_view line) {
  out += line;
  if (!line.empty() && line.back() == '\r') out += '\r';
  out += '\n';
}

void FlightRecorder::Write(std::string_view line) {
  if (!pending_draws_.empty()) {
    std::string draws = "random";
    for (double r : pending_draws_) {
      draws += ' ';
      AppendShortest(draws, r);
    }
    // Left in place, these draws would be written again before the next line.
    pending_draws_.clear();
    AppendScriptLine(body_, draws);
  }
  AppendScriptLine(body_, line);
}

}  // namespace taldrift
