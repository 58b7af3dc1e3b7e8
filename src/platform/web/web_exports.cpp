// The functions the page's script calls. Each runs one thing of the program
// and returns plain numbers; a text comes back as a pointer to UTF-8 bytes
// that stay valid until the next call, with its length from
// taldrift_text_length().

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/web/aid_view.h"
#include "platform/web/control_view.h"
#include "platform/web/running_app.h"
#include "platform/web/spoken_view.h"
#include "platform/web/ui_table_json.h"
#include "session/flight_record.h"
#include "taldrift/layout.h"

using taldrift::ControlView;
using taldrift::WebApp;

namespace {

std::unique_ptr<WebApp> app;
std::string text;
std::vector<std::int32_t> changed;
std::vector<double> numbers;
// How far down the page's controls cover the picture, in millimetres, where
// they reach lower than the window's own top strip (a second row of them).
double covered_top = 0;
std::string replay_error;

const char* Give(std::string_view value) {
  text.assign(value);
  return text.c_str();
}

const taldrift::ControlDesign* Row(int index) {
  const auto design = taldrift::WindowDesign();
  if (index < 0 || static_cast<std::size_t>(index) >= design.size()) return nullptr;
  return &design[static_cast<std::size_t>(index)];
}

std::optional<ControlView> View(int index) {
  const taldrift::ControlDesign* row = Row(index);
  if (app == nullptr || row == nullptr) return std::nullopt;
  ControlView view = taldrift::ViewOf(app->ShownForm().Ctl(), row->Name);
  // During a replay the game's buttons do nothing, and so look disabled, as
  // on the desktop.
  if (app->Replaying() && row->Kind == taldrift::ControlKind::Button) view.Enabled = false;
  return view;
}

std::string Bytes(const char* data, int length) {
  if (data == nullptr || length <= 0) return {};
  return std::string(data, static_cast<std::size_t>(length));
}

int RgbValue(taldrift::Colour c) { return c.r << 16 | c.g << 8 | c.b; }

}  // namespace

taldrift::WebApp* taldrift::RunningApp() { return app.get(); }

