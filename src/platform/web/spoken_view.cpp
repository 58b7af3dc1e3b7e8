/*
 * Turns the state of a flight into sentences, and into a number that shows when there is something
 * new to say. Nothing is stored between calls: the form is read afresh each time, and OnTitle
 * tells whether there is a flight to speak of. On the title SpokenMoment, AnnouncesEnd and
 * Announcement therefore agree, giving -1, false and an empty string.
 */
#include "platform/web/spoken_view.h"

#include <cmath>
#include <cstdlib>

#include "taldrift/result_rules.h"

namespace taldrift {

namespace {

// Tenths as the readouts write them: "34.5", "0.0".
std::string Tenths(double v) {
  // Rounding to whole tenths before splitting lets the carry reach the units: 9.96 becomes 100
  // tenths and reads "10.0".
  const long tenths = std::lround(v * 10);
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// Whole metres, without a sign.
std::string Metres(double units) {
  return std::to_string(std::lround(std::fabs(units) * kMetresPerUnit)) + " m";
}

std::string Beams(const FlightState& fs) {
  return "beams cleared " + std::to_string(fs.BeamsCleared) + " of " + std::to_string(fs.BeamCount);
}

bool OnTitle(const Form1& form) { return !form.Started() || form.Ctl().CopyrightFrame0.Visible; }

// StepNo is 1 at second 0, so step 13 is spoken as 12 s.
int Seconds(const FlightState& fs) { return fs.StepNo - 1; }

}  // namespace

// Packs flight count, step and status into one number: a step adds 4, which leaves the lowest part
// for the status, and a new flight adds 4 * (kHistorySize + 1), more than one flight's steps can.
double SpokenMoment(const Form1& form) {
  if (OnTitle(form)) return -1;
  const FlightState& fs = form.State();
  // A flight has at most kHistorySize seconds and three statuses.
  return (static_cast<double>(form.Log().FlightCount()) * (kHistorySize + 1) + fs.StepNo) * 4 +
         (fs.FlightStatus + 1);
}

bool AnnouncesEnd(const Form1& form) {
  return !OnTitle(form) && form.State().FlightStatus != kFlying;
}

std::string Announcement(const Form1& form) {
  if (OnTitle(form) || form.Log().Entries().empty()) return {};
  const FlightState& fs = form.State();
  const LogEntry& now = form.Log().Entries().back();
  const std::string time = std::to_string(Seconds(fs)) + " s";
  const std::string fuel = "fuel " + std::to_string(fs.Fuel);
  switch (fs.FlightStatus) {
    case kCrashed:
      return "Crashed at " + time + ", " + fuel + ", " + Beams(fs) + ".";
    case kFinished: {
      const long score = static_cast<long>(fs.Score);
      return "Finished in " + time + ", " + fuel + ", all " + std::to_string(fs.BeamCount) +
             " beams cleared. Score " + std::to_string(score) + " points. " +
             std::string(RatingText(Seconds(fs), fs.Score));
    }
    default:
      return "Time " + time + ", speed " + Tenths(now.SpeedMs) + " m/s, heading " +
             std::to_string(fs.HeadingDeg) + " degrees, " + fuel + ", " + Beams(fs) + ".";
  }
}

std::string PictureDescription(const Form1& form) {
  const FlightState& fs = form.State();
  std::string out = "The course seen from above: " + std::to_string(fs.ObstCount) +
                    " obstacles to fly around and " + std::to_string(fs.BeamCount) +
                    " beams to fly through.";
  // Must come before the OnTitle test, which is true here too and would add a ship waiting at the
  // start.
  if (!form.Started()) return out;
  if (OnTitle(form)) return out + " The ship waits at the start.";
  if (fs.FlightStatus == kCrashed) return out + " The ship has crashed.";
  if (fs.FlightStatus == kFinished) return out + " Every beam is cleared.";
  // The nearest beam still to clear, by its middle; the world's y grows
  // downwards on the picture.
  const double x = fs.PosX(fs.StepNo);
  const double y = fs.PosY(fs.StepNo);
  int nearest = 0;
  double best = 0;
  double dx = 0;
  double dy = 0;
  for (int b = 1; b <= fs.BeamCount && b <= kBeamSlots; ++b) {
    if (fs.BeamActive(b) == 0) continue;
    const double bx = (fs.BeamX1(b) + fs.BeamX2(b)) / 2 - x;
    const double by = (fs.BeamY1(b) + fs.BeamY2(b)) / 2 - y;
    const double d = bx * bx + by * by;
    // Squared distances order the beams just as true ones would; on a tie the lower-numbered beam
    // stays.
    if (nearest == 0 || d < best) {
      nearest = b;
      best = d;
      dx = bx;
      dy = by;
    }
  }
  out += " The ship heads " + std::to_string(fs.HeadingDeg) + " degrees, " +
         std::to_string(fs.BeamsCleared) + " of " + std::to_string(fs.BeamCount) +
         " beams cleared.";
  if (nearest == 0) return out;
  // Metres drops the sign, so the word carries it: a dx below 0 is left, and exactly 0 is spoken
  // as right or down.
  return out + " The nearest beam to clear is " + Metres(dx) + (dx < 0 ? " left" : " right") +
         " and " + Metres(dy) + (dy < 0 ? " up" : " down") + " of the ship.";
}

}  // namespace taldrift
