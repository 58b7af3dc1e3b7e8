#include "session/flight_replay.h"

#include <variant>

#include "taldrift/flight_state.h"
#include "taldrift/number_text.h"

namespace taldrift {

namespace {

// The generator's seed for numbers a record does not hold.
constexpr std::uint64_t kReplaySeed = 0;

// Where the flight began and the command of each second that has passed:
// the same for the same flight however it was given (by key or button, with
// keys the game ignores, resizes or the name typed in between).
std::string MovesOf(const FlightState& fs) {
  std::string moves;
  AppendShortest(moves, fs.PosX(1));
  moves += ' ';
  AppendShortest(moves, fs.PosY(1));
  for (int k = 1; k < fs.StepNo; ++k) {
    moves += fs.ThrustOn(k) != kFalse ? " burn " : " coast ";
    AppendShortest(moves, fs.HeadingRad(k));
  }
  return moves;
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
  for (std::size_t k = 0; k < replay.EventCount() && !replay.Stopped(); ++k) {
    const Form1& form = replay.Form();
    const int step = form.Started() ? form.State().StepNo : 0;
    const bool hadCode = form.Ctl().LabOver[2].Caption.size() > kCodeCaption.size();
    // A Restart that the game takes begins a new flight.
    const auto* click = std::get_if<script::Click>(&record.events[k].second);
    const bool restart = form.Started() && click != nullptr &&
                         click->control == ControlId::ButRestart &&
                         form.Ctl().CanClick(ControlId::ButRestart);
    replay.RunTo(k + 1);
    if (!form.Started()) continue;
    // A flight in which no time passed is no flight: the one after it takes
    // its place.
    if (restart) {
      if (flights.back().moves.empty()) flights.pop_back();
      flights.emplace_back();
    }
    SessionFlight& flight = flights.back();
    if (form.State().StepNo != step) {
      flight.moves = form.State().StepNo > 1 ? MovesOf(form.State()) : std::string();
    }
    const bool hasCode = form.Ctl().LabOver[2].Caption.size() > kCodeCaption.size();
    const std::string pilot = hasCode && !hadCode ? form.Ctl().TextOver.Text : flight.result.pilot;
    flight.result = ResultOf(form);
    flight.nameBoxText = flight.result.pilot;
    flight.result.pilot = hasCode ? pilot : std::string();
  }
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
