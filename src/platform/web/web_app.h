#pragma once
// One run of the program in the page: the game's Form1 with the page's
// surface, help and random source. The page makes one when it starts the
// program and drops it at Exit, which frees the picture with it. Every event
// goes to the game through the session's FlightEvents, which records the
// session exactly as the desktop window records its own.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/web/page_surface.h"
#include "platform/web/web_help_viewer.h"
#include "session/flight_events.h"
#include "session/flight_recorder.h"
#include "session/recording_random.h"
#include "session/replay_session.h"
#include "taldrift/form1.h"
#include "taldrift/std_random.h"

namespace taldrift {

class WebApp {
 public:
  WebApp();

  WebApp(const WebApp&) = delete;
  WebApp& operator=(const WebApp&) = delete;

  // The window's new size. Before start-up it only sizes the picture; after,
  // it is the game's resize. During a replay the replay's second is drawn
  // again at the new size; the page's own flight hears of it when the replay
  // ends.
  void Resize(int cssWidth, int cssHeight, int deviceWidth, int deviceHeight, double ratio);
  // Start-up; a second call does nothing.
  void Load();
  // A key the window sees first: the key code after Form_KeyPress, 0 when the
  // game discarded the key.
  int Key(int code);
  // A click on a control; returns whether it reached its handler. A replay is
  // read-only: no click, key or typing reaches the page's flight meanwhile.
  bool Click(ControlId id);
  // The pilot typed into the name box (UTF-8); nothing while the results
  // panel is hidden.
  void SetName(std::string_view text);
  // The player typed into the information box (UTF-8, CR LF line ends).
  void SetInfoText(std::string text);

  Form1& Form() { return form_; }
  const Controls& Ctl() const { return form_.Ctl(); }
  PageSurface& Surface() { return surface_; }
  StdRandom& Random() { return random_; }
  std::optional<std::string> TakeHelpRequest() { return help_.TakeRequest(); }
  FlightEvents& Events() { return events_; }
  // The session's flight record as a saved file holds it, dated `date`
  // as the desktop dates it ("2026-03-01 14:05:09 UTC").
  std::string RecordText(std::string_view date) const;
  // The record's lines so far, without the header (whose claims take a replay
  // of the whole session to work out), and their length, which grows with
  // every event recorded.
  const std::string& RecordBody() const { return recorder_.Body(); }
  std::size_t RecordLength() const { return recorder_.Body().size(); }
  // Whether a flight is under way: started and at least one second flown.
  bool FlightUnderWay() const;

  // Opens a saved flight from its bytes as a replay at its first second.
  // A file that is no flight is refused with its first fault, and the flight
  // under way stays as it was.
  std::optional<RecordError> OpenReplay(std::string_view bytes, std::string fileName);
  bool Replaying() const { return replay_ != nullptr; }
  const ReplaySession* Replay() const { return replay_.get(); }
  // Shows the replay's second at `index` (clamped to its seconds).
  void SeekReplay(int index);
  // The replay ends; the page's own flight is drawn again at the present size
  // and a fresh flight begins, as Restart would.
  void LeaveReplay();
  // The game whose controls the page shows: the replay's while one runs.
  const Form1& ShownForm() const { return replay_ != nullptr ? replay_->Form() : form_; }

 private:
  StdRandom random_;
  RecordingRandom recording_random_{random_};
  FlightRecorder recorder_;
  PageSurface surface_;
  WebHelpViewer help_;
  Form1 form_;
  FlightEvents events_;
  std::unique_ptr<ReplaySession> replay_;
};

}  // namespace taldrift
