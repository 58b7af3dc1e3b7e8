#pragma once
// A flight record played back on a Form1 of its own: to its end, or to any of
// its seconds and back again. Whatever a record holds, it runs as the script
// driver would run it, and nothing in it can reach the program outside that
// Form1: help is asked of a viewer that opens nothing, Exit ends the replay
// (as it ends a script) and a number drawn beyond those the record holds comes
// from a generator with a fixed seed, so a replay gives the same every time.

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "session/blind_surface.h"
#include "session/flight_events.h"
#include "session/flight_record.h"
#include "session/recording_help_viewer.h"
#include "taldrift/form1.h"
#include "taldrift/std_random.h"
#include "taldrift/surface.h"

namespace taldrift {

class FlightReplay {
 public:
  using SizeSetter = std::function<void(double width, double height)>;

  // record: kept by the caller while the replay lives. surface: what the
  // replay draws on; setSize gives it the sizes the record names.
  FlightReplay(const FlightRecord& record, Surface& surface, SizeSetter setSize);

  // Runs the record up to the point where exactly `count` of its events have
  // run (or Exit stopped it). Going back starts again from the beginning.
  void RunTo(std::size_t count);
  void RunToEnd() { RunTo(record_.events.size()); }
  // Back to before the first event, on a fresh Form1.
  void Rewind();
  std::size_t Position() const { return position_; }
  std::size_t EventCount() const { return record_.events.size(); }

  const Form1& Form() const { return *form_; }
  // Whether Exit has ended the replay.
  bool Stopped() const { return stopped_; }

 private:
  const FlightRecord& record_;
  Surface& surface_;
  SizeSetter set_size_;
  std::unique_ptr<StdRandom> random_;
  RecordingHelpViewer help_;
  std::unique_ptr<Form1> form_;
  std::unique_ptr<FlightEvents> events_;
  std::unique_ptr<FlightTarget> target_;
  std::size_t position_ = 0;
  bool stopped_ = false;
};

// The seconds of a record: for each second of the flight, how many of its
// events have run when the second is shown. A second is shown after its last
// event (the turns the pilot made in it included), just before the event that
// moved the flight's time (StepNo) on or back. The last is the record's end,
// where the results panel shows the pilot's name and code.
std::vector<std::size_t> ReplaySeconds(const FlightRecord& record);

// One flight of a record's session: from start-up or a Restart to the next
// Restart or the record's end.
struct SessionFlight {
  // As the flight stood at its end. The pilot is the name its result code was
  // made from, empty when it has none: the name box may have been emptied or
  // typed over since.
  FlightResult result;
  // The name box's text at the flight's end, the pilot of a record written
  // before the header named its flight.
  std::string nameBoxText;
  // Where the flight began (the numbers drawn for it) and the command of each
  // of its seconds, for finding two files that hold the same flight; empty
  // when no time passed in it.
  std::string moves;
};

// Every flight of the session a record holds, in order; at least one. A
// flight restarted before any time passed in it is left out.
std::vector<SessionFlight> SessionFlights(const FlightRecord& record);

// The flight a record reports: the best complete flight (the highest score,
// the first of equal ones), or the last flight when none is complete.
std::size_t ReportedFlight(const std::vector<SessionFlight>& flights);

}  // namespace taldrift
