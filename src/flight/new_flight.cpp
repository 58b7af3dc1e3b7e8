/*
 * Puts the controls, drawing surface and flight state back to the start of a flight, picks a
 * random starting point, and loads the course last. The colours come first because the labels,
 * form and surface take them from the state. History restarts at entry 1; later entries are left
 * alone until AdvanceStep overwrites them.
 */
#include "course/course.h"
#include "flight/flight.h"
#include "view/view.h"

namespace taldrift {

void NewFlight(Game& g) {
  FlightState& fs = g.fs;
  Controls& ctl = g.ctl;

  fs.ColBackground = Rgb(0, 0, 0);
  fs.ColObstacle = Rgb(255, 255, 255);
  fs.ColBeam = Rgb(0, 255, 0);
  fs.ColStatus = Rgb(200, 200, 200);
  fs.ColShip = Rgb(255, 100, 80);
  fs.ColTrail = Rgb(100, 0, 255);

  ctl.FrameWin.Visible = false;
  ctl.ImgExplode.Visible = false;
  ctl.CopyrightFrame0.Visible = true;
  ctl.temp.Visible = false;

  ctl.LabTime.BackColor = fs.ColBackground;
  ctl.LabTime.ForeColor = fs.ColStatus;
  ctl.LabFuel.BackColor = fs.ColBackground;
  ctl.LabFuel.ForeColor = fs.ColStatus;

  fs.PageX = 0;
  fs.PageY = 0;
  SetPageMapping(g);

  ctl.LabOver[2].Caption = kCodeCaption;

  ctl.Form.BackColor = fs.ColBackground;
  g.surface.SetBackColor(fs.ColBackground);
  g.surface.Cls();

  // Each test and each formula takes a fresh number, so the three sides come
  // out with probabilities 0.3, 0.42 and 0.28.
  if (g.random.Rnd() < 0.3) {
    fs.PosX(1) = 3 + 155 * g.random.Rnd();
    fs.PosY(1) = 13;
  } else if (g.random.Rnd() < 0.6) {
    fs.PosX(1) = 3 + 155 * g.random.Rnd();
    fs.PosY(1) = 117;
  } else {
    fs.PosX(1) = 5;
    fs.PosY(1) = 13 + 110 * g.random.Rnd();
  }

  // Degrees and radians must agree, since RotateCommand derives the new radians from HeadingDeg;
  // 90 thrusts towards larger x.
  fs.HeadingDeg = 90;
  fs.HeadingRad(1) = kPi / 2;
  fs.ThrustOn(1) = kFalse;

  fs.VelX = 0;
  fs.VelY = 0;

  fs.StepNo = 1;
  fs.Fuel = kStartFuel;
  // LoadCourse reads this count, so it must be set before the call.
  fs.ObstCount = 9;
  fs.FlightStatus = kFlying;

  for (int i = 1; i <= kBeamSlots; ++i) fs.BeamActive(i) = kTrue;
  fs.BeamCount = 7;
  fs.BeamsCleared = 0;

  ctl.ButAcc[0].Enabled = false;
  ctl.ButAcc[1].Enabled = false;
  ctl.ButRotate[0].Enabled = false;
  ctl.ButRotate[1].Enabled = false;

  LoadCourse(fs);
}

}  // namespace taldrift
