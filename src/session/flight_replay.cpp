#include "session/flight_replay.h"

#include <variant>

namespace taldrift {

namespace {

// The generator's seed for numbers a record does not hold.
constexpr std::uint64_t kReplaySeed = 0;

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

}  // namespace taldrift
