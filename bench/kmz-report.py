#!/usr/bin/env python3
"""Prints the archive benchmark (kmzbench.exe's name-value lines, the first argument) beside its
targets: the archive within twice the time of copying its pictures' bytes, its memory within
64 MB beyond the program, whatever the pictures weigh; exit code 1 when one is missed."""
import sys

values = dict(line.split() for line in sys.argv[1].splitlines())
target_ratio, target_mb = 2.0, 64.0
ms, bare = float(values["archive_ms"]), float(values["bare_copy_ms"])
ratio = ms / bare
pictures_mb = int(values["pictures_bytes"]) / 1e6
print(f"Archive of {values['snaps']} snaps with their pictures ({pictures_mb:.0f} MB of pictures, "
      f"{int(values['archive_bytes']) / 1e6:.1f} MB archive): {ms:.0f} ms, against {bare:.0f} ms for the bare copy "
      f"of the pictures' bytes: ratio {ratio:.2f} (target <= {target_ratio:.1f}: {'ok' if ratio <= target_ratio else 'OVER'})")
print(f"  of which reading the EXIF blocks {float(values['collect_ms']):.0f} ms, fitting the map to its bound "
      f"{float(values['fit_ms']):.0f} ms; the rest is the archive's writing with the pictures' CRC-32")
extra = float(values["peak_mb"]) - float(values["idle_mb"])
print(f"Memory beyond the program: {extra:.1f} MB (target <= {target_mb:.0f} MB: {'ok' if extra <= target_mb else 'OVER'})")
sys.exit(0 if ratio <= target_ratio and extra <= target_mb else 1)
