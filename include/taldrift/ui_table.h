#pragma once
// Every control a front end shows beyond the window's design rows, as plain
// data: the aids' switches with their keys and places, the names a screen
// reader says for the controls, and the flight log's columns as shown on
// screen with the buttons of its window. The desktop window and the page both build their widgets
// by looping over kUiTable; the page reads it, with the design rows, from one JSON text written at
// its start. Nothing here knows about any widget toolkit.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace taldrift {

// The aids a pilot can switch, in the order of their switches.
enum class AidId { Vectors, TrueAngles, Log };

struct AidSwitchRow {
  AidId id;
  // "AidVectors": the name of the widget.
  std::string_view name;
  std::string_view caption;
  // The tooltip, which a screen reader also reads as the switch's description.
  std::string_view tooltip;
  // The key that toggles it, named as both Qt and a browser name it ("F2").
  // Function keys type nothing, so the game's key handler never sees them.
  std::string_view key;
  // In the top bar right of Exit, where the design has nothing; twips.
  int left;
  int width;
};

// What a screen reader says for a control, by the control's name.
struct SpokenName {
  std::string_view control;
  std::string_view spoken;
};

// One column of the flight log's table, in the order of the log's CSV.
struct LogColumn {
  std::string_view name;
  // Empty for a count or a word.
  std::string_view unit;
  // How many decimals the table shows; 0 shows the CSV's text as it is.
  int decimals;
  // A word (the command), set to the left; numbers go to the right.
  bool word;
};

// The buttons of the flight log's window, in the order of their rows.
enum class LogButton { Export, Close };

struct LogButtonRow {
  LogButton id;
  // "ExportCsv": the name of the widget.
  std::string_view name;
  std::string_view caption;
  // What a screen reader says, and its longer description (may be empty).
  std::string_view spoken;
  std::string_view description;
};

// The buttons of the flight files and of a replay, beside the design, in
// the order of their rows: Save flight... and Copy code under the results
// panel, Open flight... (the page's top bar; the desktop's action of the same
// caption), and the replay's bar.
enum class FileButton { Save, Copy, Open, First, Back, Play, Forward, Last, Leave };

struct FileButtonRow {
  FileButton id;
  // "SaveFlight": the name of the widget.
  std::string_view name;
  std::string_view caption;
  // The tooltip, which a screen reader also reads as the button's name on
  // the replay's bar.
  std::string_view tooltip;
  // The title of the dialogs and messages it opens; empty for one that opens none.
  std::string_view title;
};

struct UiTable {
  // The switches' top and height in twips, and the design row whose font they use.
  int aidTop;
  int aidHeight;
  std::string_view aidFontOf;
  std::array<AidSwitchRow, 3> aids;
  std::array<SpokenName, 20> spoken;
  std::array<LogColumn, 10> logColumns;
  std::array<LogButtonRow, 2> logButtons;
  std::array<FileButtonRow, 9> fileButtons;
  // The Play button's caption while the replay plays.
  std::string_view pauseCaption;
  // What a screen reader says for the replay bar's slider and position.
  std::string_view replaySlider;
  std::string_view replayPosition;
  // The labels whose caption runs over several lines, from the top left;
  // every other caption is one line, narrowed to fit.
  std::array<std::string_view, 2> wrapped;
  // Room a button keeps between its caption and its border, in logical (CSS) pixels.
  int buttonPadding;
};

