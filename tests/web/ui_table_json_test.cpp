// The one export the page builds its controls from: every fact of the table
// of controls and of the window's design is in it, by name, in JSON that
// reads whole (so the page's JSON.parse takes it), and it runs natively under
// the sanitizers too.

#include "platform/web/ui_table_json.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "session/json_text.h"
#include "taldrift/layout.h"
#include "taldrift/ui_table.h"

namespace taldrift {
namespace {

std::string Quoted(std::string_view text) {
  std::string out;
  AppendJsonString(out, text);
  return out;
}

// Brackets and braces balance outside strings, and every string ends.
bool Balanced(std::string_view json) {
  std::string open;
  bool inString = false;
  for (std::size_t k = 0; k < json.size(); ++k) {
    const char c = json[k];
    if (inString) {
      if (c == '\\')
        ++k;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      open += c;
    } else if (c == '}' || c == ']') {
      if (open.empty() || open.back() != (c == '}' ? '{' : '[')) return false;
      open.pop_back();
    }
  }
  return !inString && open.empty();
}

TEST(UiTableJson, HoldsEveryControlSwitchNameAndColumnByName) {
  const std::string json = UiTableJson();
  ASSERT_TRUE(Balanced(json)) << json.substr(0, 200);
  EXPECT_EQ(json.front(), '{');
  for (const ControlDesign& row : WindowDesign()) {
    EXPECT_NE(json.find(Quoted(row.Name)), std::string::npos) << row.Name;
  }
  for (const AidSwitchRow& s : kUiTable.aids) {
    for (std::string_view fact : {s.name, s.caption, s.tooltip, s.key}) {
      EXPECT_NE(json.find(Quoted(fact)), std::string::npos) << fact;
    }
  }
  for (const SpokenName& s : kUiTable.spoken) {
    EXPECT_NE(json.find(Quoted(s.spoken)), std::string::npos) << s.control;
  }
  for (const LogColumn& c : kUiTable.logColumns) {
    EXPECT_NE(json.find(Quoted(c.name)), std::string::npos) << c.name;
  }
  for (const LogButtonRow& b : kUiTable.logButtons) {
    EXPECT_NE(json.find(Quoted(b.name)), std::string::npos) << b.name;
  }
  for (const FileButtonRow& b : kUiTable.fileButtons) {
    for (std::string_view fact : {b.name, b.caption, b.tooltip}) {
      EXPECT_NE(json.find(Quoted(fact)), std::string::npos) << fact;
    }
  }
}

}  // namespace
}  // namespace taldrift
