/*
 * Works out one second of flight without touching the flight state; AdvanceStep and
 * PredictNextSecond share PredictStep, so the forecast matches the second actually flown.
 */
#include "taldrift/prediction.h"

#include "flight/flight.h"
#include "numeric/trig.h"

namespace taldrift {

StepMotion PredictStep(const Kinematics& start, double headingRad, double acceleration) {
  StepMotion m;
  const double vx0 = start.VelX;
  const double vy0 = start.VelY;

  const double theta = headingRad;
  const SinCos thrust = PortableSinCos(theta);
  m.End.VelX = vx0 + acceleration * thrust.sin;
  // Heading 0 thrusts towards smaller y.
  m.End.VelY = vy0 - acceleration * thrust.cos;

  m.MeanX = (vx0 + m.End.VelX) / 2;
  m.MeanY = (vy0 + m.End.VelY) / 2;

  // Position moves by the mean velocity: from rest, an end VelX of 0.5 gives 0.25.
  m.End.PosX = start.PosX + (vx0 + m.End.VelX) / 2;
  m.End.PosY = start.PosY + (vy0 + m.End.VelY) / 2;
  return m;
}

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
  // Without fuel Burn keeps its default value, while Coast is still filled.
  if (fs.Fuel > 0) next.Burn = PredictStep(start, heading, kBurnAcceleration).End;
  return next;
}

}  // namespace taldrift
