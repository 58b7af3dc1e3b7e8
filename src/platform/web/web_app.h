#pragma once
// One run of the program in the page: the game's Form1 with the page's
// surface, help and random source. The page makes one when it starts the
// program and drops it at Exit, which frees the picture with it.

#include <optional>
#include <string>

#include "platform/web/page_surface.h"
#include "platform/web/web_help_viewer.h"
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
  // The pilot typed into the name box (UTF-8).
  void SetName(std::string text);
  // The player typed into the information box (UTF-8, CR LF line ends).
  void SetInfoText(std::string text);

  Form1& Form() { return form_; }
  const Controls& Ctl() const { return form_.Ctl(); }
  PageSurface& Surface() { return surface_; }
  StdRandom& Random() { return random_; }
  std::optional<std::string> TakeHelpRequest() { return help_.TakeRequest(); }

 private:
  StdRandom random_;
  PageSurface surface_;
  WebHelpViewer help_;
  Form1 form_;
};

}  // namespace taldrift
