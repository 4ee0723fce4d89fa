#!/usr/bin/env python3
"""Prints the "Save map..." benchmark (mapbench.exe's name-value lines, the first argument)
beside its targets; exit code 1 when one is missed."""
import sys

values = dict(line.split() for line in sys.argv[1].splitlines())
target_ms, target_mb = 1000.0, 64.0
ok = True
for kind in ("kml", "gpx"):
    ms = float(values[f"{kind}_ms"])
    ok &= ms <= target_ms
    print(f"Map of {values['mapped']} geotagged among {values['files']} snapshots as {kind.upper()} "
          f"({int(values[f'{kind}_bytes']) / 1e6:.1f} MB): {ms:.0f} ms "
          f"(target <= {target_ms:.0f} ms: {'ok' if ms <= target_ms else 'OVER'})")
print(f"  of which reading the files: {float(values['collect_ms']):.0f} ms, against {float(values['bare_read_ms']):.0f} ms "
      f"for the bare opens and reads of their first {16} KB (ratio {float(values['collect_ms']) / float(values['bare_read_ms']):.2f})")
extra = float(values["peak_mb"]) - float(values["idle_mb"])
ok &= extra <= target_mb
print(f"Memory beyond the listing's program: {extra:.1f} MB "
      f"(target <= {target_mb:.0f} MB: {'ok' if extra <= target_mb else 'OVER'})")
sys.exit(0 if ok else 1)
