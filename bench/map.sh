#!/usr/bin/env bash
# "Save map..." of the "All snaps" page under Wine, from Save to the status text, as the command
# runs it on its worker: a folder of many snapshots, half of them geotagged; then as many, all
# geotagged along 30 hours of recorded track at one fix a second, so that the map holds the
# flight too. Each read, ordered and written as KML and as GPX (target: at most 1 s each), with
# the memory it takes beyond the program with the listing (target: within 64 MB).
# Exit code 1 when a target is missed.
#   bash bench/map.sh [files] [repetitions]    (default 10000 and 5)
source "$(dirname "$0")/lib/wine-bench.sh"
files=${1:-10000}
repetitions=${2:-5}

wine_bench_begin mapbench
snaps=$(wine_bench_run mapbench "$files" "$repetitions")
flight=$(wine_bench_run mapbench "$files" "$repetitions" 30)
wine_session_end
status=0
python3 bench/map-report.py "$snaps" || status=1
python3 bench/map-report.py "$flight" || status=1
exit $status
