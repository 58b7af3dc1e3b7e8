/*
 * Runs a script line by line and collects what its lines print. RunLine parses a line, executes it
 * and then checks the drawing limit and the exit request; Execute offers the event to the flight
 * first and handles seeding and printing itself. Text gathers in output_ until TakeOutput hands it
 * over, which Run does after each line. Once a line has stopped the script, the saved status
 * answers further calls.
 */
#include "platform/headless/replay_driver.h"

#include <exception>
#include <istream>
#include <limits>
#include <ostream>
#include <type_traits>
#include <utility>

#include "platform/headless/replay_output.h"
#include "session/flight_record.h"
#include "session/json_text.h"

namespace taldrift {

namespace {

// The date line of a record the driver prints: it has no clock, so that the
// same script prints the same record at every run.
constexpr std::string_view kNoDate = "unknown";

}  // namespace

ReplayDriver::ReplayDriver(std::size_t maxPendingOps)
    : recording_random_(random_),
      form_(surface_, recording_random_, help_),
      events_(form_, surface_, &recorder_),
      target_{events_, random_,
              [this](double width, double height) { surface_.SetSize(width, height); }},
      max_pending_ops_(maxPendingOps) {
  // Set here and not in the initialiser list: recorder_ is declared after recording_random_, so it
  // does not exist yet when that member is built.
  recording_random_.SetRecorder(&recorder_);
}

int ExitStatusFor(ReplayDriver::Outcome outcome) {
  switch (outcome) {
    case ReplayDriver::Outcome::kContinue:
    case ReplayDriver::Outcome::kExit:
      return kExitDone;
    case ReplayDriver::Outcome::kBadInput:
      return kExitBadInput;
    case ReplayDriver::Outcome::kFailure:
      return kExitFailure;
  }
  // Reached only by a value outside the enumeration.
  return kExitFailure;
}

ReplayDriver::Status ReplayDriver::Stop(Outcome outcome, int lineNo, std::string_view line,
                                        std::string_view reason) {
  stopped_ = true;
  stop_status_.outcome = outcome;
  stop_status_.message =
      "line " + std::to_string(lineNo) + ": " + std::string(reason) + ": " + QuotedLine(line);
  return stop_status_;
}

ReplayDriver::Status ReplayDriver::RunLine(std::string_view line, int lineNo) {
  if (stopped_) return stop_status_;

  const ScriptEvent event = ParseScriptLine(line);
  if (const auto* error = std::get_if<script::Error>(&event)) {
    return Stop(Outcome::kBadInput, lineNo, line, error->reason);
  }

  try {
    Execute(event);
  } catch (const std::exception& e) {
    return Stop(Outcome::kFailure, lineNo, line, std::string("failed: ") + e.what());
  } catch (...) {
    return Stop(Outcome::kFailure, lineNo, line, "failed");
  }

  // Tested after the line has run, so one line may overshoot the limit, and exactly the limit
  // still passes. It comes before the exit test: a line that does both ends as a failure.
  if (surface_.Ops().size() > max_pending_ops_) {
    return Stop(Outcome::kFailure, lineNo, line,
                "too many drawing operations since the last ops line");
  }
  if (form_.Ctl().Form.ExitRequested) {
    stopped_ = true;
    stop_status_ = Status{Outcome::kExit, {}};
    return stop_status_;
  }
  return Status{};
}

void ReplayDriver::Execute(const ScriptEvent& event) {
  // True means the event belonged to the flight and has been carried out.
  if (ApplyFlightEvent(target_, event)) return;
  std::visit(
      [this](const auto& e) {
        using E = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<E, script::Seed>) {
          random_.FixSeed(e.value);
        } else if constexpr (std::is_same_v<E, script::State>) {
          output_ += StateLine(form_, target_.keyAscii);
          output_ += '\n';
        } else if constexpr (std::is_same_v<E, script::History>) {
          output_ += HistoryLine(form_.State());
          output_ += '\n';
        } else if constexpr (std::is_same_v<E, script::Ops>) {
          // Taking the operations empties the surface's list, so the count against
          // max_pending_ops_ starts again from zero.
          output_ += OpsLine(surface_.TakeOps());
          output_ += '\n';
        } else if constexpr (std::is_same_v<E, script::Record>) {
          output_ += RecordText(form_, recorder_, kNoDate);
          output_ += ".\n";
        } else if constexpr (std::is_same_v<E, script::Aids>) {
          output_ += AidsLine(form_.State());
          output_ += '\n';
        } else if constexpr (std::is_same_v<E, script::Log>) {
          output_ += LogCsv(form_.Log());
          output_ += ".\n";
        }
        // Skip does nothing; Error never reaches here; the flight's own
        // events ran above.
      },
      event);
}

std::string ReplayDriver::TakeOutput() { return std::exchange(output_, {}); }

int ReplayDriver::Run(std::istream& in, std::ostream& out, std::ostream& err) {
  std::string line;
  int lineNo = 0;
  Status status;
  // The status is tested before getline, so no line is consumed after the one that stopped the
  // script.
  while (status.outcome == Outcome::kContinue && std::getline(in, line)) {
    // Past the largest line number the count stays there rather than wrap.
    if (lineNo < std::numeric_limits<int>::max()) ++lineNo;
    status = RunLine(line, lineNo);
    const std::string printed = TakeOutput();
    if (!printed.empty()) {
      out << printed;
      out.flush();
      if (!out) {
        err << "taldrift-replay: cannot write the output\n";
        return kExitFailure;
      }
    }
  }
  // The ordinary end of input sets eof and fail but not bad, so bad means that reading itself
  // failed. A stream handed over with badbit already set ends here without a line run.
  if (status.outcome == Outcome::kContinue && in.bad()) {
    err << "taldrift-replay: cannot read the script\n";
    return kExitBadInput;
  }
  if (!status.message.empty()) err << "taldrift-replay: " << status.message << '\n';
  return ExitStatusFor(status.outcome);
}

}  // namespace taldrift
