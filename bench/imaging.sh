#!/usr/bin/env bash
# Builds the native preset, runs the imaging benchmarks (JPEG coding, preview, half-size scaler) (each case against its baseline, in one
# run, repetitions interleaved at random) and prints every ratio next to its target.
# Ratios are of the fastest repetition's CPU time: on a shared machine the slower repetitions and
# the wall clock mostly measure the neighbours. Coding in bands on every core against one thread
# can only be seen on the wall clock: those ratios are of the fastest repetition's wall-clock time,
# with the threads used beside them.
#   bash bench/imaging.sh [repetitions]    (default 9)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
repetitions=${1:-9}

cmake --preset native >/dev/null
cmake --build --preset native --target glimpso_bench hostile_files_bench decode_storm_bench >/dev/null

out=$(mktemp)
trap 'rm -f "$out"' EXIT
./build/native/bin/glimpso_bench \
  --benchmark_filter='HalfSize|Memcpy|SaveToJpgFile|PlainEncode|LoadFromJpgFile|PlainDecode|JpgPreview|FullDecodeThenHalve|InBands' \
  --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
  --benchmark_out="$out" --benchmark_out_format=json >/dev/null

status=0
python3 - "$out" <<'PY' || status=1
import json, sys

fastest, counters = {}, {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("run_type") == "iteration":
        cpu, real = fastest.get(b["run_name"], (float("inf"), float("inf"), ""))[:2]
        fastest[b["run_name"]] = (min(cpu, b["cpu_time"]), min(real, b["real_time"]), b["time_unit"])
        counters[b["run_name"]] = b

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

# One thread per logical processor (argument 0) against one thread (argument 1), wall clock.
print("In bands on every core / on one thread (wall clock)")
band_checks = [
    ("SaveToJpgFile q90", "BM_SaveToJpgFileInBands/2560/1440/0", "BM_SaveToJpgFileInBands/2560/1440/1", 0.65),
    ("SaveToJpgFile q90", "BM_SaveToJpgFileInBands/3840/2160/0", "BM_SaveToJpgFileInBands/3840/2160/1", 0.60),
    ("SaveToJpgFile q90", "BM_SaveToJpgFileInBands/11520/2160/0", "BM_SaveToJpgFileInBands/11520/2160/1", 0.60),
    ("LoadFromJpgFile (viewer)", "BM_LoadFromJpgFileInBands/2560/1440/0", "BM_LoadFromJpgFileInBands/2560/1440/1", 0.60),
    ("LoadFromJpgFile (viewer)", "BM_LoadFromJpgFileInBands/3840/2160/0", "BM_LoadFromJpgFileInBands/3840/2160/1", 0.60),
    ("LoadFromJpgFile (viewer)", "BM_LoadFromJpgFileInBands/11520/2160/0", "BM_LoadFromJpgFileInBands/11520/2160/1", 0.60),
    ("preview 600 x 450 / full decode and halving", "BM_JpgPreviewInBands/3840/2160/0",
     "BM_FullDecodeThenHalve/3840/2160", 0.30),
    ("preview 600 x 450 / the same on one thread", "BM_JpgPreviewInBands/3840/2160/0",
     "BM_JpgPreviewInBands/3840/2160/1", 0.60),
]
for title, ours, baseline, target in band_checks:
    a, b = fastest[ours + "/real_time"], fastest[baseline + "/real_time"]
    ratio = a[1] / b[1]
    failed |= ratio > target
    size = "/".join(ours.split("/")[1:3])
    threads = int(counters[ours + "/real_time"].get("threads", 0))
    print(f"  {title:<45} {size:>10}, {threads:2d} threads: {a[1]:8.2f} / {b[1]:8.2f} {a[2]} = {ratio:5.2f}  "
          f"(target <= {target:.2f}: {'ok' if ratio <= target else 'OVER'})")
for size in ("2560/1440", "3840/2160", "11520/2160"):
    ours = counters[f"BM_SaveToJpgFileInBands/{size}/0/real_time"]["bytes"]
    plain = counters[f"BM_PlainEncode/{size}"]["bytes"]
    failed |= ours / plain > 1.002
    print(f"  file size in bands / plain encode {size:>10}: {ours / plain:7.4f}  "
          f"(target <= 1.002: {'ok' if ours / plain <= 1.002 else 'OVER'})")
sys.exit(1 if failed else 0)
PY

# What hostile files cost the preview and the viewer, on one thread and on a pool forced to 16
# (libjpeg's warnings go to stderr).
echo
./build/native/bin/hostile_files_bench 2>/dev/null || status=1

# Decodes started faster than they stop: the shared budget and the decode threads.
echo
./build/native/bin/decode_storm_bench 2>/dev/null || status=1
exit $status
