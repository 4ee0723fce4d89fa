#!/usr/bin/env bash
# The folder listing of the "All snaps" page under Wine: TFiles on a folder of many snapshots
# against the bare wide file search it stands on (target: ratio <= 1.25, so that the names cost
# little beside the search itself), and the page's whole listing with its list filled (target:
# under 0.3 s).
#   bash scripts/bench-files.sh [files] [repetitions]    (default 10000 and 15)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
files=${1:-10000}
repetitions=${2:-15}

cmake --preset win64 >/dev/null
cmake --build --preset win64 --target listbench >/dev/null

out=$(GLIMPSO_PRIVATE_X=1 bash scripts/wine-session.sh /usr/lib/wine/wine64 build/win64/bin/listbench.exe \
  "$files" "$repetitions")
python3 - "$out" <<'PY'
import sys

values = dict(line.split() for line in sys.argv[1].splitlines())
ratio, target = float(values["ratio"]), 1.25
page, page_target = float(values["page_ms"]), 300.0
print(f"TFiles listing of {values['files']} snapshots: {float(values['listing_ms']):.1f} ms, "
      f"bare search {float(values['bare_search_ms']):.1f} ms, ratio {ratio:.2f} "
      f"(target <= {target:.2f}: {'ok' if ratio <= target else 'OVER'})")
print(f"The page shown: listing and list filled in {page:.1f} ms "
      f"(target < {page_target:.0f} ms: {'ok' if page < page_target else 'OVER'})")
sys.exit(0 if ratio <= target and page < page_target else 1)
PY
