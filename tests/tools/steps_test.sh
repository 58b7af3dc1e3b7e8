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

# ctest's counts come from its JUnit report: passed, failed (a test it could
# not run among them), and skipped or disabled apart.
cat >"$WORK/report.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<testsuite name="(empty)" tests="8" failures="2" disabled="1" skipped="4">
	<testcase name="ok" classname="ok" time="0.01" status="run">
		<system-out>&lt;testcase status="fail"&gt; in a test's own output</system-out>
	</testcase>
	<testcase name="also_ok" classname="also_ok" time="0.01" status="run">
	</testcase>
	<testcase name="bad" classname="bad" time="0.01" status="fail">
		<failure message="Failed"/>
	</testcase>
	<testcase name="slow" classname="slow" time="1" status="fail">
		<failure message="Timeout"/>
	</testcase>
	<testcase name="own_skip" classname="own_skip" time="0.01" status="notrun">
		<skipped message="SKIP_RETURN_CODE=77"/>
	</testcase>
	<testcase name="gtest_skip" classname="gtest_skip" time="0.01" status="notrun">
		<skipped message="SKIP_REGULAR_EXPRESSION_MATCHED"/>
	</testcase>
	<testcase name="missing" classname="missing" time="0" status="notrun">
		<skipped message="Unable to find executable"/>
		<system-out>Unable to find executable: /nonexistent/x</system-out>
	</testcase>
	<testcase name="off" classname="off" time="0" status="disabled">
		<system-out>Disabled</system-out>
	</testcase>
</testsuite>
XML
expect "JUnit counts" "2 3 3" "$(junit_counts "$WORK/report.xml")"

# run_tests: ctest's status and its report's counts make the step's verdict.
mkdir "$WORK/bin"
cat >"$WORK/bin/ctest" <<'SH'
#!/usr/bin/env bash
while [ $# -gt 0 ]; do
  if [ "$1" = --output-junit ]; then cp "$REPORT" "$2"; fi
  shift
done
exit "$STATUS"
SH
chmod +x "$WORK/bin/ctest"
: >"$WORK/steps"
output=$(
  export PATH="$WORK/bin:$PATH" REPORT="$WORK/report.xml" STATUS=8
  step like-ctest run_tests somewhere
  summary
)
expect "ctest's step" "like-ctest FAILED 2 3" "$(cat "$WORK/steps")"
expect "skipped told" yes "$(grep -q '^ctest: 3 skipped' <<<"$output" && echo yes || echo no)"

[ "$failures" -eq 0 ] && echo "steps: every case as wanted"
exit "$failures"
