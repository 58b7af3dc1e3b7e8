/*
 * Checks a batch of flight records and lays the outcome out as a table, CSV, cells or a summary
 * line. CheckClass turns each file that IsChecked accepts into a row through CheckOne, which reads
 * the record and replays its flight. Only when all rows exist does it group them by identical
 * moves and mark the later saved ones as copies. The three layouts share CellsOf, so they show the
 * same values and differ only in cutting, padding and quoting; ClassSummary counts the final
 * verdicts.
 */
#include "session/class_check.h"

#include <algorithm>
#include <array>
#include <map>
#include <tuple>
#include <utility>

#include "session/flight_check.h"
#include "session/json_text.h"
#include "taldrift/utf8.h"

namespace taldrift {

namespace {

constexpr std::size_t kNameColumns = 24;
constexpr std::string_view kCut = "\xE2\x80\xA6";  // "…", one column
// The header's save date: "2026-03-02 09:41:07 UTC".
constexpr std::size_t kDateLength = 23;

struct Range {
  char32_t first;
  char32_t last;
};

// Both ends of a range belong to it. The scan goes through the whole table, so the order of the
// ranges doesn't matter.
bool InRanges(char32_t c, const Range* ranges, std::size_t count) {
  for (std::size_t k = 0; k < count; ++k) {
    if (c >= ranges[k].first && c <= ranges[k].last) return true;
  }
  return false;
}

// Marks that join the character before them: no column of their own.
constexpr Range kCombining[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x05BF, 0x05BF},   {0x05C1, 0x05C2},
    {0x05C4, 0x05C5}, {0x05C7, 0x05C7}, {0x0610, 0x061A}, {0x064B, 0x065F},   {0x0670, 0x0670},
    {0x06D6, 0x06DC}, {0x06DF, 0x06E4}, {0x06E7, 0x06E8}, {0x06EA, 0x06ED},   {0x0900, 0x0902},
    {0x093C, 0x093C}, {0x0941, 0x0948}, {0x094D, 0x094D}, {0x0E31, 0x0E31},   {0x0E34, 0x0E3A},
    {0x0E47, 0x0E4E}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x20D0, 0x20FF},   {0x302A, 0x302F},
    {0x3099, 0x309A}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0x1F3FB, 0x1F3FF}, {0xE0100, 0xE01EF},
};

