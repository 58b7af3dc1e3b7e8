#pragma once
// Where one second of flight takes the ship: the arithmetic of the time step
// as a pure function. The time step itself uses it, so a prediction for a
// command is, bit for bit, where the ship is after that command.

#include <optional>

#include "taldrift/flight_state.h"

namespace taldrift {

// A ship's place (world units) and velocity (world units per second).
struct Kinematics {
  double PosX = 0;
  double PosY = 0;
  double VelX = 0;
  double VelY = 0;
  bool operator==(const Kinematics&) const = default;
};

// One second under a constant acceleration: the state at its end and the mean
// velocity over it, which is also the displacement.
struct StepMotion {
  Kinematics End;
  double MeanX = 0;
  double MeanY = 0;
};

// One second from `start` under `acceleration` (world units per second
// squared) along the heading `headingRad` (radians), as the time step computes it.
StepMotion PredictStep(const Kinematics& start, double headingRad, double acceleration);

// The ship of the current entry, as the flight holds it.
Kinematics CurrentShip(const FlightState& fs);

// The two places the ship can be after the next second. A command that would
// be refused has no prediction: neither while the ship is not flying or no
// history entry is left, and no burn without fuel.
struct NextSecond {
  std::optional<Kinematics> Coast;
  std::optional<Kinematics> Burn;
};
NextSecond PredictNextSecond(const FlightState& fs);

}  // namespace taldrift
