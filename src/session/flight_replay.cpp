#include "session/flight_replay.h"

#include <variant>

#include "taldrift/flight_state.h"
#include "taldrift/number_text.h"

namespace taldrift {

namespace {

// The generator's seed for numbers a record does not hold.
constexpr std::uint64_t kReplaySeed = 0;

bool Ended(const Form1& form) {
  const int status = form.State().FlightStatus;
  return form.Started() && (status == kFinished || status == kCrashed);
}

// A command as the moves of a flight hold it; empty for the events that are
// none (the window's size, a repaint, the name typed).
std::string MoveOf(const ScriptEvent& event) {
  if (const auto* click = std::get_if<script::Click>(&event)) {
    return "click " + std::string(ButtonOf(click->control).name) + "\n";
  }
  if (const auto* key = std::get_if<script::Key>(&event)) {
    return "key " + std::to_string(key->code) + "\n";
  }
  return {};
}

}  // namespace

FlightReplay::FlightReplay(const FlightRecord& record, Surface& surface, SizeSetter setSize)
    : record_(record), surface_(surface), set_size_(std::move(setSize)) {
  Rewind();
}

void FlightReplay::Rewind() {
  target_.reset();
  events_.reset();
  form_.reset();
  random_ = std::make_unique<StdRandom>();
  random_->FixSeed(kReplaySeed);
  random_->Randomize();
  set_size_(BlindSurface().ScaleWidth(), BlindSurface().ScaleHeight());
  form_ = std::make_unique<Form1>(surface_, *random_, help_);
  events_ = std::make_unique<FlightEvents>(*form_, surface_);
  target_ = std::make_unique<FlightTarget>(FlightTarget{*events_, *random_, set_size_});
  position_ = 0;
  stopped_ = false;
}

void FlightReplay::RunTo(std::size_t count) {
  if (count > record_.events.size()) count = record_.events.size();
  if (count < position_) Rewind();
  while (position_ < count) {
    if (!stopped_) {
      ApplyFlightEvent(*target_, record_.events[position_].second);
      stopped_ = form_->Ctl().Form.ExitRequested;
    }
    ++position_;
  }
}

std::vector<std::size_t> ReplaySeconds(const FlightRecord& record) {
  BlindSurface surface;
  FlightReplay replay(record, surface,
                      [&surface](double width, double height) { surface.SetSize(width, height); });
  // The flight's time after each event; -1 before start-up.
  std::vector<int> steps;
  for (std::size_t k = 1; k <= replay.EventCount() && !replay.Stopped(); ++k) {
    replay.RunTo(k);
    steps.push_back(replay.Form().Started() ? replay.Form().State().StepNo : -1);
  }
  // A second is shown as it stood when the pilot gave the command that ended
  // it: after its last event, turns included.
  std::vector<std::size_t> seconds;
  for (std::size_t k = 0; k < steps.size(); ++k) {
    const bool last = k + 1 == steps.size() || steps[k + 1] != steps[k];
    if (steps[k] >= 0 && last) seconds.push_back(k + 1);
  }
  if (seconds.empty() || seconds.back() != replay.EventCount()) {
    seconds.push_back(replay.EventCount());
  }
  return seconds;
}

std::vector<SessionFlight> SessionFlights(const FlightRecord& record) {
  BlindSurface surface;
  FlightReplay replay(record, surface,
                      [&surface](double width, double height) { surface.SetSize(width, height); });
  std::vector<SessionFlight> flights(1);
  std::string draws;  // drawn for the event that comes next
  bool timePassed = false;
  for (std::size_t k = 0; k < replay.EventCount() && !replay.Stopped(); ++k) {
    const ScriptEvent& event = record.events[k].second;
    if (const auto* random = std::get_if<script::Random>(&event)) {
      for (double r : random->values) {
        draws += ' ';
        AppendShortest(draws, r);
      }
      replay.RunTo(k + 1);
      continue;
    }
    const Form1& form = replay.Form();
    const bool started = form.Started();
    const int step = started ? form.State().StepNo : 0;
    bool ended = Ended(form);
    const bool hadCode = form.Ctl().LabOver[2].Caption.size() > kCodeCaption.size();
    replay.RunTo(k + 1);
    // A Restart begins a new flight: the time goes back, or a flight that
    // had ended is under way again.
    if (started && (form.State().StepNo < step || (ended && !Ended(form)))) {
      if (!timePassed) flights.back().moves.clear();
      flights.emplace_back();
      ended = false;
      timePassed = false;
    }
    SessionFlight& flight = flights.back();
    if (!ended) {
      flight.moves += "random" + draws + "\n" + MoveOf(event);
      timePassed = timePassed || (started && form.State().StepNo > step);
    }
    draws.clear();
    const bool hasCode = form.Ctl().LabOver[2].Caption.size() > kCodeCaption.size();
    if (hasCode && !hadCode) flight.result.pilot = form.Ctl().TextOver.Text;
    const std::string pilot = flight.result.pilot;
    flight.result = ResultOf(form);
    flight.nameBoxText = flight.result.pilot;
    flight.result.pilot = hasCode ? pilot : std::string();
  }
  if (!timePassed) flights.back().moves.clear();
  return flights;
}

std::size_t ReportedFlight(const std::vector<SessionFlight>& flights) {
  std::size_t best = flights.size() - 1;
  bool complete = false;
  for (std::size_t k = 0; k < flights.size(); ++k) {
    const FlightResult& r = flights[k].result;
    if (r.result == "complete" && (!complete || r.score > flights[best].result.score)) {
      best = k;
      complete = true;
    }
  }
  return best;
}

}  // namespace taldrift
