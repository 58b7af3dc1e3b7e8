#include <cmath>

#include "course/course.h"
#include "flight/flight.h"
#include "numeric/trig.h"

namespace taldrift {

void AdvanceStep(Game& g, double acceleration) {
  FlightState& fs = g.fs;

  const double vx0 = fs.VelX;
  const double vy0 = fs.VelY;

  const double theta = fs.HeadingRad(fs.StepNo);
  const SinCos thrust = PortableSinCos(theta);
  fs.VelX = vx0 + acceleration * thrust.sin;
  fs.VelY = vy0 - acceleration * thrust.cos;

  const double mx = (vx0 + fs.VelX) / 2;
  const double my = (vy0 + fs.VelY) / 2;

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
  fs.PosX(fs.StepNo) = fs.PosX(fs.StepNo - 1) + (vx0 + fs.VelX) / 2;
  fs.PosY(fs.StepNo) = fs.PosY(fs.StepNo - 1) + (vy0 + fs.VelY) / 2;
  fs.HeadingRad(fs.StepNo) = fs.HeadingRad(fs.StepNo - 1);
  fs.ThrustOn(fs.StepNo) = kFalse;
}

}  // namespace taldrift
