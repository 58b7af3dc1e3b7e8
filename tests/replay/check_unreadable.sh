#!/bin/sh
# taldrift-check over a folder whose entries cannot be checked: each gets an
# "unreadable" row with its reason and the walk goes on; a FIFO named on the
# command line is refused without being opened.
#   check_unreadable.sh TALDRIFT_CHECK RECORDS_DIR WORK_DIR
set -u
check=$1 records=$2 work=$3
rm -rf "$work"
mkdir -p "$work/class/sub" "$work/class/locked"
cp "$records/class/ann-complete.taldrift" "$work/class/"
cp "$records/class/cid-crashed.taldrift" "$work/class/sub/"
ln -s nowhere.taldrift "$work/class/broken.taldrift"
ln -s loop.taldrift "$work/class/loop.taldrift"
ln -s sub "$work/class/link-to-sub"
mkfifo "$work/class/pipe.taldrift"
cp "$records/class/dan-unfinished.taldrift" "$work/class/locked/"
cp "$records/class/Hal.TALDRIFT" "$work/class/locked.taldrift"
chmod 000 "$work/class/locked" "$work/class/locked.taldrift"
fail=0
cd "$work" || exit 1
out=$(timeout 20 "$check" class 2>err.txt)
status=$?
expect() {
  if ! printf '%s\n' "$out" | grep -E -q -- "$1"; then
    echo "no line matches: $1"
    fail=1
  fi
}
expect '^class/ann-complete.taldrift .* complete$'
expect '^class/sub/cid-crashed.taldrift .* crashed$'
expect '^class/broken.taldrift +unreadable +not a regular file \(a broken link\)$'
expect '^class/loop.taldrift +unreadable +not a regular file \(a link loop\)$'
expect '^class/pipe.taldrift +unreadable +not a regular file$'
# Root reads whatever the modes say; only others see the locked entries so.
if [ "$(id -u)" != 0 ]; then
  expect '^class/locked +unreadable +a folder that cannot be read: Permission denied$'
  expect '^class/locked.taldrift +unreadable +cannot be read$'
  expect ' 5 unreadable; 1 passed over$'
else
  expect '^class/locked/dan-unfinished.taldrift .* unfinished$'
  expect ' 3 unreadable; 1 passed over$'
fi
[ "$status" = 2 ] || { echo "exit status $status, expected 2"; fail=1; }
grep -q '^taldrift-check: class/pipe.taldrift: not a regular file$' err.txt ||
  { echo "standard error lacks the FIFO's line:"; cat err.txt; fail=1; }
# Named on the command line, the FIFO is not opened (which would wait for a
# writer).
out=$(timeout 20 "$check" class/pipe.taldrift 2>/dev/null)
status=$?
expect '^class/pipe.taldrift +unreadable +not a regular file$'
[ "$status" = 2 ] || { echo "FIFO named: exit status $status, expected 2"; fail=1; }
# A folder named through a link is walked; links inside it are passed over.
ln -s class/sub linked
out=$(timeout 20 "$check" linked 2>/dev/null)
expect '^linked/cid-crashed.taldrift .* crashed$'
chmod 755 "$work/class/locked"
chmod 644 "$work/class/locked.taldrift"
[ "$fail" = 0 ] && echo "every entry accounted for"
exit $fail
