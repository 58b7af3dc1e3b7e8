#include <algorithm>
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
    const double x0 = fs.PosX(fs.StepNo);
    const double y0 = fs.PosY(fs.StepNo);
    // The samples at t and u, 0 <= t <= u <= 1, hold those between them: mx * t
    // and mx * u bound mx * v for t <= v <= u, and IEEE rounding being monotone,
    // the rounded products bound each other likewise, and so do x0 plus them (and
    // the same in y). So the start and x0 + mx, y0 + my bound all the samples, and
    // the first and last samples of a group bound the group. (For a start or mean
    // velocity that is not finite, no sample is a finite point, and no box test
    // passes.)
    const double x1 = x0 + mx;
    const double y1 = y0 + my;
    const ContactReach stepReach(fs, std::min(x0, x1), std::max(x0, x1), std::min(y0, y1),
                                 std::max(y0, y1));
    const bool watched = g.sampleListener != nullptr;
    // t advances by repeated addition: the rounding of the running sum decides
    // whether the end point itself is sampled.
    double t = 0;
    while ((watched || !stepReach.Empty()) && t <= 1) {
      // The samples go in groups, each tested against only what the group's own
      // bounds can reach; a group that reaches nothing is not even sampled.
      constexpr int kGroup = 16;
      const double tFirst = t;
      double tLast = t;
      int count = 0;
      for (; count < kGroup && t <= 1; ++count) {
        tLast = t;
        t = t + d;
      }
      const double xFirst = x0 + mx * tFirst;
      const double xLast = x0 + mx * tLast;
      const double yFirst = y0 + my * tFirst;
      const double yLast = y0 + my * tLast;
      const ContactReach reach(fs, std::min(xFirst, xLast), std::max(xFirst, xLast),
                               std::min(yFirst, yLast), std::max(yFirst, yLast), &stepReach);
      if (!watched && reach.Empty()) continue;
      // The same additions again give the same values of t.
      double u = tFirst;
      for (int k = 0; k < count; ++k, u = u + d) {
        const double SampleX = x0 + mx * u;
        const double SampleY = y0 + my * u;
        if (watched) g.sampleListener->OnSample(SampleX, SampleY);
        // A contact does not end the walk: later points still clear beams.
        CheckObstacleContact(g, SampleX, SampleY, reach);
        CheckBeamCrossing(g, SampleX, SampleY, reach);
      }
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
