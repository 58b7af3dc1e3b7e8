#pragma once
// A flight record: the flight script of one session of the window, from
// start-up on, under a header of comment lines that names the program, the
// date, the pilot and the result. Reading one is reading outside input (a
// pupil's file): its size and number of lines are limited, and it may hold
// only the events of a flight.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "session/flight_events.h"
#include "session/script_line.h"
#include "taldrift/form1.h"

namespace taldrift {

// The format a record's first line names. Format 2 added the `flight` claim:
// which flight of the session the claims describe, and the pilot as the name
// the code was made from; a record without it describes the session's last
// flight, with the name box's text as the pilot.
inline constexpr int kRecordFormat = 2;
// A record's first line, before its format's number.
inline constexpr std::string_view kRecordHeader = "# Taldrift flight record, format ";
// Limits of a record that is read. A whole flight is a few hundred lines; a
// session of many flights stays far below these.
inline constexpr std::size_t kMaxRecordBytes = 2 * 1024 * 1024;
inline constexpr std::size_t kMaxRecordLines = 50'000;
// What a header line of a claim begins with: "# result: complete".
inline constexpr std::string_view kClaimPrefix = "# ";

// What a saved record's file name ends in; a check of many files looks for it
// in any case.
inline constexpr std::string_view kRecordExtension = ".taldrift";
// The name a saved record's file is offered under when the pilot's name has
// no letter or digit.
inline constexpr std::string_view kRecordDefaultName = "flight";

// The flight's result as the window shows it, in the header's words.
struct FlightResult {
  std::string pilot;   // the name box's text
  std::string result;  // "complete", "crashed" or "unfinished"
  int time = 0;        // elapsed seconds
  int fuel = 0;
  long score = 0;      // complete flights only
  std::string rating;  // complete flights only
  std::string code;    // complete flights only; "none" until a code is made
};

FlightResult ResultOf(const Form1& form);

// The code the results panel shows, for Copy code; empty when none has been
// made.
std::string ShownCode(const Controls& c);

// What the header claims about a flight, in the order it writes them: pilot,
// result, time and fuel; for a complete flight also score, rating and code.
using Claims = std::vector<std::pair<std::string, std::string>>;
Claims ClaimsOf(const FlightResult& result);

// The claim of which flight of `count` is described: "2 of 3".
std::string FlightClaim(std::size_t index, std::size_t count);

// The whole record as Save flight writes it: the header, then every line the
// recorder wrote. The header's claims describe the flight the checker reports
// (ReportedFlight). date: when it was saved, as the header shows it.
std::string RecordText(const Form1& form, const FlightRecorder& recorder, std::string_view date);
// The same for a session's recorded lines alone (`body`), as a front end that
// kept them holds them; `unread` are the claims when the body is no record
// that can be read (no events yet, or too long).
std::string RecordTextOf(std::string_view body, std::string_view date, const Claims& unread);

// Whether bytes begin as a record does: its first line, after a byte-order
// mark that an editor may have put in front.
bool IsRecordText(std::string_view bytes);

struct RecordError {
  int line = 0;  // 0 when the fault is the file's as a whole
  std::string message;
};
// "line 4: unknown event" or, for the file as a whole, the message alone.
std::string ErrorText(const RecordError& error);

struct FlightRecord {
  // Every line that is an event, with its line number.
  std::vector<std::pair<int, ScriptEvent>> events;
  // The claims of the header block (the comment lines before the first event
  // line), the first of each key, without blanks at either end; lines of
  // other comments are left out.
  Claims claims;
};

// Reads a record from its bytes. Either the record or the first fault.
struct ReadRecordResult {
  std::optional<FlightRecord> record;
  RecordError error;
};
ReadRecordResult ReadFlightRecord(std::string_view bytes);

// Reads the bytes of a file, at most kMaxRecordBytes + 1 of them (one more
// than a record may have, so that too large a file is found without reading
// it whole). Nullopt when it cannot be read, with why in `why` when given:
// "not a regular file" for a folder, a FIFO or a device, which is refused
// before it is opened (opening a FIFO waits for a writer), or the system's
// reason ("File name too long", "No such file or directory").
std::optional<std::string> ReadRecordFile(const std::string& path, std::string* why = nullptr);

// text without blanks (spaces, tabs) at either end.
std::string_view Trimmed(std::string_view text);

// The claim under `key`, when the header makes it.
const std::string* FindClaim(const Claims& claims, std::string_view key);

}  // namespace taldrift
