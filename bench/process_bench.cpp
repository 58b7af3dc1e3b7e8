// The running game seen from outside: its peak resident memory, and that it
// uses no CPU at all while nobody touches it.
//
// BM_GameIdle starts the real `taldrift` on the offscreen platform, leaves it
// to start up, then reads its CPU time and context switches (all threads)
// before and after a few idle seconds, and its peak resident set (VmHWM).
// BM_PlayedFlight runs this binary again as a separate process (--play-flight)
// that builds the window, presses Start Game and flies a 500-entry flight
// with key presses, repainting after each, and reports its own VmHWM.

#include "process_bench.h"

#include <benchmark/benchmark.h>
#include <signal.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QString>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>

#include "bench_flight.h"
#include "child_process.h"
#include "first_frame.h"
#include "platform/qt/main_window.h"

namespace taldrift::bench {

namespace {

using namespace std::chrono_literals;

constexpr auto kStartUpWait = 2s;
constexpr auto kIdleWindow = 3s;
constexpr double kKbPerMb = 1024;

// The offscreen screens the game is started on: the benchmark argument picks
// one. The window fills the screen, so the screen sets the size of the
// picture the game keeps and of the window's own backing store.
struct Screen {
  const char* name;
  const char* config;
};
constexpr Screen kScreens[] = {
    {"1920x1080", TALDRIFT_BENCH_SCREENS "/fhd.json"},
    {"3840x2160", TALDRIFT_BENCH_SCREENS "/uhd.json"},
};

std::vector<std::string> PlatformEnv(const Screen& screen) {
  return {std::string("QT_QPA_PLATFORM=offscreen:configfile=") + screen.config};
}

// Argument: the screen (index into kScreens).
void BM_GameIdle(benchmark::State& state) {
  const Screen& screen = kScreens[state.range(0)];
  state.SetLabel(screen.name);
  for (auto _ : state) {
    ChildProcess game({TALDRIFT_EXE}, PlatformEnv(screen));
    if (!game.Started()) {
      state.SkipWithError("cannot start " TALDRIFT_EXE);
      return;
    }
    std::this_thread::sleep_for(kStartUpWait);
    const ProcessStats before = ReadProcessStats(game.Pid());
    std::this_thread::sleep_for(kIdleWindow);
    const ProcessStats after = ReadProcessStats(game.Pid());
    if (!before.valid || !after.valid) {
      state.SkipWithError("the game ended by itself");
      return;
    }
    game.Stop(SIGTERM);
    state.counters["startup_cpu_ticks"] = static_cast<double>(before.cpuTicks);
    state.counters["idle_cpu_ticks"] = static_cast<double>(after.cpuTicks - before.cpuTicks);
    state.counters["idle_ctx_switches"] =
        static_cast<double>(after.contextSwitches - before.contextSwitches);
    state.counters["peak_rss_MB"] = static_cast<double>(after.peakResidentKb) / kKbPerMb;
    state.counters["rss_MB"] = static_cast<double>(after.residentKb) / kKbPerMb;
  }
}
BENCHMARK(BM_GameIdle)
    ->DenseRange(0, 1)
    ->ArgName("screen")
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// "name value" lines, as the --play-flight child prints them.
double Field(const std::string& text, const std::string& name) {
  std::istringstream in(text);
  std::string key;
  double value = 0;
  while (in >> key >> value) {
    if (key == name) return value;
  }
  return -1;
}

// Argument: the screen (index into kScreens).
void BM_PlayedFlight(benchmark::State& state) {
  const Screen& screen = kScreens[state.range(0)];
  state.SetLabel(screen.name);
  for (auto _ : state) {
    ChildProcess child({"/proc/self/exe", kPlayFlightFlag}, PlatformEnv(screen));
    const std::string out = child.ReadOutput();
    const int status = child.Stop(0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || Field(out, "entries") < 0) {
      state.SkipWithError("the flight in the window did not finish");
      return;
    }
    state.counters["entries"] = Field(out, "entries");
    state.counters["off_page"] = Field(out, "off_page");
    state.counters["first_frame_ms"] = Field(out, "first_frame_ms");
    state.counters["peak_rss_MB"] = Field(out, "peak_rss_kb") / kKbPerMb;
  }
}
BENCHMARK(BM_PlayedFlight)
    ->DenseRange(0, 1)
    ->ArgName("screen")
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

void PressKey(MainWindow& window, Qt::Key key, char text) {
  // Where a real key goes: the widget with the focus, else the window.
  QWidget* target = window.focusWidget() != nullptr ? window.focusWidget() : &window;
  QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar(text)));
  QCoreApplication::sendEvent(target, &down);
  QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, QString(QChar(text)));
  QCoreApplication::sendEvent(target, &up);
  // The window repaints what the command drew.
  QCoreApplication::processEvents();
}

}  // namespace

int PlayFlightInWindow(int argc, char** argv, std::chrono::steady_clock::time_point start) {
  QApplication app(argc, argv);
  StdRandom random;
  QueueTopStart(random, 10);
  MainWindow window(&random);
  FirstFrameWatcher watcher(window);
  window.ShowAndStart();
  if (!WaitForFirstFrame(watcher)) return 1;
  const auto firstFrame = std::chrono::steady_clock::now();

  auto* startGame = window.findChild<QPushButton*>(QStringLiteral("ButOk(0)"));
  if (startGame == nullptr) return 1;
  startGame->click();
  QCoreApplication::processEvents();

  const FlightSummary flight = FlyFullFlight(window.Form().State(), [&window](Command c) {
    switch (c) {
      case Command::Burn:
        PressKey(window, Qt::Key_A, 'a');
        break;
      case Command::Coast:
        PressKey(window, Qt::Key_S, 's');
        break;
      case Command::TurnClockwise:
        PressKey(window, Qt::Key_L, 'l');
        break;
    }
  });
  std::printf("first_frame_ms %.3f\n",
              std::chrono::duration<double, std::milli>(firstFrame - start).count());
  std::printf("entries %d\noff_page %d\n", flight.entries, flight.offPage);
  std::printf("peak_rss_kb %ld\n", OwnPeakResidentKb());
  return flight.entries == kHistorySize ? 0 : 1;
}

}  // namespace taldrift::bench
