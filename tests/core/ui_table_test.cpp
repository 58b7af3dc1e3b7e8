#include "taldrift/ui_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "taldrift/flight_log.h"
#include "taldrift/layout.h"

namespace taldrift {
namespace {

std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> out(1);
  for (const char c : line) {
    if (c == ',') {
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return out;
}

// A name in the table that is no control of the design would name nothing in
// either front end, silently.
TEST(UiTable, EveryNameIsAControlOfTheDesignOnce) {
  std::set<std::string_view> spoken;
  for (const SpokenName& s : kUiTable.spoken) {
    EXPECT_NO_THROW(DesignOf(s.control)) << s.control;
    EXPECT_TRUE(spoken.insert(s.control).second) << s.control << " named twice";
    EXPECT_FALSE(s.spoken.empty()) << s.control;
  }
  for (const std::string_view name : kUiTable.wrapped) {
    ASSERT_NO_THROW(DesignOf(name)) << name;
    EXPECT_EQ(DesignOf(name).Kind, ControlKind::Label) << name;
  }
  EXPECT_NO_THROW(DesignOf(kUiTable.aidFontOf));
  EXPECT_EQ(SpokenNameOf("ButRotate(1)"), "Turn counter-clockwise");
  EXPECT_EQ(SpokenNameOf("ButRotate(0)"), "Turn clockwise");
  EXPECT_EQ(SpokenNameOf("temp"), "");
  // The log window's buttons, which are no controls of the design, lead back to their rows.
  for (const LogButtonRow& b : kUiTable.logButtons) {
    EXPECT_EQ(&LogButtonOf(b.id), &b) << b.name;
    EXPECT_FALSE(b.spoken.empty()) << b.name;
  }
}

// The switches sit in the top bar right of everything the design puts there,
// apart from each other, each on a function key of its own (one that types
// nothing, so the game's key handler never sees it), in the order of AidId.
TEST(UiTable, TheSwitchesSitRightOfTheDesignOnKeysOfTheirOwn) {
  int right = 0;
  for (const ControlDesign& d : WindowDesign()) {
    const bool inTopBar = d.Parent == Container::Window &&
                          d.Top < kUiTable.aidTop + kUiTable.aidHeight &&
                          d.Top + d.Height > kUiTable.aidTop;
    if (inTopBar) right = std::max(right, d.Left + d.Width);
  }
  ASSERT_GT(right, 0);
  std::set<std::string_view> keys;
  std::set<std::string_view> names;
  for (const AidSwitchRow& a : kUiTable.aids) {
    SCOPED_TRACE(std::string(a.name));
    EXPECT_EQ(&AidSwitchOf(a.id), &a);
    EXPECT_GE(a.left, right);
    right = a.left + a.width;
    EXPECT_TRUE(keys.insert(a.key).second);
    EXPECT_TRUE(names.insert(a.name).second);
    ASSERT_GE(a.key.size(), 2u);
    EXPECT_EQ(a.key[0], 'F');
    EXPECT_EQ(a.key.substr(1).find_first_not_of("0123456789"), std::string_view::npos);
    EXPECT_NE(a.tooltip.find(a.key), std::string_view::npos) << "the tooltip names its key";
  }
}

// One column for each cell of the CSV, in its order: the rounded columns are
// the CSV's decimals, the word column its command.
TEST(UiTable, TheLogColumnsAreTheCsvsColumnsInOrder) {
  EXPECT_EQ(Cells(LogCsvHeader()).size(), kUiTable.logColumns.size());
  LogEntry e;
  e.Second = 7;
  e.X = e.Y = e.VelX = e.VelY = e.SpeedMs = 0.25;
  e.Fuel = 7;
  e.BeamsCleared = 7;
  e.Command = LogCommand::kBurn;
  e.HeadingDeg = 7;
  std::string row;
  AppendLogCsvRow(row, e);
  const std::vector<std::string> cells = Cells(row);
  ASSERT_EQ(cells.size(), kUiTable.logColumns.size()) << row;
  for (std::size_t c = 0; c < cells.size(); ++c) {
    const LogColumn& column = kUiTable.logColumns[c];
    SCOPED_TRACE(std::string(column.name));
    EXPECT_EQ(column.decimals > 0, cells[c] == "0.25");
    EXPECT_EQ(column.word, cells[c] == "burn");
  }
  EXPECT_EQ(LogColumnHeading(kUiTable.logColumns[LogColumnIndex("Speed")]), "Speed (m/s)");
  EXPECT_EQ(LogColumnHeading(kUiTable.logColumns[LogColumnIndex("Command")]), "Command");
  EXPECT_EQ(LogColumnIndex("no such column"), kUiTable.logColumns.size());
}

}  // namespace
}  // namespace taldrift
