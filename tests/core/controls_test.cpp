#include "taldrift/controls.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace taldrift {
namespace {

// Every script name finds its own row, and the replay key is that name
// without its parentheses; anything else finds nothing.
TEST(ButtonTable, NamesAndKeysLeadBackToTheirRow) {
  for (const ButtonRow& row : kButtons) {
    SCOPED_TRACE(std::string(row.name));
    EXPECT_EQ(&ButtonOf(row.id), &row);
    EXPECT_EQ(ControlFromName(row.name), row.id);
    std::string key;
    for (char c : row.name) {
      if (c != '(' && c != ')') key += c;
    }
    EXPECT_EQ(row.key, key);
  }
  for (const char* other : {"", "ButAcc0", "ButAcc(2)", "butexit", "ButOver "}) {
    EXPECT_EQ(ControlFromName(other), std::nullopt) << other;
  }
}

// Each row leads to a button of its own: no two ids share one.
TEST(ButtonTable, EveryRowHasItsOwnButton) {
  Controls ctl;
  std::set<const CommandButton*> seen;
  for (const ButtonRow& row : kButtons) seen.insert(&ctl.Button(row.id));
  EXPECT_EQ(seen.size(), kButtons.size());
  EXPECT_EQ(&ctl.Button(ControlId::ButAcc1), &ctl.ButAcc[1]);
  EXPECT_EQ(&ctl.Button(ControlId::ButRotate0), &ctl.ButRotate[0]);
  EXPECT_EQ(&ctl.Button(ControlId::ButOk1), &ctl.ButOk[1]);
}

// A hidden panel takes the clicks of the buttons on it, and of no others.
TEST(ButtonTable, HiddenPanelStopsOnlyItsOwnButtons) {
  Controls ctl;
  for (const ButtonRow& row : kButtons) ctl.Button(row.id) = CommandButton{"x", true, true};
  ctl.CopyrightFrame0.Visible = true;
  ctl.FrameWin.Visible = true;
  for (const ButtonRow& row : kButtons) EXPECT_TRUE(ctl.CanClick(row.id)) << row.name;

  struct Case {
    bool titleShown;
    bool resultsShown;
  };
  for (const Case c : {Case{false, true}, Case{true, false}, Case{false, false}}) {
    ctl.CopyrightFrame0.Visible = c.titleShown;
    ctl.FrameWin.Visible = c.resultsShown;
    for (const ButtonRow& row : kButtons) {
      const bool shown = row.panel == ButtonPanel::Title     ? c.titleShown
                         : row.panel == ButtonPanel::Results ? c.resultsShown
                                                             : true;
      EXPECT_EQ(ctl.CanClick(row.id), shown) << row.name;
    }
  }
  EXPECT_EQ(ButtonOf(ControlId::ButOk0).panel, ButtonPanel::Title);
  EXPECT_EQ(ButtonOf(ControlId::ButOver).panel, ButtonPanel::Results);
}

}  // namespace
}  // namespace taldrift
