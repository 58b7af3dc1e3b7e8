#pragma once
// A random source in front of the game's own that hands every number it
// gives out to the flight's recorder.

#include "session/flight_recorder.h"
#include "taldrift/random_source.h"

namespace taldrift {

// A random source that tells the recorder of every number it hands out.
class RecordingRandom final : public RandomSource {
 public:
  explicit RecordingRandom(RandomSource& inner) : inner_(inner) {}
  void SetRecorder(FlightRecorder* recorder) { recorder_ = recorder; }

  void Randomize() override { inner_.Randomize(); }
  double Rnd() override;

 private:
  RandomSource& inner_;
  FlightRecorder* recorder_ = nullptr;
};

}  // namespace taldrift
