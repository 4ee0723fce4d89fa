#!/usr/bin/env bash
# Every test: set-up, the native build under AddressSanitizer and UBSan (unit tests, fuzz corpus
# replay), a short run of every fuzz target, the Windows build with its unit and end-to-end tests
# under Wine (on one monitor, then on desktops of several), and the release: the clean 64-bit and
# 32-bit builds, their zips and the installer (scripts/release-check.sh). The plain native preset
# runs the same tests without the sanitizers (ctest --preset native), for the benchmarks' build.
# Each step's heading gives the minutes since the start.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
started=$SECONDS
step() { printf '== %s (at %d:%02d)\n' "$1" $(((SECONDS - started) / 60)) $(((SECONDS - started) % 60)); }

bash scripts/setup.sh
bash scripts/deps.sh

# The release's clean 64-bit build compiles what the win64 preset has compiled, with the same
# flags: through ccache it costs a link.
export CCACHE_BASEDIR=$root CCACHE_DIR=${CCACHE_DIR:-$root/build/ccache}
export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache

for preset in native-asan win64; do
  step "build $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done

step "fuzzing: every parser of outside input, a few seconds each"
# A fixed seed: these seconds retrace the start of the longer runs made before each commit
# (GLIMPSO_FUZZ_SEED=1 bash scripts/fuzz.sh 60), so the answer does not change from run to run.
GLIMPSO_FUZZ_SEED=1 bash scripts/fuzz.sh 5
step "tests: native under sanitizers"
ctest --preset native-asan
step "tests: Windows on desktops of several monitors"
bash scripts/multimonitor-tests.sh
step "tests: Windows under Wine"
# A small file system for the full-disk test of the capture (mounting needs root; without it
# that test is skipped).
small_disk=$(mktemp -d)
trap 'umount "$small_disk" 2>/dev/null; rmdir "$small_disk"' EXIT
if mount -t tmpfs -o size=64k tmpfs "$small_disk" 2>/dev/null; then
  export GLIMPSO_SMALL_DISK="Z:${small_disk//\//\\}"
fi
GLIMPSO_PRIVATE_X=1 bash scripts/wine-session.sh ctest --preset win64
step "release: the zips, the installer and the manifests; the 64-bit exe and the installer under Wine"
bash scripts/release-check.sh
step "all passed"
