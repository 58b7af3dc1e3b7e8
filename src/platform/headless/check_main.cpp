// taldrift-check: replays a class's flight records headless and tells which
// complete the course with the results their headers claim; reads a result
// code back against a name.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/headless/replay_driver.h"
#include "session/class_check.h"
#include "session/flight_check.h"
#include "session/flight_record.h"
#include "taldrift/utf8.h"

namespace {

using taldrift::ClassFile;
using taldrift::Printable;

// The exit statuses that kUsage lists. CheckFiles tests for a failed output and for unusable input
// before it looks at completeness, so 2 wins over 1 when both apply.
constexpr int kAllComplete = 0;
constexpr int kNotAllComplete = 1;
constexpr int kBadUsage = 2;

constexpr std::string_view kUsage = R"(usage: taldrift-check [--csv] [--] FILE_OR_FOLDER...
       taldrift-check --code CODE --name NAME
       taldrift-check --help

Replays each flight record named, and each found in a folder and its
subfolders (a file named *.taldrift in any case, or whose first line is a
record's header; hidden files, __MACOSX folders and links to folders are
passed over), and prints one row for each: file, name, time, fuel, score,
rating, code, the number of flights in the session, verdict and detail;
then a summary line. With --csv the same
rows are written as CSV and the summary goes to standard error. "--" ends
the options, so a file named "-x.taldrift" can be named after it.

The verdict is "complete" when the replay finishes the course and every
result the file's header claims, the code included, is what the replay
gives; "crashed" or "unfinished" when the replay ends so and the header says
so; "altered" when the header claims something the replay does not give
(the detail names the first such claim); "copy" when the file holds the same
flight as one saved before it (the detail names it); "malformed" when it is
not a well-formed flight record and "unreadable" when it cannot be read (the
detail, and a line on standard error, say why). The flight reported is the
session's best complete flight, or its last flight when none is complete.

With --code: whether CODE has the form of a result code, whether it agrees
with NAME, and which scores its letters can stand for. Lower case, blanks
around the code and typographic dashes are accepted.

Exit status: 0 when every file is complete (or the code is well formed,
agrees with the name and some flight can reach it), 1 otherwise, 2 on bad
usage, a malformed or unreadable file, a folder without a record, or when
the output cannot be written.
)";

// macOS adds this folder to zip archives for file metadata. What lies in it is not a file the
// pilot saved, so Walk does not enter it.
constexpr std::string_view kMacZipFolder = "__MACOSX";

// Seconds since 1970 when the file was last written; 0 when unknown.
std::int64_t ModifiedTime(const std::filesystem::path& path) {
  // With an error code passed in, a failed query returns here instead of throwing, and the file
  // simply has no known time.
  std::error_code ec;
  const auto written = std::filesystem::last_write_time(path, ec);
  if (ec) return 0;
  // The file clock's epoch is left to the implementation, so the time is converted to the system
  // clock before it is counted from 1970. The cast then drops the fraction: 12.9 s after the epoch
  // gives 12.
  const auto since = std::chrono::file_clock::to_sys(written).time_since_epoch();
  return std::chrono::duration_cast<std::chrono::seconds>(since).count();
}

// Why a path that is not a folder cannot be checked; empty when it is a
// regular file (or a link to one). Nothing is opened to find out, so a FIFO
// cannot hold the check up.
std::string NotAFileFault(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // symlink_status describes the path itself, status what it leads to. A path that does not exist
  // fails at the first call; a link whose target is gone passes the first and fails at the second,
  // which is how the two get different messages.
  const fs::file_status own = fs::symlink_status(path, ec);
  if (ec) return "cannot be read: " + ec.message();
  const fs::file_status target = fs::status(path, ec);
  if (ec) {
    if (ec == std::errc::too_many_symbolic_link_levels) return "not a regular file (a link loop)";
    if (fs::is_symlink(own)) return "not a regular file (a broken link)";
    return "cannot be read: " + ec.message();
  }
  // Folders, sockets, FIFOs and devices end here, before ReadEntry would open them.
  if (!fs::is_regular_file(target)) return "not a regular file";
  return {};
}

