#include "platform/web/web_app.h"

#include <utility>

#include "session/flight_record.h"

namespace taldrift {

WebApp::WebApp() : form_(surface_, recording_random_, help_), events_(form_, surface_, &recorder_) {
  recording_random_.SetRecorder(&recorder_);
}

void WebApp::Resize(int cssWidth, int cssHeight, int deviceWidth, int deviceHeight, double ratio) {
  surface_.Resize(cssWidth, cssHeight, deviceWidth, deviceHeight, ratio);
  events_.Resize();
}

void WebApp::Load() { events_.Load(); }

int WebApp::Key(int code) {
  events_.KeyPress(code);
  return code;
}

bool WebApp::Click(ControlId id) { return events_.Click(id); }

void WebApp::SetName(std::string_view text) { events_.Type(text); }

void WebApp::SetInfoText(std::string text) { form_.Ctl().Help.Text = std::move(text); }

std::string WebApp::RecordText(std::string_view date) const {
  return taldrift::RecordText(form_, recorder_, date);
}

}  // namespace taldrift
