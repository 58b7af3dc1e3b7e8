#pragma once
// The window's controls as plain data. The game's handlers read and write
// these; a front end shows them (and copies the typed name back into TextOver).
// Nothing here knows about any widget toolkit.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "taldrift/colour.h"

namespace taldrift {

// The key code Form_KeyPress is told for Enter (carriage return).
inline constexpr int kEnterKeyAscii = 13;

// The result code label's caption before a code is shown; the code follows it.
inline constexpr std::string_view kCodeCaption = "Your Code is: ";

// Every control a front end can click or that can be the default button.
enum class ControlId {
  ButAcc0,
  ButAcc1,
  ButRotate0,
  ButRotate1,
  ButOk0,
  ButOk1,
  ButRestart,
  ButExit,
  ButOver,
};

// Which of Form1's click handlers a button runs.
enum class ClickHandler { ButAcc, ButRotate, ButOk, ButRestart, ButExit, ButOver };

// Where a button sits: a hidden panel takes no clicks.
enum class ButtonPanel { Window, Title, Results };

struct ButtonRow {
  ControlId id;
  // "ButAcc(0)": as the scripts write it; also the name of the widget.
  std::string_view name;
  // "ButAcc0": the name without parentheses, as the replay output keys it.
  std::string_view key;
  ClickHandler handler;
  // The index the handler is told (its element of a control array); 0 for a
  // button of its own.
  int index;
  ButtonPanel panel;
};

// The nine buttons, one row each, in the order of ControlId. Adding a button
// is a new ControlId and a row here; Controls::Button, Controls::CanClick,
// Form1::Click, the window's widgets and the script names all follow it.
inline constexpr std::array<ButtonRow, 9> kButtons{{
    {ControlId::ButAcc0, "ButAcc(0)", "ButAcc0", ClickHandler::ButAcc, 0, ButtonPanel::Window},
    {ControlId::ButAcc1, "ButAcc(1)", "ButAcc1", ClickHandler::ButAcc, 1, ButtonPanel::Window},
    {ControlId::ButRotate0, "ButRotate(0)", "ButRotate0", ClickHandler::ButRotate, 0,
     ButtonPanel::Window},
    {ControlId::ButRotate1, "ButRotate(1)", "ButRotate1", ClickHandler::ButRotate, 1,
     ButtonPanel::Window},
    {ControlId::ButOk0, "ButOk(0)", "ButOk0", ClickHandler::ButOk, 0, ButtonPanel::Title},
    {ControlId::ButOk1, "ButOk(1)", "ButOk1", ClickHandler::ButOk, 1, ButtonPanel::Title},
    {ControlId::ButRestart, "ButRestart", "ButRestart", ClickHandler::ButRestart, 0,
     ButtonPanel::Window},
    {ControlId::ButExit, "ButExit", "ButExit", ClickHandler::ButExit, 0, ButtonPanel::Window},
    {ControlId::ButOver, "ButOver", "ButOver", ClickHandler::ButOver, 0, ButtonPanel::Results},
}};

constexpr const ButtonRow& ButtonOf(ControlId id) { return kButtons[static_cast<std::size_t>(id)]; }
std::optional<ControlId> ControlFromName(std::string_view name);

struct CommandButton {
  std::string Caption;
  bool Enabled = true;
  bool Visible = true;
};

struct Label {
  std::string Caption;
  Colour ForeColor{};
  Colour BackColor{};
  bool Visible = true;
};

struct TextBox {
  std::string Text;  // UTF-8
};

struct Frame {
  std::string Caption;
  bool Visible = true;
};

// A picture control on the window itself; its place and size are in the
// window's scale mode, millimetres.
struct Picture {
  double Left = 0;
  double Top = 0;
  double Width = 0;
  double Height = 0;
  bool Visible = false;
};

// The common dialog, used only to name the help document and what to show.
struct CommonDialog {
  std::string HelpFile;
  int HelpCommand = 0;
};

// Properties of the window that start-up sets. Caption, Width and Height are
// what the window is built with; Left, Top and Height, as start-up sets them,
// are its normal (un-maximised) place and size. The members marked "for the
// record" are set as start-up sets them but no front end reads them: the
// surface is told the pen and back colours directly, always measures in
// millimetres and always copies the pen, every repaint redraws the picture
// whatever AutoRedraw says, and the window sees every key before its controls
// whatever KeyPreview says.
struct FormProps {
  std::string Caption = "Taldrift";
  int Left = 1020;  // twips
  int Top = 1440;
  int Width = 9600;
  int Height = 6915;
  Colour ForeColor = Rgb(0, 0, 0);  // for the record
  Colour BackColor = Rgb(192, 192, 192);
  bool Visible = false;
  bool ScaleModeMillimetres = false;  // for the record
  bool AutoRedraw = true;             // for the record
  int DrawMode = 0;                   // for the record
  bool KeyPreview = false;            // for the record
  // Set by Exit: the front end ends the program as soon as it sees it.
  bool ExitRequested = false;
};

struct Controls {
  Controls();

  FormProps Form;

  Label LabTime;
  Label LabFuel;
  CommandButton ButRotate[2];
  CommandButton ButAcc[2];
  Picture ImgExplode;
  CommandButton ButRestart;
  CommandButton ButExit;
  CommonDialog CommonDialog1;
  Label temp;

  // Title panel CopyrightFrame(0) and what it holds.
  Frame CopyrightFrame0;
  Label LabCopyright6;
  TextBox Help;
  CommandButton ButOk[2];

  // Results panel FrameWin and what it holds.
  Frame FrameWin;
  Label LabOver[3];
  TextBox TextOver;
  CommandButton ButOver;

  ControlId DefaultButton = ControlId::ButAcc0;

  CommandButton& Button(ControlId id);
  const CommandButton& Button(ControlId id) const;
  // The button is enabled and visible, and so is the panel that holds it.
  bool CanClick(ControlId id) const;
};

}  // namespace taldrift
