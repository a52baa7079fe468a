#!/usr/bin/env bash
# A test program on Wayland itself: a headless weston without XWayland, Qt's
# Wayland platform, no X display.
#   wayland_native_run.sh <test program> [its arguments...]
set -uo pipefail
command -v weston >/dev/null || { echo "no weston: skipped"; exit 77; }
compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null ||
  { echo "no Qt Wayland platform (qt6-wayland): skipped"; exit 77; }

runtime=$(mktemp -d)
chmod 700 "$runtime"
compositor=
stop_all() {
  if [ -n "$compositor" ]; then
    kill "$compositor" 2>/dev/null
    for _ in $(seq 1 50); do kill -0 "$compositor" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$compositor" 2>/dev/null
    wait "$compositor" 2>/dev/null
  fi
  rm -rf "$runtime"
}
trap stop_all EXIT

# The pixman renderer: the compositor draws, so the windows get their
# frames and can be looked at (weston-screenshooter, weston started with
# --debug).
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --use-pixman --socket=quorvane-native \
  --width=1920 --height=1080 --no-config --log="$runtime/weston.log" >"$runtime/weston.out" 2>&1 &
compositor=$!
for _ in $(seq 1 150); do
  [ -S "$runtime/quorvane-native" ] && break
  kill -0 "$compositor" 2>/dev/null || break
  sleep 0.1
done
[ -S "$runtime/quorvane-native" ] || { echo "weston did not start" >&2; sed 's/^/  | /' "$runtime/weston.log" >&2; exit 1; }

# The socket by its whole path: a test program makes a runtime folder of
# its own.
env -u DISPLAY QT_QPA_PLATFORM=wayland XDG_RUNTIME_DIR="$runtime" XDG_SESSION_TYPE=wayland \
  WAYLAND_DISPLAY="$runtime/quorvane-native" "$@"
