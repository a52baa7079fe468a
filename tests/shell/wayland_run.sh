#!/usr/bin/env bash
# The program in a Wayland session that offers XWayland, as GNOME and KDE
# start them: a headless weston with XWayland, the session's variables set,
# no platform chosen. The program must run as an X client (so the window
# rules of X11 hold), ask for the panel's and the veil's saved places and
# be shown there, and quit through the close box with code 0, keeping
# those places.
#   wayland_run.sh <program> <x_close>
set -uo pipefail
program=$1
closer=$2
for tool in weston Xwayland xdotool xprop xwininfo; do
  command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done

runtime= home= compositor= pid=
stop_all() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
  if [ -n "$compositor" ]; then
    # A compositor that does not end within 5 s of being asked is killed.
    kill "$compositor" 2>/dev/null
    for _ in $(seq 1 50); do kill -0 "$compositor" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$compositor" 2>/dev/null
  fi
  wait 2>/dev/null
  rm -rf "$runtime" "$home"
  pid= compositor=
}
trap stop_all EXIT
fail() {
  echo "wayland run: $1" >&2
  [ -f "$home/run.log" ] && sed 's/^/  | /' "$home/run.log" >&2
  return 1
}

# Where the server has a window's inside; the window manager's frame
# (border and title bar) lies between the saved place and that.
inside() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'; }
near() { # x y saved_x saved_y
  [ "$1" -ge "$3" ] && [ "$1" -le $(($3 + 48)) ] && [ "$2" -ge "$4" ] && [ "$2" -le $(($4 + 64)) ]
}
# The place a window asks the window manager for.
asked() { xprop -id "$1" WM_NORMAL_HINTS | sed -n 's/.*user specified location: \([0-9-]*\), \([0-9-]*\).*/\1,\2/p'; }

# One run: 0 passed, 1 failed, 2 the compositor left a window at its own
# default place although the window asked for its saved one (weston's X11
# window manager reads the hints after mapping and sometimes loses them).
one_run() {
  runtime=$(mktemp -d)
  chmod 700 "$runtime"
  home=$(mktemp -d)
  XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --xwayland --socket=quorvane-test \
    --width=1920 --height=1080 --no-config --log="$runtime/weston.log" >"$runtime/weston.out" 2>&1 &
  compositor=$!
  local display= _
  for _ in $(seq 1 150); do
    display=$(grep -o 'xserver listening on display :[0-9]*' "$runtime/weston.log" 2>/dev/null | grep -o ':[0-9]*$')
    [ -n "$display" ] && [ -S "$runtime/quorvane-test" ] && break
    sleep 0.1
  done
  [ -n "$display" ] || { fail "weston gave no XWayland display"; return 1; }

  local prefs="$home/.local/share/fr.brenlow.Quorvane Datas"
  mkdir -p "$home/.config" "$prefs"
  printf '%s :@: %s\n' \
    "Date Launch" "$(date -u '+%Y-%m-%d %H:%M:%S')" \
    "Chemin DossImgCapt" "/$(printf '%s' "$home" | tr / '\\')\\" \
    "Deja Envoye Don 01" "True" \
    "Auto Check Update" "False" \
    "Fenetre WinMain" "300,200" \
    "BevButt Front" "True" \
    "WinTransp PleinEcran" "False" \
    "Fenetre WinTransp" "700,450,640,360" >"$prefs/Quorvane Prefs.txt"

  env -u QT_QPA_PLATFORM HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_RUNTIME_DIR="$runtime" XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=quorvane-test DISPLAY="$display" \
    "$program" >"$home/run.log" 2>&1 &
  pid=$!

  export DISPLAY=$display
  shown() { xdotool search --all --onlyvisible --pid "$pid" --name "$1" 2>/dev/null; }
  local panel= veil=
  for _ in $(seq 1 200); do
    panel=$(shown '^Quorvane-ZuzuvAdazid$' | head -1)
    # The veil: the program's other window shown at start.
    veil=$(shown '' | grep -vx "${panel:-none}" | head -1)
    [ -n "$panel" ] && [ -n "$veil" ] && break
    kill -0 "$pid" 2>/dev/null || { fail "the program ended at start"; return 1; }
    sleep 0.1
  done
  [ -n "$panel" ] || { fail "no panel among XWayland's windows: the program did not run on X11"; return 1; }
  [ -n "$veil" ] || { fail "no veil among XWayland's windows"; return 1; }

  [ "$(asked "$panel")" = 300,200 ] || { fail "the panel asks for $(asked "$panel"), not 300,200"; return 1; }
  [ "$(asked "$veil")" = 700,450 ] || { fail "the veil asks for $(asked "$veil"), not 700,450"; return 1; }
  local px py vx vy vw vh
  placed() {
    read -r px py _ _ <<<"$(inside "$panel")"
    read -r vx vy vw vh <<<"$(inside "$veil")"
    near "$px" "$py" 300 200 && near "$vx" "$vy" 700 450
  }
  for _ in $(seq 1 50); do placed && break; sleep 0.1; done
  if ! placed; then
    if near "$px" "$py" 0 0 || near "$vx" "$vy" 0 0; then
      echo "wayland run: the compositor placed a window at its own default corner (panel $px,$py, veil $vx,$vy)"
      return 2
    fi
    fail "the panel is at $px,$py and the veil at $vx,$vy, not at their saved places"
    return 1
  fi
  [ "$vw" = 640 ] && [ "$vh" = 360 ] || { fail "the veil is ${vw}x$vh, not 640x360"; return 1; }

  # The panel's close box, as the window manager passes it on (the
  # compositor has no input devices to click it with).
  "$closer" "$panel" || { fail "the close could not be sent"; return 1; }
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && { fail "the program did not end within 10 s of the close"; return 1; }
  wait "$pid"
  local code=$?
  pid=
  [ $code -eq 0 ] || { fail "exit code $code"; return 1; }
  grep -q "^Fenetre WinMain :@: 300,200$" "$prefs/Quorvane Prefs.txt" || { fail "the panel's place was not kept"; return 1; }
  grep -q "^Fenetre WinTransp :@: 700,450,640,360$" "$prefs/Quorvane Prefs.txt" ||
    { fail "the veil's place was not kept"; return 1; }
  echo "wayland run: the panel and the veil at their places on XWayland, quit with code 0"
}

for attempt in 1 2 3 4 5; do
  one_run
  result=$?
  stop_all
  [ $result -ne 2 ] && exit $result
done
echo "wayland run: the compositor lost the windows' places five times" >&2
exit 1
