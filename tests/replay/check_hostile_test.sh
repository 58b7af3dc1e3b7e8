#!/usr/bin/env bash
# taldrift-check against what a hostile folder or shell gives it: the heaviest
# records within the limits, FIFOs and devices named as records, output that
# is lost, paths too long, and lines with direction overrides and C1 controls.
#   check_hostile_test.sh CHECKER RECORDS_DIR
set -u
check=$1
records=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# run NAME EXPECTED_STATUS STDERR_REGEX COMMAND...: runs COMMAND (its output in
# $work/out, its errors in $work/err) with a time limit, and checks the status
# and that standard error matches (an empty regex: standard error is empty).
run() {
  local name=$1 status=$2 regex=$3
  shift 3
  timeout 20 "$@" >"$work/out" 2>"$work/err"
  local got=$?
  [ "$got" -eq "$status" ] || fail "$name: status $got, not $status; stderr: $(head -c 300 "$work/err")"
  if [ -z "$regex" ]; then
    [ -s "$work/err" ] && fail "$name: unexpected stderr: $(head -c 300 "$work/err")"
  else
    grep -Eq -- "$regex" "$work/err" || fail "$name: stderr does not match /$regex/: $(head -c 300 "$work/err")"
  fi
  return 0
}

# The heaviest records: each checks as the unfinished flight its header says.
# They are checked one by one, since together they hold the same flight and
# all but the first would be copies.
for name in paints proportions resizes turns; do
  run "heavy record $name" 1 "^1 file checked: 0 complete, 0 crashed, 1 unfinished" "$check" --csv \
    "$records/heavy/$name.taldrift"
  grep -q "/$name.taldrift,,499,200,,,,1,unfinished,\$" "$work/out" ||
    fail "heavy records: no unfinished row for $name: $(cat "$work/out")"
done

# A FIFO named on the command line is refused before it is opened (opening
# it would wait for a writer); so is a device, and so is a FIFO in a folder,
# which gets a row of its own.
mkfifo "$work/pipe.taldrift"
run "FIFO named" 2 "^taldrift-check: .*pipe\.taldrift: not a regular file$" \
  "$check" "$work/pipe.taldrift"
grep -q "unreadable" "$work/out" || fail "FIFO named: no unreadable row: $(cat "$work/out")"
run "device named" 2 "^taldrift-check: /dev/zero: not a regular file$" "$check" /dev/zero
mkdir "$work/class"
cp "$records/class/ann-complete.taldrift" "$work/class/"
mkfifo "$work/class/pipe.taldrift"
run "FIFO in a folder" 2 "^taldrift-check: .*/class/pipe\.taldrift: not a regular file$" \
  "$check" "$work/class"
grep -q "pipe.taldrift .*unreadable  *not a regular file" "$work/out" &&
  grep -q "ann-complete.taldrift .*complete" "$work/out" ||
  fail "FIFO in a folder: rows: $(cat "$work/out")"

# A path longer than the system allows says why it cannot be read.
long="$work/$(printf 'x%.0s' $(seq 1 5000)).taldrift"
run "path too long" 2 ": cannot be read: File name too long$" "$check" "$long"

# Output that is lost is never success, in any mode.
one="$records/class/ann-complete.taldrift"
for args in "$one" "--csv $records/class" "$records/class" "--code VIWO-AHQ-WCLD --name Ann" "--help"; do
  # shellcheck disable=SC2086
  run "output to /dev/full: $args" 2 "^taldrift-check: cannot write the output$" \
    bash -c '"$0" "$@" >/dev/full' "$check" $args
  # shellcheck disable=SC2086
  run "output closed: $args" 2 "^taldrift-check: cannot write the output$" \
    bash -c '"$0" "$@" >&-' "$check" $args
done

# Lines quoting direction overrides and C1 controls are escaped; a long line
# is cut.
printf 'load\nkey \xe2\x80\xae\xe2\x80\xaeevil\n' >"$work/rlo.taldrift"
run "right-to-left override" 2 'line 2: key takes one character or enter: "key \\u202e\\u202eevil"$' \
  "$check" "$work/rlo.taldrift"
grep -q $'\xe2\x80\xae' "$work/err" && fail "right-to-left override reaches stderr as it is"
printf 'load\njump \xc2\x9b31m\n' >"$work/csi.taldrift"
run "C1 control" 2 'line 2: unknown event: "jump \\u009b31m"$' "$check" "$work/csi.taldrift"
grep -q $'\xc2\x9b' "$work/err" && fail "C1 control reaches stderr as it is"
{ printf 'load\njump '; printf 'y%.0s' $(seq 1 300); printf '\n'; } >"$work/long.taldrift"
run "long line" 2 "line 2: unknown event: \"jump y{55}\"\\.\\.\\.\$" "$check" "$work/long.taldrift"
# A file's name with an override is shown with "?".
printf 'load\njump\n' >"$work/a"$'\xe2\x80\xae'"gnp.taldrift"
run "override in a name" 2 "a\\?gnp\\.taldrift: line 2" "$check" "$work/a"$'\xe2\x80\xae'"gnp.taldrift"

[ "$failures" -eq 0 ] || exit 1
echo "all passed"
