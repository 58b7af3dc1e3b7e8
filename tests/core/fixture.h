#pragma once
// A game on a recording surface whose random numbers the test chooses.

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "flight/flight.h"
#include "platform/headless/recording_surface.h"
#include "session/recording_help_viewer.h"
#include "taldrift/form1.h"
#include "taldrift/game.h"
#include "taldrift/std_random.h"

namespace taldrift::coretest {

// Draws for a start along the top at PosX 80.5: r < 0.3, then 3 + 155 * 0.5.
inline constexpr std::initializer_list<double> kTopStart = {0.1, 0.5};

class GameTest : public ::testing::Test {
 protected:
  void StartFlight(std::initializer_list<double> draws = kTopStart) {
    for (double r : draws) random.Queue(r);
    NewFlight(g);
    surface.TakeOps();
  }

  // Puts the ship of the current entry somewhere else, keeping the invariants.
  void PlaceShip(double x, double y, double vx = 0, double vy = 0) {
    g.fs.PosX(g.fs.StepNo) = x;
    g.fs.PosY(g.fs.StepNo) = y;
    g.fs.VelX = vx;
    g.fs.VelY = vy;
  }

  RecordingSurface surface;
  StdRandom random;
  Game g{surface, random};
};

class Form1Test : public ::testing::Test {
 protected:
  // Start-up with the ship placed by `draws`, then optionally Start Game.
  void Load(std::initializer_list<double> draws = kTopStart) {
    for (double r : draws) random.Queue(r);
    form.Form_Load();
  }
  void LoadAndStart(std::initializer_list<double> draws = kTopStart) {
    Load(draws);
    form.ButOk_Click(0);
    surface.TakeOps();
  }

  FlightState& fs() { return form.State(); }
  Controls& ctl() { return form.Ctl(); }

  RecordingSurface surface;
  StdRandom random;
  RecordingHelpViewer help;
  Form1 form{surface, random, help};
};

inline std::vector<DrawOp> LinesOf(const std::vector<DrawOp>& ops, Colour c, int width) {
  std::vector<DrawOp> out;
  for (const DrawOp& op : ops) {
    if (op.kind == DrawOp::Kind::Line && op.colour == c && op.width == width) out.push_back(op);
  }
  return out;
}

inline long CountClears(const std::vector<DrawOp>& ops) {
  long n = 0;
  for (const DrawOp& op : ops) n += op.kind == DrawOp::Kind::Clear ? 1 : 0;
  return n;
}

}  // namespace taldrift::coretest
