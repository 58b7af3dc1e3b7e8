#!/usr/bin/env bash
# Set-up, build and run in one place.
#   ./taldrift.sh play   installs what the game needs, builds the game alone, and starts it
#   ./taldrift.sh test   installs what the tests need, builds everything, and runs every
#                        step (see TEST STEPS below); the last line is the count of
#                        passed and failed tests, and the exit status is 1 when any failed
#   ./taldrift.sh web    installs what the page needs, builds taldrift.html (the game in
#                        one file) and prints where it is
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

# What building and running the game needs, and what only the tests need on top.
# fmt and fast_float are header-only: the number text of every build, the page's too.
NUMBER_TEXT_PACKAGES=(libfmt-dev libfast-float-dev)
PLAY_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev
               "${NUMBER_TEXT_PACKAGES[@]}")
TEST_PACKAGES=(libgtest-dev libgmock-dev googletest libbenchmark-dev clang libclang-rt-14-dev
               clang-format dpkg-dev file desktop-file-utils emscripten nodejs)
# What the page needs (./taldrift.sh web), and its test on top: Debian's Chromium.
WEB_PACKAGES=(cmake ninja-build emscripten nodejs python3 "${NUMBER_TEXT_PACKAGES[@]}")
PAGE_TEST_PACKAGES=(chromium)
# TALDRIFT_JOBS=N caps the parallel jobs of builds and tests (default: every core).
JOBS=${TALDRIFT_JOBS:-$(nproc 2>/dev/null || echo 2)}
# The formatting is checked with this clang-format major version (docs/conventions.md).
CLANG_FORMAT_MAJOR=14

install_missing() {  # install_missing PACKAGE...
  local missing=()
  for p in "$@"; do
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
  install_missing npm
}

configure() {  # configure DIR [cmake options...]
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALDRIFT_WERROR=ON "$@" >/dev/null
}

