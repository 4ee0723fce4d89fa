#!/usr/bin/env bash
# Builds the native preset, runs the imaging benchmarks (JPEG coding, preview, half-size scaler) (each case against its baseline, in one
# run, repetitions interleaved at random) and prints every ratio next to its target.
# Ratios are of the fastest repetition's CPU time: on a shared machine the slower repetitions and
# the wall clock mostly measure the neighbours. Coding in bands on every core against one thread
# can only be seen on the wall clock: those ratios are of the fastest repetition's wall-clock time,
# with the threads used beside them.
#   bash bench/imaging.sh [repetitions]    (default 9)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
repetitions=${1:-9}

cmake --preset native >/dev/null
cmake --build --preset native --target glimpso_bench hostile_files_bench decode_storm_bench >/dev/null

out=$(mktemp)
trap 'rm -f "$out"' EXIT
./build/native/bin/glimpso_bench \
  --benchmark_filter='HalfSize|Memcpy|SaveToJpgFile|PlainEncode|LoadFromJpgFile|PlainDecode|JpgPreview|FullDecodeThenHalve|InBands' \
  --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
  --benchmark_out="$out" --benchmark_out_format=json >/dev/null

status=0
python3 bench/imaging-report.py "$out" || status=1

# What hostile files cost the preview and the viewer, on one thread and on a pool forced to 16
# (libjpeg's warnings go to stderr).
echo
./build/native/bin/hostile_files_bench 2>/dev/null || status=1

# Decodes started faster than they stop: the shared budget and the decode threads.
echo
./build/native/bin/decode_storm_bench 2>/dev/null || status=1
exit $status
