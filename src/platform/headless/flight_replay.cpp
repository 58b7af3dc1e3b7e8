/*
 * Rebuilds a recorded session by applying its events to a fresh form, up to whatever count is
 * asked for. RunTo goes on from its present position and starts over through Rewind when the count
 * lies behind it. ReplaySeconds steps through a record this way and lists the counts at which the
 * step number changes.
 */
#include "platform/headless/flight_replay.h"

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
  // Each object refers to those made before it, so they are destroyed in reverse order before
  // random_ is replaced.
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
    // Events after an exit are counted but not applied.
    ++position_;
  }
}

std::vector<std::size_t> ReplaySeconds(const FlightRecord& record) {
  BlindSurface surface;
  FlightReplay replay(record, surface,
                      [&surface](double width, double height) { surface.SetSize(width, height); });
  std::vector<std::size_t> seconds;
  int lastStep = -1;
  for (std::size_t k = 1; k <= replay.EventCount(); ++k) {
    replay.RunTo(k);
    if (!replay.Form().Started()) continue;
    const int step = replay.Form().State().StepNo;
    if (seconds.empty() || step != lastStep) seconds.push_back(k);
    lastStep = step;
    if (replay.Stopped()) break;
  }
  // The list ends with the full count without repeating it; a record without events gives just 0.
  if (seconds.empty() || seconds.back() != replay.EventCount()) {
    seconds.push_back(replay.EventCount());
  }
  return seconds;
}

}  // namespace taldrift
