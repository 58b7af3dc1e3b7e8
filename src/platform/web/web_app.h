#pragma once
// One run of the program in the page: the game's Form1 with the page's
// surface, help and random source. The page makes one when it starts the
// program and drops it at Exit, which frees the picture with it. Every event
// goes to the game through the session's FlightEvents, which records the
// session exactly as the desktop window records its own.

#include <optional>
#include <string>
#include <string_view>

#include "platform/web/page_surface.h"
#include "platform/web/web_help_viewer.h"
#include "session/flight_events.h"
#include "session/flight_recorder.h"
#include "session/recording_random.h"
#include "taldrift/form1.h"
#include "taldrift/std_random.h"

namespace taldrift {

class WebApp {
 public:
  WebApp();

  WebApp(const WebApp&) = delete;
  WebApp& operator=(const WebApp&) = delete;

  // The window's new size. Before start-up it only sizes the picture; after,
  // it is the game's resize.
  void Resize(int cssWidth, int cssHeight, int deviceWidth, int deviceHeight, double ratio);
  // Start-up; a second call does nothing.
  void Load();
  // A key the window sees first: the key code after Form_KeyPress, 0 when the
  // game discarded the key.
  int Key(int code);
  // A click on a control; returns whether it reached its handler.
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

 private:
  StdRandom random_;
  RecordingRandom recording_random_{random_};
  FlightRecorder recorder_;
  PageSurface surface_;
  WebHelpViewer help_;
  Form1 form_;
  FlightEvents events_;
};

}  // namespace taldrift
