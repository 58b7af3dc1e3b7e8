/*
 * Turns a session's recorded lines into the text of a flight record and reads such text back. For
 * writing, RecordTextOf parses the body with its own reader and replays it, so the header
 * describes the flight a checker will report rather than what the window shows at that moment. For
 * reading, ReadRecordFile fetches a limited number of bytes and ReadFlightRecord makes them into
 * events and claims, or gives the first fault. ClaimsOf, FlightClaim and FindClaim are shared with
 * the checker, which keeps both sides to the same keys and wording.
 */
#include "session/flight_record.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <type_traits>
#include <variant>

#include "session/flight_replay.h"
#include "session/json_text.h"
#include "taldrift/result_rules.h"

namespace taldrift {

namespace {

constexpr std::string_view kNoCode = "none";
constexpr std::string_view kClaimSeparator = ": ";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Has no carriage return, so ReadFlightRecord takes that off a line itself before it looks for a
// claim.
constexpr std::string_view kBlanks = " \t";

// The fault of a record's first line that names a format this program does
// not read; empty when it reads it.
std::string FormatFault(std::string_view line) {
  // A first line without the header is no fault: a bare flight script can be read as a record too.
  if (line.substr(0, kRecordHeader.size()) != kRecordHeader) return {};
  const std::string_view number = Trimmed(line.substr(kRecordHeader.size()));
  // Fewer than six digits keeps std::stoi within range. "2" passes, while "3", "2a" and an empty
  // number are refused.
  const bool digits = !number.empty() && number.size() < 6 &&
                      number.find_first_not_of("0123456789") == std::string_view::npos;
  if (digits && std::stoi(std::string(number)) <= kRecordFormat) return {};
  return "a record of format " + std::string(number).substr(0, 20) +
         ", and this program reads format " + std::to_string(kRecordFormat) + " and older";
}

// Events a record may hold: those of a flight. The driver's printing events
// and `seed` (a record holds every number drawn) have no place in one.
bool IsFlightEvent(const ScriptEvent& event) {
  return std::holds_alternative<script::Random>(event) ||
         std::holds_alternative<script::Area>(event) ||
         std::holds_alternative<script::Load>(event) ||
         std::holds_alternative<script::Paint>(event) ||
         std::holds_alternative<script::Click>(event) ||
         std::holds_alternative<script::Key>(event) ||
         std::holds_alternative<script::Type>(event) ||
         std::holds_alternative<script::Proportions>(event);
}

std::string ResultWord(const Form1& form) {
  if (!form.Started()) return "unfinished";
  switch (form.State().FlightStatus) {
    case kFinished:
      return "complete";
    case kCrashed:
      return "crashed";
    default:
      return "unfinished";
  }
}

// A header line "# key: value": the claim, or nullopt for another comment.
std::optional<std::pair<std::string, std::string>> ClaimLine(std::string_view line) {
  // Only the first colon divides, so a value may hold others: "# date: 10:30" gives the key "date"
  // and the value "10:30". The program and date lines therefore become claims as well, though
  // CheckFlight does not compare them.
  if (line.substr(0, kClaimPrefix.size()) != kClaimPrefix) return std::nullopt;
  line.remove_prefix(kClaimPrefix.size());
  // The blank after the colon may have been trimmed with an empty value.
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  const std::string_view key = line.substr(0, colon);
  for (char c : key) {
    if (c < 'a' || c > 'z') return std::nullopt;
  }
  return std::make_pair(std::string(key), std::string(Trimmed(line.substr(colon + 1))));
}

}  // namespace

// The result is a view into text and lasts no longer than text does. For " ab " first is 1 and the
// last non-blank is 2, which gives a length of 2.
std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

FlightResult ResultOf(const Form1& form) {
  const FlightState& fs = form.State();
  const Controls& ctl = form.Ctl();
  FlightResult result;
  result.pilot = ctl.TextOver.Text;
  result.result = ResultWord(form);
  // Elapsed time is one less than StepNo, so a StepNo of 38 is 37 seconds.
  result.time = form.Started() ? fs.StepNo - 1 : 0;
  result.fuel = fs.Fuel;
  // For other outcomes score, rating and code keep their empty defaults, and ClaimsOf leaves them
  // out.
  if (result.result == "complete") {
    result.score = static_cast<long>(fs.Score);
    result.rating = std::string(RatingText(result.time, fs.Score));
    // The code is read from the panel's label, without its caption. A label with nothing after the
    // caption gives "none", so the header's claim has a value.
    const std::string& caption = ctl.LabOver[2].Caption;
    std::string_view code = caption;
    if (code.substr(0, kCodeCaption.size()) == kCodeCaption)
      code.remove_prefix(kCodeCaption.size());
    result.code = code.empty() ? std::string(kNoCode) : std::string(code);
  }
  return result;
}

// Unlike ResultOf, gives an empty string and not "none" when there is no code, and also when the
// label does not begin with the caption.
std::string ShownCode(const Controls& c) {
  const std::string& caption = c.LabOver[2].Caption;
  if (caption.size() <= kCodeCaption.size() ||
      caption.compare(0, kCodeCaption.size(), kCodeCaption))
    return {};
  return caption.substr(kCodeCaption.size());
}

// index counts from 0: index 1 of 3 flights gives "2 of 3".
std::string FlightClaim(std::size_t index, std::size_t count) {
  return std::to_string(index + 1) + " of " + std::to_string(count);
}

// These keys and value formats are what CheckFlight compares as text, so a change here makes
// records saved earlier read as altered.
Claims ClaimsOf(const FlightResult& result) {
  Claims claims = {
      {"pilot", result.pilot},
      {"result", result.result},
      {"time", std::to_string(result.time)},
      {"fuel", std::to_string(result.fuel)},
  };
  if (result.result == "complete") {
    claims.emplace_back("score", std::to_string(result.score));
    claims.emplace_back("rating", result.rating);
    claims.emplace_back("code", result.code);
  }
  return claims;
}

// The form's own result serves only as the fallback for a body that cannot be read.
std::string RecordText(const Form1& form, const FlightRecorder& recorder, std::string_view date) {
  return RecordTextOf(recorder.Body(), date, ClaimsOf(ResultOf(form)));
}

std::string RecordTextOf(std::string_view body, std::string_view date, const Claims& unread) {
  std::string text;
  // Must stay the first line: IsRecordText and the format check look nowhere else.
  AppendScriptLine(text, std::string(kRecordHeader) + std::to_string(kRecordFormat));
  AppendScriptLine(text, "# program: taldrift " TALDRIFT_VERSION);
  AppendScriptLine(text, "# date: " + std::string(date));
  Claims claims;
  // Reading the body back applies the same limits on size, lines and events that a reader of the
  // saved file will meet.
  if (const ReadRecordResult read = ReadFlightRecord(body); read.record) {
    const std::vector<SessionFlight> flights = SessionFlights(*read.record);
    const std::size_t reported = ReportedFlight(flights);
    claims = ClaimsOf(flights[reported].result);
    claims.emplace(claims.begin(), "flight", FlightClaim(reported, flights.size()));
  } else {
    // No events yet, or more than a record may hold.
    claims = unread;
  }
  for (const auto& [key, value] : claims) {
    AppendScriptLine(text, std::string(kClaimPrefix) + key + std::string(kClaimSeparator) + value);
  }
  // The body goes in unchanged, so the replay that made the claims and a later one see the same
  // events.
  text += body;
  return text;
}

std::string ErrorText(const RecordError& error) {
  if (error.line == 0) return error.message;
  return "line " + std::to_string(error.line) + ": " + error.message;
}

// The pointer leads into claims and is good only until claims changes or goes away.
const std::string* FindClaim(const Claims& claims, std::string_view key) {
  for (const auto& [k, value] : claims) {
    if (k == key) return &value;
  }
  return nullptr;
}

ReadRecordResult ReadFlightRecord(std::string_view bytes) {
  ReadRecordResult result;
  if (bytes.size() > kMaxRecordBytes) {
    result.error = {0, "larger than " + std::to_string(kMaxRecordBytes) + " bytes"};
    return result;
  }
  // Editors may put this mark in front; left there, it would hide the header from the first line's
  // check.
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    bytes.remove_prefix(kByteOrderMark.size());
  }
  FlightRecord record;
  bool inHeader = true;
  int lineNo = 0;
  while (!bytes.empty()) {
    ++lineNo;
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    // A last line without a line feed takes all that remains, so the loop ends.
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    if (static_cast<std::size_t>(lineNo) > kMaxRecordLines) {
      result.error = {lineNo, "more than " + std::to_string(kMaxRecordLines) + " lines"};
      return result;
    }
    ScriptEvent event = ParseScriptLine(line);
    if (const auto* error = std::get_if<script::Error>(&event)) {
      result.error = {lineNo, error->reason + ": " + QuotedLine(line)};
      return result;
    }
    if (std::holds_alternative<script::Skip>(event)) {
      // Files with CR LF line ends would otherwise keep the carriage return in each claim's value,
      // and no claim would match the replay.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (lineNo == 1) {
        if (std::string fault = FormatFault(line); !fault.empty()) {
          result.error = {lineNo, std::move(fault)};
          return result;
        }
      }
      // A claim counts only before the first event, and a repeated key keeps its first value.
      if (auto claim = ClaimLine(line);
          inHeader && claim && !FindClaim(record.claims, claim->first)) {
        record.claims.push_back(std::move(*claim));
      }
      continue;
    }
    if (!IsFlightEvent(event)) {
      result.error = {lineNo, "not an event of a flight: " + QuotedLine(line)};
      return result;
    }
    // Any event closes the header for good. lineNo has counted comments and blank lines too, so it
    // matches what an editor shows.
    inHeader = false;
    record.events.emplace_back(lineNo, std::move(event));
  }
  if (record.events.empty()) {
    result.error = {0, "no events of a flight: an empty file or a header alone"};
    return result;
  }
  result.record = std::move(record);
  return result;
}

