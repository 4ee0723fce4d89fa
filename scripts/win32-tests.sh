#!/usr/bin/env bash
# The 32-bit build's tests under Wine's 32-bit loader, in a Wine session of their own (a 64-bit
# prefix with its 32-bit system, build/wineprefix-win32, on a private Xvfb): the Windows unit
# tests (core and win) and the end-to-end tests of the capture, the settings and the simulator
# link. Where this machine runs no 32-bit programs, or Wine's 32-bit loader is missing
# (scripts/setup.sh installs it where it can), says so in one line and ends with exit code 0.
#   bash scripts/win32-tests.sh [--build]    --build: builds them first (win32 preset, at a lower
#                                            priority)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
source scripts/lib/wine.sh
source scripts/lib/runs-32bit.sh

if why=$(why_no_win32_tests); then
  echo "win32-tests: $why"
  exit 0
fi
if [ "${1:-}" = --build ]; then
  cmake --preset win32 >/dev/null
  nice -n 10 cmake --build --preset win32 --target core_tests win_tests e2e_tests
fi

# The end-to-end suites of the capture, the settings and the simulator link (FSUIPC's IPC and
# X-Plane's UDP); the rest of the program is the 64-bit build's, compiled from the same sources.
e2e='^(CaptureTest|SettingsTest|PositionTest|SimulatorPosition|SimulatorLinks|XPlaneLink|IpcOpen|IpcBatchTest|IpcTimeout)\.'

# A prefix of their own, made after the 32-bit loader: one made before holds no 32-bit system,
# and Wine does not add it later.
prefix=$root/build/wineprefix-win32
if [ -d "$prefix" ] && [ ! -f "$prefix/drive_c/windows/syswow64/kernel32.dll" ]; then
  echo "win32-tests: $prefix holds no 32-bit system (made before wine32): made anew"
  rm -rf "$prefix" "$prefix.home"
fi
wine_session_begin "$prefix" private-x
[ -f "$prefix/drive_c/windows/syswow64/kernel32.dll" ] ||
  { echo "win32-tests: $prefix holds no 32-bit system: is wine32:i386 whole?" >&2; exit 1; }
status=0
ctest --preset win32 -L '^(core|win)$' || status=1
ctest --preset win32 -L '^e2e$' -R "$e2e" || status=1
exit $status
