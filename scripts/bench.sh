#!/usr/bin/env bash
# Builds the native preset, runs the imaging benchmarks (JPEG coding, preview, half-size scaler) (each case against its baseline, in one
# run, repetitions interleaved at random) and prints every ratio next to its target.
# Ratios are of the fastest repetition's CPU time: on a shared machine the slower repetitions and
# the wall clock mostly measure the neighbours.
#   bash scripts/bench.sh [repetitions]    (default 9)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
repetitions=${1:-9}

cmake --preset native >/dev/null
cmake --build --preset native --target glimpso_bench hostile_files_bench >/dev/null

out=$(mktemp)
trap 'rm -f "$out"' EXIT
./build/native/bin/glimpso_bench \
  --benchmark_filter='HalfSize|Memcpy|SaveToJpgFile|PlainEncode|LoadFromJpgFile|PlainDecode|JpgPreview|FullDecodeThenHalve' \
  --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
  --benchmark_out="$out" --benchmark_out_format=json >/dev/null

status=0
python3 - "$out" <<'PY' || status=1
import json, sys

fastest = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("run_type") == "iteration":
        cpu, real = fastest.get(b["run_name"], (float("inf"), float("inf"), ""))[:2]
        fastest[b["run_name"]] = (min(cpu, b["cpu_time"]), min(real, b["real_time"]), b["time_unit"])

checks = [
    ("SaveToJpgFile q90 / plain libjpeg-turbo encode", "BM_SaveToJpgFile", "BM_PlainEncode", 1.10, None),
    ("HalfSize / memcpy of the source bytes", "BM_HalfSize", "BM_MemcpySourceBytes", 2.5, "3840/2160"),
    ("LoadFromJpgFile / plain libjpeg-turbo decode", "BM_LoadFromJpgFile", "BM_PlainDecode", 1.10, "2560/1440"),
    ("Preview into 600 x 450 / full decode and halving", "BM_JpgPreview", "BM_FullDecodeThenHalve", 0.35, "3840/2160"),
    ("HalfSize without SSSE3 / memcpy (for information)", "BM_HalfSizePortable", "BM_MemcpySourceBytes", None, ""),
]
failed = False
for title, ours, baseline, target, targeted_size in checks:
    print(title)
    for size in ("1920/1080", "2560/1440", "3840/2160"):
        a, b = fastest[f"{ours}/{size}"], fastest[f"{baseline}/{size}"]
        ratio = a[0] / b[0]
        judged = target is not None and (targeted_size is None or size == targeted_size)
        verdict = f"target <= {target:.2f}: " + ("ok" if ratio <= target else "OVER") if judged else "no target"
        failed |= judged and ratio > target
        print(f"  {size:>10}: {a[0]:8.2f} / {b[0]:8.2f} {a[2]} = {ratio:5.2f}  "
              f"({verdict}; wall-clock ratio {a[1] / b[1]:.2f})")
sys.exit(1 if failed else 0)
PY

# What hostile files cost the preview and the viewer (libjpeg's warnings go to stderr).
echo
./build/native/bin/hostile_files_bench 2>/dev/null || status=1
exit $status
