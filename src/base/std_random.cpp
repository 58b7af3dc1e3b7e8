/*
 * Hands out random numbers in [0, 1): queued values first, oldest first, and the engine's own once
 * the queue is empty.
 */
#include "taldrift/std_random.h"

#include <chrono>
#include <cmath>
#include <stdexcept>

namespace taldrift {

StdRandom::StdRandom() { Randomize(); }

void StdRandom::Randomize() {
  if (fixed_seed_) {
    // Each call restarts the same sequence; queued values stay queued.
    engine_.seed(*fixed_seed_);
    return;
  }
  const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  engine_.seed(static_cast<std::uint64_t>(ticks));
}

double StdRandom::Rnd() {
  if (!queued_.empty()) {
    const double r = queued_.front();
    queued_.pop_front();
    return r;
  }
  // The top 53 bits as a fraction: uniform in [0, 1), never 1.
  return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

// Takes effect at the next Randomize.
void StdRandom::FixSeed(std::uint64_t seed) { fixed_seed_ = seed; }

void StdRandom::Queue(double value) {
  // Written as a negation so that NaN is refused too.
  if (!(value >= 0 && value < 1)) throw std::invalid_argument("random value outside [0, 1)");
  queued_.push_back(value);
}

}  // namespace taldrift
