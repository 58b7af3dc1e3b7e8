/*
 * Builds one JSON object that describes the page's controls and the numbers that go with the
 * program's exports. UiTableJson opens the object and passes the same string to the Append
 * functions, which add one top-level member each. Underneath, Key writes a name and the comma
 * before it, the Member overloads add a plain value, and Object and Objects put braces round what
 * a callback writes. The comma is chosen by the last character of the string, so the writers must
 * run one after another.
 */
#include "platform/web/ui_table_json.h"

#include <optional>
#include <string_view>
#include <utility>

#include "platform/web/aid_view.h"
#include "platform/web/control_view.h"
#include "session/flight_record.h"
#include "session/json_text.h"
#include "taldrift/controls.h"
#include "taldrift/help_viewer.h"
#include "taldrift/layout.h"
#include "taldrift/ui_table.h"
#include "taldrift/units.h"

namespace taldrift {

namespace {

// There is no default case, so a compiler can warn of a kind left out; Picture leaves the switch
// for the last return, which gives every path a value.
std::string_view KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::Label:
      return "Label";
    case ControlKind::Button:
      return "Button";
    case ControlKind::TextBox:
      return "TextBox";
    case ControlKind::Frame:
      return "Frame";
    case ControlKind::Picture:
      break;
  }
  return "Picture";
}

// The design row of the panel that holds a control; none on the window.
std::optional<std::string_view> ParentName(Container parent) {
  switch (parent) {
    case Container::Window:
      break;
    case Container::CopyrightFrame0:
      return "CopyrightFrame(0)";
    case Container::FrameWin:
      return "FrameWin";
  }
  return std::nullopt;
}

// Writes "key": and leaves the value to the caller; a comma first unless the
// member opens its object.
void Key(std::string& out, std::string_view key) {
  // Reads the last character, so out must not be empty. A text that itself ends in a brace is
  // closed by its quote, so it cannot be taken for an object just opened.
  if (out.back() != '{' && out.back() != '[') out += ',';
  AppendJsonString(out, key);
  out += ':';
}

// Texts must arrive as strings or string views: the const char* overload below is deleted, which
// is why literals passed as values are wrapped in std::string_view.
void Member(std::string& out, std::string_view key, std::string_view text) {
  Key(out, key);
  AppendJsonString(out, text);
}

void Member(std::string& out, std::string_view key, double value) {
  Key(out, key);
  AppendJsonNumber(out, value);
}

// Without this overload an int would convert equally well to double and to bool, and the call
// would be ambiguous.
void Member(std::string& out, std::string_view key, int value) {
  Key(out, key);
  AppendJsonNumber(out, static_cast<long>(value));
}

// A bare C string would be taken for a bool.
void Member(std::string& out, std::string_view key, const char* text) = delete;

void Member(std::string& out, std::string_view key, bool value) {
  Key(out, key);
  AppendJsonBool(out, value);
}

// "key":{...}, the members written by `write`.
template <typename Write>
void Object(std::string& out, std::string_view key, Write write) {
  Key(out, key);
  out += '{';
  // The callback finds the opening brace as the last character, so its first Key adds no comma; if
  // it writes nothing, the result is still a valid empty object.
  write();
  out += '}';
}

// "key":[{...},...], one object per row, its members written by `write`.
template <typename Rows, typename Write>
void Objects(std::string& out, std::string_view key, const Rows& rows, Write write) {
  Key(out, key);
  out += '[';
  for (const auto& row : rows) {
    // Rows need their own comma, as Key only serves the members inside a row's braces. No rows
    // give "[]".
    if (out.back() != '[') out += ',';
    out += '{';
    write(row);
    out += '}';
  }
  out += ']';
}

// An absent text becomes the bare word null, distinct from a quoted empty string.
void MemberOrNull(std::string& out, std::string_view key, std::optional<std::string_view> text) {
  Key(out, key);
  if (text) {
    AppendJsonString(out, *text);
  } else {
    out += "null";
  }
}

void AppendDesign(std::string& out) {
  Objects(out, "design", WindowDesign(), [&out](const ControlDesign& d) {
    Member(out, "name", d.Name);
    Member(out, "kind", KindName(d.Kind));
    MemberOrNull(out, "parent", ParentName(d.Parent));
    Member(out, "left", d.Left);
    Member(out, "top", d.Top);
    Member(out, "width", d.Width);
    Member(out, "height", d.Height);
    Object(out, "font", [&out, &d] {
      Member(out, "family", d.Font.Family);
      Member(out, "points", d.Font.Points);
      Member(out, "bold", d.Font.Bold);
    });
    // Names that ControlFromName does not know get a null id; the others get the number of their
    // ControlId, found by the same lookup ViewOf makes to pick a button.
    const std::optional<ControlId> id = ControlFromName(d.Name);
    Key(out, "id");
    if (id) {
      AppendJsonNumber(out, static_cast<long>(*id));
    } else {
      out += "null";
    }
  });
}

