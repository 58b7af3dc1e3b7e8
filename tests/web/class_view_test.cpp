// The page's class check takes the files it is handed in the order and with
// the passing-over that taldrift-check gives the same files.

#include "platform/web/class_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace taldrift {
namespace {

// Turns each file into one string so that order and treatment are compared together. Passed over
// is tested first and hides found; a file named on its own gets no suffix.
std::vector<std::string> Names(const ClassView& view) {
  std::vector<std::string> names;
  for (const ClassFile& f : view.Files()) {
    names.push_back(f.name + (f.passedOver ? " (passed over)" : f.found ? " (found)" : ""));
  }
  return names;
}

// The last argument of Add tells a folder's file from one named on its own. The folder takes the
// place of its first file, dan, and gathers the later ones there in sorted order, although amy was
// added in between.
TEST(ClassView, NamedFilesKeepTheirOrderAndAFolderComesSortedWhereItBegan) {
  ClassView view;
  view.Add("zoe.taldrift", "", 0, false);
  view.Add("class/dan.taldrift", "", 0, true);
  view.Add("amy.taldrift", "", 0, false);
  view.Add("class/sub/bea.taldrift", "", 0, true);
  view.Add("class/ann.taldrift", "", 0, true);
  EXPECT_EQ(Names(view),
            (std::vector<std::string>{"zoe.taldrift", "class/ann.taldrift (found)",
                                      "class/dan.taldrift (found)",
                                      "class/sub/bea.taldrift (found)", "amy.taldrift"}));
}

// Both files under .git become one entry for the directory, as do the two under __MACOSX. The
// order is by character code: "." before "_" before "a", and "D" before "g".
TEST(ClassView, HiddenEntriesArePassedOverOnceEach) {
  ClassView view;
  view.Add("class/.DS_Store", "x", 0, true);
  view.Add("class/__MACOSX/._ann.taldrift", "x", 0, true);
  view.Add("class/__MACOSX/._bea.taldrift", "x", 0, true);
  view.Add("class/.git/config", "x", 0, true);
  view.Add("class/.git/HEAD", "x", 0, true);
  view.Add("class/ann.taldrift", "x", 0, true);
  EXPECT_EQ(Names(view), (std::vector<std::string>{
                             "class/.DS_Store (passed over)", "class/.git (passed over)",
                             "class/__MACOSX (passed over)", "class/ann.taldrift (found)"}));
  // A file named on its own is checked whatever its name.
  ClassView named;
  named.Add(".hidden.taldrift", "x", 0, false);
  EXPECT_EQ(Names(named), (std::vector<std::string>{".hidden.taldrift"}));
}

TEST(ClassView, ReadsAtMostOneByteMoreThanARecordAndDatesInSeconds) {
  ClassView view;
  // Of the 100 bytes too many only one is kept, enough to tell the file from one of exactly
  // kMaxRecordBytes.
  view.Add("big.taldrift", std::string(kMaxRecordBytes + 100, '#'), 1'700'000'000'999.0, false);
  const std::vector<ClassFile> files = view.Files();
  ASSERT_EQ(files.size(), 1u);
  ASSERT_TRUE(files[0].bytes.has_value());
  EXPECT_EQ(files[0].bytes->size(), kMaxRecordBytes + 1);
  // Milliseconds are cut, not rounded: the 999 left over does not raise the second.
  EXPECT_EQ(files[0].modified, 1'700'000'000);
}

// The empty file is named on its own, so it is still checked and gets the first row; the one
// counted as passed over is notes.txt, which came with a folder. Only fragments of the JSON are
// matched.
TEST(ClassView, JsonHoldsTheSameRowsAsTheCsv) {
  ClassView view;
  view.Add("empty.taldrift", "", 0, false);
  view.Add("class/notes.txt", "not a record", 0, true);
  const std::string json = view.Json();
  EXPECT_NE(json.find("\"rows\":[[\"empty.taldrift\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"malformed\""), std::string::npos) << json;
  EXPECT_NE(json.find("1 passed over"), std::string::npos) << json;
  EXPECT_NE(json.find("\"csv\":\"file,name,"), std::string::npos) << json;
}

}  // namespace
}  // namespace taldrift