// Makes one entry from one path. A path that NotAFileFault rejects comes back early, never opened,
// with only its name, origin and fault set. A failed read also still yields an entry, so the file
// is reported rather than dropped. The flag found is true for a file met by Walk and false for a
// path given on the command line.
ClassFile ReadEntry(const std::filesystem::path& path, bool found) {
  ClassFile file;
  file.name = path.string();
  file.found = found;
  file.fault = NotAFileFault(path);
  if (!file.fault.empty()) return file;
  std::string why;
  file.bytes = taldrift::ReadRecordFile(file.name, &why);
  if (!file.bytes) file.fault = "cannot be read: " + why;
  file.modified = ModifiedTime(path);
  return file;
}

// The entries under a folder, and the folder itself when it cannot be read.
// Links to folders are not followed, so a walk cannot lead round in a circle.
void Walk(const std::filesystem::path& folder, std::vector<ClassFile>& files) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // On failure the iterator equals the end iterator and ec is set; the folder then becomes an
  // entry with a fault, so it is not mistaken for an empty one.
  fs::directory_iterator it(folder, ec);
  if (ec) {
    ClassFile unreadable;
    unreadable.name = folder.string();
    unreadable.fault = "a folder that cannot be read: " + ec.message();
    files.push_back(std::move(unreadable));
    return;
  }
  // A failing increment sets ec and turns the iterator into the end iterator, so the loop stops as
  // it would after the last entry. Only ec tells the two apart afterwards, which is why the type
  // queries inside the loop use their own typeEc.
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    const fs::path& path = it->path();
    const std::string name = path.filename().string();
    std::error_code typeEc;
    if (name.front() == '.' || name == kMacZipFolder ||
        (it->is_symlink(typeEc) && it->is_directory(typeEc))) {
      // The entry is kept with its mark but without contents, and a hidden folder is not entered.
      // A link to a regular file does not come here: is_directory follows the link and answers
      // false.
      ClassFile passed;
      passed.name = path.string();
      passed.passedOver = true;
      files.push_back(std::move(passed));
    } else if (it->is_directory(typeEc) && !it->is_symlink(typeEc)) {
      Walk(path, files);
    } else {
      // An entry whose type cannot be found out also lands here, since is_directory answers false
      // on an error; ReadEntry then records the reason.
      files.push_back(ReadEntry(path, true));
    }
  }
  // The entries gathered before the error stay in the list, and this one is added to say that more
  // may be lacking.
  if (ec) {
    ClassFile unreadable;
    unreadable.name = folder.string();
    unreadable.fault = "a folder that cannot be read to its end: " + ec.message();
    files.push_back(std::move(unreadable));
  }
}

// Gathers the entries of all arguments into one list before the single call of CheckClass, so that
// files from different arguments are judged together. Trouble with one argument does not stop the
// others; it is remembered in usable and decides the status at the end.
int CheckFiles(const std::vector<std::string>& args, bool csv) {
  namespace fs = std::filesystem;
  std::vector<ClassFile> files;
  bool usable = true;
  for (const std::string& arg : args) {
    std::error_code ec;
    // A folder named is walked even through a link; links inside it are not.
    if (!fs::is_directory(arg, ec) || ec) {
      // A path that does not exist comes here too and becomes an entry with a fault.
      files.push_back(ReadEntry(arg, false));
      continue;
    }
    std::vector<ClassFile> found;
    Walk(arg, found);
    // A directory iterator promises no order, so sorting gives the same rows at each run. Each
    // folder is sorted by itself, which keeps the arguments in the order they were given.
    std::sort(found.begin(), found.end(),
              [](const ClassFile& a, const ClassFile& b) { return a.name < b.name; });
    // none_of is true for an empty list as well, so an empty folder is reported like one that
    // holds only other files.
    if (std::none_of(found.begin(), found.end(), taldrift::IsChecked)) {
      std::cerr << "taldrift-check: no flight records under " << Printable(arg) << '\n';
      usable = false;
    }
    files.insert(files.end(), found.begin(), found.end());
  }

  const taldrift::ClassCheck check = taldrift::CheckClass(files);
  // The loop below can only turn this false. Starting from true with no rows would report success
  // when nothing was checked.
  bool allComplete = !check.rows.empty();
  for (const taldrift::CheckRow& row : check.rows) {
    if (row.verdict == "malformed" || row.verdict == "unreadable") {
      std::cerr << "taldrift-check: " << Printable(row.file) << ": " << Printable(row.detail)
                << '\n';
      usable = false;
    }
    allComplete = allComplete && row.verdict == "complete";
  }
  if (csv) {
    std::cout << taldrift::ClassCsv(check);
    std::cerr << taldrift::ClassSummary(check);
  } else {
    std::cout << taldrift::ClassTable(check) << taldrift::ClassSummary(check);
  }
  // Flushing first brings a late write error to light; the stream also tests false if an earlier
  // write failed. The message comes from main, which tests the stream again.
  if (!std::cout.flush()) return kBadUsage;
  if (!usable) return kBadUsage;
  return allComplete ? kAllComplete : kNotAllComplete;
}

