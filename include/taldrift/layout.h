#pragma once
// The window's design: where each control sits and which font it uses.
// Positions and sizes are in twips (1/1440 inch) from the top-left corner of
// the control's container. A front end converts them at the screen's DPI.

#include <span>
#include <string_view>

#include "taldrift/colour.h"

namespace taldrift {

inline constexpr double kTwipsPerInch = 1440.0;
inline constexpr double kMillimetresPerInch = 25.4;

constexpr double TwipsToMillimetres(double twips) {
  return twips * kMillimetresPerInch / kTwipsPerInch;
}

enum class Container { Window, CopyrightFrame0, FrameWin };

enum class ControlKind { Label, Button, TextBox, Frame, Picture };

struct FontSpec {
  std::string_view Family;  // "Sans" stands for the platform's sans-serif
  double Points = 0;
  bool Bold = false;
};

struct ControlDesign {
  std::string_view Name;  // as in the controls: "ButAcc(0)", "LabOver(2)"
  ControlKind Kind;
  Container Parent;
  int Left, Top, Width, Height;  // twips
  FontSpec Font;
};

// Every visible control of the window, panels first among their contents.
std::span<const ControlDesign> WindowDesign();
const ControlDesign& DesignOf(std::string_view name);

// The bottom of the window's own strip of controls along its top (the time
// and fuel labels, the buttons on the window, the aids' switches), in
// millimetres from the top of the client area: what an aid drawn over the
// picture keeps clear of.
double TopBarBottom();

// Colours of the title panel.
inline constexpr Colour kTitleText = Rgb(128, 0, 128);
inline constexpr Colour kPanelBack = Rgb(192, 192, 192);

// Height the window takes at start-up, in twips.
inline constexpr int kStartHeightTwips = 7330;

}  // namespace taldrift
