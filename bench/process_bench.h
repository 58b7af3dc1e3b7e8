#pragma once
// The child mode of the benchmark binary that plays a flight in the window.

#include <chrono>

namespace taldrift::bench {

inline constexpr const char* kPlayFlightFlag = "--play-flight";

// Builds the application and the window, starts the game, flies a 500-entry
// flight with key presses and prints what it measured. `start` is when the
// process began. Returns the process's exit code.
int PlayFlightInWindow(int argc, char** argv, std::chrono::steady_clock::time_point start);

}  // namespace taldrift::bench
