#!/usr/bin/env bash
# The capture key's cost under Wine; run by hand, not part of scripts/test.sh.
#   bash bench/capture-key.sh [repetitions]   (default 8)
# For each size (1920x1080, then 3840x2160) one Wine session on a private Xvfb of that size (one
# monitor): Glimpso runs with CaptureKey Ctrl+Shift+F12, and capturebench key times, in turn, the
# key (SendInput) to the complete file, the same screen put on the clipboard to the complete
# file, and a bare BitBlt of the screen with SaveToJpgFile. Prints key / (bare grab + encode)
# beside its target of 1.30, and key / clipboard. Exit code 1 when a step failed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
repetitions=${1:-8}
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target Glimpso capturebench glimpsoctl clipput >/dev/null
for size in 1920x1080 3840x2160; do
  GLIMPSO_PRIVATE_X=1 GLIMPSO_SCREEN=${size}x24 \
    bash scripts/wine-session.sh bash bench/capture-key-session.sh "$repetitions"
done
