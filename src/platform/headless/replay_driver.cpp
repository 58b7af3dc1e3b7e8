#include "platform/headless/replay_driver.h"

#include <exception>
#include <istream>
#include <limits>
#include <ostream>
#include <type_traits>
#include <utility>

#include "platform/headless/json_text.h"
#include "platform/headless/replay_output.h"

namespace taldrift {

namespace {

// A bad line is quoted in full up to this many bytes, then cut.
constexpr std::size_t kMaxQuotedBytes = 160;

// The line as a JSON string: control characters escaped and bad UTF-8
// replaced, so the message is safe on a terminal. A long line is cut at a
// character boundary and marked with "...".
std::string QuoteLine(std::string_view line) {
  bool cut = false;
  if (line.size() > kMaxQuotedBytes) {
    std::size_t end = kMaxQuotedBytes;
    while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0u) == 0x80u) --end;
    line = line.substr(0, end);
    cut = true;
  }
  std::string quoted;
  AppendJsonString(quoted, line);
  if (cut) quoted += "...";
  return quoted;
}

// Only these may come before start-up without running it.
bool RunsBeforeStartUp(const ScriptEvent& event) {
  return std::holds_alternative<script::Skip>(event) ||
         std::holds_alternative<script::Seed>(event) ||
         std::holds_alternative<script::Random>(event) ||
         std::holds_alternative<script::Area>(event) ||
         std::holds_alternative<script::Proportions>(event);
}

}  // namespace

ReplayDriver::ReplayDriver(std::size_t maxPendingOps)
    : form_(surface_, random_, help_), max_pending_ops_(maxPendingOps) {}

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
  return kExitFailure;
}

ReplayDriver::Status ReplayDriver::Stop(Outcome outcome, int lineNo, std::string_view line,
                                        std::string_view reason) {
  stopped_ = true;
  stop_status_.outcome = outcome;
  stop_status_.message =
      "line " + std::to_string(lineNo) + ": " + std::string(reason) + ": " + QuoteLine(line);
  return stop_status_;
}

ReplayDriver::Status ReplayDriver::RunLine(std::string_view line, int lineNo) {
  if (stopped_) return stop_status_;

  const ScriptEvent event = ParseScriptLine(line);
  if (const auto* error = std::get_if<script::Error>(&event)) {
    return Stop(Outcome::kBadInput, lineNo, line, error->reason);
  }

  try {
    if (!form_.Started() && !RunsBeforeStartUp(event)) form_.Form_Load();
    Execute(event);
  } catch (const std::exception& e) {
    return Stop(Outcome::kFailure, lineNo, line, std::string("failed: ") + e.what());
  } catch (...) {
    return Stop(Outcome::kFailure, lineNo, line, "failed");
  }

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
  std::visit(
      [this](const auto& e) {
        using E = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<E, script::Seed>) {
          random_.FixSeed(e.value);
        } else if constexpr (std::is_same_v<E, script::Random>) {
          for (double r : e.values) random_.Queue(r);
        } else if constexpr (std::is_same_v<E, script::Area>) {
          surface_.SetSize(e.width, e.height);
          // After start-up a new size is a resize of the window.
          if (form_.Started()) form_.Form_Resize();
        } else if constexpr (std::is_same_v<E, script::Load>) {
          form_.Form_Load();
        } else if constexpr (std::is_same_v<E, script::Paint>) {
          form_.Form_Paint();
        } else if constexpr (std::is_same_v<E, script::Click>) {
          form_.Click(e.control);
        } else if constexpr (std::is_same_v<E, script::Key>) {
          int code = e.code;
          form_.Form_KeyPress(code);
          key_ascii_ = code;
        } else if constexpr (std::is_same_v<E, script::Type>) {
          Controls& ctl = form_.Ctl();
          if (ctl.FrameWin.Visible) ctl.TextOver.Text = e.text;
        } else if constexpr (std::is_same_v<E, script::State>) {
          output_ += StateLine(form_, key_ascii_);
          output_ += '\n';
        } else if constexpr (std::is_same_v<E, script::History>) {
          output_ += HistoryLine(form_.State());
          output_ += '\n';
        } else if constexpr (std::is_same_v<E, script::Ops>) {
          output_ += OpsLine(surface_.TakeOps());
          output_ += '\n';
        } else if constexpr (std::is_same_v<E, script::Aids>) {
          output_ += AidsLine(form_.State());
          output_ += '\n';
        } else if constexpr (std::is_same_v<E, script::Log>) {
          output_ += LogCsv(form_.Log());
          output_ += ".\n";
        } else if constexpr (std::is_same_v<E, script::Proportions>) {
          form_.SetTrueAngles(e.on);
        }
        // Skip does nothing; Error never reaches here.
      },
      event);
}

std::string ReplayDriver::TakeOutput() { return std::exchange(output_, {}); }

int ReplayDriver::Run(std::istream& in, std::ostream& out, std::ostream& err) {
  std::string line;
  int lineNo = 0;
  Status status;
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
  if (status.outcome == Outcome::kContinue && in.bad()) {
    err << "taldrift-replay: cannot read the script\n";
    return kExitBadInput;
  }
  if (!status.message.empty()) err << "taldrift-replay: " << status.message << '\n';
  return ExitStatusFor(status.outcome);
}

}  // namespace taldrift
