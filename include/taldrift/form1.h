#pragma once
// Form1, the window module: it owns the flight and the window's controls and
// holds every event handler. A front end (the Qt window, the script driver)
// forwards its events here and shows the controls afterwards.

#include <string>

#include "taldrift/flight_log.h"
#include "taldrift/game.h"
#include "taldrift/help_viewer.h"

namespace taldrift {

class Form1 {
 public:
  Form1(Surface& surface, RandomSource& random, HelpViewer& help);

  Form1(const Form1&) = delete;
  Form1& operator=(const Form1&) = delete;

  // Window events.
  void Form_Load();
  void Form_Resize();
  void Form_Paint();
  // May set KeyAscii to 0 to discard the key.
  void Form_KeyPress(int& KeyAscii);
  void Form_MouseUp();

  // Click handlers; control arrays are told the index.
  void ButAcc_Click(int Index);
  void ButRotate_Click(int Index);
  void ButOk_Click(int Index);
  void ButRestart_Click();
  void ButExit_Click();
  void ButOver_Click();

  // A click as a pointer gives it: it reaches the handler only when the
  // control and its panel are enabled and visible. Returns whether it ran.
  bool Click(ControlId id);

  void ShowFirstFrame();
  void FillInfoText();

  // True once start-up has begun a flight; window events before that find no
  // flight to show and are ignored.
  bool Started() const { return started_; }

  // The aids. Vectors and Log are the front end's to show; true angles
  // changes the page mapping, so switching it redraws the picture as a
  // resize does.
  const AidSwitches& Aids() const { return game_.aids; }
  void SetVectors(bool on) { game_.aids.Vectors = on; }
  void SetLogShown(bool on) { game_.aids.Log = on; }
  void SetTrueAngles(bool on);

  // Whether the handlers draw. Off, they change the flight exactly as they
  // would with it on and leave the picture alone (clears included in the
  // surface's calls, lines not even computed).
  void SetDrawing(bool on) { game_.drawing = on; }
  bool Drawing() const { return game_.drawing; }

  // Everything a handler reads or writes besides the surface and the random
  // source: a snapshot restores the flight, the controls, the aids and the
  // log exactly as they were.
  struct Snapshot {
    FlightState fs;
    Controls ctl;
    AidSwitches aids;
    FlightLog log;
    bool started = false;
  };
  Snapshot Save() const { return {game_.fs, game_.ctl, game_.aids, log_, started_}; }
  void Restore(const Snapshot& s) {
    game_.fs = s.fs;
    game_.ctl = s.ctl;
    game_.aids = s.aids;
    log_ = s.log;
    started_ = s.started;
  }

  // Every second of the flight so far, kept up to date by the handlers.
  const FlightLog& Log() const { return log_; }

  const FlightState& State() const { return game_.fs; }
  FlightState& State() { return game_.fs; }
  const Controls& Ctl() const { return game_.ctl; }
  Controls& Ctl() { return game_.ctl; }

 private:
  Game game_;
  HelpViewer& help_;
  FlightLog log_;
  bool started_ = false;
};

// The information text of the title panel.
std::string InfoText();

}  // namespace taldrift
