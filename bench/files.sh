#!/usr/bin/env bash
# The "All snaps" page under Wine: TFiles on a folder of many snapshots against the bare wide file
# search it stands on (target: ratio <= 1.25, so that the names cost little beside the search
# itself), the page's whole listing with its list filled (target: under 0.3 s), and the preview
# of a 3840x2160 snapshot in 600x450 against a full decode and halving (target: ratio <= 0.35).
# Exit code 1 when a target is missed.
#   bash bench/files.sh [files] [repetitions]    (default 10000 and 15)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
files=${1:-10000}
repetitions=${2:-15}

cmake --preset win64 >/dev/null
cmake --build --preset win64 --target listbench >/dev/null

source scripts/lib/wine.sh
wine_session_begin "$root/build/wineprefix" private-x
out=$("$WINE64" build/win64/bin/listbench.exe "$files" "$repetitions")
wine_session_end
python3 bench/files-report.py "$out"
