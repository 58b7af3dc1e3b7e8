// The benchmark binary: one QApplication on the offscreen platform for all
// benchmarks. Unless QT_QPA_PLATFORM says otherwise, the offscreen screen is
// 3840 x 2160 pixels at 96 DPI, device pixel ratio 1 (screens/uhd.json).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>
#include <chrono>
#include <cstring>

#include "process_bench.h"

int main(int argc, char** argv) {
  const auto start = std::chrono::steady_clock::now();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TALDRIFT_BENCH_SCREENS "/uhd.json");
  }
  if (argc > 1 && std::strcmp(argv[1], taldrift::bench::kPlayFlightFlag) == 0) {
    return taldrift::bench::PlayFlightInWindow(argc, argv, start);
  }

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  QApplication app(argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
