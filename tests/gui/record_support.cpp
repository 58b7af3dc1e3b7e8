/*
 * Replays the window's record in a fresh driver and compares the two flights in stages, returning
 * at the first mismatch so that the failure message names the stage.
 */
#include "record_support.h"

#include <sstream>
#include <string>

#include "platform/headless/replay_driver.h"
#include "platform/headless/replay_output.h"
#include "session/flight_record.h"

namespace taldrift::test {

::testing::AssertionResult RecordReplaysTheWindow(MainWindow& window) {
  const std::string record = window.FlightRecordText("test");
  ReplayDriver driver;
  std::istringstream in(record);
  std::ostringstream out;
  std::ostringstream err;
  if (driver.Run(in, out, err) != kExitDone) {
    return ::testing::AssertionFailure() << "the driver stopped: " << err.str();
  }
  // The second argument is a last key code, which the window's form does not supply; 0 on both
  // sides keeps it out of the comparison.
  const std::string replayed = StateLine(driver.Form(), 0);
  const std::string flown = StateLine(window.Form(), 0);
  if (replayed != flown) {
    return ::testing::AssertionFailure()
           << "the replay gives\n  " << replayed << "\nthe window shows\n  " << flown;
  }
  if (HistoryLine(driver.Form().State()) != HistoryLine(window.Form().State())) {
    return ::testing::AssertionFailure() << "the histories differ";
  }
  // Needs the same "test" argument as the window's record above, since the texts are compared
  // whole.
  if (RecordText(driver.Form(), driver.Recorder(), "test") != record) {
    return ::testing::AssertionFailure() << "the replay's own record differs from the window's";
  }
  // A clean run does not prove this: the reader refuses lines such as "state" that a script may
  // hold.
  const ReadRecordResult read = ReadFlightRecord(record);
  if (!read.record) {
    return ::testing::AssertionFailure()
           << "the record does not read back: " << ErrorText(read.error);
  }
  return ::testing::AssertionSuccess();
}

}  // namespace taldrift::test
