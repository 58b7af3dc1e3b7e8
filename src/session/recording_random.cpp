/*
 * Passes each draw through unchanged, noting it while a recorder is set.
 */
#include "session/recording_random.h"

namespace taldrift {

double RecordingRandom::Rnd() {
  const double r = inner_.Rnd();
  if (recorder_ != nullptr) recorder_->NoteDraw(r);
  return r;
}

}  // namespace taldrift
