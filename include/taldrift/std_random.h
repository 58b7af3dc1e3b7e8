#pragma once
// StdRandom: the random source the game runs on.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <random>

#include "taldrift/random_source.h"

namespace taldrift {

// The game's generator: a 64-bit Mersenne Twister. For replays and tests it can
// be told to seed with a fixed number instead of the clock, and it can be given
// exact values that the next draws return, in order, before the generator is
// used again. Seeding does not clear those values.
class StdRandom final : public RandomSource {
 public:
  StdRandom();

  void Randomize() override;
  double Rnd() override;

  // From now on every seeding from the clock uses this seed.
  void FixSeed(std::uint64_t seed);
  // Values must lie in [0, 1); out-of-range values throw std::invalid_argument.
  void Queue(double value);
  // How many queued values the next draws have still to return.
  std::size_t QueuedCount() const { return queued_.size(); }

 private:
  std::mt19937_64 engine_;
  std::optional<std::uint64_t> fixed_seed_;
  std::deque<double> queued_;
};

}  // namespace taldrift
