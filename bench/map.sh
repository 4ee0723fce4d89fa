#!/usr/bin/env bash
# "Save map..." of the "All snaps" page under Wine: a folder of many snapshots, half of them
# geotagged, read, ordered and written as KML and as GPX (target: at most 1 s each), with the
# memory it takes beyond the program before it (target: within 64 MB, bounded by the listing).
# Exit code 1 when a target is missed.
#   bash bench/map.sh [files] [repetitions]    (default 10000 and 5)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
files=${1:-10000}
repetitions=${2:-5}

cmake --preset win64 >/dev/null
cmake --build --preset win64 --target mapbench >/dev/null

source scripts/lib/wine.sh
wine_session_begin "$root/build/wineprefix" private-x
out=$("$WINE64" build/win64/bin/mapbench.exe "$files" "$repetitions")
wine_session_end
python3 bench/map-report.py "$out"
