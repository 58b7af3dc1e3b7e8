// taldrift-replay: runs a flight script through the game's window logic
// without a display and prints what the window would show, as JSON lines.

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string_view>

#include "platform/headless/replay_driver.h"

namespace {

constexpr std::string_view kUsage = R"(usage: taldrift-replay [SCRIPT]
       taldrift-replay --help

Runs the flight script SCRIPT, or standard input when SCRIPT is absent,
through the game's window logic and writes JSON lines to standard output.
Exit status: 0 when the whole script ran, 2 on bad input, 1 on any other
failure.

One event per line; empty lines and lines that begin with # are skipped.
Words are separated by one blank; one carriage return at the end of a line
is dropped.

  seed N             seed with the whole number N instead of the clock
  random R1 R2 ...   queue numbers in [0, 1) for the next random draws
  area W H           size of the drawing area in millimetres (default
                     338.6 242.4); after start-up this is a window resize
  load               start-up; only seed, random and area may come before
                     it, any other event runs start-up first
  paint              the window's repaint event
  click C            a click on ButAcc(0) ButAcc(1) ButRotate(0) ButRotate(1)
                     ButOk(0) ButOk(1) ButRestart ButExit ButOver; a click on
                     a disabled or hidden control does nothing; after
                     ButExit no further line is read
  key K              a key press: one character, or the word enter
  type TEXT          the text of the name box, while the results panel shows
  state              print the state object
  history            print the history, entries 1 to StepNo
  ops                print the drawing operations since the previous ops
  aids               print where a coast and a burn take the current ship
  log                print the flight log as CSV, then a line holding .
  proportions on|off the true-angles mapping: one scale, the page centred
)";

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) {
    std::cerr << "taldrift-replay: too many arguments\n" << kUsage;
    return taldrift::kExitBadInput;
  }
  taldrift::ReplayDriver driver;
  if (argc < 2) return driver.Run(std::cin, std::cout, std::cerr);

  const std::string_view arg = argv[1];
  if (arg == "--help") {
    std::cout << kUsage;
    return std::cout.flush() ? taldrift::kExitDone : taldrift::kExitFailure;
  }
  if (arg.size() > 1 && arg.front() == '-') {
    std::cerr << "taldrift-replay: unknown option " << arg << "\n" << kUsage;
    return taldrift::kExitBadInput;
  }
  std::ifstream script(argv[1], std::ios::binary);
  if (!script) {
    std::cerr << "taldrift-replay: cannot open " << arg << ": " << std::strerror(errno) << '\n';
    return taldrift::kExitBadInput;
  }
  // A directory opens as a stream everywhere, but only some standard libraries
  // report the failed read (libstdc++); libc++, as in the WebAssembly build,
  // reads it as an empty script. The driver is told of the failed read either way.
  std::error_code notDirectory;
  if (std::filesystem::is_directory(argv[1], notDirectory)) script.setstate(std::ios::badbit);
  return driver.Run(script, std::cout, std::cerr);
}
