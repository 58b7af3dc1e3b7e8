#pragma once
// Starting Qt where there may be no display to show a window on.

#include <QApplication>
#include <memory>

namespace taldrift {

// What the player reads, as one line, when the game cannot open its window.
inline constexpr const char* kNoDisplayMessage =
    "taldrift: no display to open the window on; start the game from a desktop session, "
    "or run it under a virtual display: xvfb-run taldrift";

// Creates the application. When Qt finds no display it can use, this writes
// kNoDisplayMessage to standard error and ends the program with status 1,
// without Qt's own messages about it. Whatever else Qt reports while it
// starts is passed on once it has started.
std::unique_ptr<QApplication> StartApplication(int& argc, char** argv);

}  // namespace taldrift
