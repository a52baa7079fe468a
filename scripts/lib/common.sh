# Shared by the set-up scripts: install what the build needs, configure, build.
# Sourced, not run.

QV_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

QV_PACKAGES=(
  cmake ninja-build g++ clang libclang-rt-14-dev clang-format clang-tidy clazy pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libgl-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth openssl libx11-6 libxtst6 tidy
  openbox icewm fluxbox xfwm4 metacity mutter kwin-x11 kwin-style-breeze libkf5globalaccel-bin i3
  wmctrl xdotool pulseaudio gdb qt6-translations-l10n libx11-dev
  scrot libimage-exiftool-perl x11-xkb-utils qt6-image-formats-plugins
  qt6-wayland weston xwayland x11-utils dbus-daemon chromium libtsan2
  fonts-dejavu-core fonts-urw-base35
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

# Starts one Xvfb on a free display (its PID appended to QV_XVFB_PIDS, its
# number in QV_XVFB_N), bounded. The server never resets between clients
# (-noreset): what one test leaves on the display, such as a window
# manager's check property on the root, is there for the next, so a test
# that trusts leftover state fails at once, not by chance.
QV_XVFB_PIDS=()
qv_xvfb_one() {
  local numfile i pid n=
  # Xvfb picks a free display itself and writes its number (-displayfd), so
  # two runs started together never share one.
  numfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$numfile" >/dev/null 2>&1 &
  pid=$!
  QV_XVFB_PIDS+=("$pid")
  for i in $(seq 1 100); do
    n=$(tr -dc 0-9 <"$numfile")
    [ -n "$n" ] && [ -e "/tmp/.X11-unix/X$n" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$numfile"
  [ -n "$n" ] && [ -e "/tmp/.X11-unix/X$n" ] || { echo "Xvfb did not start" >&2; return 1; }
  QV_XVFB_N=$n
}

# Starts Xvfb on a free display and exports DISPLAY; stops it when the
# calling script exits.
qv_start_xvfb() {
  trap 'kill ${QV_XVFB_PIDS[*]} 2>/dev/null' EXIT
  qv_xvfb_one || return 1
  QV_XVFB_PID=${QV_XVFB_PIDS[0]}
  export DISPLAY=":$QV_XVFB_N"
}

# Starts K Xvfbs (QV_X_DISPLAYS, 4 by default), each as qv_start_xvfb does,
# and writes CTest's resource file naming them (QV_X_DISPLAYS_FILE,
# exported, which the build hands to CTest; removed at exit): each X test
# is given one display of its own (resource "display", one slot each), so
# the X tests run side by side. DISPLAY is
# the first, for what runs outside CTest's allocation (the tests'
# discovery). All are stopped when the calling script exits.
qv_start_xvfbs() {
  local k=${QV_X_DISPLAYS:-4} i entries= first=
  [[ "$k" =~ ^[1-9][0-9]*$ ]] || { echo "QV_X_DISPLAYS must be a positive number, not '$k'" >&2; return 1; }
  export QV_X_DISPLAYS_FILE
  QV_X_DISPLAYS_FILE=$(mktemp "${TMPDIR:-/tmp}/qv-displays-XXXXXX.json")
  trap 'kill ${QV_XVFB_PIDS[*]} 2>/dev/null; rm -f "$QV_X_DISPLAYS_FILE"' EXIT
  for i in $(seq 1 "$k"); do
    qv_xvfb_one || return 1
    first=${first:-$QV_XVFB_N}
    entries+="${entries:+,}{\"id\":\"$QV_XVFB_N\",\"slots\":1}"
  done
  QV_XVFB_PID=${QV_XVFB_PIDS[0]}
  export DISPLAY=":$first"
  printf '{"version":{"major":1,"minor":0},"local":[{"display":[%s]}]}\n' "$entries" >"$QV_X_DISPLAYS_FILE"
}

# What the repository holds at its top: a new entry is added here on purpose,
# so a stray file (a test's output, a dump) is not committed by accident.
QV_ROOT_NAMES=(.ci .clang-format .gitignore CMakeLists.txt README.md bench cmake docs fuzz resources scripts src tests)

# Fails, naming them, when the repository tracks anything at its top that is
# not in QV_ROOT_NAMES.
qv_check_root() {
  local name allowed names stray=()
  names=$(git -C "$QV_ROOT" ls-files | cut -d/ -f1 | sort -u) || { echo "Could not list the repository's files" >&2; return 1; }
  while IFS= read -r name; do
    for allowed in "${QV_ROOT_NAMES[@]}"; do
      [ "$name" = "$allowed" ] && continue 2
    done
    stray+=("$name")
  done <<<"$names"
  [ ${#stray[@]} -eq 0 ] && return 0
  echo "Not the project's files, at the top of the repository (remove them, or add them to QV_ROOT_NAMES in scripts/lib/common.sh):" >&2
  printf '  %s\n' "${stray[@]}" >&2
  return 1
}

# Our own C++ files (sources, tests, benchmarks, fuzz targets, build
# helpers): tracked, or new and not ignored. NUL-separated paths relative to QV_ROOT.
qv_cxx_files() {
  local f
  git -C "$QV_ROOT" ls-files -z --cached --others --exclude-standard -- src tests bench fuzz cmake |
    while IFS= read -r -d '' f; do
      case $f in
      *.cpp | *.h) if [ -f "$QV_ROOT/$f" ]; then printf '%s\0' "$f"; fi ;;
      esac
    done
}

# Fails, naming them, when some of our C++ files are not laid out as
# .clang-format says (scripts/format lays them out).
qv_check_format() {
  command -v clang-format >/dev/null || { echo "clang-format is not installed" >&2; return 1; }
  local unformatted
  # One clang-format per file, so a file is named only by its own result.
  unformatted=$(cd "$QV_ROOT" && qv_cxx_files |
    xargs -0 -r -n 1 -P "${QV_JOBS:-$(nproc)}" sh -c 'clang-format --dry-run --Werror "$1" >/dev/null 2>&1 || echo "$1"' sh |
    sort) || { echo "Could not list or check the C++ files" >&2; return 1; }
  [ -z "$unformatted" ] && return 0
  echo "Not formatted as .clang-format says ($(clang-format --version)); scripts/format formats them:" >&2
  sed 's/^/  /' <<<"$unformatted" >&2
  return 1
}
