#!/usr/bin/env bash
# The leak check of a test program on Wayland still reports a leak of ours:
# the program run as wayland_native_run.sh runs it, with the suites'
# suppressions, and a block of ours dropped (QV_PLANT_LEAK=1). Its tests
# pass, and LeakSanitizer reports that block, named, and nothing else: not
# the graphics driver's blocks either.
#   wayland_planted_leak.sh <suppressions> <test program> [its arguments...]
set -uo pipefail
supp=$1
shift
out=$(mktemp)
trap 'rm -f "$out"' EXIT
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$supp:print_suppressions=0" QV_PLANT_LEAK=1 \
  bash "$(dirname "$0")/wayland_native_run.sh" "$@" >"$out" 2>&1
code=$?
[ $code -eq 77 ] && { cat "$out"; exit 77; }
status=0
expect() {
  grep -qF -- "$1" "$out" || { echo "missing from the run's output: $1" >&2; status=1; }
}
[ $code -ne 0 ] || { echo "the run passed: the planted leak went unreported" >&2; status=1; }
expect "[  PASSED  ]"
expect "Direct leak of 4321 byte(s) in 1 object(s)"
expect "plantLeak"
expect "SUMMARY: AddressSanitizer: 4321 byte(s) leaked in 1 allocation(s)."
[ $status -eq 0 ] || sed 's/^/  | /' "$out" >&2
exit $status
