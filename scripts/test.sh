#!/usr/bin/env bash
# Every test: set-up, the native build under AddressSanitizer and UBSan (unit tests, fuzz corpus
# replay), a short run of every fuzz target, the Windows build with its unit and end-to-end tests
# under Wine (on one monitor, then on desktops of several), the 32-bit build's unit tests and the
# end-to-end tests of its capture, settings and simulator link under Wine's 32-bit loader (where
# the machine runs 32-bit programs: scripts/win32-tests.sh), and the release: the clean 64-bit and
# 32-bit builds, their zips and the installer (scripts/release-check.sh). The plain native preset
# runs the same tests without the sanitizers (ctest --preset native), for the benchmarks' build.
#
# The Wine tests mostly wait (on windows, the clipboard, clocks), the rest mostly computes: once
# the Windows build is there, its tests run in their own Wine session in the background, and so
# do the 32-bit build and its tests in another, while the rest builds and runs at a lower
# priority; their output follows at the end. Each step's
# heading gives the minutes since the start; the last line the total.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
started=$SECONDS
clock() { printf '%d:%02d' $(((SECONDS - started) / 60)) $(((SECONDS - started) % 60)); }
step() { printf '== %s (at %s)\n' "$1" "$(clock)"; }

bash scripts/setup.sh
bash scripts/deps.sh

# The release's clean 64-bit build compiles what the win64 preset has compiled, with the same
# flags: through ccache it costs a link.
export CCACHE_BASEDIR=$root CCACHE_DIR=${CCACHE_DIR:-$root/build/ccache}
export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache

step "build win64"
cmake --preset win64 >/dev/null
cmake --build --preset win64

# A small file system for the full-disk test of the capture (mounting needs root; without it
# that test is skipped).
small_disk=$(mktemp -d)
wine_tests="" win32_tests=""
cleanup() {
  # On an early failure the Wine tests end too: each session (ctest, Xvfb, wine) is one group.
  [ -z "$wine_tests" ] || kill -- "-$wine_tests" 2>/dev/null || true
  [ -z "$win32_tests" ] || kill -- "-$win32_tests" 2>/dev/null || true
  umount "$small_disk" 2>/dev/null || true
  rmdir "$small_disk"
}
trap cleanup EXIT
if mount -t tmpfs -o size=64k tmpfs "$small_disk" 2>/dev/null; then
  export GLIMPSO_SMALL_DISK="Z:${small_disk//\//\\}"
fi

step "tests: Windows under Wine, in the background (their output comes at the end)"
wine_log=$root/build/wine-tests.log
GLIMPSO_PRIVATE_X=1 setsid bash scripts/wine-session.sh ctest --preset win64 >"$wine_log" 2>&1 &
wine_tests=$!

source scripts/lib/runs-32bit.sh
win32_log=$root/build/win32-tests.log
if why=$(why_no_win32_tests); then
  echo "test: $why"
else
  step "build win32 and run its tests under Wine's 32-bit loader, in the background (output at the end)"
  setsid bash scripts/win32-tests.sh --build >"$win32_log" 2>&1 &
  win32_tests=$!
fi

# What computes gives way to the Wine tests.
step "build native-asan"
cmake --preset native-asan >/dev/null
nice -n 10 cmake --build --preset native-asan

step "fuzzing: every parser of outside input, a few seconds each"
# A fixed seed: these seconds retrace the start of the longer runs made before each commit
# (GLIMPSO_FUZZ_SEED=1 bash scripts/fuzz.sh 60), so the answer does not change from run to run.
GLIMPSO_FUZZ_SEED=1 nice -n 10 bash scripts/fuzz.sh 5
step "tests: native under sanitizers"
# Their temporary files stay in the build folder: nothing of the machine's /tmp is read or left,
# and two runs on one machine never meet there. (Under Wine each prefix has its own.)
mkdir -p build/tmp
TMPDIR=$root/build/tmp nice -n 10 ctest --preset native-asan
step "tests: Windows on desktops of several monitors"
bash scripts/multimonitor-tests.sh
step "release: the zips, the installer and the manifests; the 64-bit exe and the installer under Wine"
nice -n 10 bash scripts/release-check.sh

step "tests: Windows under Wine (waiting for them to end)"
wine_status=0
wait "$wine_tests" || wine_status=$?
wine_tests=
cat "$wine_log"
[ "$wine_status" -eq 0 ] || { echo "test: the Windows tests under Wine failed (exit code $wine_status)" >&2; exit 1; }
if [ -n "$win32_tests" ]; then
  step "tests: the 32-bit build under Wine (waiting for them to end)"
  win32_status=0
  wait "$win32_tests" || win32_status=$?
  win32_tests=
  cat "$win32_log"
  [ "$win32_status" -eq 0 ] ||
    { echo "test: the 32-bit build's tests under Wine failed (exit code $win32_status)" >&2; exit 1; }
fi
step "all passed in $(clock)"
