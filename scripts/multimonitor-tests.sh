#!/usr/bin/env bash
# Runs the monitor-layout tests (multimon_tests.exe of the win64 build) once for each desktop of
# several monitors. Wine takes its monitors from the X display when a session starts, so every
# layout gets X servers of its own (an Xephyr with one screen per monitor, joined by Xinerama,
# nested in an Xvfb) and a Wine session of its own, in a prefix kept for these tests
# (build/wineprefix-multimon, made explicitly on first use). A layout that fails ends its session
# and its X servers before the next begins.
#   GLIMPSO_MULTIMON_TESTS  the test program (default: build/win64/bin/multimon_tests.exe)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

exe=${GLIMPSO_MULTIMON_TESTS:-$root/build/win64/bin/multimon_tests.exe}
if [ ! -f "$exe" ]; then
  echo "multimonitor-tests: $exe not found; build the win64 preset first" >&2
  exit 1
fi

source "$root/scripts/lib/wine.sh"
wine_env "$root/build/wineprefix-multimon"
X11_KEY='HKCU\Software\Wine\X11 Driver'

work=$(mktemp -d)
at_exit rm -rf "$work"
at_exit wine_session_end

# One screen per monitor, side by side from the left.
start_desktop() {
  local screens=() size
  for size in "$@"; do screens+=(-screen "$size"); done
  start_x_server Xvfb -screen 0 4096x1200x24 || return 1
  DISPLAY=:$x_display start_x_server Xephyr "${screens[@]}" +xinerama -extension RANDR || return 1
  export DISPLAY=:$x_display
}

# run_layout NAME PRIMARY SCREEN...: PRIMARY is Wine's PrimaryMonitor (the number of the
# Xinerama screen to make primary), or "-" for Wine's default, the first screen. Whatever the
# result, the layout's session and X servers end with it.
run_layout() {
  local status=0
  echo "== monitors: $1 (${*:3})"
  layout_steps "$@" || status=$?
  wine_session_end
  return $status
}

# Called in an || list, where set -e does not act: every step checks its own result.
layout_steps() {
  local name=$1 primary=$2 log=$work/reg.log
  shift 2
  start_desktop "$@" || return 1
  make_wine_prefix || return 1

  # The primary monitor is read when a session starts: set it in a session of its own.
  end_wine_session
  if [ "$primary" = - ]; then
    "$WINE64" reg.exe delete "$X11_KEY" /v PrimaryMonitor /f </dev/null >/dev/null 2>&1 || true
  else
    "$WINE64" reg.exe add "$X11_KEY" /v PrimaryMonitor /t REG_SZ /d "$primary" /f </dev/null >"$log" 2>&1 ||
      { echo "multimonitor-tests: could not set the primary monitor: $(tr -d '\r' <"$log")" >&2; return 1; }
  fi
  end_wine_session

  start_wine_session
  local status=0
  GLIMPSO_MONITOR_LAYOUT=$name "$WINE64" "$exe" --gtest_brief=1 </dev/null >"$work/out" 2>&1 || status=$?
  cat "$work/out"
  if grep -q '^\[  SKIPPED \]' "$work/out"; then
    echo "multimonitor-tests: tests were skipped in layout $name" >&2
    status=1
  fi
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
