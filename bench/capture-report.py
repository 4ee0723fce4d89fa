#!/usr/bin/env python3
"""The end-to-end table of the capture benchmarks, from the result lines that
scripts/bench-capture-session.sh writes:
  glimpso SIZE SEED MS | reader SIZE SEED MS | vmhwm SIZE glimpso KB reader KB pictures N |
  unload SIZE EXITCODE WINESTATUS
Beside them, what Glimpso takes beyond the reader against SaveToJpgFile on one thread, the
median that capturebench's pipeline run wrote to RESULTS/pipeline-SIZE.txt.
Exit code 1 when Glimpso did not end cleanly, not when a target is missed.
  python3 scripts/lib/bench_capture_report.py RESULTS/e2e.txt"""
import os, re, statistics, sys

times, memory, unload = {}, {}, {}
for line in open(sys.argv[1]):
    w = line.split()
    if w[0] in ("glimpso", "reader"):
        times.setdefault((w[1], w[0]), []).append(float(w[3]))
    elif w[0] == "vmhwm":
        memory[w[1]] = (int(w[3]) / 1024, int(w[5]) / 1024, int(w[7]))
    elif w[0] == "unload":
        unload[w[1]] = (w[2], w[3])

target = 1.15
beyond_target = 0.60  # the encode in bands on every core
failed = False
print("End to end: SetClipboardData -> Glimpso's complete JPEG file, and -> the bare reader's pixels")
print(f"  medians over the pictures; target Glimpso / reader <= {target:.2f}")
print(f"  {'size':>10}  {'Glimpso':>9}  {'reader':>9}  {'ratio':>5}  verdict  Glimpso unload")
for size in ("2560x1440", "3840x2160"):
    g, r = times.get((size, "glimpso")), times.get((size, "reader"))
    if not g or not r:
        print(f"  {size:>10}  (no results)")
        continue
    gm, rm = statistics.median(g), statistics.median(r)
    code, status = unload.get(size, ("?", "?"))
    unloaded = code == "0" and status == "0"
    failed |= not unloaded
    print(f"  {size:>10}  {gm:6.0f} ms  {rm:6.0f} ms  {gm / rm:5.2f}  {'ok' if gm / rm <= target else 'OVER':>7}"
          f"  exit code {code} (wine64 {status}) {'ok' if unloaded else 'FAILED'}")
    print(f"  {'':>10}  each picture: Glimpso {' '.join(f'{x:.0f}' for x in g)}; "
          f"reader {' '.join(f'{x:.0f}' for x in r)}")
    pipeline = os.path.join(os.path.dirname(sys.argv[1]), f"pipeline-{size}.txt")
    found = re.search(r"SaveToJpgFile on one thread\s+([\d.]+) ms", open(pipeline).read()) \
        if os.path.exists(pipeline) else None
    if found:
        encode = float(found.group(1))
        beyond = (gm - rm) / encode
        print(f"  {'':>10}  beyond the reader {gm - rm:.0f} ms / SaveToJpgFile on one thread {encode:.0f} ms"
              f" = {beyond:.2f} (target <= {beyond_target:.2f}: {'ok' if beyond <= beyond_target else 'OVER'})")
print()
print("Peak resident memory (VmHWM)")
for size in ("2560x1440", "3840x2160"):
    if size in memory:
        gh, rh, n = memory[size]
        print(f"  {size:>10}  Glimpso {gh:5.0f} MB, bare reader {rh:5.0f} MB, each after {n} pictures "
              f"(ratio {gh / rh:.2f})")
sys.exit(1 if failed else 0)
