#pragma once
// The units of the game's world as a pilot reads them.

namespace taldrift {

// One world unit stands for 20 m.
inline constexpr double kMetresPerUnit = 20;

}  // namespace taldrift
