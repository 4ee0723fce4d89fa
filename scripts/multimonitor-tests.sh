#!/usr/bin/env bash
# Runs the monitor-layout tests (multimon_tests.exe of the win64 build) once for each desktop of
# several monitors. Wine takes its monitors from the X display when a session starts, so every
# layout gets X servers of its own (an Xephyr with one screen per monitor, joined by Xinerama,
# nested in an Xvfb) and a Wine session of its own, in a prefix kept for these tests
# (build/wineprefix-multimon; created on first use).
#   GLIMPSO_MULTIMON_TESTS  the test program (default: build/win64/bin/multimon_tests.exe)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

exe=${GLIMPSO_MULTIMON_TESTS:-$root/build/win64/bin/multimon_tests.exe}
if [ ! -f "$exe" ]; then
  echo "multimonitor-tests: $exe not found; build the win64 preset first" >&2
  exit 1
fi

export WINEPREFIX=$root/build/wineprefix-multimon
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml=;winealsa.drv,winepulse.drv=d"
WINE64=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver
X11_KEY='HKCU\Software\Wine\X11 Driver'

work=$(mktemp -d)
x_pids=()

stop_x() {
  local pid
  for pid in "${x_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${x_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  x_pids=()
}
cleanup() {
  "$WINESERVER" -k >/dev/null 2>&1 || true
  stop_x
  rm -rf "$work"
}
trap cleanup EXIT

# Starts an X server with -displayfd and sets x_display to its display number. Runs in this
# shell, not in a command substitution, so that x_pids keeps the server for stop_x.
start_x_server() {
  local fd_file=$work/displayfd
  : >"$fd_file"
  "$@" -displayfd 3 -nolisten tcp 3>"$fd_file" >"$work/x.log" 2>&1 &
  x_pids+=($!)
  for _ in $(seq 200); do
    if [ -s "$fd_file" ]; then
      x_display=$(head -1 "$fd_file")
      return
    fi
    sleep 0.05
  done
  echo "multimonitor-tests: $1 did not start:" >&2
  cat "$work/x.log" >&2
  return 1
}

# One screen per monitor, side by side from the left.
start_desktop() {
  local screens=() size
  for size in "$@"; do screens+=(-screen "$size"); done
  start_x_server Xvfb -screen 0 4096x1200x24 || return 1
  DISPLAY=:$x_display start_x_server Xephyr "${screens[@]}" +xinerama -extension RANDR || return 1
  export DISPLAY=:$x_display
}

# run_layout NAME PRIMARY SCREEN... (called in an || list, where set -e does not act: every
# step checks its own result): PRIMARY is Wine's PrimaryMonitor (the number of the Xinerama
# screen to make primary), or "-" for Wine's default, the first screen.
run_layout() {
  local name=$1 primary=$2
  shift 2
  echo "== monitors: $name ($*)"
  start_desktop "$@" || return 1

  # The primary monitor is read when a session starts: set it in a session of its own.
  "$WINESERVER" -k >/dev/null 2>&1 || true
  if [ "$primary" = - ]; then
    "$WINE64" reg.exe delete "$X11_KEY" /v PrimaryMonitor /f </dev/null >/dev/null 2>&1 || true
  else
    "$WINE64" reg.exe add "$X11_KEY" /v PrimaryMonitor /t REG_SZ /d "$primary" /f </dev/null >/dev/null 2>&1 ||
      { echo "multimonitor-tests: could not set the primary monitor" >&2; return 1; }
  fi
  "$WINESERVER" -k >/dev/null 2>&1 || true

  # wine's services are started up front, so that they do not hold the test's output open.
  "$WINESERVER" -p
  "$WINE64" rundll32.exe user32.dll,GetDesktopWindow </dev/null >/dev/null 2>&1 || true
  local status=0
  GLIMPSO_MONITOR_LAYOUT=$name "$WINE64" "$exe" --gtest_brief=1 </dev/null >"$work/out" 2>&1 || status=$?
  cat "$work/out"
  if grep -q '^\[  SKIPPED \]' "$work/out"; then
    echo "multimonitor-tests: tests were skipped in layout $name" >&2
    status=1
  fi
  "$WINESERVER" -k >/dev/null 2>&1 || true
  stop_x
  return $status
}

failed=()
run_layout second-left 1 1280x1024 1024x768 || failed+=(second-left)
run_layout second-right - 1024x768 800x600 || failed+=(second-right)

if [ ${#failed[@]} -gt 0 ]; then
  echo "multimonitor-tests: failed layouts: ${failed[*]}" >&2
  exit 1
fi
echo "multimonitor-tests: all layouts passed"