// Only a code that is not well formed ends the check early. After a name that disagrees, the
// remaining lines are still printed and the status is 1.
int CheckCode(std::string_view code, std::string_view name) {
  const taldrift::CodeReading reading = taldrift::ReadCode(taldrift::TypedCode(code), name);
  if (!reading.fault.empty()) {
    std::cout << "not a result code: " << reading.fault << '\n';
    return kNotAllComplete;
  }
  std::cout << "well formed\n";
  std::cout << (reading.nameFault.empty() ? "agrees with the name"
                                          : "does not agree with the name: " + reading.nameFault)
            << '\n';
  std::cout << (reading.fast ? "a flight of 99 seconds or less" : "a flight of 100 seconds or more")
            << '\n';
  if (reading.scores.empty()) {
    std::cout << "no flight can reach a score with these letters\n";
  } else {
    std::cout << "scores: " << taldrift::ScoreRuns(reading.scores) << '\n';
  }
  const bool good = reading.nameFault.empty() && !reading.scores.empty();
  return good ? kAllComplete : kNotAllComplete;
}

// Returns the status so that Run can report a fault and leave in one statement.
int Usage(std::string_view fault) {
  std::cerr << "taldrift-check: " << fault << '\n' << kUsage;
  return kBadUsage;
}

// The first argument chooses the mode. "--help" counts only when it stands alone: followed by a
// file name it reaches the option loop and is refused as unknown.
int Run(const std::vector<std::string>& args) {
  if (args.size() == 1 && args[0] == "--help") {
    std::cout << kUsage;
    return std::cout.flush() ? kAllComplete : kBadUsage;
  }
  if (!args.empty() && (args[0] == "--code" || args[0] == "--name")) {
    std::string code;
    std::string name;
    bool haveCode = false;
    bool haveName = false;
    // Arguments are taken in pairs, in either order: for "--code X --name Y" k is 0, then 2. With
    // "--code X --name" the second pair has no value and is refused. The two flags, not the
    // strings, record what was given, so an empty value counts as given and a repeated option
    // falls to the last branch.
    for (std::size_t k = 0; k < args.size(); k += 2) {
      if (k + 1 >= args.size()) return Usage(args[k] + " needs a value");
      if (args[k] == "--code" && !haveCode) {
        code = args[k + 1];
        haveCode = true;
      } else if (args[k] == "--name" && !haveName) {
        name = args[k + 1];
        haveName = true;
      } else {
        return Usage("--code takes CODE and --name NAME, once each");
      }
    }
    if (!haveCode || !haveName) return Usage("--code and --name go together");
    return CheckCode(code, name);
  }
  bool csv = false;
  std::vector<std::string> paths;
  bool optionsEnd = false;
  for (const std::string& arg : args) {
    // Options may also follow paths: "a --csv -- -x" gives CSV output for the paths "a" and "-x".
    // A lone "-" is taken as a path, and so is a second "--".
    if (!optionsEnd && arg == "--csv") {
      csv = true;
    } else if (!optionsEnd && arg == "--") {
      optionsEnd = true;
    } else if (!optionsEnd && arg.size() > 1 && arg.front() == '-') {
      return Usage("unknown option " + Printable(arg));
    } else {
      paths.push_back(arg);
    }
  }
  if (paths.empty()) return Usage("no flight files named");
  return CheckFiles(paths, csv);
}

}  // namespace

int main(int argc, char** argv) {
  const int status = Run(std::vector<std::string>(argv + 1, argv + argc));
  // A result that did not reach its reader (a full disk under "> results.csv",
  // a closed output) is no result: it is said, and the status is not success.
  if (!std::cout.flush()) {
    std::cerr << "taldrift-check: cannot write the output\n";
    return kBadUsage;
  }
  return status;
}
