#!/usr/bin/env python3
"""Prints the "All snaps" page benchmark (listbench.exe's name-value lines, the first argument)
beside its targets; exit code 1 when one is missed."""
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
