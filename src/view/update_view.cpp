#include "flight/flight.h"
#include "result/result.h"
#include "view/view.h"

namespace taldrift {

namespace {

// Moves the page index by one when the position has left [origin, origin+size];
// both comparisons are strict, so a position on an edge stays.
bool TurnPage(Int16& page, double origin, double size, double position) {
  if (position > origin + size) {
    page = static_cast<Int16>(page + 1);
    return true;
  }
  if (position < origin) {
    page = static_cast<Int16>(page - 1);
    return true;
  }
  return false;
}

std::string NumberText(long n) { return " " + std::to_string(n); }

}  // namespace

void SetPageMapping(Game& g) {
  FlightState& fs = g.fs;
  fs.ScaleX = g.surface.ScaleWidth() / kPageWidth;
  fs.ScaleY = g.surface.ScaleHeight() / kPageHeight;
  fs.OriginX = fs.PageX * kPageWidth;
  fs.OriginY = fs.PageY * kPageHeight;
  // The aid's step on top of the original mapping; nothing while it is off.
  ApplyTrueAngles(g);
}

void UpdateView(Game& g) {
  FlightState& fs = g.fs;
  Controls& ctl = g.ctl;

  ctl.DefaultButton = ControlId::ButAcc0;

  SetPageMapping(g);

  const bool turnedX = TurnPage(fs.PageX, fs.OriginX, kPageWidth, fs.PosX(fs.StepNo));
  const bool turnedY = TurnPage(fs.PageY, fs.OriginY, kPageHeight, fs.PosY(fs.StepNo));
  if (turnedX || turnedY) {
    g.surface.Cls();
    fs.OriginX = fs.PageX * kPageWidth;
    fs.OriginY = fs.PageY * kPageHeight;
    DrawShipTrail(g);
  }

  DrawCourse(g);

  ctl.LabTime.Caption = "Time:" + NumberText(fs.StepNo - 1) + "s";
  ctl.LabFuel.Caption = "Fuel:" + NumberText(fs.Fuel);

  if (fs.Fuel <= 0) ctl.ButAcc[1].Enabled = false;
  if (HistoryFull(fs)) {
    ctl.ButAcc[0].Enabled = false;
    ctl.ButAcc[1].Enabled = false;
  }
  if (fs.FlightStatus != kFlying) {
    ctl.ButAcc[0].Enabled = false;
    ctl.ButAcc[1].Enabled = false;
    ctl.ButRotate[0].Enabled = false;
    ctl.ButRotate[1].Enabled = false;
  }

  if (fs.BeamsCleared == fs.BeamCount) FinishRace(g);
}

void RedrawAll(Game& g) {
  g.surface.Cls();
  UpdateView(g);
  DrawShipTrail(g);
}

}  // namespace taldrift