// The kinds' names as the design rows give them.
void AppendKinds(std::string& out) {
  Object(out, "kinds", [&out] {
    Member(out, "label", KindName(ControlKind::Label));
    Member(out, "commandButton", KindName(ControlKind::Button));
    Member(out, "textBox", KindName(ControlKind::TextBox));
    Member(out, "frame", KindName(ControlKind::Frame));
    Member(out, "pictureBox", KindName(ControlKind::Picture));
  });
}

// The controls the page gives a part of its own (a focus, a key, a button of
// the flight files beside it), by that part: the page finds them by the names
// given here, and writes no control's name itself.
void AppendRoles(std::string& out) {
  Object(out, "roles", [&out] {
    Member(out, "start", ButtonOf(ControlId::ButOk0).name);
    Member(out, "help", ButtonOf(ControlId::ButOk1).name);
    Member(out, "restart", ButtonOf(ControlId::ButRestart).name);
    Member(out, "exit", ButtonOf(ControlId::ButExit).name);
    Member(out, "makeCode", ButtonOf(ControlId::ButOver).name);
    // ParentName returns no value only for the window, so these two results can be dereferenced
    // unchecked.
    Member(out, "titlePanel", *ParentName(Container::CopyrightFrame0));
    Member(out, "resultsPanel", *ParentName(Container::FrameWin));
    Member(out, "pilotName", std::string_view("TextOver"));
    Member(out, "infoText", std::string_view("Help"));
    Member(out, "resultCode", std::string_view("LabOver(2)"));
    Member(out, "save", FileButtonOf(FileButton::Save).name);
    Member(out, "copy", FileButtonOf(FileButton::Copy).name);
    Member(out, "open", FileButtonOf(FileButton::Open).name);
    Member(out, "first", FileButtonOf(FileButton::First).name);
    Member(out, "back", FileButtonOf(FileButton::Back).name);
    Member(out, "play", FileButtonOf(FileButton::Play).name);
    Member(out, "forward", FileButtonOf(FileButton::Forward).name);
    Member(out, "last", FileButtonOf(FileButton::Last).name);
    Member(out, "leave", FileButtonOf(FileButton::Leave).name);
  });
}

void AppendAids(std::string& out) {
  Object(out, "aids", [&out] {
    Member(out, "top", kUiTable.aidTop);
    Member(out, "height", kUiTable.aidHeight);
    Member(out, "fontOf", kUiTable.aidFontOf);
    Objects(out, "switches", kUiTable.aids, [&out](const AidSwitchRow& a) {
      Member(out, "name", a.name);
      Member(out, "caption", a.caption);
      Member(out, "tooltip", a.tooltip);
      Member(out, "key", a.key);
      Member(out, "left", a.left);
      Member(out, "width", a.width);
      Member(out, "which", static_cast<int>(a.id));
      Member(out, "field", std::string_view(AidField(a.id)));
    });
  });
}

// The plot's time and its three series, by the log columns that hold them.
constexpr std::pair<std::string_view, std::string_view> kPlotColumns[] = {
    {"time", "Second"}, {"speed", "Speed"}, {"vx", "vx"}, {"vy", "vy"}};
// LogColumnIndex gives the number of columns for a name it does not find, and that marks a failure
// here. The static_assert below runs this at compile time, so a renamed log column stops the build
// instead of sending the page an index past the end.
constexpr bool PlotColumnsAreLogColumns() {
  for (const auto& [key, name] : kPlotColumns) {
    if (LogColumnIndex(name) == kUiTable.logColumns.size()) return false;
  }
  return true;
}
static_assert(PlotColumnsAreLogColumns());

void AppendLog(std::string& out) {
  Object(out, "log", [&out] {
    Member(out, "metresPerUnit", kMetresPerUnit);
    Objects(out, "columns", kUiTable.logColumns, [&out](const LogColumn& c) {
      Member(out, "name", c.name);
      Member(out, "unit", c.unit);
      Member(out, "heading", std::string_view(LogColumnHeading(c)));
      Member(out, "decimals", c.decimals);
      Member(out, "word", c.word);
    });
    // The columns the plot draws against time, by their place in a row.
    Object(out, "plot", [&out] {
      // The value is the column's place in kUiTable.logColumns, the order in which "columns" was
      // written above, so it serves as an index into that array.
      for (const auto& [key, name] : kPlotColumns) {
        Member(out, key, static_cast<int>(LogColumnIndex(name)));
      }
    });
    Objects(out, "buttons", kUiTable.logButtons, [&out](const LogButtonRow& b) {
      Member(out, "name", b.name);
      Member(out, "caption", b.caption);
      Member(out, "spoken", b.spoken);
      Member(out, "description", b.description);
    });
  });
}