build() {  # build DIR [cmake options...]: every target
  configure "$@"
  cmake --build "$1" -j "$JOBS"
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

# The native build's option for the sameness tests (tests/wasm): the WebAssembly
# driver when its build passed, else none, so that a stale one is never compared.
wasm_replay_option() {
  if grep -q "^wasm-build passed " "$WORK/steps"; then
    echo "-DTALDRIFT_WASM_REPLAY=$PWD/build-wasm/src/platform/headless/taldrift-replay.js"
  else
    echo "-DTALDRIFT_WASM_REPLAY="
  fi
}

# ---------------------------------------------------------------------------
# The steps of the test command. `step NAME COMMAND...` runs COMMAND in a subshell
# under `set -e` and records whether it passed; a failure never stops the run. A
# step counts as one test, unless its command reports its own counts with
# `count PASSED FAILED` (ctest does). `after STEP COMMAND...` runs COMMAND only when
# the named step passed, so a failed build does not test stale binaries.
# To add a step, write a function and add one `step` line to run_all_steps.
# tests/tools/steps_test.sh tests these helpers.
WORK=""
STEPS=()

step() {  # step NAME COMMAND...
  local name=$1; shift
  echo "=== $name"
  : >"$WORK/counts"
  local status
  set +e
  ( set -e; "$@" )
  status=$?
  set -e
  local passed=0 failed=0 p f
  while read -r p f; do
    passed=$((passed + p))
    failed=$((failed + f))
  done <"$WORK/counts"
  if [ ! -s "$WORK/counts" ]; then
    if [ "$status" -eq 0 ]; then passed=1; else failed=1; fi
  elif [ "$status" -ne 0 ] && [ "$failed" -eq 0 ]; then
    failed=1  # the command failed without naming a failed test
  fi
  local verdict=passed
  [ "$status" -eq 0 ] && [ "$failed" -eq 0 ] || verdict=FAILED
  echo "$name $verdict $passed $failed" >>"$WORK/steps"
  STEPS+=("$name")
  echo "=== $name: $verdict"
}

count() {  # count PASSED FAILED: the current step's own test counts
  echo "$1 $2" >>"$WORK/counts"
}

after() {  # after STEP COMMAND...
  if ! grep -q "^$1 passed " "$WORK/steps"; then
    echo "not run: step $1 did not pass" >&2
    return 1
  fi
  shift
  "$@"
}

summary() {  # the steps, then the closing count; status 1 when anything failed
  local name verdict passed failed total_passed=0 total_failed=0
  echo
  while read -r name verdict passed failed; do
    printf '  %-16s %-6s %5d passed, %d failed\n' "$name" "$verdict" "$passed" "$failed"
    total_passed=$((total_passed + passed))
    total_failed=$((total_failed + failed))
  done <"$WORK/steps"
  echo "tests: $total_passed passed, $total_failed failed"
  [ "$total_failed" -eq 0 ]
}

# The counts of a `ctest --output-junit` report: "PASSED FAILED SKIPPED". A test
# that skipped itself (its skip return code or gtest's skip message) or was
# disabled has not passed and is counted apart; one ctest could not run (its
# program missing, say) has failed.
junit_counts() {  # junit_counts FILE
  awk '
    function settle() { if (pending) failed++; pending = 0 }
    /<testcase / {
      settle()
      if ($0 ~ / status="run"/) passed++
      else if ($0 ~ / status="fail"/) failed++
      else if ($0 ~ / status="notrun"/) pending = 1
      else skipped++
      next
    }
    pending && /<skipped message="SKIP_/ { skipped++; pending = 0 }
    pending && /<\/testcase>/ { settle() }
    END { settle(); print passed + 0, failed + 0, skipped + 0 }' "$1"
}

run_tests() {  # run_tests DIR [ENV=VALUE...]: ctest, and its counts from its JUnit report
  local dir=$1; shift
  local status=0
  rm -f "$WORK/ctest.xml"
  env QT_QPA_PLATFORM=offscreen "$@" ctest --test-dir "$dir" --output-on-failure -j "$JOBS" \
    --output-junit "$WORK/ctest.xml" || status=1
  local passed=0 failed=0 skipped=0
  if [ -f "$WORK/ctest.xml" ]; then read -r passed failed skipped < <(junit_counts "$WORK/ctest.xml"); fi
  [ "$skipped" -eq 0 ] || echo "ctest: $skipped skipped, counted neither passed nor failed"
  count "$passed" "$failed"
  return $status
}

# The fuzz target, built with clang (it brings its own sanitizers), runs a fixed
# number of inputs from a copy of fuzz/corpus; what it adds to the copy is thrown
# away. docs/robustness.md tells how to run it longer.
run_fuzz() {
  CC=clang CXX=clang++ configure build-fuzz -DTALDRIFT_SANITIZE=OFF -DTALDRIFT_BUILD_FUZZ=ON \
    -DTALDRIFT_BUILD_GUI=OFF -DTALDRIFT_BUILD_TESTS=OFF -DTALDRIFT_BUILD_BENCH=OFF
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
  # The heaviest files within the record limits, each run once whole: each
  # must pass every check within the target's time budget per input.
  if ! ./build-fuzz/fuzz/taldrift_fuzz tests/replay/records/heavy/*.taldrift >"$work/heavy" 2>&1; then
    tail -n 40 "$work/heavy"
    echo "fuzz: a heavy record failed (log under $work, kept)" >&2
    return 1
  fi
  local done_runs lines
  done_runs=$(grep -o 'Done [0-9]* runs' "$work/log" | grep -o '[0-9]*')
  lines=$(grep -o 'inputs, [0-9]* lines' "$work/log" | grep -o '[0-9]*')
  rm -rf "$work"
  echo "fuzz: $done_runs runs, $lines script lines, 0 crashes; heavy records within budget"
}

# Every tracked C++ file must be as clang-format leaves it. With
# TALDRIFT_SKIP_FORMAT=1 the files that differ are listed but do not fail the run.
check_format() {
  local tool
  tool=$(command -v "clang-format-$CLANG_FORMAT_MAJOR" || command -v clang-format || true)
  if [ -z "$tool" ]; then
    echo "format: clang-format $CLANG_FORMAT_MAJOR is not installed" >&2
    return 1
  fi
  local version
  version=$("$tool" --version | grep -oE 'version [0-9]+' | grep -oE '[0-9]+')
  if [ "$version" != "$CLANG_FORMAT_MAJOR" ]; then
    echo "format: $tool is version $version; the formatting is pinned to $CLANG_FORMAT_MAJOR" >&2
    return 1
  fi
  local differ=()
  local file
  while IFS= read -r -d '' file; do
    "$tool" --style=file --dry-run --Werror "$file" >/dev/null 2>&1 || differ+=("$file")
  done < <(git ls-files -z -- '*.cpp' '*.h')
  if [ ${#differ[@]} -eq 0 ]; then
    echo "format: every C++ file as clang-format $CLANG_FORMAT_MAJOR leaves it"
    return 0
  fi
  printf 'format: differs from .clang-format: %s\n' "${differ[@]}"
  echo "format: ${#differ[@]} files differ; '$tool -i FILE' formats one"
  if [ "${TALDRIFT_SKIP_FORMAT:-0}" = 1 ]; then
    echo "format: TALDRIFT_SKIP_FORMAT=1, reported only"
    return 0
  fi
  return 1
}

# The Debian package from the normal build, its contents and an unpacked install.
check_deb() {
  rm -f build/taldrift_*.deb
  (cd build && cpack -G DEB >/dev/null)
  local deb
  deb=$(ls build/taldrift_*.deb)
  tests/install/check_install.sh deb "$deb"
}

# The page from build-wasm (./taldrift.sh web prints its path), and its test
# build, which the page tests load.
PAGE=build-wasm/src/platform/web/taldrift.html
TEST_PAGE=build-wasm/src/platform/web/taldrift-test.html

# The page in Debian's Chromium (tests/web/*_test.mjs), with puppeteer-core
# from the lockfile; the native driver of the normal build is what its flights
# are held against. Its counts are the test runner's.
run_page_tests() {
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
  local status=0
  TALDRIFT_PAGE="$PAGE" TALDRIFT_TEST_PAGE="$TEST_PAGE" \
    TALDRIFT_CHECK=build/src/platform/headless/taldrift-check \
    TALDRIFT_REPLAY=build/src/platform/headless/taldrift-replay \
    node --test --test-reporter=dot --test-reporter-destination=stdout \
    --test-reporter=tap --test-reporter-destination="$WORK/page.tap" tests/web/*_test.mjs \
    || status=1
  # The dot reporter keeps the log short; a failure is shown whole from the TAP file.
  [ "$status" -eq 0 ] || grep -A 30 '^ *not ok' "$WORK/page.tap" | head -n 200
  local passed failed
  passed=$(grep -oE '^# pass [0-9]+' "$WORK/page.tap" | grep -oE '[0-9]+$' || echo 0)
  failed=$(grep -oE '^# fail [0-9]+' "$WORK/page.tap" | grep -oE '[0-9]+$' || echo 0)
  count "$passed" "$failed"
  return $status
}

run_all_steps() {
  # The WebAssembly driver first: the normal build's tests compare their driver with it.
  step wasm-build build_wasm -DTALDRIFT_BUILD_TESTS=ON
  # The core's unit tests as WebAssembly, under Node (tests/wasm_unit).
  step wasm-tests after wasm-build run_tests build-wasm
  step build build build -DTALDRIFT_SANITIZE=OFF -DTALDRIFT_BUILD_TESTS=ON \
    -DTALDRIFT_BUILD_BENCH=ON "$(wasm_replay_option)"
  step tests after build run_tests build
  step deb after build check_deb
  step sanitize-build build build-sanitize -DTALDRIFT_SANITIZE=ON -DTALDRIFT_BUILD_TESTS=ON \
    -DTALDRIFT_BUILD_BENCH=OFF
  step sanitize-tests after sanitize-build run_tests build-sanitize ASAN_OPTIONS=detect_leaks=1 \
    UBSAN_OPTIONS=print_stacktrace=1
  step fuzz run_fuzz
  step page-tests after wasm-build after build run_page_tests
  step format check_format
}

# Sourced (by tests/tools/steps_test.sh), the script only defines its functions.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  case "${1:-}" in
    play)
      install_missing "${PLAY_PACKAGES[@]}"
      configure build -DTALDRIFT_BUILD_TESTS=OFF -DTALDRIFT_BUILD_BENCH=OFF
      cmake --build build -j "$JOBS" --target taldrift
      exec ./build/src/platform/qt/taldrift
      ;;
    test)
      install_missing "${PLAY_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${WEB_PACKAGES[@]}" \
        "${PAGE_TEST_PACKAGES[@]}"
      install_npm
      WORK=$(mktemp -d)
      trap 'rm -rf "$WORK"' EXIT
      : >"$WORK/steps"
      run_all_steps
      summary
      ;;
    web)
      install_missing "${WEB_PACKAGES[@]}"
      build_wasm -DTALDRIFT_BUILD_TESTS=OFF
      echo "$PWD/$PAGE"
      ;;
    *)
      echo "usage: $0 play | test | web" >&2
      exit 2
      ;;
  esac
fi
