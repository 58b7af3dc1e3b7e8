#include "platform/web/web_app.h"

#include <utility>

namespace taldrift {

WebApp::WebApp() : form_(surface_, random_, help_) {}

void WebApp::Resize(int cssWidth, int cssHeight, int deviceWidth, int deviceHeight, double ratio) {
  surface_.Resize(cssWidth, cssHeight, deviceWidth, deviceHeight, ratio);
  form_.Form_Resize();
}

void WebApp::Load() { form_.Form_Load(); }

int WebApp::Key(int code) {
  form_.Form_KeyPress(code);
  return code;
}

void WebApp::SetName(std::string text) { form_.Ctl().TextOver.Text = std::move(text); }

void WebApp::SetInfoText(std::string text) { form_.Ctl().Help.Text = std::move(text); }

}  // namespace taldrift
