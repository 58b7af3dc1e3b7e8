#pragma once
// What the page shows of one control of the design table: its caption or text,
// whether it is visible, enabled and the default button, its colours, and the
// place of a picture. The page asks for these by the control's row in the
// design table after every handler.

#include <optional>
#include <string_view>

#include "taldrift/controls.h"
#include "taldrift/layout.h"

namespace taldrift {

struct ControlView {
  std::string_view Text;  // the caption, or a text box's text
  bool Visible = true;
  bool Enabled = true;
  bool IsDefault = false;
  std::optional<Colour> ForeColor;
  std::optional<Colour> BackColor;
  const Picture* Place = nullptr;  // pictures only
};

// The bits of ControlFlags, which the page finds by name in the controls'
// export (UiTableJson).
inline constexpr int kFlagVisible = 1;
inline constexpr int kFlagEnabled = 2;
inline constexpr int kFlagDefault = 4;
inline constexpr int kFlagColoured = 8;  // the control has colours to show
int ControlFlags(const ControlView& view);

// The parts taldrift_control_place and taldrift_control_colour give by number,
// also named in the controls' export. A rectangle of taldrift_take_dirty has
// its parts in PlacePart's order too.
enum class PlacePart { Left, Top, Width, Height };
enum class ColourPart { Fore, Back };

// taldrift_take_dirty's list: the count of rectangles, then each rectangle.
inline constexpr int kChangedCount = 0;
inline constexpr int kChangedFirst = 1;
inline constexpr int kChangedPerRect = 4;

// The control the design row names, as the controls hold it now. Throws
// std::invalid_argument for a name that is no control.
ControlView ViewOf(const Controls& controls, std::string_view name);

}  // namespace taldrift
