#!/usr/bin/env bash
# Capture benchmarks of the Windows build under Wine; run by hand, not part of scripts/test.sh.
#   bash bench/capture.sh [pictures per size] [pipeline repetitions]   (default 6 and 15)
# Takes about one and a half to three minutes with the defaults, depending on the load.
#
# For each size (2560x1440, then 3840x2160) one Wine session on a private Xvfb of that size, so
# that a bitmap of that size is a picture of the whole virtual screen (one monitor):
#  1. capturebench pipeline: the capture pipeline once the bitmap is in hand against
#     SaveToJpgFile alone (target: ratio <= 1.08).
#  2. End to end: Glimpso.exe runs with preset settings (registry), and beside it the bare
#     reader (chainviewer --read-pixels). Each desktop-like picture is put on the clipboard
#     twice: once with Glimpso alone in the viewer chain, once with the reader at the head of
#     the chain (Glimpso gets the notice only when the reader has read the picture), the two
#     rounds in alternating order. Times run from clipput's SetClipboardData to Glimpso's
#     complete JPEG file and to the reader's "pixels" line, all on the performance counter, which
#     under Wine is one clock for every process (target: Glimpso <= 1.15 x the reader; what Glimpso
#     takes beyond the reader <= 0.60 x SaveToJpgFile on one thread, from step 1's run).
#     Glimpso is then unloaded through its "Unload Glimpso" button and its exit code checked.
#  3. Peak resident memory (VmHWM): Glimpso's after all its captures, beside that of one bare
#     reader that has read as many pictures.
# The session part is bench/capture-session.sh, the table bench/capture-report.py.
# Prints a table at the end. Exit code 1 when a step failed or Glimpso did not end with exit code
# 0, not when a target is missed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

pictures=${1:-6}
repetitions=${2:-15}
started=$(date +%s)
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target Glimpso clipput chainviewer capturebench glimpsoctl >/dev/null

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
for size in 2560x1440 3840x2160; do
  bash bench/capture-session.sh "$size" "$pictures" "$repetitions" "$results"
done

echo
echo "=================== capture benchmarks ($(($(date +%s) - started)) s) ==================="
cat "$results"/pipeline-2560x1440.txt
sed 1,3d "$results"/pipeline-3840x2160.txt
echo
python3 bench/capture-report.py "$results/e2e.txt"
