#pragma once
// A class's flight records checked together: each file's row (its reported
// flight and verdict), the files that hold the same flight as another, and
// the table, CSV and summary line that show them. Only bytes come in, so the
// same rows come out wherever the files were read: from a folder by
// taldrift-check, or from files a browser was handed.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "session/flight_record.h"

namespace taldrift {

struct ClassFile {
  // The file's name as the table shows it: the path named or found.
  std::string name;
  // Found in a folder rather than named: it is checked when its name ends in
  // ".taldrift" (in any case) or it begins as a record does (IsRecordText),
  // and passed over otherwise.
  bool found = false;
  // Left out on purpose (a hidden file, what a Mac's zip adds): only counted.
  bool passedOver = false;
  // The file's bytes, at most kMaxRecordBytes + 1 of them; nullopt when it
  // could not be read, with the reason in `fault`.
  std::optional<std::string> bytes;
  std::string fault;
  // When the file was last written, in seconds since 1970 (UTC): its save
  // date when its header names none.
  std::int64_t modified = 0;
};

// Whether the file gets a row, rather than being passed over.
bool IsChecked(const ClassFile& file);

struct CheckRow {
  std::string file;
  // The reported flight; absent for a malformed or unreadable file.
  std::optional<FlightResult> flight;
  std::size_t flights = 0;
  // "complete", "crashed", "unfinished", "altered", "copy", "malformed" or
  // "unreadable".
  std::string verdict;
  // Why, for every verdict but the first three: the first claim that
  // differs, the file a copy repeats, the fault.
  std::string detail;
};

struct ClassCheck {
  std::vector<CheckRow> rows;  // in the order the files came
  std::size_t passedOver = 0;
};

// Checks every file. A file whose reported flight has the same draws and
// commands as another's is a copy of the one saved first (by the date its
// header names, then when it was written, then by name).
ClassCheck CheckClass(const std::vector<ClassFile>& files);

// The rows as a table for a terminal, with a line naming the columns: laid
// out by the width the text shows at, a name cut at 24 columns with "...".
std::string ClassTable(const ClassCheck& check);
// The rows as CSV, with a line naming the columns. A text field that a
// spreadsheet would run as a formula begins with an apostrophe.
std::string ClassCsv(const ClassCheck& check);
// The rows as cells, the first row naming the columns: what the table and
// the CSV show, before either lays them out.
std::vector<std::vector<std::string>> ClassCells(const ClassCheck& check);
// Where each row of ClassCells holds its verdict.
inline constexpr std::size_t kVerdictColumn = 8;
// "7 files checked: 2 complete, ...; 3 passed over", with a line feed.
std::string ClassSummary(const ClassCheck& check);

// Text for a terminal or a spreadsheet cell: valid UTF-8 with control
// characters, direction marks and invisible characters shown as "?".
std::string Printable(std::string_view text);
// The columns that text takes on a terminal.
std::size_t DisplayWidth(std::string_view text);

}  // namespace taldrift
