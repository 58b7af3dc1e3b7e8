#include <array>
#include <cmath>
#include <limits>

#include "course/course.h"
#include "flight/flight.h"
#include "taldrift/prediction.h"

namespace taldrift {

namespace {
constexpr double kInfinity = std::numeric_limits<double>::infinity();
}  // namespace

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
    // t advances by repeated addition: the rounding of the running sum decides
    // whether the end point itself is sampled.
    double t = 0;
    while (t <= 1) {
      // The samples go in groups, each tested against only what the group's
      // bounds can reach (ContactReach), and otherwise one by one as before.
      constexpr int kGroup = 8;
      std::array<double, kGroup> sx{};
      std::array<double, kGroup> sy{};
      int count = 0;
      for (; count < kGroup && t <= 1; ++count, t = t + d) {
        sx[static_cast<std::size_t>(count)] = x0 + mx * t;
        sy[static_cast<std::size_t>(count)] = y0 + my * t;
      }
      // Written so that a sample that is not a number (which no box test passes)
      // leaves the bounds alone.
      double lowX = kInfinity;
      double highX = -kInfinity;
      double lowY = kInfinity;
      double highY = -kInfinity;
      for (int k = 0; k < count; ++k) {
        const double x = sx[static_cast<std::size_t>(k)];
        const double y = sy[static_cast<std::size_t>(k)];
        if (x < lowX) lowX = x;
        if (x > highX) highX = x;
        if (y < lowY) lowY = y;
        if (y > highY) highY = y;
      }
      const ContactReach reach(fs, lowX, highX, lowY, highY);
      for (int k = 0; k < count; ++k) {
        const double SampleX = sx[static_cast<std::size_t>(k)];
        const double SampleY = sy[static_cast<std::size_t>(k)];
        if (g.sampleListener != nullptr) g.sampleListener->OnSample(SampleX, SampleY);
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
