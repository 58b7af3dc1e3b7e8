#pragma once
// The random source seam: uniform numbers in [0, 1), seeded from the clock.
// The game's own generator is StdRandom (taldrift/std_random.h).

namespace taldrift {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // Reseeds from the clock.
  virtual void Randomize() = 0;
  // The next uniform number in [0, 1).
  virtual double Rnd() = 0;
};

}  // namespace taldrift
