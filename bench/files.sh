#!/usr/bin/env bash
# The "All snaps" page under Wine: TFiles on a folder of many snapshots against the bare wide file
# search it stands on (target: ratio <= 1.25, so that the names cost little beside the search
# itself), the page's whole listing with its list filled (target: under 0.3 s), and the preview
# of a 3840x2160 snapshot in 600x450 against a full decode and halving (target: ratio <= 0.35).
# Exit code 1 when a target is missed.
#   bash bench/files.sh [files] [repetitions]    (default 10000 and 15)
source "$(dirname "$0")/lib/wine-bench.sh"
files=${1:-10000}
repetitions=${2:-15}

wine_bench_begin listbench
out=$(wine_bench_run listbench "$files" "$repetitions")
wine_session_end
python3 bench/files-report.py "$out"
