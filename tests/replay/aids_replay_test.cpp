// The aids seen from outside, through the script driver: the whole course
// flown with true angles against the same flight without, the flight log
// against the state after every line, and the aids line of every command.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/replay_driver.h"
#include "taldrift/number_text.h"
#include "taldrift/prediction.h"

namespace taldrift {
namespace {

std::vector<std::string> FullCourse() {
  std::ifstream in(std::string(TALDRIFT_FLIGHTS_DIR) + "/full_course.script");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Whether a line ran and left the driver going on; asserted, it ends the test's
// walk through the course at the first line that did not.
::testing::AssertionResult RunOk(ReplayDriver& d, const std::string& line, int lineNo) {
  if (d.RunLine(line, lineNo).outcome == ReplayDriver::Outcome::kContinue) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "line " << lineNo << " did not go on: " << line;
}

// The flight itself, without the view state: what true angles must not touch.
void ExpectSameFlight(const FlightState& a, const FlightState& b, const std::string& line) {
  ASSERT_EQ(a.StepNo, b.StepNo) << line;
  EXPECT_EQ(a.PosX(a.StepNo), b.PosX(b.StepNo)) << line;
  EXPECT_EQ(a.PosY(a.StepNo), b.PosY(b.StepNo)) << line;
  EXPECT_EQ(a.VelX, b.VelX) << line;
  EXPECT_EQ(a.FlightStatus, b.FlightStatus) << line;
  EXPECT_EQ(a.BeamsCleared, b.BeamsCleared) << line;
  EXPECT_EQ(a.PageX, b.PageX) << line;
  EXPECT_EQ(a.PageY, b.PageY) << line;
  EXPECT_EQ(a.OriginX, b.OriginX) << line;
  EXPECT_EQ(a.OriginY, b.OriginY) << line;
  EXPECT_EQ(a.Score, b.Score) << line;
}

TEST(AidsReplayTest, TrueAnglesChangeNeitherFlightNorPagesNorContacts) {
  ReplayDriver plain;
  ReplayDriver proportional;
  ASSERT_TRUE(RunOk(plain, "area 400 242.4", 0));
  ASSERT_TRUE(RunOk(proportional, "area 400 242.4", 0));
  ASSERT_TRUE(RunOk(proportional, "proportions on", 0));
  int lineNo = 0;
  int pageTurns = 0;
  Int16 lastPage = 0;
  for (const std::string& line : FullCourse()) {
    ++lineNo;
    ASSERT_TRUE(RunOk(plain, line, lineNo));
    ASSERT_TRUE(RunOk(proportional, line, lineNo));
    if (!plain.Form().Started()) continue;
    ASSERT_NO_FATAL_FAILURE(
        ExpectSameFlight(plain.Form().State(), proportional.Form().State(), line));
    const FlightState& p = proportional.Form().State();
    if (p.PageX != lastPage) ++pageTurns;
    lastPage = p.PageX;
    if (p.StepNo > 1) {
      EXPECT_EQ(p.ScaleX, 2);
      EXPECT_EQ(p.ScaleY, 2);
    }
  }
  EXPECT_EQ(proportional.Form().State().FlightStatus, kFinished);
  EXPECT_GT(pageTurns, 0);  // the flight crosses pages, so the page tests were exercised
}

TEST(AidsReplayTest, TheLogHoldsTheFlightsOwnValuesAtEveryEntry) {
  ReplayDriver d;
  int lineNo = 0;
  std::vector<Kinematics> seen;  // the state at each entry as it is reached
  std::vector<std::pair<int, int>> fuelAndBeams;
  for (const std::string& line : FullCourse()) {
    ++lineNo;
    ASSERT_TRUE(RunOk(d, line, lineNo));
    const FlightState& fs = d.Form().State();
    if (static_cast<std::size_t>(fs.StepNo) > seen.size()) {
      seen.push_back(CurrentShip(fs));
      fuelAndBeams.emplace_back(fs.Fuel, fs.BeamsCleared);
    }
  }
  const std::vector<LogEntry>& log = d.Form().Log().Entries();
  ASSERT_EQ(log.size(), seen.size());
  ASSERT_EQ(log.size(), 229u);
  const FlightState& fs = d.Form().State();
  for (std::size_t k = 0; k < log.size(); ++k) {
    const Int16 i = static_cast<Int16>(k + 1);
    EXPECT_EQ(log[k].Second, static_cast<int>(k));
    EXPECT_EQ(log[k].X, fs.PosX(i));
    EXPECT_EQ(log[k].VelX, seen[k].VelX) << k;
    EXPECT_EQ(log[k].VelY, seen[k].VelY) << k;
    EXPECT_EQ(log[k].Fuel, fuelAndBeams[k].first) << k;
    EXPECT_EQ(log[k].BeamsCleared, fuelAndBeams[k].second) << k;
    if (k + 1 < log.size()) {
      EXPECT_EQ(log[k].Command, fs.ThrustOn(i) != 0 ? LogCommand::kBurn : LogCommand::kCoast);
    }
  }
  EXPECT_EQ(log.back().BeamsCleared, 7);
  EXPECT_EQ(log.back().Fuel, 95);

  d.TakeOutput();  // what the script itself printed
  // `log` prints exactly the CSV, then a line holding only a full stop, and
  // every decimal in it reads back as the same double.
  ASSERT_TRUE(RunOk(d, "log", lineNo + 1));
  const std::string out = d.TakeOutput();
  EXPECT_EQ(out, LogCsv(d.Form().Log()) + ".\n");
  std::istringstream rows(out);
  std::string row;
  std::getline(rows, row);  // the header
  for (std::size_t k = 0; k < log.size(); ++k) {
    ASSERT_TRUE(std::getline(rows, row));
    std::vector<std::string> cells;
    std::stringstream cellStream(row);
    for (std::string cell; std::getline(cellStream, cell, ',');) cells.push_back(cell);
    ASSERT_GE(cells.size(), 6u) << row;
    const double values[] = {log[k].X, log[k].Y, log[k].VelX, log[k].VelY, log[k].SpeedMs};
    for (int c = 0; c < 5; ++c) {
      const std::string& cell = cells[static_cast<std::size_t>(c + 1)];
      // The parser takes no sign; a minus goes in front of the magnitude.
      const bool minus = !cell.empty() && cell.front() == '-';
      const auto magnitude = ParseDecimal(minus ? cell.substr(1) : cell);
      ASSERT_TRUE(magnitude.has_value()) << cell;
      EXPECT_EQ(minus ? -*magnitude : *magnitude, values[c]) << row;
    }
  }
  EXPECT_TRUE(std::getline(rows, row));
  EXPECT_EQ(row, ".");
}

TEST(AidsReplayTest, TheAidsLineIsWhereTheNextCommandTakesTheShip) {
  // After every command of the course, the line printed before the next
  // command names the place and velocity that command then gives.
  ReplayDriver d;
  int lineNo = 0;
  std::string pending;
  for (const std::string& line : FullCourse()) {
    ++lineNo;
    const bool burn = line == "key a";
    const bool coast = line == "key s";
    if (burn || coast) {
      ASSERT_TRUE(RunOk(d, "aids", lineNo));
      pending = d.TakeOutput();
    }
    const Int16 before = d.Form().Started() ? d.Form().State().StepNo : Int16{0};
    ASSERT_TRUE(RunOk(d, line, lineNo));
    if (!(burn || coast)) continue;
    const FlightState& fs = d.Form().State();
    if (fs.StepNo == before) {
      // The command was refused (the course is complete): nothing was predicted.
      EXPECT_NE(pending.find(burn ? "\"BurnPos\":null" : "\"CoastPos\":null"), std::string::npos)
          << pending;
      continue;
    }
    std::string expected = burn ? "\"BurnPos\":[" : "\"CoastPos\":[";
    AppendShortest(expected, fs.PosX(fs.StepNo));
    // Shortest text of a negative value carries its sign; the JSON is the same.
    expected += ',' + ShortestText(fs.PosY(fs.StepNo)) + "]";
    expected += burn ? ",\"BurnVel\":[" : ",\"CoastVel\":[";
    expected += ShortestText(fs.VelX) + ',' + ShortestText(fs.VelY) + "]";
    EXPECT_NE(pending.find(expected), std::string::npos) << line << "\n" << pending;
  }
  // Finished: nothing is predicted, yet one line is printed.
  d.TakeOutput();
  ASSERT_TRUE(RunOk(d, "aids", lineNo + 1));
  EXPECT_EQ(d.TakeOutput(),
            "{\"CoastPos\":null,\"CoastVel\":null,\"BurnPos\":null,\"BurnVel\":null}\n");
}

}  // namespace
}  // namespace taldrift
