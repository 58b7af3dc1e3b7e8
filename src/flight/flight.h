#pragma once
// Flight model: a new flight, the one-second time step and the pilot commands.

#include "taldrift/game.h"

namespace taldrift {

inline constexpr double kBurnAcceleration = 0.5;  // world units / s², "10 m/s²"
inline constexpr double kSampleThreshold = 1e-8;
inline constexpr Int16 kTurnDegrees = 15;

// Puts the flight state into that of a fresh flight and loads the course.
void NewFlight(Game& g);

// One second of flight under `acceleration` along the current heading. Tests
// the points along the path against the course and appends the new entry.
// The caller guarantees StepNo < 500.
void AdvanceStep(Game& g, double acceleration);

// The pilot commands. Index 1 burns and 0 coasts; index 1 turns
// counter-clockwise and 0 clockwise.
void AccelerateCommand(Game& g, int Index);
void RotateCommand(Game& g, int Index);
// The key handler; sets KeyAscii to 0 to discard the key.
void KeyPressCommand(Game& g, int& KeyAscii);

// True when no history entry is left for a further second of flight.
bool HistoryFull(const FlightState& fs);

}  // namespace taldrift
