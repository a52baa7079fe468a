#!/usr/bin/env bash
# The optimised program's quit, as a user meets it, several times over:
# under a private Xvfb with a window manager (openbox, or the one
# QV_QUIT_CHECK_WM names: icewm, xfwm4, fluxbox, metacity, mutter, kwin,
# i3, each on a session bus of its own), a fresh home whose
# preferences (as an earlier run wrote them) open the veil at start; the
# panel shows, a sound plays (a click on the size read-out), and the panel
# is closed through the window manager. Each run must end by itself with
# exit code 0 within a bound, having written the veil's windowed rectangle
# where the program put it (whatever the window manager did with it); a crash or a hang fails, with the program's
# output and a backtrace. With "menu" the quit item (Fichier > Quitter) ends
# the program instead; "both" alternates the two.
#   scripts/lib/quit_check.sh <program> [runs] [close|menu|both]
set -uo pipefail
source "$(dirname "$0")/common.sh"

program=$1
runs=${2:-5}
how=${3:-close}
[ -x "$program" ] || { echo "quit check: no program at $program" >&2; exit 2; }
qv_start_xvfb || exit 2
wm_name=${QV_QUIT_CHECK_WM:-openbox}
wm_home=$(mktemp -d)
case $wm_name in
  openbox) wm_command=(openbox --sm-disable) ;;
  icewm | xfwm4 | metacity) wm_command=("$wm_name" --replace) ;;
  fluxbox) wm_command=(fluxbox) ;;
  i3) wm_command=(i3 -c "$wm_home/i3.config") ;;
  mutter) wm_command=(mutter --x11 --replace) ;;
  kwin) wm_command=(kwin_x11 --replace) ;;
  *) echo "quit check: no window manager named $wm_name" >&2; exit 2 ;;
esac
bus=
if [ "$wm_name" != openbox ]; then
  # A bus of the run's own, so that the window manager starts nothing on
  # the machine's.
  read -r bus_address bus < <(dbus-daemon --session --fork --print-address=1 --print-pid=1 | tr '\n' ' ')
  export DBUS_SESSION_BUS_ADDRESS=$bus_address
fi
# i3's own configuration without what it starts besides itself (its first
# configuration window would take the keyboard).
[ "$wm_name" = i3 ] && grep -v '^exec' /etc/i3/config >"$wm_home/i3.config"
HOME=$wm_home XDG_CONFIG_HOME="$wm_home/.config" "${wm_command[@]}" >/dev/null 2>&1 &
wm=$!
trap 'kill $wm $bus $QV_XVFB_PID 2>/dev/null; rm -rf "$wm_home"' EXIT
# The window manager is ready once it has taken the root window.
for _ in $(seq 1 100); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
wmctrl -m >/dev/null 2>&1 || { echo "quit check: $wm_name did not start" >&2; exit 2; }

# A sound server with a silent output, so the sounds really load and play
# (without an audio device Qt makes no sample at all, and the quit's
# sound path is never taken).
runtime=$(mktemp -d)
chmod 700 "$runtime"
pa=
if command -v pulseaudio >/dev/null; then
  HOME=$runtime XDG_RUNTIME_DIR=$runtime pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit \
    --disable-shm=yes -L module-null-sink -L module-native-protocol-unix >"$runtime/pulseaudio.log" 2>&1 &
  pa=$!
  for _ in $(seq 1 50); do [ -S "$runtime/pulse/native" ] && break; sleep 0.1; done
fi
[ -S "$runtime/pulse/native" ] || echo "quit check: no sound server, the sounds play nowhere" >&2
trap 'kill $wm $bus $QV_XVFB_PID $pa 2>/dev/null; wait 2>/dev/null; rm -rf "$runtime" "$wm_home"' EXIT

# waits_for <tenths of a second> <command...>: true once the command is.
waits_for() {
  local n=$1 i
  shift
  for i in $(seq 1 "$n"); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  "$@" >/dev/null 2>&1
}

# The veil's windowed rectangle an earlier run wrote.
veil_rect=600,300,320,200

fresh_home() {
  local home prefs
  home=$(mktemp -d)
  prefs="$home/.local/share/fr.brenlow.Quorvane Datas"
  mkdir -p "$home/.config" "$prefs"
  # An earlier run's file: no first-run window, no reminder, no update
  # check, the home as capture folder (in the program's path text), the
  # veil shown at start.
  printf '%s :@: %s\n' \
    "Date Launch" "$(date -u '+%Y-%m-%d %H:%M:%S')" \
    "Chemin DossImgCapt" "/$(printf '%s' "$home" | tr / '\\')\\" \
    "Deja Envoye Don 01" "True" \
    "Auto Check Update" "False" \
    "BevButt Front" "True" \
    "Fenetre WinTransp" "$veil_rect" >"$prefs/Quorvane Prefs.txt"
  echo "$home"
}

