/*
 * Joins four fixed sections into the single text that Form1 puts in the Help box. The figures in
 * it, such as 200 fuel units and 15 degrees, are typed into the prose, so a change to the game's
 * rules needs an edit here as well.
 */
#include <array>
#include <string_view>

#include "taldrift/form1.h"

namespace taldrift {

namespace {

struct Section {
  std::string_view heading;
  std::string_view paragraph;
};

// The size must match the rows: one row too few would leave an empty section that adds only blank
// lines. "Three times over" in the score section is the cube in ScoreFor: 100 fuel gives 1000
// points after 100 seconds, but 125 after 200.
constexpr std::array<Section, 4> kSections{{
    {"THE AIM",
     "Fly your ship through all seven green beams without touching any of the white "
     "obstacles. Space here has no friction: once the ship moves, it keeps moving at the "
     "same speed in the same direction until you fire the engine again. Every second you "
     "fly leaves a ghost of the ship behind, so you can see the whole path you have taken."},
    {"THE CONTROLS",
     "Each command lasts exactly one second. \"10 m/s\u00B2\" (key A) fires the engine "
     "along the ship's heading and uses one of your 200 fuel units. \"Coast\" (key S) lets "
     "one second pass with the engine off. The two arrow buttons turn the ship by 15 "
     "degrees, counter-clockwise (key K) or clockwise (key L); turning costs no time and "
     "no fuel. Restart begins a new flight at any time and Exit leaves the game."},
    {"THE SCORE",
     "When the last beam is cleared your score is worked out from the fuel you have left "
     "and the seconds you took: fuel counts for you, and time counts against you three "
     "times over, so a quick flight beats a frugal one. Enter your name and press OK to "
     "get a result code that records your flight."},
    {"TIPS",
     "A burn adds to the velocity you already have; it does not replace it. To stop, "
     "turn the ship around and burn against your motion. Plan a few seconds ahead, keep "
     "your speed low near obstacles, and remember that the view follows the ship page by "
     "page when it flies off the edge of the screen."},
}};

}  // namespace

std::string InfoText() {
  std::string text;
  for (const Section& s : kSections) {
    text += s.heading;
    text += "\r\n";
    text += s.paragraph;
    // The blank line follows the last section too, so the text ends in two line breaks.
    text += "\r\n\r\n";
  }
  return text;
}

}  // namespace taldrift
