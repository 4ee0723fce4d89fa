#!/usr/bin/env bash
# Glimpso at work without a desktop: run inside a Wine session (scripts/wine-session.sh) on a
# private display. A stand-in flight simulator (FSUIPC) serves a position near Amsterdam; a few
# desktop-like pictures are put on the clipboard as PrintScreen would; then the stand-in X-Plane
# takes over with a position near San Francisco for one more. Glimpso writes them as JPEG files
# into build/demo-snaps, which are listed at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$root/build/win64/bin
out=$root/build/demo-snaps
wine=/usr/lib/wine/wine64

rm -rf "$out"
mkdir -p "$out"
folder="Z:${out//\//\\}\\"
key='HKCU\Software\Glimpso'
reg() { "$wine" reg.exe add "$key" /v "$1" /t REG_SZ /d "$2" /f >/dev/null; }
reg Folder "$folder"
reg Prefix Demo
reg Overlay "Glimpso demo"
reg SoundsCheck false
reg FsimEnable true
reg FsimLatLon true
reg Simulator auto
xplane_port=49099  # not X-Plane's own 49000, so that a real X-Plane is left alone
reg XPlanePort "$xplane_port"

"$wine" "$bin/fakesim.exe" --lat 52.45 --lon 4.6 --alt 12345 --lifetime 300 >/dev/null &
sim=$!
"$wine" "$bin/clipput.exe" --text "Glimpso demo" >/dev/null
"$wine" "$bin/Glimpso.exe" &
"$wine" "$bin/glimpsoctl.exe" wait

count=0
for size in 1280x1024 1920x1080 2560x1440; do
  count=$((count + 1))
  echo "demo: PrintScreen of a ${size} desktop"
  "$wine" "$bin/clipput.exe" --picture "$size" --pattern desktop --seed "$count" --as ddb >/dev/null
  for _ in $(seq 200); do
    [ "$(find "$out" -name '*.jpg' -size +0 | wc -l)" -ge "$count" ] && break
    sleep 0.1
  done
done

# FSUIPC gone, X-Plane there: Automatic mode finds it.
kill "$sim" 2>/dev/null || true
wait "$sim" 2>/dev/null || true
"$wine" "$bin/fakexplane.exe" --port "$xplane_port" --lat 37.75 --lon -122.25 --alt 8500 --lifetime 120 >/dev/null &
xplane=$!
sleep 1
count=$((count + 1))
echo "demo: PrintScreen of a 1920x1080 desktop, the position from the stand-in X-Plane"
"$wine" "$bin/clipput.exe" --picture 1920x1080 --pattern desktop --seed "$count" --as ddb >/dev/null
for _ in $(seq 200); do
  [ "$(find "$out" -name '*.jpg' -size +0 | wc -l)" -ge "$count" ] && break
  sleep 0.1
done
sleep 1
"$wine" "$bin/glimpsoctl.exe" unload >/dev/null
kill "$xplane" 2>/dev/null || true

echo
echo "Glimpso wrote these files into $out:"
for f in "$out"/*.jpg; do
  printf '  %-40s %8d bytes  %s\n' "$(basename "$f")" "$(stat -c %s "$f")" "$(/usr/bin/identify -format '%wx%h' "$f")"
done

# A contact sheet: every file with its name, to look at rather than read about.
sheet=$out/contact.png
font=$(fc-match -f '%{file}' sans 2>/dev/null || true)
/usr/bin/montage ${font:+-font "$font"} -label '%f' "$out"/*.jpg -tile 3x -geometry 480x+10+10 \
  -background '#f0f0f0' "$sheet"
echo
echo "Contact sheet of these captures: $sheet"
