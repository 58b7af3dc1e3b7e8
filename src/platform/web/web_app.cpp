/*
 * Routes the page's events to the live flight or, while replay_ is set, lets the replay use the
 * one surface both share. Resizes then redraw the replay, and clicks, keys and typing are dropped.
 * LeaveReplay hands the surface back to the live flight.
 */
#include "platform/web/web_app.h"

#include <utility>

#include "session/flight_record.h"

namespace taldrift {

WebApp::WebApp() : form_(surface_, recording_random_, help_), events_(form_, surface_, &recorder_) {
  recording_random_.SetRecorder(&recorder_);
}

void WebApp::Resize(int cssWidth, int cssHeight, int deviceWidth, int deviceHeight, double ratio) {
  surface_.Resize(cssWidth, cssHeight, deviceWidth, deviceHeight, ratio);
  // The surface already has its new size here, so the redraw fills it.
  if (replay_ != nullptr) {
    replay_->Redraw();
    return;
  }
  events_.Resize();
}

void WebApp::Load() { events_.Load(); }

int WebApp::Key(int code) {
  if (replay_ != nullptr) return 0;
  events_.KeyPress(code);
  return code;
}

bool WebApp::Click(ControlId id) { return replay_ == nullptr && events_.Click(id); }

void WebApp::SetName(std::string_view text) {
  if (replay_ == nullptr) events_.Type(text);
}

void WebApp::SetInfoText(std::string text) {
  if (replay_ == nullptr) form_.Ctl().Help.Text = std::move(text);
}

std::string WebApp::RecordText(std::string_view date) const {
  return taldrift::RecordText(form_, recorder_, date);
}

bool WebApp::FlightUnderWay() const { return form_.Started() && form_.State().StepNo > 1; }

std::optional<RecordError> WebApp::OpenReplay(std::string_view bytes, std::string fileName) {
  if (!form_.Started()) return RecordError{0, "The game has not started yet."};
  ReadRecordResult read = ReadFlightRecord(bytes);
  // Returning before the reset means a refused file also leaves a running replay open.
  if (!read.record) return read.error;
  replay_.reset();
  replay_ = std::make_unique<ReplaySession>(std::move(*read.record), std::move(fileName), surface_);
  return std::nullopt;
}

void WebApp::SeekReplay(int index) {
  if (replay_ != nullptr) replay_->Seek(index);
}

void WebApp::LeaveReplay() {
  if (replay_ == nullptr) return;
  replay_.reset();
  // Catches up with sizes the live form missed, since Resize returned early during the replay; the
  // restart then follows at the present size.
  events_.Resize();
  events_.Click(ControlId::ButRestart);
}

}  // namespace taldrift
