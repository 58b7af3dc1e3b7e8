#pragma once
// The flight-script driver: runs script lines through the same Form1 handlers
// that the desktop window uses and prints what the window would show as JSON.

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/recording_surface.h"
#include "session/flight_events.h"
#include "session/recording_help_viewer.h"
#include "session/script_line.h"
#include "taldrift/form1.h"
#include "taldrift/std_random.h"

namespace taldrift {

// Exit statuses of taldrift-replay.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitBadInput = 2;

// Drawing operations kept between two `ops` lines; a script that draws more
// stops with a failure instead of holding memory without bound.
inline constexpr std::size_t kMaxPendingOps = 4'000'000;

class ReplayDriver {
 public:
  enum class Outcome {
    kContinue,  // the line ran (or was skipped); read the next one
    kExit,      // Exit was clicked: read no further line
    kBadInput,  // the line is bad input and ran nothing
    kFailure,   // something else went wrong while the line ran
  };

  struct Status {
    Outcome outcome = Outcome::kContinue;
    // For kBadInput and kFailure: names the line number and quotes the line.
    std::string message;
  };

  // maxPendingOps: how many drawing operations may pile up between two `ops`
  // lines before the script stops with a failure.
  explicit ReplayDriver(std::size_t maxPendingOps = kMaxPendingOps);
  ReplayDriver(const ReplayDriver&) = delete;
  ReplayDriver& operator=(const ReplayDriver&) = delete;

  // Runs a whole script: output lines to `out`, flushed one by one, and the
  // message of a bad line or a failure to `err`. Returns the exit status.
  int Run(std::istream& in, std::ostream& out, std::ostream& err);

  // Runs one line (without its line feed). Once a line has stopped the
  // script, every later call returns that same status and runs nothing.
  Status RunLine(std::string_view line, int lineNo);

  // The JSON lines printed since the last call, each ending in a line feed.
  std::string TakeOutput();

  const Form1& Form() const { return form_; }
  Form1& Form() { return form_; }
  const RecordingSurface& Surface() const { return surface_; }
  // Hands over the drawing operations recorded since the last `ops` line or
  // the last call, so a caller that checks them keeps memory bounded.
  std::vector<DrawOp> TakeOps() { return surface_.TakeOps(); }
  const RecordingHelpViewer& Help() const { return help_; }
  int KeyAscii() const { return target_.keyAscii; }
  // The record of the session so far, as the `record` line prints it.
  const FlightRecorder& Recorder() const { return recorder_; }

 private:
  void Execute(const ScriptEvent& event);
  Status Stop(Outcome outcome, int lineNo, std::string_view line, std::string_view reason);

  StdRandom random_;
  RecordingRandom recording_random_;
  RecordingSurface surface_;
  RecordingHelpViewer help_;
  Form1 form_;
  FlightRecorder recorder_;
  FlightEvents events_;
  FlightTarget target_;
  std::size_t max_pending_ops_;
  std::string output_;
  bool stopped_ = false;
  Status stop_status_;
};

// The exit status for the outcome of the line that ended a script.
int ExitStatusFor(ReplayDriver::Outcome outcome);

}  // namespace taldrift
