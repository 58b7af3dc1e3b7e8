/*
 * Sets the window's controls to their starting texts and colours, and tells which button an id
 * stands for and whether it can be clicked now. Both answers come from the id's kButtons row: its
 * handler picks the member, its index the array slot, and its panel the frame that must be
 * showing. Form1 asks CanClick before it runs a click's handler.
 */
#include "taldrift/controls.h"

#include <array>
#include <utility>

#include "taldrift/layout.h"

namespace taldrift {

namespace {

// Each row sits at its ControlId's place, so ButtonOf is an index.
constexpr bool RowsInIdOrder() {
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    if (static_cast<std::size_t>(kButtons[i].id) != i) return false;
  }
  return true;
}
// A kButtons row out of place stops the build here, instead of letting ButtonOf hand back another
// button's handler and panel at run time.
static_assert(RowsInIdOrder());

// Pictures on the window are placed in millimetres once start-up has set the
// scale mode; their design values are twips.
Picture PictureFromDesign(std::string_view name) {
  // DesignOf throws for a name the design lacks, so a misspelt name fails while Controls is being
  // constructed.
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

std::optional<ControlId> ControlFromName(std::string_view name) {
  for (const ButtonRow& row : kButtons) {
    if (row.name == name) return row.id;
  }
  // A name without a row in kButtons is an ordinary answer here, not an error as it is in
  // DesignOf.
  return std::nullopt;
}

Controls::Controls() {
  const Colour designStatus = Rgb(192, 192, 192);
  LabTime = Label{"Time:", designStatus, Rgb(0, 0, 0), true};
  LabFuel = Label{"Fuel:", designStatus, Rgb(0, 0, 0), true};
  // Counter-clockwise and clockwise open-circle arrows.
  ButRotate[1].Caption = "\u21BA";
  ButRotate[0].Caption = "\u21BB";
  // The slot is also the Index that Form1::Click passes on, so caption and slot must stay paired:
  // 0 coasts, 1 burns.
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
  LabOver[2] = Label{std::string(kCodeCaption), Rgb(0, 0, 0), kPanelBack, true};
  ButOver.Caption = "OK";
}

CommandButton& Controls::Button(ControlId id) {
  // The const overload holds the only switch; dropping const from its result is allowed because
  // this overload is called on a non-const Controls.
  return const_cast<CommandButton&>(std::as_const(*this).Button(id));
}

const CommandButton& Controls::Button(ControlId id) const {
  const ButtonRow& row = ButtonOf(id);
  const auto index = static_cast<std::size_t>(row.index);
  switch (row.handler) {
    case ClickHandler::ButAcc:
      return ButAcc[index];
    case ClickHandler::ButRotate:
      return ButRotate[index];
    case ClickHandler::ButOk:
      return ButOk[index];
    case ClickHandler::ButRestart:
      return ButRestart;
    case ClickHandler::ButExit:
      return ButExit;
    case ClickHandler::ButOver:
      return ButOver;
  }
  return ButExit;  // not reached: the switch names every handler
}

bool Controls::CanClick(ControlId id) const {
  const CommandButton& b = Button(id);
  if (!b.Enabled || !b.Visible) return false;
  // A button's own Visible flag does not follow its frame's. ButOver may still be marked visible
  // while FrameWin is hidden, so the frame has to be asked as well.
  switch (ButtonOf(id).panel) {
    case ButtonPanel::Title:
      return CopyrightFrame0.Visible;
    case ButtonPanel::Results:
      return FrameWin.Visible;
    case ButtonPanel::Window:
      return true;
  }
  return true;  // not reached: the switch names every panel
}

}  // namespace taldrift
