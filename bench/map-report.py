#!/usr/bin/env python3
"""Prints the "Save map..." benchmark (mapbench.exe's name-value lines, the first argument)
beside its targets, as ratios; exit code 1 when one is missed."""
import sys

values = dict(line.split() for line in sys.argv[1].splitlines())
target_ms, target_mb = 1000.0, 64.0
hours = int(values["track_hours"])
what = (f"{values['mapped']} snapshots along {hours} h of track" if hours
        else f"{values['mapped']} geotagged among {values['files']} snapshots")
ok = True
for kind in ("kml", "gpx"):
    ms = float(values[f"{kind}_ms"])
    ok &= ms <= target_ms
    print(f"Map of {what} as {kind.upper()} ({int(values[f'{kind}_bytes']) / 1e6:.1f} MB): {ms:.0f} ms, "
          f"ratio {ms / target_ms:.2f} (target <= 1 for {target_ms:.0f} ms: {'ok' if ms <= target_ms else 'OVER'})")
bare = float(values["bare_read_ms"])
fastest = min(float(values["kml_ms"]), float(values["gpx_ms"]))
print(f"  the system's part: the bare opens and reads of the files' first 16 KB take {bare:.0f} ms; "
      f"the map's own beyond them at most {fastest - bare:.0f} ms (the faster format)")
extra = float(values["peak_mb"]) - float(values["idle_mb"])
ok &= extra <= target_mb
print(f"  memory beyond the program with the listing: {extra:.1f} MB, ratio {extra / target_mb:.2f} "
      f"(target <= 1 for {target_mb:.0f} MB: {'ok' if extra <= target_mb else 'OVER'})")
sys.exit(0 if ok else 1)