// Adding a switch is an AidId and a row of aids; adding a control's spoken
// name, a log column or a wrapped label is a row here. The window's widgets, the page's
// elements and the page's export all follow it.
inline constexpr UiTable kUiTable{
    135,
    270,
    "ButExit",
    {{
        {AidId::Vectors, "AidVectors", "Vectors", "Show the velocity triangle (F2)", "F2", 9600,
         900},
        {AidId::TrueAngles, "AidTrueAngles", "True angles", "Show the page with true angles (F3)",
         "F3", 10560, 1200},
        {AidId::Log, "AidLog", "Flight log", "Open the flight log (F4)", "F4", 11820, 1080},
    }},
    {{
        {"LabTime", "Elapsed time"},
        {"LabFuel", "Fuel left"},
        {"ButRotate(1)", "Turn counter-clockwise"},
        {"ButRotate(0)", "Turn clockwise"},
        {"ButAcc(0)", "Coast"},
        {"ButAcc(1)", "Burn, 10 m/s\u00B2"},
        {"ImgExplode", "Explosion"},
        {"ButRestart", "Restart"},
        {"ButExit", "Exit"},
        {"CopyrightFrame(0)", "Taldrift"},
        {"LabCopyright(6)", "About the game"},
        {"Help", "Information"},
        {"ButOk(1)", "Help"},
        {"ButOk(0)", "Start Game"},
        {"FrameWin", "Results"},
        {"LabOver(0)", "Result"},
        {"LabOver(1)", "Enter Your Name:"},
        {"TextOver", "Your name"},
        {"LabOver(2)", "Your code"},
        {"ButOver", "OK, make my code"},
    }},
    {{
        {"Second", "s", 0, false},
        {"x", "units", 3, false},
        {"y", "units", 3, false},
        {"vx", "units/s", 3, false},
        {"vy", "units/s", 3, false},
        {"Speed", "m/s", 3, false},
        {"Fuel left", "", 0, false},
        {"Beams cleared", "", 0, false},
        {"Command", "", 0, true},
        {"Heading", "\u00B0", 0, false},
    }},
    {{
        {LogButton::Export, "ExportCsv", "Export CSV\u2026", "Export CSV",
         "Save the whole flight log as a CSV file"},
        {LogButton::Close, "CloseLog", "Close", "Close the flight log", ""},
    }},
    {{
        {FileButton::Save, "SaveFlight", "Save flight...",
         "Save this flight to a file that can be handed in (Ctrl+S)", "Save flight"},
        {FileButton::Copy, "CopyCode", "Copy code", "Put the result code on the clipboard", ""},
        {FileButton::Open, "OpenFlight", "Open flight...",
         "Show a saved flight again, or check several (Ctrl+O)", "Open flight"},
        {FileButton::First, "ReplayFirst", "|<", "The start", ""},
        {FileButton::Back, "ReplayBack", "<", "One second back", ""},
        {FileButton::Play, "ReplayPlay", "Play", "Play or pause", ""},
        {FileButton::Forward, "ReplayForward", ">", "One second on", ""},
        {FileButton::Last, "ReplayLast", ">|", "The end", ""},
        {FileButton::Leave, "ReplayLeave", "Leave replay", "Back to a new flight of your own", ""},
    }},
    "Pause",
    "Second of the replay",
    "Position in the replay",
    {"LabCopyright(6)", "LabOver(0)"},
    6,
};

constexpr const AidSwitchRow& AidSwitchOf(AidId id) {
  return kUiTable.aids[static_cast<std::size_t>(id)];
}

constexpr const LogButtonRow& LogButtonOf(LogButton id) {
  return kUiTable.logButtons[static_cast<std::size_t>(id)];
}

constexpr const FileButtonRow& FileButtonOf(FileButton id) {
  return kUiTable.fileButtons[static_cast<std::size_t>(id)];
}

// What a screen reader says for the control; empty when the table names none.
constexpr std::string_view SpokenNameOf(std::string_view control) {
  for (const SpokenName& s : kUiTable.spoken) {
    if (s.control == control) return s.spoken;
  }
  return {};
}

// "Speed (m/s)": the column's header, its unit in parentheses when it has one.
inline std::string LogColumnHeading(const LogColumn& column) {
  std::string out(column.name);
  if (!column.unit.empty()) {
    out += " (";
    out += column.unit;
    out += ')';
  }
  return out;
}

// The index of the log column with this name; the table's size when none has it.
constexpr std::size_t LogColumnIndex(std::string_view name) {
  std::size_t i = 0;
  while (i < kUiTable.logColumns.size() && kUiTable.logColumns[i].name != name) ++i;
  return i;
}

}  // namespace taldrift
