#pragma once
// The fixed course and the tests of one point of the ship's path against it.

#include "taldrift/game.h"

namespace taldrift {

inline constexpr double kNearness = 2.0;
inline constexpr double kBeamBoxMargin = 1.0;

// Enters the course afresh into the tables and converts the outlines to world
// coordinates; calling it again gives the same tables.
void LoadCourse(FlightState& fs);

// Ends the flight and places the explosion when the point is near an obstacle
// outline. Every obstacle and edge is tried; there is no early exit.
void CheckObstacleContact(Game& g, double SampleX, double SampleY);

// Clears and erases every active beam the point is near.
void CheckBeamCrossing(Game& g, double SampleX, double SampleY);

}  // namespace taldrift
