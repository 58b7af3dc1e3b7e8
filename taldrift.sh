#!/usr/bin/env bash
# Set-up, build and run in one place.
#   ./taldrift.sh play   installs what is missing, builds, and starts the game
#   ./taldrift.sh test   installs what is missing, builds, and runs every test
#                        (the normal build, then the sanitizer build)
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev libgtest-dev libgmock-dev
          libbenchmark-dev clang libclang-rt-14-dev)
JOBS=$(nproc 2>/dev/null || echo 2)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build() {  # build DIR [cmake options...]
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALDRIFT_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
}

PASSED=0
FAILED=0

run_tests() {  # run_tests DIR [ENV=VALUE...]: ctest, and the counts for the summary
  local dir=$1; shift
  local log
  log=$(mktemp)
  local status=0
  env QT_QPA_PLATFORM=offscreen "$@" ctest --test-dir "$dir" --output-on-failure -j "$JOBS" \
    2>&1 | tee "$log" || status=1
  local total failed
  total=$(grep -oE 'tests failed out of [0-9]+' "$log" | grep -oE '[0-9]+$' || echo 0)
  failed=$(grep -oE '[0-9]+ tests failed' "$log" | grep -oE '^[0-9]+' || echo 0)
  rm -f "$log"
  PASSED=$((PASSED + total - failed))
  FAILED=$((FAILED + failed))
  return $status
}

# The fuzz target, built with clang (it brings its own sanitizers), runs a fixed
# number of inputs from a copy of fuzz/corpus; what it adds to the copy is thrown
# away. docs/robustness.md tells how to run it longer.
run_fuzz() {
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTALDRIFT_WERROR=ON -DTALDRIFT_SANITIZE=OFF -DTALDRIFT_BUILD_FUZZ=ON \
    -DTALDRIFT_BUILD_GUI=OFF -DTALDRIFT_BUILD_TESTS=OFF -DTALDRIFT_BUILD_BENCH=OFF >/dev/null
  cmake --build build-fuzz -j "$JOBS" --target taldrift_fuzz
  local runs=60000
  # A run repeats input for input only without address randomisation (the
  # comparison tracing sees heap addresses) and without rereading the corpus
  # directory on a timer (-reload=0).
  local fixed=()
  if setarch -R true 2>/dev/null; then fixed=(setarch -R); fi
  local work
  work=$(mktemp -d)
  mkdir "$work/corpus"
  cp fuzz/corpus/* "$work/corpus/"
  if ! "${fixed[@]}" ./build-fuzz/fuzz/taldrift_fuzz -runs="$runs" -seed=1 \
      -max_len=8192 -reload=0 -dict=fuzz/replay.dict -artifact_prefix="$work/" \
      "$work/corpus" >"$work/log" 2>&1; then
    tail -n 40 "$work/log"
    echo "fuzz: failed; the input is under $work (kept)" >&2
    return 1
  fi
  local done_runs lines
  done_runs=$(grep -o 'Done [0-9]* runs' "$work/log" | grep -o '[0-9]*')
  lines=$(grep -o 'inputs, [0-9]* lines' "$work/log" | grep -o '[0-9]*')
  rm -rf "$work"
  echo "fuzz: $done_runs runs, $lines script lines, 0 crashes"
}

case "${1:-}" in
  play)
    install_missing
    build build
    exec ./build/src/platform/qt/taldrift
    ;;
  test)
    install_missing
    build build
    run_tests build
    build build-sanitize -DTALDRIFT_SANITIZE=ON -DTALDRIFT_BUILD_BENCH=OFF
    run_tests build-sanitize ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
    run_fuzz
    echo "tests: $PASSED passed, $FAILED failed"
    ;;
  *)
    echo "usage: $0 play | test" >&2
    exit 2
    ;;
esac
