/*
 * Answers two questions: whether a flight record's header agrees with its replay, and which scores
 * a result code can stand for. CheckFlight replays the record, turns the reported flight into the
 * same claims a header holds and stops at the first that differs. ReadCode takes a code apart by
 * position, then tries every time and fuel a flight can end with and keeps the scores whose
 * letters match. TypedCode prepares hand-typed text for ReadCode, and ScoreRuns shortens the
 * ascending scores that ReadCode gives.
 */
#include "session/flight_check.h"

#include <algorithm>
#include <set>

#include "session/flight_replay.h"
#include "session/json_text.h"
#include "taldrift/flight_state.h"
#include "taldrift/result_rules.h"
#include "taldrift/utf8.h"

namespace taldrift {

namespace {

constexpr std::size_t kRandomLetters = 4;
constexpr std::size_t kMaxDigitLetters = 4;
constexpr char32_t kFastMark = U'Z';
constexpr int kLastFastSecond = 99;
constexpr int kFullTank = 200;
// StepNo runs to the history's last entry, so a flight lasts at most this.
constexpr int kLongestFlight = kHistorySize - 1;

bool IsCapital(char32_t c) { return c >= U'A' && c <= U'Z'; }

// The letters DigitLetter gives for a score's four places.
std::string DigitLettersOf(double score) {
  std::string letters;
  for (char digit : ScoreText(score)) letters += DigitLetter(std::string_view(&digit, 1));
  return letters;
}

// Asks DigitLetter for each digit rather than keeping a second list, so reading a code follows the
// same table as DigitLettersOf.
bool IsDigitLetter(char32_t c) {
  for (char digit = '0'; digit <= '9'; ++digit) {
    const std::string_view letter = DigitLetter(std::string_view(&digit, 1));
    if (letter.size() == 1 && static_cast<char32_t>(letter[0]) == c) return true;
  }
  return false;
}

}  // namespace

CheckedFlight CheckFlight(const FlightRecord& record) {
  const std::vector<SessionFlight> flights = SessionFlights(record);
  const bool named = FindClaim(record.claims, "flight") != nullptr;
  // ReportedFlight picks from the replayed flights, not from the header's number. There must be at
  // least one flight, since size() - 1 would wrap round on none.
  const std::size_t reported = named ? ReportedFlight(flights) : flights.size() - 1;
  CheckedFlight checked;
  checked.flights = flights.size();
  checked.moves = flights[reported].moves;
  checked.replayed = flights[reported].result;
  // Must come before ClaimsOf, which copies the pilot into the claims compared below.
  if (!named) checked.replayed.pilot = flights[reported].nameBoxText;
  checked.verdict = checked.replayed.result;
  Claims claims = ClaimsOf(checked.replayed);
  if (named) claims.emplace_back("flight", FlightClaim(reported, flights.size()));
  // The outcome first: a flight that ends otherwise than claimed differs in
  // its other results too, and the outcome is what matters.
  std::stable_partition(claims.begin(), claims.end(),
                        [](const auto& claim) { return claim.first == "result"; });
  for (const auto& [key, value] : claims) {
    const std::string* claimed = FindClaim(record.claims, key);
    if (claimed == nullptr) {
      checked.verdict = "altered";
      checked.difference =
          key + ": the header claims nothing, the replay gives " + QuotedLine(value);
      break;
    }
    // Header values lost their outer blanks when they were read, so the replay's value is trimmed
    // too; otherwise a pilot named "Ann " would count as a difference.
    if (*claimed != Trimmed(value)) {
      checked.verdict = "altered";
      checked.difference = key + ": the header says " + QuotedLine(*claimed) +
                           ", the replay gives " + QuotedLine(value);
      if (key == "result" && checked.replayed.result != "complete") {
        checked.difference += " at " + std::to_string(checked.replayed.time) + " s";
      }
      break;
    }
  }
  return checked;
}

CodeReading ReadCode(std::string_view code, std::string_view name) {
  CodeReading reading;
  // Counts characters, not bytes: an initial outside ASCII takes several bytes but one place.
  const std::vector<char32_t> chars = DecodeUtf8(code);
  const auto bad = [&reading](std::string fault) {
    reading.fault = std::move(fault);
    return reading;
  };
  // Four letters, "-", the initial, perhaps "Z", 1 to 4 digit letters, "-",
  // four letters.
  if (chars.size() < 12 || chars.size() > 16) return bad("a code has 12 to 16 characters");
  for (std::size_t k = 0; k < kRandomLetters; ++k) {
    if (!IsCapital(chars[k]) || !IsCapital(chars[chars.size() - 1 - k])) {
      return bad("a code begins and ends with four capital letters");
    }
  }
  // In a code of 12 characters these are places 4 and 7, counted from 0, with the initial at 5 and
  // one digit letter at 6.
  if (chars[kRandomLetters] != U'-' || chars[chars.size() - 1 - kRandomLetters] != U'-') {
    return bad("a code has \"-\" as its fifth character and its fifth from the end");
  }
  const char32_t initial = chars[kRandomLetters + 1];
  std::size_t first = kRandomLetters + 2;
  const std::size_t last = chars.size() - kRandomLetters - 1;  // one past the digit letters
  // A "Z" right after the initial is taken as the mark and not as a digit letter. If nothing
  // follows it, first reaches last and the code is refused below.
  reading.fast = first < last && chars[first] == kFastMark;
  if (reading.fast) ++first;
  if (first >= last || last - first > kMaxDigitLetters) {
    return bad("a code has one to four letters for the score's digits");
  }
  std::string letters;
  for (std::size_t k = first; k < last; ++k) {
    if (!IsDigitLetter(chars[k]))
      return bad("a letter of the score is none of the digits' letters");
    // IsDigitLetter matched a one-byte letter, so the narrowing loses nothing.
    letters += static_cast<char>(chars[k]);
  }

  // A fault in the name does not end the reading: the scores depend on the letters alone.
  const std::vector<char32_t> nameChars = DecodeUtf8(name);
  if (nameChars.size() < 2) {
    reading.nameFault = "a name has at least two characters";
  } else if (UpperChar(nameChars.front()) != initial) {
    reading.nameFault = "the code's initial is not the name's first character";
  }

  // Every score a flight can reach, held against the letters.
  std::set<long> scores;
  for (int t = 1; t <= kLongestFlight; ++t) {
    // The mark halves the search: 99 seconds counts only with it, 100 only without it.
    if ((t <= kLastFastSecond) != reading.fast) continue;
    // At most one unit burns each second, so after 50 seconds the fuel is 150 to 200; from 200
    // seconds on it can be anything from 0.
    for (int fuel = t < kFullTank ? kFullTank - t : 0; fuel <= kFullTank; ++fuel) {
      const double score = ScoreFor(fuel, t);
      if (DigitLettersOf(score) == letters) scores.insert(static_cast<long>(score));
    }
  }
  // The set has merged equal scores and sorted them, as ScoreRuns needs. The list is empty, with
  // no fault set, when no flight gives these letters.
  reading.scores.assign(scores.begin(), scores.end());
  return reading;
}

std::string TypedCode(std::string_view typed) {
  std::vector<char32_t> chars = DecodeUtf8(typed);
  const auto blank = [](char32_t c) { return c == U' ' || c == U'\t' || c == 0xA0; };
  while (!chars.empty() && blank(chars.back())) chars.pop_back();
  std::size_t first = 0;
  while (first < chars.size() && blank(chars[first])) ++first;
  std::string code;
  for (std::size_t k = first; k < chars.size(); ++k) {
    const char32_t c = chars[k];
    // The Unicode hyphens and dashes, the minus sign, and the small and full-width hyphen-minus.
    const bool dash = (c >= 0x2010 && c <= 0x2015) || c == 0x2212 || c == 0xFE63 || c == 0xFF0D;
    AppendUtf8(code, dash ? U'-' : UpperChar(c));
  }
  return code;
}

std::string ScoreRuns(const std::vector<long>& scores) {
  std::string text;
  for (std::size_t k = 0; k < scores.size();) {
    // Stretches end while the next score is one higher: 41, 42, 45 gives "41-42", then "45".
    std::size_t end = k;
    while (end + 1 < scores.size() && scores[end + 1] == scores[end] + 1) ++end;
    if (!text.empty()) text += ", ";
    text += std::to_string(scores[k]);
    if (end > k) text += "-" + std::to_string(scores[end]);
    k = end + 1;
  }
  return text;
}

}  // namespace taldrift
