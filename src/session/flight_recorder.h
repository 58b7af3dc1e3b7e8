#pragma once
// The record of a session as it is made: flight-script lines, with the
// numbers drawn for each event written before its line.

#include <string>
#include <string_view>
#include <vector>

namespace taldrift {

// The record of one session of the window, from start-up on, as script lines.
class FlightRecorder {
 public:
  void NoteDraw(double r) { pending_draws_.push_back(r); }
  // Writes the draws noted since the last line as one `random` line, then
  // `line` (given without its line feed).
  void Write(std::string_view line);

  // The lines so far, each ending in a line feed.
  const std::string& Body() const { return body_; }

 private:
  std::vector<double> pending_draws_;
  std::string body_;
};

// Appends one line and its line feed. A line that ends in a carriage return
// gets one more, since a reader drops one carriage return at the end of every
// line; so the line reads back exactly as it was.
void AppendScriptLine(std::string& out, std::string_view line);

}  // namespace taldrift
