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
preview, preview_target = float(values["preview_ratio"]), 0.35
print(f"Preview of a 3840x2160 snapshot in 600x450: {float(values['preview_ms']):.1f} ms, full decode and "
      f"halving {float(values['full_decode_ms']):.1f} ms, ratio {preview:.2f} "
      f"(target <= {preview_target:.2f}: {'ok' if preview <= preview_target else 'OVER'})")
sys.exit(0 if ratio <= target and page < page_target and preview <= preview_target else 1)
PY
