// taldrift-check: replays a class's flight records headless and tells which
// complete the course with the results their headers claim; reads a result
// code back against a name.

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/headless/replay_driver.h"
#include "session/flight_check.h"
#include "session/flight_record.h"
#include "taldrift/utf8.h"

namespace {

using taldrift::CheckedFlight;

constexpr int kAllComplete = 0;
constexpr int kNotAllComplete = 1;
constexpr int kBadUsage = 2;
constexpr std::string_view kExtension = ".taldrift";
constexpr std::size_t kColumns = 9;

constexpr std::string_view kUsage = R"(usage: taldrift-check [--csv] FILE_OR_FOLDER...
       taldrift-check --code CODE --name NAME
       taldrift-check --help

Replays each flight file (a folder stands for every *.taldrift file under it)
and prints one row for each: file, name, time, fuel, score, rating, code,
verdict and, for an altered file, the first claim that differs. With --csv
the same rows are written as CSV.

The verdict is "complete" when the replay finishes the course and every
result the file's header claims, the code included, is what the replay
gives; "crashed" or "unfinished" when the replay ends so and the header says
so; "altered" when the header claims something the replay does not give.
A file that cannot be read or is not a well-formed flight is named with its
fault on standard error and gets the verdict "malformed".

With --code: whether CODE has the form of a result code, whether it agrees
with NAME, and which scores its letters can stand for.

Exit status: 0 when every file is complete (or the code is well formed and
agrees with the name), 1 otherwise, 2 on bad usage, a file that cannot be
read or a malformed file.
)";

// Text for a terminal or a spreadsheet cell: valid UTF-8 with the characters
// that steer a terminal or the direction of text (control characters, the
// bidirectional overrides and isolates) shown as "?".
std::string Printable(std::string_view text) {
  std::string out;
  for (char32_t c : taldrift::DecodeUtf8(text)) {
    const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
    const bool steers = (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
    taldrift::AppendUtf8(out, control || steers ? U'?' : c);
  }
  return out;
}

using Row = std::vector<std::string>;

Row RowOf(const std::string& file, const CheckedFlight& checked) {
  const taldrift::FlightResult& r = checked.replayed;
  const bool complete = r.result == "complete";
  return {Printable(file),
          Printable(r.pilot),
          std::to_string(r.time),
          std::to_string(r.fuel),
          complete ? std::to_string(r.score) : "",
          complete ? r.rating : "",
          complete ? Printable(r.code) : "",
          checked.verdict,
          Printable(checked.difference)};
}

Row MalformedRow(const std::string& file) {
  Row row(kColumns);
  row[0] = Printable(file);
  row[7] = "malformed";
  return row;
}

std::string CsvField(const std::string& field) {
  if (field.find_first_of(",\"\r\n") == std::string::npos &&
      (field.empty() || (field.front() != ' ' && field.back() != ' '))) {
    return field;
  }
  std::string quoted = "\"";
  for (char c : field) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

void PrintCsv(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    for (std::size_t k = 0; k < row.size(); ++k) {
      if (k > 0) std::cout << ',';
      std::cout << CsvField(row[k]);
    }
    std::cout << '\n';
  }
}

void PrintTable(const std::vector<Row>& rows) {
  std::vector<std::size_t> widths(kColumns, 0);
  for (const Row& row : rows) {
    for (std::size_t k = 0; k < row.size(); ++k) {
      widths[k] = std::max(widths[k], taldrift::CountChars(row[k]));
    }
  }
  for (const Row& row : rows) {
    std::string line;
    for (std::size_t k = 0; k < row.size(); ++k) {
      if (k > 0) line += "  ";
      line += row[k];
      if (k + 1 < row.size()) line.append(widths[k] - taldrift::CountChars(row[k]), ' ');
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    std::cout << line << '\n';
  }
}

// The files an argument stands for: itself, or every *.taldrift file under
// a folder, in order of their paths. Symbolic links to folders are not
// followed, so a folder cannot lead round in a circle.
bool CollectFiles(const std::string& arg, std::vector<std::string>& files) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(arg, ec)) {
    files.push_back(arg);
    return true;
  }
  std::vector<std::string> found;
  for (fs::recursive_directory_iterator it(arg, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fileEc;
    if (it->is_regular_file(fileEc) && it->path().extension() == kExtension) {
      found.push_back(it->path().string());
    }
  }
  if (ec) {
    std::cerr << "taldrift-check: cannot read the folder " << Printable(arg) << ": " << ec.message()
              << '\n';
    return false;
  }
  std::sort(found.begin(), found.end());
  if (found.empty()) {
    std::cerr << "taldrift-check: no " << kExtension << " files under " << Printable(arg) << '\n';
    return false;
  }
  files.insert(files.end(), found.begin(), found.end());
  return true;
}

int CheckFiles(const std::vector<std::string>& args, bool csv) {
  std::vector<std::string> files;
  bool usable = true;
  for (const std::string& arg : args) usable = CollectFiles(arg, files) && usable;

  std::vector<Row> rows = {
      {"file", "name", "time", "fuel", "score", "rating", "code", "verdict", "difference"}};
  bool allComplete = true;
  for (const std::string& file : files) {
    const auto bytes = taldrift::ReadRecordFile(file);
    if (!bytes) {
      std::cerr << "taldrift-check: cannot read " << Printable(file) << '\n';
      rows.push_back(MalformedRow(file));
      usable = false;
      continue;
    }
    const taldrift::ReadRecordResult read = taldrift::ReadFlightRecord(*bytes);
    if (!read.record) {
      std::cerr << "taldrift-check: " << Printable(file) << ": " << taldrift::ErrorText(read.error)
                << '\n';
      rows.push_back(MalformedRow(file));
      usable = false;
      continue;
    }
    const CheckedFlight checked = taldrift::CheckFlight(*read.record);
    allComplete = allComplete && checked.verdict == "complete";
    rows.push_back(RowOf(file, checked));
  }
  if (csv) {
    PrintCsv(rows);
  } else {
    PrintTable(rows);
  }
  std::cout.flush();
  if (!usable) return kBadUsage;
  return allComplete ? kAllComplete : kNotAllComplete;
}

int CheckCode(std::string_view code, std::string_view name) {
  const taldrift::CodeReading reading = taldrift::ReadCode(code, name);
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

int Usage(std::string_view fault) {
  std::cerr << "taldrift-check: " << fault << '\n' << kUsage;
  return kBadUsage;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "--help") {
    std::cout << kUsage;
    return std::cout.flush() ? kAllComplete : kBadUsage;
  }
  if (!args.empty() && (args[0] == "--code" || args[0] == "--name")) {
    std::string code;
    std::string name;
    bool haveCode = false;
    bool haveName = false;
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
