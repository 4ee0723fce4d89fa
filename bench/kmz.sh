#!/usr/bin/env bash
# "Save map..." as a Google Earth archive under Wine: a folder of geotagged snapshots with their
# pictures, read, mapped and written into one KMZ (target: within twice a bare copy of the
# pictures' bytes), with the memory it takes beyond the program before it (target: within
# 64 MB, however much the pictures weigh). Exit code 1 when a target is missed.
#   bash bench/kmz.sh [snaps] [kilobytes a picture] [repetitions]    (default 1000, 400 and 3)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

cmake --preset win64 >/dev/null
cmake --build --preset win64 --target kmzbench >/dev/null

source scripts/lib/wine.sh
wine_session_begin "$root/build/wineprefix" private-x
out=$("$WINE64" build/win64/bin/kmzbench.exe "${1:-1000}" "${2:-400}" "${3:-3}")
wine_session_end
python3 bench/kmz-report.py "$out"
