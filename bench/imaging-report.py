#!/usr/bin/env python3
"""Prints the imaging benchmarks (Google Benchmark's JSON output, the file named by the first
argument) as ratios to their baselines beside the targets; exit code 1 when one is missed."""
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
