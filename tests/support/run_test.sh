#!/usr/bin/env bash
# Runs one test program with its arguments (CTest's launcher of the test
# programs in the sanitizers' build) and exits as it did, with one exception.
# LeakSanitizer's own tracer, which stops the threads for the leak check at
# the program's end, sometimes dies on its own ("Tracer caught signal",
# "LeakSanitizer has encountered a fatal error"): a run that failed that
# way after every test in it had passed is run once more, said so in the
# output, and the second run's result is the one given. A run with a failed
# test, or one whose output does not show that every test passed, is never
# run again.
#   run_test.sh PROGRAM [ARGUMENTS...]
set -uo pipefail

case " $* " in
*" --gtest_list_tests "*) exec "$@" ;; # the tests' discovery
esac

log=$(mktemp "${TMPDIR:-/tmp}/qv-test-XXXXXX.log")
trap 'rm -f "$log"' EXIT

"$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}

tracer_crashed() {
  grep -qE "Tracer caught signal|LeakSanitizer has encountered a fatal error" "$log"
}
every_test_passed() {
  grep -qE '^\[  PASSED  \] [0-9]+ tests?\.' "$log" && ! grep -qE '^\[  FAILED  \]' "$log"
}

if [ "$status" -ne 0 ] && tracer_crashed && every_test_passed; then
  echo "== LeakSanitizer's tracer failed after every test had passed (exit status $status): running the test again"
  "$@"
  status=$?
fi
exit "$status"
