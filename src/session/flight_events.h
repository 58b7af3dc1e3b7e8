#pragma once
// The window's events on their way to Form1. Every front end (the Qt window,
// the script driver, the window's replay, taldrift-check) sends them through
// FlightEvents, which runs the handler and, when it has a recorder, writes the
// event to the flight's record as a flight-script line. A RecordingRandom in
// front of the game's random source hands the recorder every number drawn, and
// the recorder writes those as one `random` line before the line of the event
// that drew them, so a replay draws exactly the same numbers.

#include <functional>
#include <string>
#include <string_view>

#include "session/flight_recorder.h"
#include "session/recording_random.h"
#include "session/script_line.h"
#include "taldrift/form1.h"
#include "taldrift/random_source.h"
#include "taldrift/std_random.h"
#include "taldrift/surface.h"

namespace taldrift {

class FlightEvents {
 public:
  // surface: the game's drawing surface, whose size start-up and a resize
  // write to the record. recorder may be null: the events are not recorded.
  FlightEvents(Form1& form, const Surface& surface, FlightRecorder* recorder = nullptr);

  // Start-up, at the surface's present size.
  void Load();
  // The drawing area has changed to the surface's present size.
  void Resize();
  void Paint();
  // A click as a pointer gives it; returns whether it reached the handler.
  bool Click(ControlId id);
  // May set code to 0 to discard the key.
  void KeyPress(int& code);
  // The name box's text, as a pilot typing would set it; nothing while the
  // results panel is hidden. See RecordableName for what the game is given.
  void Type(std::string_view text);
  // The true-angles mapping on or off; the picture is drawn again.
  void SetTrueAngles(bool on);
  // The vectors and the flight log on or off. They show the flight and change
  // nothing of it, so a record holds neither.
  void SetVectors(bool on);
  void SetLogShown(bool on);

  Form1& Form() { return form_; }

 private:
  void Write(std::string_view line);
  // The surface's present size as an `area` line.
  void WriteArea();

  Form1& form_;
  const Surface& surface_;
  FlightRecorder* recorder_;
};

// A name as the game is given it: valid UTF-8, with every line feed made a
// blank. A line feed has no place in a one-line name box, and none could be
// written in the record's one `type` line.
std::string RecordableName(std::string_view text);

// What a parsed script line that belongs to a flight acts on.
struct FlightTarget {
  FlightEvents& events;
  StdRandom& random;
  // Sets the size of the drawing surface, in millimetres.
  std::function<void(double width, double height)> setSize;
  // The key code the last key press left for the focused control.
  int keyAscii = 0;
};

// Runs one parsed script line of a flight: `random`, `area`, `load`, `paint`,
// `click`, `key` and `type`, as the driver and every replay run them. Any
// event but `seed`, `random` and `area` runs start-up first if it has not run.
// Returns false for the lines that are not flight events (seed, state,
// history, ops, record, skipped lines), which the caller handles.
bool ApplyFlightEvent(FlightTarget& target, const ScriptEvent& event);

}  // namespace taldrift
