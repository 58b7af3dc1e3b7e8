#pragma once
// A class's flight records checked in the page: the files a teacher picked or
// dropped, checked as taldrift-check checks the same files named on its
// command line or found in a folder, with the same rows, summary and CSV.

#include <cstdint>
#include <string>
#include <vector>

#include "session/class_check.h"

namespace taldrift {

class ClassView {
 public:
  // One file the page was handed. path: its name, or, for a file that came
  // in a folder, its path from that folder on ("class/ann.taldrift"), as
  // taldrift-check names the files it finds. modifiedMs: when it was last
  // written, in milliseconds since 1970 (what the browser's File gives).
  void Add(const std::string& path, std::string bytes, double modifiedMs, bool inFolder);
  // Forgets the files added.
  void Clear();
  // The check of the files added, as JSON: {"columns": [...], "rows":
  // [[...], ...], "summary": "...", "csv": "..."}. A folder's files come in
  // the order of their names, after the files added before the folder's
  // first, as a folder among the command line's names.
  std::string Json() const;
  // The files in the order taldrift-check would take them.
  std::vector<ClassFile> Files() const;

 private:
  struct Group {
    std::string folder;  // empty for a file named on its own
    std::vector<ClassFile> files;
  };
  std::vector<Group> groups_;
};

}  // namespace taldrift
