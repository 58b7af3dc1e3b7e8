#include "taldrift/controls.h"

#include <array>
#include <utility>

#include "taldrift/layout.h"

namespace taldrift {

namespace {

struct NamedControl {
  ControlId id;
  std::string_view name;
  std::string_view key;
};

constexpr std::array<NamedControl, 9> kNames{{
    {ControlId::ButAcc0, "ButAcc(0)", "ButAcc0"},
    {ControlId::ButAcc1, "ButAcc(1)", "ButAcc1"},
    {ControlId::ButRotate0, "ButRotate(0)", "ButRotate0"},
    {ControlId::ButRotate1, "ButRotate(1)", "ButRotate1"},
    {ControlId::ButOk0, "ButOk(0)", "ButOk0"},
    {ControlId::ButOk1, "ButOk(1)", "ButOk1"},
    {ControlId::ButRestart, "ButRestart", "ButRestart"},
    {ControlId::ButExit, "ButExit", "ButExit"},
    {ControlId::ButOver, "ButOver", "ButOver"},
}};

const NamedControl& Named(ControlId id) { return kNames[static_cast<std::size_t>(id)]; }

// Pictures on the window are placed in millimetres once start-up has set the
// scale mode; their design values are twips.
Picture PictureFromDesign(std::string_view name) {
  const ControlDesign& d = DesignOf(name);
  Picture p;
  p.Left = TwipsToMillimetres(d.Left);
  p.Top = TwipsToMillimetres(d.Top);
  p.Width = TwipsToMillimetres(d.Width);
  p.Height = TwipsToMillimetres(d.Height);
  p.Visible = false;
  return p;
}

}  // namespace

std::string_view ControlName(ControlId id) { return Named(id).name; }
std::string_view ControlKey(ControlId id) { return Named(id).key; }

std::optional<ControlId> ControlFromName(std::string_view name) {
  for (const NamedControl& c : kNames) {
    if (c.name == name) return c.id;
  }
  return std::nullopt;
}

Controls::Controls() {
  const Colour designStatus = Rgb(192, 192, 192);
  LabTime = Label{"Time:", designStatus, Rgb(0, 0, 0), true};
  LabFuel = Label{"Fuel:", designStatus, Rgb(0, 0, 0), true};
  // Counter-clockwise and clockwise open-circle arrows.
  ButRotate[1].Caption = "\u21BA";
  ButRotate[0].Caption = "\u21BB";
  ButAcc[0].Caption = "Coast";
  ButAcc[1].Caption = "10 m/s\u00B2";
  ImgExplode = PictureFromDesign("ImgExplode");
  ButRestart.Caption = "Restart";
  ButExit.Caption = "Exit";
  temp = Label{"Label1", Rgb(0, 0, 0), kPanelBack, false};

  CopyrightFrame0 = Frame{"Taldrift", true};
  LabCopyright6 = Label{
      "An educational game experience in adding velocity and acceleration in a "
      "frictionless, two-dimensional space.",
      kTitleText, kPanelBack, true};
  ButOk[1].Caption = "Help";
  ButOk[0].Caption = "Start Game";

  FrameWin = Frame{"", false};
  LabOver[0] = Label{"", Rgb(0, 0, 0), kPanelBack, true};
  LabOver[1] = Label{"Enter Your Name:", Rgb(0, 0, 0), kPanelBack, true};
  LabOver[2] = Label{"Your Code is: ", Rgb(0, 0, 0), kPanelBack, true};
  ButOver.Caption = "OK";
}

CommandButton& Controls::Button(ControlId id) {
  return const_cast<CommandButton&>(std::as_const(*this).Button(id));
}

const CommandButton& Controls::Button(ControlId id) const {
  switch (id) {
    case ControlId::ButAcc0:
      return ButAcc[0];
    case ControlId::ButAcc1:
      return ButAcc[1];
    case ControlId::ButRotate0:
      return ButRotate[0];
    case ControlId::ButRotate1:
      return ButRotate[1];
    case ControlId::ButOk0:
      return ButOk[0];
    case ControlId::ButOk1:
      return ButOk[1];
    case ControlId::ButRestart:
      return ButRestart;
    case ControlId::ButExit:
      return ButExit;
    case ControlId::ButOver:
      return ButOver;
  }
  return ButExit;  // not reached: the switch names every control
}

bool Controls::CanClick(ControlId id) const {
  const CommandButton& b = Button(id);
  if (!b.Enabled || !b.Visible) return false;
  switch (id) {
    case ControlId::ButOk0:
    case ControlId::ButOk1:
      return CopyrightFrame0.Visible;
    case ControlId::ButOver:
      return FrameWin.Visible;
    default:
      return true;
  }
}

}  // namespace taldrift