// East Asian wide and full-width characters and the emoji shown as such:
// two columns.
constexpr Range kWide[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},
    {0x23F0, 0x23F0},   {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},
    {0x2648, 0x2653},   {0x267F, 0x267F},   {0x2693, 0x2693},   {0x26A1, 0x26A1},
    {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},   {0x26CE, 0x26CE},
    {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
    {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},
    {0x2728, 0x2728},   {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},
    {0x2757, 0x2757},   {0x2795, 0x2797},   {0x27B0, 0x27B0},   {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x2E80, 0x3029},
    {0x3030, 0x303E},   {0x3041, 0x3098},   {0x309B, 0x33FF},   {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xA960, 0xA97F},   {0xAC00, 0xD7A3},
    {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6},   {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E},
    {0x1F191, 0x1F19A}, {0x1F200, 0x1F251}, {0x1F300, 0x1F3FA}, {0x1F400, 0x1F64F},
    {0x1F680, 0x1F6FF}, {0x1F7E0, 0x1F7EB}, {0x1F90C, 0x1F9FF}, {0x1FA70, 0x1FAFF},
    {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

// The array's length is deduced from the argument, so a range added to a table needs no count
// changed.
template <std::size_t N>
bool In(char32_t c, const Range (&ranges)[N]) {
  return InRanges(c, ranges, N);
}

// A character in neither table counts as one column, control characters included; cells therefore
// go through Printable before they are measured.
std::size_t CharWidth(char32_t c) {
  if (In(c, kCombining)) return 0;
  return In(c, kWide) ? 2 : 1;
}

// At most `columns` columns of text, the last of them "…" when it is cut.
std::string Cut(const std::string& text, std::size_t columns) {
  if (DisplayWidth(text) <= columns) return text;
  std::string out;
  std::size_t width = 0;
  for (char32_t c : DecodeUtf8(text)) {
    const std::size_t w = CharWidth(c);
    // One column is kept back for the ellipsis. With 24 columns and 22 used, a wide character
    // would need 22 + 2 + 1 = 25, so the text stops there and shows 23 columns.
    if (width + w + 1 > columns) break;
    AppendUtf8(out, c);
    width += w;
  }
  return out + std::string(kCut);
}

// Days since 1970-01-01 to a civil date (the proleptic Gregorian calendar).
std::string DateOf(std::int64_t seconds) {
  std::int64_t days = seconds / 86400;
  std::int64_t rest = seconds % 86400;
  // Division truncates towards zero, so a time before 1970 is moved to the day before: -1 second
  // becomes day -1 with 86399 seconds left, 1969-12-31 23:59:59.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  // Days are counted from 0000-03-01, so that a leap day is the last of its year, and split into
  // eras of 400 years (146097 days). For second 0, z is 719468, era 4 and doe 135080.
  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // The corrections take out the leap days before dividing by 365: 135080 - 92 + 3 - 0 = 134991
  // gives year 369 of the era, and doy is then 306.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months are numbered from March as 0. Day 306 gives mp 10 and day 1, so January, and the year
  // goes up by one for January and February: 369 + 1600 + 1 = 1970.
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  const auto two = [](std::int64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  return std::to_string(year) + "-" + two(month) + "-" + two(day) + " " + two(rest / 3600) + ":" +
         two(rest / 60 % 60) + ":" + two(rest % 60) + " UTC";
}

// When a file was saved, as text that sorts in time: its header's date when
// it has the form Save flight writes, else when the file was written.
std::string SaveDateOf(const FlightRecord& record, std::int64_t modified) {
  const std::string* date = FindClaim(record.claims, "date");
  // The length is tested first, which keeps the index and the substr inside the string.
  if (date != nullptr && date->size() == kDateLength && (*date)[4] == '-' &&
      date->substr(kDateLength - 4) == " UTC") {
    return *date;
  }
  return DateOf(modified);
}

// Fills `moves` and `saved` only for a record that could be read. For an unreadable or malformed
// file both stay empty, which keeps it out of the search for copies.
CheckRow CheckOne(const ClassFile& file, std::string& moves, std::string& saved) {
  CheckRow row;
  row.file = file.name;
  if (!file.bytes) {
    row.verdict = "unreadable";
    row.detail = file.fault;
    return row;
  }
  const ReadRecordResult read = ReadFlightRecord(*file.bytes);
  if (!read.record) {
    row.verdict = "malformed";
    row.detail = ErrorText(read.error);
    return row;
  }
  const CheckedFlight checked = CheckFlight(*read.record);
  row.flight = checked.replayed;
  row.flights = checked.flights;
  row.verdict = checked.verdict;
  row.detail = checked.difference;
  moves = checked.moves;
  saved = SaveDateOf(*read.record, file.modified);
  return row;
}

// Whether a file's name ends in the record's extension, in any case.
bool NamedAsRecord(std::string_view name) {
  // Without this test a name shorter than the extension would make the subtraction below wrap
  // around.
  if (name.size() < kRecordExtension.size()) return false;
  name.remove_prefix(name.size() - kRecordExtension.size());
  // Only the name's letters are lowered, so the extension itself has to be in lower case for a
  // match.
  return std::equal(name.begin(), name.end(), kRecordExtension.begin(), [](char a, char b) {
    return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
  });
}

using Cells = std::vector<std::string>;

// The order here is the order of the indices in CellsOf, of kNumberColumn, and of kNameColumn and
// kVerdictColumn; a column added or moved has to change in all of them.
const Cells kColumnNames = {"file",   "name", "time",    "fuel",    "score",
                            "rating", "code", "flights", "verdict", "detail"};
// The columns that hold numbers, which a CSV leaves as they are.
constexpr std::array<bool, 10> kNumberColumn = {false, false, true, true,  true,
                                                false, false, true, false, false};
constexpr std::size_t kNameColumn = 1;

// A row without a flight leaves cells 1 to 7 empty, but keeps its file, verdict and detail.
Cells CellsOf(const CheckRow& row) {
  Cells cells(kColumnNames.size());
  cells[0] = Printable(row.file);
  if (row.flight) {
    const FlightResult& r = *row.flight;
    const bool complete = r.result == "complete";
    cells[1] = Printable(r.pilot);
    cells[2] = std::to_string(r.time);
    cells[3] = std::to_string(r.fuel);
    // A flight that did not complete still shows its time and fuel; score, rating and code stay
    // empty.
    if (complete) {
      cells[4] = std::to_string(r.score);
      cells[5] = r.rating;
      cells[6] = Printable(r.code);
    }
    cells[7] = std::to_string(row.flights);
  }
  cells[kVerdictColumn] = row.verdict;
  cells[9] = Printable(row.detail);
  return cells;
}

// The apostrophe goes in before the quoting, so it ends up inside the quotes: =A1,B1 becomes
// "'=A1,B1". Number columns are exempt, which lets a negative number stay a number.
std::string CsvField(std::string field, bool number) {
  // A spreadsheet runs a cell that begins so as a formula.
  if (!number && !field.empty() &&
      std::string_view("=+-@\t\r").find(field.front()) != std::string::npos) {
    field.insert(0, "'");
  }
  // Besides the separators, a space at either end calls for quotes, since some readers trim
  // unquoted fields.
  if (field.find_first_of(",\"\r\n") == std::string::npos &&
      (field.empty() || (field.front() != ' ' && field.back() != ' '))) {
    return field;
  }
  std::string quoted = "\"";
  for (char c : field) {
    // A quote inside a quoted field is written twice.
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

std::string Printable(std::string_view text) {
  std::string out;
  for (char32_t c : DecodeUtf8(text)) AppendUtf8(out, IsHiddenChar(c) ? U'?' : c);
  return out;
}

std::size_t DisplayWidth(std::string_view text) {
  std::size_t width = 0;
  for (char32_t c : DecodeUtf8(text)) width += CharWidth(c);
  return width;
}

// A file named directly gets a row whatever it holds, and so does a found file that could not be
// read: its content can't tell whether it was a record.
bool IsChecked(const ClassFile& file) {
  if (file.passedOver) return false;
  return !file.found || NamedAsRecord(file.name) || !file.bytes || IsRecordText(*file.bytes);
}

// `moves` and `saved` run parallel to check.rows: index k means the same file in all three, so
// they must grow together and the rows must not be reordered.
ClassCheck CheckClass(const std::vector<ClassFile>& files) {
  ClassCheck check;
  std::vector<std::string> moves;
  std::vector<std::string> saved;
  for (const ClassFile& file : files) {
    if (!IsChecked(file)) {
      ++check.passedOver;
      continue;
    }
    moves.emplace_back();
    saved.emplace_back();
    check.rows.push_back(CheckOne(file, moves.back(), saved.back()));
  }
  // The files that hold each flight, the first saved first.
  std::map<std::string, std::vector<std::size_t>> holders;
  // Rows without moves are left out, or all unreadable and malformed files would count as one
  // flight.
  for (std::size_t k = 0; k < check.rows.size(); ++k) {
    if (!moves[k].empty()) holders[moves[k]].push_back(k);
  }
  for (auto& [flight, group] : holders) {
    if (group.size() < 2) continue;
    // Dates compare as text, which works because they run from year to second with leading zeros.
    // Equal dates fall back to the file name, so the order the files came in decides nothing
    // between different names.
    std::sort(group.begin(), group.end(), [&](std::size_t a, std::size_t b) {
      return std::tie(saved[a], check.rows[a].file) < std::tie(saved[b], check.rows[b].file);
    });
    // Starts at 1: the first saved file keeps its own verdict, and the others all name that one,
    // not each other.
    for (std::size_t k = 1; k < group.size(); ++k) {
      // An altered file stays so, the copy named after its first difference.
      CheckRow& row = check.rows[group[k]];
      const std::string copied = "the same flight as " + check.rows[group.front()].file;
      row.detail = row.verdict == "altered" ? row.detail + "; " + copied : copied;
      if (row.verdict != "altered") row.verdict = "copy";
    }
  }
  return check;
}

// Two passes over the cells: the widths have to be known for every row before the first line can
// be padded.
std::string ClassTable(const ClassCheck& check) {
  std::vector<Cells> table = {kColumnNames};
  for (const CheckRow& row : check.rows) {
    table.push_back(CellsOf(row));
    // Cut before the widths are measured, so one long pilot name can't widen the column for all
    // rows.
    table.back()[kNameColumn] = Cut(table.back()[kNameColumn], kNameColumns);
  }
  std::vector<std::size_t> widths(kColumnNames.size(), 0);
  for (const Cells& cells : table) {
    for (std::size_t k = 0; k < cells.size(); ++k) {
      widths[k] = std::max(widths[k], DisplayWidth(cells[k]));
    }
  }
  std::string text;
  for (const Cells& cells : table) {
    std::string line;
    for (std::size_t k = 0; k < cells.size(); ++k) {
      if (k > 0) line += "  ";
      line += cells[k];
      // The width is the largest in its column, so the subtraction can't go below zero. The last
      // cell gets no padding.
      if (k + 1 < cells.size()) line.append(widths[k] - DisplayWidth(cells[k]), ' ');
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    text += line + '\n';
  }
  return text;
}

// Unlike the table, pilot names are written at full length here.
std::string ClassCsv(const ClassCheck& check) {
  std::vector<Cells> table = {kColumnNames};
  for (const CheckRow& row : check.rows) table.push_back(CellsOf(row));
  std::string text;
  for (const Cells& cells : table) {
    for (std::size_t k = 0; k < cells.size(); ++k) {
      if (k > 0) text += ',';
      text += CsvField(cells[k], kNumberColumn[k]);
    }
    text += '\n';
  }
  return text;
}

std::vector<std::vector<std::string>> ClassCells(const ClassCheck& check) {
  std::vector<Cells> table = {kColumnNames};
  for (const CheckRow& row : check.rows) table.push_back(CellsOf(row));
  return table;
}

// Each pair holds the verdict as rows store it and the word shown for it, so "copy" is counted but
// reads "copied". A complete flight marked as a copy counts only under "copied". Verdicts with no
// rows are still listed, with 0.
std::string ClassSummary(const ClassCheck& check) {
  const std::vector<std::pair<std::string, std::string>> counts = {
      {"complete", "complete"},    {"crashed", "crashed"}, {"unfinished", "unfinished"},
      {"altered", "altered"},      {"copy", "copied"},     {"malformed", "malformed"},
      {"unreadable", "unreadable"}};
  const std::size_t n = check.rows.size();
  std::string text = std::to_string(n) + (n == 1 ? " file" : " files") + " checked: ";
  for (std::size_t k = 0; k < counts.size(); ++k) {
    const auto count =
        std::count_if(check.rows.begin(), check.rows.end(),
                      [&](const CheckRow& row) { return row.verdict == counts[k].first; });
    if (k > 0) text += ", ";
    text += std::to_string(count) + " " + counts[k].second;
  }
  return text + "; " + std::to_string(check.passedOver) + " passed over\n";
}

}  // namespace taldrift