void AppendFiles(std::string& out) {
  Object(out, "files", [&out] {
    Objects(out, "buttons", kUiTable.fileButtons, [&out](const FileButtonRow& b) {
      Member(out, "name", b.name);
      Member(out, "caption", b.caption);
      Member(out, "tooltip", b.tooltip);
      Member(out, "title", b.title);
    });
    Member(out, "extension", kRecordExtension);
    Member(out, "defaultName", kRecordDefaultName);
    Member(out, "pause", kUiTable.pauseCaption);
    Member(out, "slider", kUiTable.replaySlider);
    Member(out, "position", kUiTable.replayPosition);
  });
}

}  // namespace

std::string UiTableJson() {
  std::string out = "{";
  AppendDesign(out);
  AppendKinds(out);
  AppendRoles(out);
  Member(out, "helpDocument", kHelpFile);
  // These are the bits of the number ControlFlags returns: 11 holds visible, enabled and coloured
  // (1 + 2 + 8) but not default.
  Object(out, "flags", [&out] {
    Member(out, "visible", kFlagVisible);
    Member(out, "enabled", kFlagEnabled);
    Member(out, "default", kFlagDefault);
    Member(out, "coloured", kFlagColoured);
  });
  Object(out, "place", [&out] {
    Member(out, "left", static_cast<int>(PlacePart::Left));
    Member(out, "top", static_cast<int>(PlacePart::Top));
    Member(out, "width", static_cast<int>(PlacePart::Width));
    Member(out, "height", static_cast<int>(PlacePart::Height));
  });
  // Rectangle i, counted from 0, starts at first + i * perRect: the third lies at 1 + 2 * 4 = 9,
  // its parts at 9 to 12 in the order of "place".
  Object(out, "changed", [&out] {
    Member(out, "count", kChangedCount);
    Member(out, "first", kChangedFirst);
    Member(out, "perRect", kChangedPerRect);
  });
  Object(out, "colour", [&out] {
    Member(out, "fore", static_cast<int>(ColourPart::Fore));
    Member(out, "back", static_cast<int>(ColourPart::Back));
  });
  Member(out, "buttonPadding", kUiTable.buttonPadding);
  Member(out, "enterKey", kEnterKeyAscii);
  // An array of plain strings, which Objects cannot write as it puts braces round each row, so the
  // brackets and commas are done by hand.
  Key(out, "wrapped");
  out += '[';
  for (const std::string_view name : kUiTable.wrapped) {
    if (out.back() != '[') out += ',';
    AppendJsonString(out, name);
  }
  out += ']';
  AppendAids(out);
  Object(out, "spoken", [&out] {
    // Here the control's name is the key, not a value, so a control listed twice in the table
    // would give the object the same key twice.
    for (const SpokenName& s : kUiTable.spoken) Member(out, s.control, s.spoken);
  });
  AppendLog(out);
  AppendFiles(out);
  Object(out, "aidNumbers", [&out] {
    Member(out, "page", kAidPage);
    Member(out, "readout", kAidReadout);
    Member(out, "segmentCount", kAidSegmentCount);
    Member(out, "header", kAidHeader);
    Member(out, "perSegment", kAidPerSegment);
    Object(out, "segment", [&out] {
      Member(out, "from", kSegmentFrom);
      Member(out, "to", kSegmentTo);
      Member(out, "colour", kSegmentColour);
      Member(out, "faint", kSegmentFaint);
    });
    Member(out, "perLabel", kAidPerLabel);
    Object(out, "label", [&out] {
      Member(out, "x", kLabelX);
      Member(out, "y", kLabelY);
      Member(out, "alignX", kLabelAlignX);
      Member(out, "alignY", kLabelAlignY);
      Member(out, "colour", kLabelColour);
    });
    Member(out, "perLegend", kAidPerLegend);
    Object(out, "legend", [&out] {
      Member(out, "colour", kLegendColour);
      Member(out, "faint", kLegendFaint);
    });
  });
  // Closes the brace written at the start. A Key after this would put a comma behind the finished
  // object, so new members belong above.
  out += '}';
  return out;
}

}  // namespace taldrift
