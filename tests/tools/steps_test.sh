#!/usr/bin/env bash
# The test command's steps (taldrift.sh): a step that fails stops neither itself
# from being counted nor the steps after it; a command inside a step still stops
# at its first failure; `after` skips a step whose prerequisite failed; the
# summary comes last with the real counts, and its status says whether anything
# failed.
# shellcheck source=../../taldrift.sh
source "$(dirname "$0")/../../taldrift.sh"
set +e
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0
expect() {  # expect WHAT WANTED GOT
  if [ "$2" != "$3" ]; then
    echo "FAIL: $1: wanted '$2', got '$3'"
    failures=$((failures + 1))
  fi
}

passes() { true; }
stops_at_first_failure() {
  false
  touch "$WORK/went-on"
}
like_ctest_with_failures() { count 5 2; return 1; }
like_ctest_passing() { count 7 0; }
fails_naming_no_test() { count 3 0; return 1; }
names_a_failure_but_succeeds() { count 4 1; }

: >"$WORK/steps"
output=$(
  exec 2>&1
  step one passes
  step two stops_at_first_failure
  step three like_ctest_with_failures
  step four after two touch "$WORK/ran-after-failure"
  step five like_ctest_passing
  step six fails_naming_no_test
  step seven after one passes
  step eight names_a_failure_but_succeeds
  summary
)
status=$?
expect "status with failures" 1 "$status"
expect "last line" "tests: 21 passed, 6 failed" "$(tail -n 1 <<<"$output")"
expect "a failed command ends its step" no "$([ -e "$WORK/went-on" ] && echo yes || echo no)"
expect "after a failed step" no "$([ -e "$WORK/ran-after-failure" ] && echo yes || echo no)"
expect "steps recorded" "one passed 1 0
two FAILED 0 1
three FAILED 5 2
four FAILED 0 1
five passed 7 0
six FAILED 3 1
seven passed 1 0
eight FAILED 4 1" "$(cat "$WORK/steps")"

: >"$WORK/steps"
output=$(
  step one passes
  step five like_ctest_passing
  summary
)
status=$?
expect "status when all pass" 0 "$status"
expect "last line when all pass" "tests: 8 passed, 0 failed" "$(tail -n 1 <<<"$output")"

[ "$failures" -eq 0 ] && echo "steps: every case as wanted"
exit "$failures"
