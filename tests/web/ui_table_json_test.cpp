// The one export the page builds its controls from: every fact of the table
// of controls and of the window's design is in it, by name, in JSON that
// reads whole (so the page's JSON.parse takes it), and it runs natively under
// the sanitizers too.

#include "platform/web/ui_table_json.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// The "name":"text" members of the object under `key`, which holds strings
// alone.
std::vector<std::pair<std::string, std::string>> StringMembers(std::string_view json,
                                                               std::string_view key) {
  std::vector<std::pair<std::string, std::string>> members;
  const std::string open = Quoted(key) + ":{";
  std::size_t at = json.find(open);
  if (at == std::string_view::npos) return members;
  at += open.size();
  const std::size_t end = json.find('}', at);
  const auto next = [&json, &at, end]() -> std::string {
    const std::size_t from = json.find('"', at);
    const std::size_t to = json.find('"', from + 1);
    if (from == std::string_view::npos || to == std::string_view::npos || to > end) return {};
    at = to + 1;
    return std::string(json.substr(from + 1, to - from - 1));
  };
  while (at < end) {
    std::string name = next();
    std::string text = next();
    if (name.empty()) break;
    members.emplace_back(std::move(name), std::move(text));
  }
  return members;
}

// The page finds the controls it gives parts of its own by these roles: each
// names a design row or a file button, no two the same, and every kind of
// the design rows is among the kinds' names.
TEST(UiTableJson, RolesNameControlsThatExistAndKindsCoverTheDesign) {
  const std::string json = UiTableJson();
  std::set<std::string_view> names;
  for (const ControlDesign& row : WindowDesign()) names.insert(row.Name);
  for (const FileButtonRow& b : kUiTable.fileButtons) names.insert(b.name);
  const auto roles = StringMembers(json, "roles");
  ASSERT_GE(roles.size(), 10u);
  std::set<std::string> named;
  for (const auto& [role, name] : roles) {
    EXPECT_TRUE(names.count(name) == 1) << role << " names " << name;
    EXPECT_TRUE(named.insert(name).second) << name << " has two roles";
  }
  std::set<std::string> kinds;
  for (const auto& [kind, name] : StringMembers(json, "kinds")) kinds.insert(name);
  for (const ControlDesign& row : WindowDesign()) {
    const std::size_t at = json.find(Quoted(row.Name));
    const std::size_t kindAt = json.find("\"kind\":\"", at);
    ASSERT_NE(kindAt, std::string::npos) << row.Name;
    const std::size_t from = kindAt + 8;
    const std::string kind = json.substr(from, json.find('"', from) - from);
    EXPECT_EQ(kinds.count(kind), 1u) << row.Name << " is a " << kind;
  }
}

}  // namespace
}  // namespace taldrift
