/*
 * Turns the window's events and clicks into commands on one game state, and updates the flight log
 * after those that can fly a second. Form_Load has to come first: until it sets started_, the
 * handlers that touch the flight return at once. Click is the way in by ControlId, and goes on to
 * the same handlers that can be called directly. A new flight, at load or restart, is created,
 * drawn and then logged, in that order.
 */
#include "taldrift/form1.h"

#include "flight/flight.h"
#include "result/result.h"
#include "taldrift/layout.h"
#include "view/view.h"

namespace taldrift {

namespace {

constexpr int kCopyPen = 13;
constexpr Colour kPen = Rgb(255, 255, 255);
constexpr Colour kBlack = Rgb(0, 0, 0);

}  // namespace

Form1::Form1(Surface& surface, RandomSource& random, HelpViewer& help)
    : game_(surface, random), help_(help) {}

void Form1::Form_Load() {
  // A second load is ignored, so it cannot replace a flight in progress.
  if (started_) return;
  Controls& ctl = game_.ctl;
  FormProps& form = ctl.Form;

  ctl.CopyrightFrame0.Visible = true;
  game_.random.Randomize();
  // The flight exists before anything about the window changes, so resize and
  // repaint events find a complete state from here on.
  NewFlight(game_);
  started_ = true;

  form.ScaleModeMillimetres = true;
  form.Left = 0;
  form.Top = 0;
  form.Height = kStartHeightTwips;
  form.ForeColor = kPen;
  game_.surface.SetForeColor(kPen);
  form.BackColor = kBlack;
  game_.surface.SetBackColor(kBlack);
  form.Visible = true;
  form.AutoRedraw = false;
  form.DrawMode = kCopyPen;
  form.KeyPreview = true;
  ctl.ImgExplode.Visible = false;
  ctl.FrameWin.Visible = false;
  // With StdRandom on a fixed seed, this puts the generator back to its start, so later draws
  // repeat the sequence that was open to NewFlight above. Removing the call would change what a
  // fixed seed gives after a restart.
  game_.random.Randomize();
  ShowFirstFrame();
  log_.Start(game_.fs);
}

void Form1::Form_Resize() {
  if (!started_) return;
  RedrawAll(game_);
}

void Form1::Form_Paint() {
  if (!started_) return;
  RedrawAll(game_);
}

void Form1::Form_KeyPress(int& KeyAscii) {
  if (!started_) return;
  KeyPressCommand(game_, KeyAscii);
  // Update compares StepNo with the number of entries, so a key that flies no second adds nothing.
  // With StepNo 5 and four entries, it completes the fourth with its command and heading and
  // appends the fifth.
  log_.Update(game_.fs);
}

void Form1::Form_MouseUp() {}

void Form1::ButAcc_Click(int Index) {
  if (!started_) return;
  AccelerateCommand(game_, Index);
  log_.Update(game_.fs);
}

void Form1::ButRotate_Click(int Index) {
  if (!started_) return;
  // The log needs no update for a turn: it reads the heading from the history once the second has
  // been flown.
  RotateCommand(game_, Index);
}

void Form1::ButOk_Click(int Index) {
  if (!started_) return;
  Controls& ctl = game_.ctl;
  if (Index == 0) {
    // The flight already exists, from Form_Load or a restart. Start Game only uncovers it and
    // enables the four flight buttons.
    ctl.CopyrightFrame0.Visible = false;
    Form_Paint();
    ctl.ButAcc[0].Enabled = true;
    ctl.ButAcc[1].Enabled = true;
    ctl.ButRotate[0].Enabled = true;
    ctl.ButRotate[1].Enabled = true;
    UpdateView(game_);
    DrawShip(game_, game_.fs.StepNo, kFlagsShip);
  } else {
    ctl.CommonDialog1.HelpFile = kHelpFile;
    ctl.CommonDialog1.HelpCommand = HelpViewer::kHelpContents;
    help_.ShowHelp(ctl.CommonDialog1.HelpFile, ctl.CommonDialog1.HelpCommand);
  }
}

void Form1::ButRestart_Click() {
  if (!started_) return;
  NewFlight(game_);
  ShowFirstFrame();
  // Must follow NewFlight, because Start copies position, velocity and fuel from the state as it
  // is at that moment.
  log_.Start(game_.fs);
}

// Works before Form_Load too, as it only raises a flag and touches no flight.
void Form1::ButExit_Click() { game_.ctl.Form.ExitRequested = true; }

void Form1::ButOver_Click() {
  if (!started_) return;
  ResultCodeCommand(game_);
}

bool Form1::Click(ControlId id) {
  // False means that no handler ran. True means that one was called, even if it returned early
  // because the form had not been loaded.
  if (!game_.ctl.CanClick(id)) return false;
  const ButtonRow& row = ButtonOf(id);
  switch (row.handler) {
    case ClickHandler::ButAcc:
      ButAcc_Click(row.index);
      break;
    case ClickHandler::ButRotate:
      ButRotate_Click(row.index);
      break;
    case ClickHandler::ButOk:
      ButOk_Click(row.index);
      break;
    case ClickHandler::ButRestart:
      ButRestart_Click();
      break;
    case ClickHandler::ButExit:
      ButExit_Click();
      break;
    case ClickHandler::ButOver:
      ButOver_Click();
      break;
  }
  return true;
}

void Form1::SetTrueAngles(bool on) {
  if (game_.aids.TrueAngles == on) return;
  game_.aids.TrueAngles = on;
  // The picture is lost as at a resize: the same page at the new mapping.
  if (started_) RedrawAll(game_);
}

void Form1::ShowFirstFrame() {
  FillInfoText();
  UpdateView(game_);
  // History entries count from 1, so entry 1 is the ship at second 0.
  DrawShip(game_, 1, kFlagsShip);
}

void Form1::FillInfoText() { game_.ctl.Help.Text = InfoText(); }

}  // namespace taldrift
