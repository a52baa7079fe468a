#!/usr/bin/env bash
# The test launcher's rule (run_test.sh), on stand-ins for a test program
# that print what GoogleTest and LeakSanitizer print: only a run whose every
# test passed and whose tracer then crashed is run again, once, and it says
# so; its second run's result is the one given.
#   run_test_check.sh LAUNCHER
set -uo pipefail
launcher=$1
dir=$(mktemp -d "${TMPDIR:-/tmp}/qv-launcher-XXXXXX")
trap 'rm -rf "$dir"' EXIT

# A stand-in: its runs, one word each in the list given ("passed",
# "failed", "tracer" = passed then the tracer's crash, "failed-tracer"),
# the run's number kept in a file.
cat >"$dir/stand_in.sh" <<'EOF'
#!/usr/bin/env bash
runs=$1 count=$2
n=$(($(cat "$count" 2>/dev/null || echo 0) + 1))
echo "$n" >"$count"
what=$(echo "$runs" | cut -d, -f"$n")
case $what in
passed | tracer) echo "[  PASSED  ] 3 tests." ;;
failed | failed-tracer) echo "[  PASSED  ] 2 tests."; echo "[  FAILED  ] 1 test, listed below:" ;;
esac
case $what in
tracer | failed-tracer)
  echo "Tracer caught signal 11: addr=0x0 pc=0x0 sp=0x0" >&2
  echo "==1==LeakSanitizer has encountered a fatal error." >&2
  exit 1
  ;;
failed) exit 1 ;;
esac
exit 0
EOF

status=0
# check RUNS EXPECTED_STATUS EXPECTED_RUNS SAID: SAID is 1 when the
# launcher must say that it runs the test again.
check() {
  local runs=$1 want=$2 wantRuns=$3 said=$4 got count="$dir/count.$1"
  rm -f "$count"
  bash "$launcher" bash "$dir/stand_in.sh" "$runs" "$count" >"$dir/out" 2>&1
  got=$?
  local ran
  ran=$(cat "$count")
  local told=0
  grep -q "running the test again" "$dir/out" && told=1
  if [ "$got" != "$want" ] || [ "$ran" != "$wantRuns" ] || [ "$told" != "$said" ]; then
    echo "FAILED: runs $runs: exit status $got (expected $want), $ran run(s) (expected $wantRuns), told $told"
    cat "$dir/out"
    status=1
  else
    echo "ok: runs $runs: exit status $got after $ran run(s)"
  fi
}
check passed 0 1 0
check failed 1 1 0
check tracer,passed 0 2 1
check tracer,failed 1 2 1
check tracer,tracer 1 2 1
check failed-tracer,passed 1 1 0
exit $status
