#!/usr/bin/env bash
# Set-up, build and run in one place.
#   ./taldrift.sh play   installs what is missing, builds, and starts the game
#   ./taldrift.sh test   installs what is missing, builds, and runs every test
#                        (the normal build with the WebAssembly driver's sameness
#                        test, then the sanitizer build, the fuzz target, and the
#                        page in Chromium)
#   ./taldrift.sh web    installs what is missing, builds taldrift.html and
#                        prints where it is
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libgtest-dev libgmock-dev
          libbenchmark-dev clang libclang-rt-14-dev emscripten nodejs chromium python3)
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

# npm for the page's test. Debian's nodejs comes without it (its npm is a
# package of its own); a Node from elsewhere brings its own, and Debian's npm
# would not install beside it.
install_npm() {
  command -v npm >/dev/null 2>&1 && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends npm
}

build() {  # build DIR [cmake options...]
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALDRIFT_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
}

# The WebAssembly build in build-wasm: the core and taldrift-replay.js for Node,
# with Debian's emscripten. Its optimiser runs on Node and needs acorn, which
# Debian keeps under /usr/share/nodejs. The system libraries come prebuilt with
# the package, so the first build builds none of them.
build_wasm() {  # build_wasm [cmake options...]
  export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
  emcmake cmake -S . -B build-wasm -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALDRIFT_WERROR=ON \
    "$@" >/dev/null
  cmake --build build-wasm -j "$JOBS"
}

PAGE=build-wasm/src/platform/web/taldrift.html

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

# The page in Debian's Chromium (tests/web/page_test.mjs), with puppeteer-core
# from the lockfile; the native driver of the normal build is what its flights
# are held against.
run_web_tests() {
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
  local log status=0
  log=$(mktemp)
  TALDRIFT_PAGE="$PAGE" TALDRIFT_REPLAY=build/src/platform/headless/taldrift-replay \
    node --test-reporter=spec --test-reporter-destination=stdout \
    --test-reporter=tap --test-reporter-destination="$log" tests/web/page_test.mjs || status=1
  local passed failed
  passed=$(grep -oE '^# pass [0-9]+' "$log" | grep -oE '[0-9]+$' || echo 0)
  failed=$(grep -oE '^# fail [0-9]+' "$log" | grep -oE '[0-9]+$' || echo 0)
  rm -f "$log"
  # A run that failed before any test counts as one failure.
  if [ "$status" -ne 0 ] && [ "$failed" -eq 0 ]; then failed=1; fi
  echo "page tests: $passed passed, $failed failed"
  PASSED=$((PASSED + passed))
  FAILED=$((FAILED + failed))
  return $status
}

case "${1:-}" in
  play)
    install_missing
    build build
    exec ./build/src/platform/qt/taldrift
    ;;
  test)
    install_missing
    # The WebAssembly driver first: the native tests compare their driver with it.
    build_wasm
    build build -DTALDRIFT_WASM_REPLAY="$PWD/build-wasm/src/platform/headless/taldrift-replay.js"
    run_tests build
    build build-sanitize -DTALDRIFT_SANITIZE=ON -DTALDRIFT_BUILD_BENCH=OFF
    run_tests build-sanitize ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
    run_fuzz
    install_npm
    run_web_tests
    echo "tests: $PASSED passed, $FAILED failed"
    ;;
  web)
    install_missing
    build_wasm
    echo "$PWD/$PAGE"
    ;;
  *)
    echo "usage: $0 play | test | web" >&2
    exit 2
    ;;
esac