backtrace_of() { # pid
  timeout 30 gdb -q -batch -p "$1" -ex "thread apply all bt 25" 2>/dev/null | grep -E "^(Thread|#)" | head -80
}

# A crash once seen is run again under the debugger for its backtrace.
crash_backtrace() { # home
  HOME=$1 XDG_CONFIG_HOME="$1/.config" XDG_DATA_HOME="$1/.local/share" XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb \
    timeout 60 gdb -q -batch -ex run -ex "thread apply all bt 25" --args "$program" 2>&1 |
    grep -E "^(Thread|#|Program received)" | head -80 &
  local gdbjob=$!
  sleep 4
  local win
  win=$(xdotool search --name "Quorvane-" 2>/dev/null | head -1)
  [ -n "$win" ] && wmctrl -i -c "$(printf '0x%08x' "$win")"
  wait $gdbjob
}

one_run() { # number, close|menu
  local n=$1 way=$2 home log pid panel code
  home=$(fresh_home)
  log="$home/run.log"
  HOME=$home XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR=$runtime MALLOC_PERTURB_=165 \
    QT_QPA_PLATFORM=xcb "$program" >"$log" 2>&1 &
  pid=$!
  fail() {
    echo "quit check, run $n: $1" >&2
    sed 's/^/  | /' "$log" >&2
    if kill -0 "$pid" 2>/dev/null; then
      echo "  backtrace of the live program:" >&2
      backtrace_of "$pid" | sed 's/^/  | /' >&2
      kill -9 "$pid" 2>/dev/null
    fi
    rm -rf "$home"
    return 1
  }
  panel_id() { xdotool search --all --pid "$pid" --name "^Quorvane-ZuzuvAdazid$" 2>/dev/null | head -1; }
  panel_shown() { [ -n "$(panel_id)" ]; }
  # The veil: a second visible window of the program, shown at start.
  veil_shown() { [ "$(xdotool search --all --onlyvisible --pid "$pid" '' 2>/dev/null | wc -l)" -ge 2 ]; }
  waits_for 150 panel_shown || { fail "the panel did not show"; return 1; }
  panel=$(panel_id)
  waits_for 50 veil_shown || { fail "the veil did not show"; return 1; }
  sleep 0.3
  # A sound: the size read-out copies its text with a "Bip".
  xdotool mousemove --window "$panel" 137 36 click 1
  sleep 0.4
  if [ "$way" = menu ]; then
    # "Fichier" in the panel's menu bar, then the quit item's access key.
    xdotool mousemove --window "$panel" 25 10 click 1
    sleep 0.4
    xdotool key q
  else
    wmctrl -i -c "$(printf '0x%08x' "$panel")"
  fi
  local waited=0
  while kill -0 "$pid" 2>/dev/null && [ $waited -lt 100 ]; do sleep 0.1; waited=$((waited + 1)); done
  if kill -0 "$pid" 2>/dev/null; then
    fail "the program did not end within 10 s of the quit ($way)"
    return 1
  fi
  wait "$pid"
  code=$?
  if [ $code -ne 0 ]; then
    local what="exit code $code"
    [ $code -gt 128 ] && what="$what (signal $(kill -l $((code - 128)) 2>/dev/null))"
    echo "quit check, run $n: $what" >&2
    sed 's/^/  | /' "$log" >&2
    if [ $code -gt 128 ]; then
      echo "  the same start under the debugger:" >&2
      crash_backtrace "$(fresh_home)" | sed 's/^/  | /' >&2
    fi
    rm -rf "$home"
    return 1
  fi
  local written="$home/.local/share/fr.brenlow.Quorvane Datas/Quorvane Prefs.txt"
  if ! grep -q "BevButt Front :@: True" "$written"; then
    fail "the preferences were not written with the veil on"
    return 1
  fi
  if ! grep -qx "Fenetre WinTransp :@: $veil_rect" "$written"; then
    fail "the veil's windowed rectangle was not written as the program put it ($veil_rect): $(grep "Fenetre WinTransp" "$written")"
    return 1
  fi
  [ -n "${QV_QUIT_CHECK_LOG:-}" ] && sed "s/^/  run $n | /" "$log"
  rm -rf "$home"
  return 0
}

failed=0
for n in $(seq 1 "$runs"); do
  way=$how
  [ "$how" = both ] && way=$([ $((n % 2)) -eq 1 ] && echo close || echo menu)
  one_run "$n" "$way" || failed=$((failed + 1))
done
if [ $failed -ne 0 ]; then
  echo "quit check: $failed of $runs runs failed" >&2
  exit 1
fi
echo "quit check: $runs of $runs runs quit with code 0 under $wm_name ($how), the veil's rectangle written"
