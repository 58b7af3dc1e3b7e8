#include "taldrift/prediction.h"

#include "flight/flight.h"

namespace taldrift {

Kinematics CurrentShip(const FlightState& fs) {
  return Kinematics{fs.PosX(fs.StepNo), fs.PosY(fs.StepNo), fs.VelX, fs.VelY};
}

NextSecond PredictNextSecond(const FlightState& fs) {
  NextSecond next;
  // The commands refuse a second here (commands.cpp), so nothing is predicted.
  if (fs.FlightStatus != kFlying || HistoryFull(fs)) return next;
  const Kinematics start = CurrentShip(fs);
  const double heading = fs.HeadingRad(fs.StepNo);
  next.Coast = PredictStep(start, heading, 0).End;
  if (fs.Fuel > 0) next.Burn = PredictStep(start, heading, kBurnAcceleration).End;
  return next;
}

}  // namespace taldrift
