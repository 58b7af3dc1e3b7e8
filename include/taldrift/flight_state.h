#pragma once
// FlightState: every variable of the one flight in progress, in the game's own
// 1-based fixed-size tables. There is one flight at a time and one FlightState;
// the procedures of the window module read and write it directly.

#include <cstdint>

#include "taldrift/colour.h"
#include "taldrift/table.h"

namespace taldrift {

using Int16 = std::int16_t;

inline constexpr int kHistorySize = 500;
inline constexpr int kObstacleSlots = 10;
inline constexpr int kVertexSlots = 200;
inline constexpr int kBeamSlots = 7;
inline constexpr int kShapePoints = 11;

// The value of pi used wherever a heading is converted.
inline constexpr double kPi = 3.14159265358979;

inline constexpr double kPageWidth = 169.3;
inline constexpr double kPageHeight = 121.2;

inline constexpr Int16 kTrue = -1;
inline constexpr Int16 kFalse = 0;

inline constexpr Int16 kFlying = 0;
inline constexpr Int16 kCrashed = 1;
inline constexpr Int16 kFinished = -1;

inline constexpr Int16 kStartFuel = 200;

struct FlightState {
  // Flight history and motion.
  Int16 StepNo = 0;
  Table<double, kHistorySize> PosX;
  Table<double, kHistorySize> PosY;
  Table<double, kHistorySize> HeadingRad;
  Table<Int16, kHistorySize> ThrustOn;
  Int16 HeadingDeg = 0;
  double VelX = 0;
  double VelY = 0;
  Int16 Fuel = 0;

  // Beams.
  Int16 BeamCount = 0;
  Int16 BeamsCleared = 0;

  // Course, in the order the course tables are declared.
  Table<Int16, kObstacleSlots> ObstOrgX;
  Table<Int16, kObstacleSlots> ObstOrgY;
  Table<Int16, kObstacleSlots> ObstMaxX;
  Table<Int16, kObstacleSlots> ObstMaxY;
  Table<Int16, kObstacleSlots> ObstFirst;
  Table<Int16, kObstacleSlots> ObstLast;
  Table<Int16, kVertexSlots> VertX;
  Table<Int16, kVertexSlots> VertY;
  Int16 ObstCount = 0;
  Int16 FlightStatus = 0;
  Table<double, kBeamSlots> BeamX1;
  Table<double, kBeamSlots> BeamX2;
  Table<double, kBeamSlots> BeamY1;
  Table<double, kBeamSlots> BeamY2;
  Table<Int16, kBeamSlots> BeamActive;

  // View.
  Int16 PageX = 0;
  Int16 PageY = 0;
  double OriginX = 0;
  double OriginY = 0;
  double ScaleX = 0;
  double ScaleY = 0;
  // Not the game's own: where the true-angles aid puts the page's top-left
  // corner on the surface, in millimetres. 0 while the aid is off.
  double OffsetX = 0;
  double OffsetY = 0;

  // Colours.
  Colour ColBackground{};
  Colour ColObstacle{};
  Colour ColBeam{};
  Colour ColShip{};
  Colour ColTrail{};
  Colour ColStatus{};

  // Result.
  double Score = 0;
};

}  // namespace taldrift
