#pragma once
// The window's record held against the window's flight.

#include <gtest/gtest.h>

#include "platform/qt/main_window.h"

namespace taldrift::test {

// The window's record, run through the script driver, gives the window's
// flight: the state object (every variable, label, button, the name and the
// code), the history, and a record of its own that is the window's byte for
// byte (the same events, the same numbers drawn, the same header). The
// record also reads back as a flight record.
::testing::AssertionResult RecordReplaysTheWindow(MainWindow& window);

}  // namespace taldrift::test
