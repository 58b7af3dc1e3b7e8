#pragma once
// A flight record played back on a Form1 of its own: to its end, or to any of
// its seconds and back again. Whatever a record holds, it runs as the script
// driver would run it, and nothing in it can reach the program outside that
// Form1: help is asked of a viewer that opens nothing, Exit ends the replay
// (as it ends a script) and a number drawn beyond those the record holds comes
// from a generator with a fixed seed, so a replay gives the same every time.
//
// A replay keeps snapshots of the game as it goes (one every
// kSnapshotInterval events), so that going back, or far ahead, costs a
// bounded number of events: SeekTo restores the nearest snapshot, runs on
// without drawing to the last clear of the picture, and draws only from
// there, each distinct segment once.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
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

  // Events between two snapshots.
  static constexpr std::size_t kSnapshotInterval = 256;
  // Events between two kept pictures where the picture is not cleared.
  static constexpr std::size_t kPictureInterval = 4096;

  // record: kept by the caller while the replay lives. surface: what the
  // replay draws on; setSize gives it the sizes the record names.
  FlightReplay(const FlightRecord& record, Surface& surface, SizeSetter setSize);
  ~FlightReplay();
  FlightReplay(const FlightReplay&) = delete;
  FlightReplay& operator=(const FlightReplay&) = delete;

  // Runs the record up to the point where exactly `count` of its events have
  // run (or Exit stopped it), drawing every event as the window would. Going
  // back starts again from the beginning.
  void RunTo(std::size_t count);
  void RunToEnd() { RunTo(record_.events.size()); }
  // Back to before the first event, on a fresh Form1.
  void Rewind();
  std::size_t Position() const { return position_; }
  std::size_t EventCount() const { return record_.events.size(); }

  // Whether the events draw. Off, the flight runs exactly as it would with
  // it on, but the picture is left alone and not even computed.
  void SetDrawing(bool on);

  // Goes to `count` events, forward or back, and leaves on the surface the
  // picture that RunTo from the beginning leaves there, at a bounded cost: at
  // most kSnapshotInterval events without drawing, then the events from the
  // last clear of the picture, recorded rather than drawn, and each distinct
  // segment drawn once. The surface's present picture is not used: where no
  // event before `count` has cleared it, it is cleared first, so the replay
  // is taken to begin on a cleared picture, as the window's begins.
  void SeekTo(std::size_t count);
  // Runs the whole record once without drawing, keeping snapshots all along
  // and, where the picture goes more than kPictureInterval events without a
  // clear, the picture too: from then on every SeekTo is bounded. Without
  // it a seek still gives the right picture, at a cost that grows with the
  // events since the last clear.
  void PrepareSeeks();

  const Form1& Form() const { return *form_; }
  // Whether Exit has ended the replay.
  bool Stopped() const { return stopped_; }

 private:
  class ReplaySurface;
  struct Snapshot;
  struct PictureSnapshot;

  void SetSize(double width, double height);
  void RunEvents(std::size_t count);
  void TakeSnapshot();
  Snapshot SaveGame() const;
  void Restore(const Snapshot& snapshot);
  // Runs without drawing to `count` events, from the last snapshot that is
  // not beyond it when that is nearer than the present position.
  void RunBlindTo(std::size_t count);

  const FlightRecord& record_;
  std::unique_ptr<ReplaySurface> surface_;
  SizeSetter set_size_;
  double width_ = 0;
  double height_ = 0;
  std::unique_ptr<StdRandom> random_;
  RecordingHelpViewer help_;
  std::unique_ptr<Form1> form_;
  std::unique_ptr<FlightEvents> events_;
  std::unique_ptr<FlightTarget> target_;
  std::size_t position_ = 0;
  bool stopped_ = false;
  bool drawing_ = true;
  // For each event that has run: whether it cleared the picture.
  std::vector<bool> clears_;
  std::vector<Snapshot> snapshots_;
  std::vector<PictureSnapshot> pictures_;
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
