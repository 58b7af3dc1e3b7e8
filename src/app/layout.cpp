/*
 * Keeps the window's design as one table of places, sizes and fonts in twips, looked up by control
 * name. Controls takes its picture's place from it, and TopBarBottom works out from it how far
 * down the top bar reaches, in millimetres.
 */
#include "taldrift/layout.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "taldrift/controls.h"
#include "taldrift/ui_table.h"

namespace taldrift {

namespace {

constexpr FontSpec kSans825{"Sans", 8.25, false};
constexpr FontSpec kSans825Bold{"Sans", 8.25, true};
constexpr FontSpec kArial825Bold{"Arial", 8.25, true};
constexpr FontSpec kArial975{"Arial", 9.75, false};
constexpr FontSpec kArial975Bold{"Arial", 9.75, true};
constexpr FontSpec kSymbols975{"Symbols", 9.75, false};
// For the picture, which has no text to set in a font.
constexpr FontSpec kNone{"", 0, false};

using K = ControlKind;
using C = Container;

// Left and Top count from the container, not from the window. ButOver at 3720, 1800 inside
// FrameWin at 2175, 3105 therefore lies at 5895, 4905 on the window, leaving borders aside. The
// index in parentheses is part of the name, and lookups match the whole of it.
constexpr std::array<ControlDesign, 21> kDesign{{
    // The top bar.
    {"LabTime", K::Label, C::Window, 105, 120, 1215, 225, kSans825Bold},
    {"LabFuel", K::Label, C::Window, 1455, 120, 1080, 225, kSans825Bold},
    {"ButRotate(1)", K::Button, C::Window, 3195, 90, 345, 330, kSymbols975},
    {"ButRotate(0)", K::Button, C::Window, 3630, 90, 345, 330, kSymbols975},
    {"ButAcc(0)", K::Button, C::Window, 4275, 75, 765, 300, kSans825Bold},
    {"ButAcc(1)", K::Button, C::Window, 5190, 60, 825, 315, kSans825Bold},
    {"ImgExplode", K::Picture, C::Window, 6090, 60, 315, 285, kNone},
    {"ButRestart", K::Button, C::Window, 7920, 150, 705, 255, kSans825},
    {"ButExit", K::Button, C::Window, 8670, 135, 795, 270, kSans825},
    {"temp", K::Label, C::Window, 480, 1320, 1665, 435, kSans825},
    // The title panel.
    {"CopyrightFrame(0)", K::Frame, C::Window, 1980, 735, 6870, 5655, {"Sans", 24, true}},
    {"LabCopyright(6)", K::Label, C::CopyrightFrame0, 240, 465, 5175, 975, {"Sans", 12, true}},
    {"Help", K::TextBox, C::CopyrightFrame0, 240, 3120, 6495, 1935, kArial825Bold},
    {"ButOk(1)", K::Button, C::CopyrightFrame0, 840, 5160, 855, 375, kArial975Bold},
    {"ButOk(0)", K::Button, C::CopyrightFrame0, 4920, 5160, 1455, 375, kArial975Bold},
    // The results panel.
    {"FrameWin", K::Frame, C::Window, 2175, 3105, 5355, 2340, kSans825},
    {"LabOver(0)", K::Label, C::FrameWin, 90, 225, 5145, 1125, kArial975Bold},
    {"LabOver(1)", K::Label, C::FrameWin, 120, 1380, 1335, 300, kSans825},
    {"TextOver", K::TextBox, C::FrameWin, 1440, 1350, 3135, 345, kArial825Bold},
    {"LabOver(2)", K::Label, C::FrameWin, 120, 1800, 4695, 375, kSans825Bold},
    {"ButOver", K::Button, C::FrameWin, 3720, 1800, 1095, 375, kArial975},
}};

}  // namespace

// The span views a constant table that lasts as long as the program, so callers may keep it, and
// likewise the references from DesignOf.
std::span<const ControlDesign> WindowDesign() { return kDesign; }

const ControlDesign& DesignOf(std::string_view name) {
  for (const ControlDesign& d : kDesign) {
    if (d.Name == name) return d;
  }
  // An unknown name is a mistake in the calling code, and there is no row that could stand in for
  // it.
  throw std::invalid_argument("no control called " + std::string(name));
}

double TopBarBottom() {
  // The design does not change: found once, and read at every paint of the aids.
  static const double bottom = [] {
    // The aids' switches are not in kDesign, so their lower edge is the starting value: 135 + 270
    // = 405 twips. The rotate buttons reach lower, to 90 + 330 = 420, which is about 7.4 mm.
    int twips = kUiTable.aidTop + kUiTable.aidHeight;
    const auto reach = [&twips](std::string_view name) {
      const ControlDesign& d = DesignOf(name);
      twips = std::max(twips, d.Top + d.Height);
    };
    // The two status labels are named one by one because the loop below goes through buttons only.
    reach("LabTime");
    reach("LabFuel");
    for (const ButtonRow& b : kButtons) {
      // Buttons inside a frame are left out: they are not in the bar, and their Top counts from
      // the frame. ButOk's 5160 would push the result far down the page.
      if (b.panel == ButtonPanel::Window) reach(b.name);
    }
    return TwipsToMillimetres(twips);
  }();
  return bottom;
}

}  // namespace taldrift
