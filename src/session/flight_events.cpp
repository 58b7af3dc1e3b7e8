#include "session/flight_events.h"

#include <type_traits>
#include <variant>

#include "taldrift/number_text.h"
#include "taldrift/utf8.h"

namespace taldrift {

namespace {

constexpr char32_t kLineFeed = 10;
constexpr char32_t kLastCodePoint = 0x10FFFF;

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Only these may come before start-up without running it.
bool RunsBeforeStartUp(const ScriptEvent& event) {
  return std::holds_alternative<script::Skip>(event) ||
         std::holds_alternative<script::Seed>(event) ||
         std::holds_alternative<script::Random>(event) ||
         std::holds_alternative<script::Area>(event) ||
         std::holds_alternative<script::Proportions>(event);
}

}  // namespace

std::string RecordableName(std::string_view text) {
  std::string name = ValidUtf8(text);
  for (char& c : name) {
    if (c == '\n') c = ' ';
  }
  return name;
}

FlightEvents::FlightEvents(Form1& form, const Surface& surface, FlightRecorder* recorder)
    : form_(form), surface_(surface), recorder_(recorder) {}

void FlightEvents::Write(std::string_view line) {
  // Before start-up the handlers do nothing, and a replay would run start-up
  // at the first event it meets: nothing is written until start-up has run.
  if (recorder_ != nullptr && form_.Started()) recorder_->Write(line);
}

void FlightEvents::WriteArea() {
  std::string area = "area ";
  AppendShortest(area, surface_.ScaleWidth());
  area += ' ';
  AppendShortest(area, surface_.ScaleHeight());
  Write(area);
}

void FlightEvents::Load() {
  if (form_.Started()) return;
  form_.Form_Load();
  WriteArea();
  // A mapping switched on before start-up is written before it too.
  if (form_.Aids().TrueAngles) Write("proportions on");
  Write("load");
}

void FlightEvents::SetTrueAngles(bool on) {
  form_.SetTrueAngles(on);
  Write(on ? "proportions on" : "proportions off");
}

void FlightEvents::SetVectors(bool on) { form_.SetVectors(on); }

void FlightEvents::SetLogShown(bool on) { form_.SetLogShown(on); }

void FlightEvents::Resize() {
  form_.Form_Resize();
  WriteArea();
}

void FlightEvents::Paint() {
  form_.Form_Paint();
  Write("paint");
}

bool FlightEvents::Click(ControlId id) {
  const bool ran = form_.Click(id);
  // A refused click changes nothing, and a replay refuses it the same way; it
  // is written all the same, since the record holds every click.
  Write("click " + std::string(ButtonOf(id).name));
  return ran;
}

void FlightEvents::KeyPress(int& code) {
  const int pressed = code;
  form_.Form_KeyPress(code);
  if (pressed == kEnterKeyAscii) {
    Write("key enter");
    return;
  }
  // A line feed cannot stand in a line, nor can what is no character; the
  // game acts on neither (only the command letters and Enter), so the record
  // loses nothing by leaving them out.
  const auto c = static_cast<char32_t>(pressed);
  if (pressed <= 0 || c == kLineFeed || c > kLastCodePoint || IsSurrogate(c)) return;
  std::string line = "key ";
  AppendUtf8(line, c);
  Write(line);
}

void FlightEvents::Type(std::string_view text) {
  Controls& ctl = form_.Ctl();
  if (!ctl.FrameWin.Visible) return;
  ctl.TextOver.Text = RecordableName(text);
  Write("type " + ctl.TextOver.Text);
}

bool ApplyFlightEvent(FlightTarget& target, const ScriptEvent& event) {
  FlightEvents& events = target.events;
  if (!events.Form().Started() && !RunsBeforeStartUp(event)) events.Load();
  return std::visit(
      [&target, &events](const auto& e) {
        using E = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<E, script::Random>) {
          for (double r : e.values) target.random.Queue(r);
        } else if constexpr (std::is_same_v<E, script::Area>) {
          target.setSize(e.width, e.height);
          // After start-up a new size is a resize of the window.
          if (events.Form().Started()) events.Resize();
        } else if constexpr (std::is_same_v<E, script::Load>) {
          events.Load();
        } else if constexpr (std::is_same_v<E, script::Paint>) {
          events.Paint();
        } else if constexpr (std::is_same_v<E, script::Click>) {
          events.Click(e.control);
        } else if constexpr (std::is_same_v<E, script::Key>) {
          int code = e.code;
          events.KeyPress(code);
          target.keyAscii = code;
        } else if constexpr (std::is_same_v<E, script::Type>) {
          events.Type(e.text);
        } else if constexpr (std::is_same_v<E, script::Proportions>) {
          events.SetTrueAngles(e.on);
        } else {
          return false;
        }
        return true;
      },
      event);
}

}  // namespace taldrift
