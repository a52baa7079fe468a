# Shared by the set-up scripts: install what the build needs, configure, build.
# Sourced, not run.

QV_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

QV_PACKAGES=(
  cmake ninja-build g++ clang pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libgl-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth openssl libx11-6 libxtst6 tidy
  openbox wmctrl xdotool pulseaudio gdb qt6-translations-l10n libx11-dev
  scrot libimage-exiftool-perl x11-xkb-utils
  qt6-wayland weston xwayland x11-utils dbus-daemon chromium
)

# Installs the Debian packages that are missing (and only those).
qv_install_packages() {
  local missing=() pkg
  for pkg in "${QV_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# qv_build <build folder> <cmake options...>
# qv_build <build folder> --target <target>... -- <cmake options...>
# Configures and builds everything, or only the targets named.
qv_build() {
  local dir=$1
  shift
  local targets=()
  if [ "${1:-}" = --target ]; then
    shift
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
      targets+=(--target "$1")
      shift
    done
    [ "${1:-}" = -- ] && shift
  fi
  cmake -S "$QV_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "${QV_JOBS:-$(nproc)}" "${targets[@]}"
}

# Starts Xvfb on a free display and exports DISPLAY; stops it when the
# calling script exits. The wait for the server is bounded.
qv_start_xvfb() {
  local n=90 i
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  QV_XVFB_PID=$!
  trap 'kill $QV_XVFB_PID 2>/dev/null' EXIT
  for i in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X$n" ] && break
    sleep 0.1
  done
  [ -e "/tmp/.X11-unix/X$n" ] || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=":$n"
}