extern "C" {

// --- The controls' table ---------------------------------------------------------

// The design rows and every control beyond them, as UiTableJson writes them.
EMSCRIPTEN_KEEPALIVE const char* taldrift_ui_table() { return Give(taldrift::UiTableJson()); }

EMSCRIPTEN_KEEPALIVE int taldrift_text_length() { return static_cast<int>(text.size()); }

// --- The program ----------------------------------------------------------------

EMSCRIPTEN_KEEPALIVE void taldrift_start_program() { app = std::make_unique<WebApp>(); }

EMSCRIPTEN_KEEPALIVE void taldrift_end_program() { app.reset(); }

EMSCRIPTEN_KEEPALIVE void taldrift_resize(int cssWidth, int cssHeight, int deviceWidth,
                                          int deviceHeight, double ratio) {
  if (app != nullptr) app->Resize(cssWidth, cssHeight, deviceWidth, deviceHeight, ratio);
}

EMSCRIPTEN_KEEPALIVE void taldrift_load() {
  if (app != nullptr) app->Load();
}

// 1 when the click reached its handler.
EMSCRIPTEN_KEEPALIVE int taldrift_click(int id) {
  if (app == nullptr || id < 0 || id > static_cast<int>(taldrift::ControlId::ButOver)) return 0;
  return app->Click(static_cast<taldrift::ControlId>(id)) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int taldrift_key(int code) { return app != nullptr ? app->Key(code) : 0; }

EMSCRIPTEN_KEEPALIVE void taldrift_set_name(const char* data, int length) {
  if (app != nullptr) app->SetName(Bytes(data, length));
}

EMSCRIPTEN_KEEPALIVE void taldrift_set_info_text(const char* data, int length) {
  if (app != nullptr) app->SetInfoText(Bytes(data, length));
}

EMSCRIPTEN_KEEPALIVE int taldrift_exit_requested() {
  return app != nullptr && app->Ctl().Form.ExitRequested ? 1 : 0;
}

// The name of the help document the game asked for since the last call, or null.
EMSCRIPTEN_KEEPALIVE const char* taldrift_take_help_request() {
  if (app == nullptr) return nullptr;
  const std::optional<std::string> name = app->TakeHelpRequest();
  return name ? Give(*name) : nullptr;
}

// --- The controls -----------------------------------------------------------------

EMSCRIPTEN_KEEPALIVE const char* taldrift_form_caption() {
  return Give(app != nullptr ? std::string_view(app->ShownForm().Ctl().Form.Caption) : "Taldrift");
}

// The bits of ControlFlags (control_view.h).
EMSCRIPTEN_KEEPALIVE int taldrift_control_flags(int index) {
  const std::optional<ControlView> v = View(index);
  return v ? taldrift::ControlFlags(*v) : 0;
}

EMSCRIPTEN_KEEPALIVE const char* taldrift_control_text(int index) {
  const std::optional<ControlView> v = View(index);
  return Give(v ? v->Text : std::string_view());
}

// which: a ColourPart, the fore or the back colour, as 0xRRGGBB; -1 when it has none.
EMSCRIPTEN_KEEPALIVE int taldrift_control_colour(int index, int which) {
  const std::optional<ControlView> v = View(index);
  if (!v) return -1;
  const std::optional<taldrift::Colour>& c =
      which == static_cast<int>(taldrift::ColourPart::Fore) ? v->ForeColor : v->BackColor;
  return c ? RgbValue(*c) : -1;
}

// A picture's left, top, width or height (field: a PlacePart), in millimetres.
EMSCRIPTEN_KEEPALIVE double taldrift_control_place(int index, int field) {
  const std::optional<ControlView> v = View(index);
  if (!v || v->Place == nullptr) return 0;
  const taldrift::Picture& p = *v->Place;
  switch (static_cast<taldrift::PlacePart>(field)) {
    case taldrift::PlacePart::Left:
      return p.Left;
    case taldrift::PlacePart::Top:
      return p.Top;
    case taldrift::PlacePart::Width:
      return p.Width;
    case taldrift::PlacePart::Height:
      return p.Height;
    default:
      return 0;
  }
}

// --- The picture ----------------------------------------------------------------

// Where the picture lies: what the last taldrift_take_dirty listed is written
// there (PageSurface::Address).
EMSCRIPTEN_KEEPALIVE const std::uint8_t* taldrift_pixels() {
  return app != nullptr ? app->Surface().Address() : nullptr;
}

// Writes the rest of the picture that taldrift_take_dirty(1) left to do.
EMSCRIPTEN_KEEPALIVE void taldrift_finish_picture() {
  if (app != nullptr) app->Surface().Finish();
}

EMSCRIPTEN_KEEPALIVE int taldrift_pixel_width() {
  return app != nullptr ? app->Surface().PixelWidth() : 0;
}

EMSCRIPTEN_KEEPALIVE int taldrift_pixel_height() {
  return app != nullptr ? app->Surface().PixelHeight() : 0;
}

// The pixels changed since the last call (PageSurface::TakeChanged; overBlack
// not 0 for a canvas that shows only black): the number of rectangles, then
// left, top, width and height of each (control_view.h).
EMSCRIPTEN_KEEPALIVE const std::int32_t* taldrift_take_dirty(int overBlack) {
  using taldrift::PlacePart;
  // Room for the most rectangles there are, so that the list never grows.
  changed.reserve(taldrift::kChangedFirst +
                  taldrift::kChangedPerRect * taldrift::PageSurface::kMaxRects);
  changed.assign(taldrift::kChangedFirst, 0);
  if (app == nullptr) return changed.data();
  for (const taldrift::raster::PixelRect& r : app->Surface().TakeChanged(overBlack != 0)) {
    std::int32_t rect[taldrift::kChangedPerRect] = {};
    rect[static_cast<int>(PlacePart::Left)] = r.left;
    rect[static_cast<int>(PlacePart::Top)] = r.top;
    rect[static_cast<int>(PlacePart::Width)] = r.right - r.left;
    rect[static_cast<int>(PlacePart::Height)] = r.bottom - r.top;
    changed.insert(changed.end(), std::begin(rect), std::end(rect));
    ++changed[taldrift::kChangedCount];
  }
  return changed.data();
}

// --- The aids ---------------------------------------------------------------------

// which: an AidId (the switch's "which" in the controls' table). True angles
// redraws the picture, as a resize does.
EMSCRIPTEN_KEEPALIVE void taldrift_set_aid(int which, int on) {
  // True angles redraws the page's own flight, which a replay covers.
  if (app == nullptr ||
      (app->Replaying() && which == static_cast<int>(taldrift::AidId::TrueAngles))) {
    return;
  }
  taldrift::FlightEvents& events = app->Events();
  // As in the desktop window, a switch that changes nothing is not sent.
  const taldrift::AidSwitches& aids = app->Form().Aids();
  const bool wanted = on != 0;
  switch (static_cast<taldrift::AidId>(which)) {
    case taldrift::AidId::Vectors:
      if (aids.Vectors != wanted) events.SetVectors(wanted);
      break;
    case taldrift::AidId::TrueAngles:
      if (aids.TrueAngles != wanted) events.SetTrueAngles(wanted);
      break;
    case taldrift::AidId::Log:
      if (aids.Log != wanted) events.SetLogShown(wanted);
      break;
    default:
      break;
  }
}

// The switches and the readout (see aid_view.h). The geometry of the same
// moment is kept for taldrift_aid_numbers: the triangle and the diagram are
// built once for both.
EMSCRIPTEN_KEEPALIVE const char* taldrift_aids() {
  if (app == nullptr) {
    numbers.clear();
    return Give(std::string("{}"));
  }
  const taldrift::AidView view =
      taldrift::BuildAidView(app->Form(), std::max(taldrift::TopBarBottom(), covered_top));
  numbers = taldrift::AidNumbers(app->Form(), view);
  return Give(taldrift::AidJson(app->Form(), view));
}

// The page's controls cover its picture down to `mm` from the top; 0 for no
// lower than the window's own strip of controls. The velocity diagram in a top
// corner keeps below them.
EMSCRIPTEN_KEEPALIVE void taldrift_set_covered_top(double mm) { covered_top = mm; }

// The aids' geometry (see AidNumbers) at the last taldrift_aids, valid until
// the next; null without a program.
EMSCRIPTEN_KEEPALIVE const double* taldrift_aid_numbers() {
  if (app == nullptr) return nullptr;
  return numbers.data();
}

EMSCRIPTEN_KEEPALIVE int taldrift_log_size() {
  return app != nullptr ? static_cast<int>(app->Form().Log().Entries().size()) : 0;
}

// Grows by one at every new flight, so the page knows to read the log anew.
EMSCRIPTEN_KEEPALIVE double taldrift_log_flight() {
  return app != nullptr ? static_cast<double>(app->Form().Log().FlightCount()) : 0;
}

// The log's rows from entry `from` on, as CSV lines.
EMSCRIPTEN_KEEPALIVE const char* taldrift_log_rows(int from) {
  if (app == nullptr || from < 0) return Give("");
  return Give(taldrift::LogRowsFrom(app->Form().Log(), static_cast<std::size_t>(from)));
}

// The whole log as "Export CSV…" saves it, header first.
EMSCRIPTEN_KEEPALIVE const char* taldrift_log_csv() {
  return Give(app != nullptr ? taldrift::LogCsv(app->Form().Log())
                             : taldrift::LogCsvHeader() + "\n");
}

// --- Flight records ---------------------------------------------------------------

EMSCRIPTEN_KEEPALIVE int taldrift_started() {
  return app != nullptr && app->Form().Started() ? 1 : 0;
}

// The session's record as Save flight writes it, dated `date` (UTF-8).
EMSCRIPTEN_KEEPALIVE const char* taldrift_record_text(const char* date, int length) {
  return Give(app != nullptr ? app->RecordText(Bytes(date, length)) : std::string());
}

// The record's lines without the header, which the page keeps after every
// event: cheap, where the header replays the session.
EMSCRIPTEN_KEEPALIVE const char* taldrift_record_body() {
  return Give(app != nullptr ? std::string_view(app->RecordBody()) : std::string_view());
}

// A whole record, header and all, for recorded lines the page kept (`body`),
// dated `date`.
EMSCRIPTEN_KEEPALIVE const char* taldrift_record_of(const char* body, int bodyLength,
                                                    const char* date, int dateLength) {
  return Give(taldrift::RecordTextOf(Bytes(body, bodyLength), Bytes(date, dateLength), {}));
}

// Grows with every event recorded: the page stores the record again when it
// has changed.
EMSCRIPTEN_KEEPALIVE double taldrift_record_length() {
  return app != nullptr ? static_cast<double>(app->RecordLength()) : 0;
}

// 1 when the record could be opened again: within a record's limits.
EMSCRIPTEN_KEEPALIVE int taldrift_record_fits() {
  if (app == nullptr) return 0;
  const std::string record = app->RecordText("unknown");
  const auto lines = static_cast<std::size_t>(std::count(record.begin(), record.end(), '\n'));
  return record.size() <= taldrift::kMaxRecordBytes && lines <= taldrift::kMaxRecordLines ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int taldrift_flight_under_way() {
  return app != nullptr && app->FlightUnderWay() ? 1 : 0;
}

// The code the results panel shows (the replay's in a replay), or "".
EMSCRIPTEN_KEEPALIVE const char* taldrift_shown_code() {
  return Give(app != nullptr ? taldrift::ShownCode(app->ShownForm().Ctl()) : std::string());
}

// Opens a saved flight's bytes as a replay: the number of its seconds, or 0
// when the file is refused (taldrift_replay_error then says why).
EMSCRIPTEN_KEEPALIVE int taldrift_replay_open(const char* data, int length) {
  if (app == nullptr) return 0;
  const std::optional<taldrift::RecordError> error = app->OpenReplay(Bytes(data, length), "");
  replay_error = error ? taldrift::ErrorText(*error) : std::string();
  return error ? 0 : app->Replay()->Count();
}

EMSCRIPTEN_KEEPALIVE const char* taldrift_replay_error() { return Give(replay_error); }

EMSCRIPTEN_KEEPALIVE int taldrift_replaying() { return app != nullptr && app->Replaying() ? 1 : 0; }

// Shows the replay's second at `index`; returns the second shown.
EMSCRIPTEN_KEEPALIVE int taldrift_replay_seek(int index) {
  if (app == nullptr || !app->Replaying()) return 0;
  app->SeekReplay(index);
  return app->Replay()->Index();
}

EMSCRIPTEN_KEEPALIVE int taldrift_replay_index() {
  return app != nullptr && app->Replaying() ? app->Replay()->Index() : 0;
}

EMSCRIPTEN_KEEPALIVE void taldrift_replay_leave() {
  if (app != nullptr) app->LeaveReplay();
}

// --- What a screen reader is told ---------------------------------------------------

// Changes whenever there is a new line to speak (see SpokenMoment).
EMSCRIPTEN_KEEPALIVE double taldrift_spoken_moment() {
  return app != nullptr ? taldrift::SpokenMoment(app->ShownForm()) : -1;
}

// The line to speak now; empty on the title.
EMSCRIPTEN_KEEPALIVE const char* taldrift_announcement() {
  return Give(app != nullptr ? taldrift::Announcement(app->ShownForm()) : std::string());
}

// 1 when the line is the flight's end, to be spoken at once.
EMSCRIPTEN_KEEPALIVE int taldrift_announces_end() {
  return app != nullptr && taldrift::AnnouncesEnd(app->ShownForm()) ? 1 : 0;
}

// The picture in words, for its text alternative.
EMSCRIPTEN_KEEPALIVE const char* taldrift_picture_description() {
  return Give(app != nullptr ? taldrift::PictureDescription(app->ShownForm()) : std::string());
}

}  // extern "C"