// Does not look at the format's number: a record of a newer format is still known as a record, and
// ReadFlightRecord then says why it cannot be read.
bool IsRecordText(std::string_view bytes) {
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    bytes.remove_prefix(kByteOrderMark.size());
  }
  return bytes.substr(0, kRecordHeader.size()) == kRecordHeader;
}

std::optional<std::string> ReadRecordFile(const std::string& path, std::string* why) {
  const auto fail = [why](std::string reason) -> std::optional<std::string> {
    if (why != nullptr) *why = std::move(reason);
    return std::nullopt;
  };
  // Cleared so that a value left by an earlier call is not reported as the reason here.
  errno = 0;
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (ec) return fail(ec.message());
  if (!std::filesystem::is_regular_file(status)) return fail("not a regular file");
  std::ifstream file(path, std::ios::binary);
  if (!file) return fail(errno != 0 ? std::strerror(errno) : "cannot be opened");
  // Read in pieces: a file of a few hundred bytes costs a few hundred bytes.
  std::string bytes;
  char piece[64 * 1024];
  while (bytes.size() <= kMaxRecordBytes) {
    // Stops one byte past the limit: after 32 full pieces the 2097152 bytes allowed are in, and
    // the next read asks for 1.
    const std::size_t want = std::min(sizeof piece, kMaxRecordBytes + 1 - bytes.size());
    file.read(piece, static_cast<std::streamsize>(want));
    // Appended before the stream is tested, because the last, short read sets the fail state and
    // still delivers bytes.
    bytes.append(piece, static_cast<std::size_t>(file.gcount()));
    if (!file) break;
  }
  // Reaching the end of the file is not bad(), only a real read error is. A file over the limit is
  // returned one byte too long, and ReadFlightRecord refuses it.
  if (file.bad()) return fail(errno != 0 ? std::strerror(errno) : "read error");
  return bytes;
}

}  // namespace taldrift
