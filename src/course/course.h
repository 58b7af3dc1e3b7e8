#pragma once
// The fixed course and the tests of one point of the ship's path against it.

#include <array>

#include "taldrift/game.h"

namespace taldrift {

inline constexpr double kNearness = 2.0;
inline constexpr double kBeamBoxMargin = 1.0;

// Enters the course afresh into the tables and converts the outlines to world
// coordinates; calling it again gives the same tables.
void LoadCourse(FlightState& fs);

// The obstacles, edges and beams that some point of a group of points, all of
// them within [lowX, highX] x [lowY, highY], can touch. The rest would do nothing
// for any point of the group: their box tests fail for every such point, or none of
// their walked points can be near one. The reach is taken at the start of the
// group; the tests themselves never change what it depends on, bar clearing beams.
// Given `within`, a reach whose bounds hold these, only what that one holds is
// considered.
struct ContactReach {
  ContactReach(const FlightState& fs, double lowX, double highX, double lowY, double highY,
               const ContactReach* within = nullptr);
  bool Empty() const { return obstacleCount == 0 && beamCount == 0; }

  // In ascending order, as the tests take them.
  int obstacleCount = 0;
  std::array<Int16, kObstacleSlots> obstacles{};
  // By the index of an edge's first vertex.
  std::array<bool, kVertexSlots + 1> edgeInReach{};
  int beamCount = 0;
  std::array<Int16, kBeamSlots> beams{};
};

// What a sample point near an obstacle outline does: ends the flight and places
// the explosion picture at the point.
void ContactActions(Game& g, double SampleX, double SampleY);

// What a sample point near beam i does: erases it, clears it and counts it if it
// was active.
void HitActions(Game& g, Int16 i);

// Ends the flight and places the explosion when the point is near an obstacle
// outline. Every obstacle and edge is tried; there is no early exit.
void CheckObstacleContact(Game& g, double SampleX, double SampleY);

// Clears and erases every active beam the point is near.
void CheckBeamCrossing(Game& g, double SampleX, double SampleY);

// The same tests, for a point within the bounds of `reach`: they leave out what
// it leaves out, and do all that the tests above do.
void CheckObstacleContact(Game& g, double SampleX, double SampleY, const ContactReach& reach);
void CheckBeamCrossing(Game& g, double SampleX, double SampleY, const ContactReach& reach);

}  // namespace taldrift
