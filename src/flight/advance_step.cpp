#include <cmath>

#include "course/course.h"
#include "flight/flight.h"
#include "taldrift/prediction.h"

namespace taldrift {

void AdvanceStep(Game& g, double acceleration) {
  FlightState& fs = g.fs;

  const StepMotion m = PredictStep(CurrentShip(fs), fs.HeadingRad(fs.StepNo), acceleration);
  fs.VelX = m.End.VelX;
  fs.VelY = m.End.VelY;

  const double mx = m.MeanX;
  const double my = m.MeanY;

  // The speed at the end of the second, not the length of the displacement,
  // sets the spacing of the samples.
  const double s = std::sqrt(fs.VelX * fs.VelX + fs.VelY * fs.VelY);

  if (s > kSampleThreshold) {
    const double d = 1 / s;
    // t advances by repeated addition: the rounding of the running sum decides
    // whether the end point itself is sampled.
    for (double t = 0; t <= 1; t = t + d) {
      const double SampleX = fs.PosX(fs.StepNo) + mx * t;
      const double SampleY = fs.PosY(fs.StepNo) + my * t;
      if (g.sampleListener != nullptr) g.sampleListener->OnSample(SampleX, SampleY);
      // A contact does not end the walk: later points still clear beams.
      CheckObstacleContact(g, SampleX, SampleY);
      CheckBeamCrossing(g, SampleX, SampleY);
    }
  }

  fs.StepNo = static_cast<Int16>(fs.StepNo + 1);
  // The sampling leaves the position alone: this is PosX(StepNo - 1) plus the
  // mean velocity, as the prediction has it.
  fs.PosX(fs.StepNo) = m.End.PosX;
  fs.PosY(fs.StepNo) = m.End.PosY;
  fs.HeadingRad(fs.StepNo) = fs.HeadingRad(fs.StepNo - 1);
  fs.ThrustOn(fs.StepNo) = kFalse;
}

}  // namespace taldrift
