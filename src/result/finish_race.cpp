/*
 * Turns a completed flight into a score, a rating sentence and an open results panel. FinishRace
 * takes the time from the step counter, stores what ScoreFor makes of time and fuel in the flight
 * state, and has CompletionMessage word it with RatingText's sentence. The same time goes to both,
 * so score and rating agree.
 */
#include <cmath>

#include "result/result.h"

namespace taldrift {

namespace {

constexpr int kFastFlightSeconds = 99;

struct RatingRow {
  double above;
  std::string_view text;
};

// Score rows, first match wins; the fast-flight row is tested before them.
constexpr RatingRow kRatings[] = {
    {1000, "Beautful Flight!! You qualify as a Taldrift."},
    {900, "Superior Flight!! You qualify as a Distinguished Expert Pilot."},
    {700, "Excellent Flight!! You qualify as an Expert Pilot."},
    {500, "Very Good Flight!! You qualify as a Pilot - First Class."},
    {200, "Good Flight!! You qualify as a Pilot."},
    {50, "Nice Flight!! You qualify for Helms Crew."},
    {10, "You are getting the hang-of-it!  You qualify as a Cadet."},
};

constexpr std::string_view kFastFlight =
    "Sweet!! Under 100 Seconds!!!!  You are an ACE, TALDRIFT!  -- Oh Yea!";
constexpr std::string_view kSlowFlight =
    "Not a very fast flight, but you did complete the course. You show good potential.";

}  // namespace

// Fuel counts in proportion, time by its cube: 500 fuel after 150 seconds gives 5e9 / 3375000 =
// 1481.48, so 1481.
double ScoreFor(int fuel, int elapsedSeconds) {
  const double t = elapsedSeconds;
  const double raw = 1e7 * fuel / (t * t * t);
  // The score is a 16-bit number; a flight fast enough to go beyond it keeps
  // the largest score there is.
  double score = std::nearbyint(raw);
  // Written as a negation so that NaN (no fuel at zero seconds, 0 / 0) also becomes 1. Fuel at
  // zero seconds gives infinity, which the next line caps.
  if (!(score >= 1)) score = 1;
  if (score > kMaxScore) score = kMaxScore;
  return score;
}

// The comparison is strict: a score of exactly 1000 takes the 900 row, and exactly 10 falls
// through to the slow-flight text.
std::string_view RatingText(int elapsedSeconds, double score) {
  if (elapsedSeconds <= kFastFlightSeconds) return kFastFlight;
  for (const RatingRow& row : kRatings) {
    if (score > row.above) return row.text;
  }
  return kSlowFlight;
}

std::string CompletionMessage(int elapsedSeconds, double score) {
  std::string message = "Congratulations, you have cleared all 7 beams.  Your score is";
  message += " " + std::to_string(static_cast<long>(score));
  message += " points.  ";
  message += RatingText(elapsedSeconds, score);
  return message;
}

void FinishRace(Game& g) {
  FlightState& fs = g.fs;
  Controls& ctl = g.ctl;

  fs.FlightStatus = kFinished;
  ctl.TextOver.Text.clear();
  ctl.FrameWin.Visible = true;
  ctl.ButOver.Enabled = true;

  // The counter is one ahead of the seconds flown: StepNo 100 is a flight of 99 seconds, the
  // slowest that still rates as fast.
  const int t = fs.StepNo - 1;
  fs.Score = ScoreFor(fs.Fuel, t);
  ctl.LabOver[0].Caption = CompletionMessage(t, fs.Score);
}

}  // namespace taldrift
