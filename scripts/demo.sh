#!/usr/bin/env bash
# Glimpso at work, in a Wine session of its own (build/wineprefix-demo), on a private display when
# there is none (scripts/run.sh runs it so). A stand-in flight simulator (FSUIPC) serves a
# position near Amsterdam; a few desktop-like pictures are put on the clipboard as PrintScreen
# would; then the stand-in X-Plane takes over with a position near San Francisco for one more.
# Glimpso writes them as JPEG files into build/demo-snaps, which are listed at the end. Each file
# must carry the position its simulator served (in its GPS tags): a stand-in that does not start,
# a capture that does not come or comes without its position stops the demonstration with a
# message and exit code 1.
#   demo.sh --programs    prints the programs it starts (the build targets run.sh builds)
set -euo pipefail
programs="Glimpso fakesim fakexplane clipput glimpsoctl desktophold"
if [ "${1:-}" = --programs ]; then
  echo "$programs"
  exit 0
fi
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$root/build/win64/bin
out=$root/build/demo-snaps
source "$root/scripts/lib/wine.sh"
source "$root/scripts/lib/glimpso.sh"

fail() {
  echo "demo: FAILED: $*" >&2
  exit 1
}
for program in $programs; do
  [ -f "$bin/$program.exe" ] ||
    fail "$bin/$program.exe is missing: build it with 'cmake --build --preset win64 --target $program'"
done
command -v exiftool >/dev/null || fail "exiftool is missing (bash scripts/setup.sh installs it)"

rm -rf "$out"
mkdir -p "$out"
logs=$(mktemp -d)
at_exit rm -rf "$logs"
wine_session_begin "$root/build/wineprefix-demo"
glimpso_setting Folder "$(winpath "$out")\\"
glimpso_setting Prefix Demo
glimpso_setting Overlay "Glimpso demo"
glimpso_setting SoundsCheck false
glimpso_setting FsimEnable true
glimpso_setting FsimLatLon true
glimpso_setting GeotagCheck true
glimpso_setting Simulator auto
xplane_port=49099  # not X-Plane's own 49000, so that a real X-Plane is left alone
glimpso_setting XPlanePort "$xplane_port"

# Starts a stand-in simulator and waits until its first line says it serves; sets stand_in to
# its process.
#   start_stand_in NAME READY-TEXT COMMAND...
start_stand_in() {
  local name=$1 ready=$2 log=$logs/$1.log
  shift 2
  "$@" >"$log" 2>&1 &
  stand_in=$!
  for _ in $(seq 300); do
    grep -q "$ready" "$log" && return 0
    kill -0 "$stand_in" 2>/dev/null || fail "the stand-in $name did not start: $(tr -d '\r' <"$log")"
    sleep 0.1
  done
  fail "the stand-in $name was not ready within 30 s: $(tr -d '\r' <"$log")"
}

# Puts a desktop-like picture on the clipboard as PrintScreen would, waits for Glimpso's file
# and checks that it carries the position the simulator serves (latitude, longitude in degrees).
# With "may-retry" it returns 1 instead of stopping when the file has no such position.
#   capture NUMBER SIZE SIMULATOR LATITUDE LONGITUDE [may-retry]
capture() {
  local number=$1 size=$2 simulator=$3 latitude=$4 longitude=$5 retry=${6:-} file position
  file=$(put_picture_and_wait "$bin" "$out" '*.jpg' "$number" "$size" "$number") ||
    fail "Glimpso wrote no file for capture $number within 30 s"
  position=$(exiftool -n -s3 -Composite:GPSLatitude -Composite:GPSLongitude "$file" | tr '\n' ' ')
  awk -v want="$latitude $longitude" -v got="$position" 'BEGIN {
    split(want, w, " "); n = split(got, g, " ")
    exit !(n == 2 && w[1] - g[1] < 0.001 && g[1] - w[1] < 0.001 && w[2] - g[2] < 0.001 && g[2] - w[2] < 0.001)
  }' && return 0
  [ -n "$retry" ] && return 1
  fail "$(basename "$file") carries no position from $simulator (GPS tags: '${position% }', expected $latitude $longitude)"
}

start_stand_in fakesim "window ready" "$WINE64" "$bin/fakesim.exe" --lat 52.45 --lon 4.6 --alt 12345 --lifetime 300
sim=$stand_in
start_glimpso "$bin" "$bin/Glimpso.exe" || fail "Glimpso's main window did not come up"

count=0
for size in 1280x1024 1920x1080 2560x1440; do
  count=$((count + 1))
  echo "demo: PrintScreen of a ${size} desktop"
  capture "$count" "$size" "the stand-in FSUIPC simulator" 52.45 4.6
done

# FSUIPC gone, X-Plane there: Automatic mode finds it.
kill "$sim" 2>/dev/null || true
wait "$sim" 2>/dev/null || true
start_stand_in fakexplane "listening on" "$WINE64" "$bin/fakexplane.exe" --port "$xplane_port" \
  --lat 37.75 --lon -122.25 --alt 8500 --lifetime 200
xplane=$stand_in
count=$((count + 1))
echo "demo: PrintScreen of a 1920x1080 desktop, the position from the stand-in X-Plane"
if ! capture "$count" 1920x1080 "the stand-in X-Plane" 37.75 -122.25 may-retry; then
  # An X-Plane that misses the capture's 0.3 s (on a busy machine, say) rests for a minute in
  # Automatic mode: once more after that.
  echo "demo: no answer from the stand-in X-Plane in time (a busy machine?); once more after a minute's rest"
  sleep 61
  count=$((count + 1))
  capture "$count" 1920x1080 "the stand-in X-Plane" 37.75 -122.25
fi
sleep 1
"$WINE64" "$bin/glimpsoctl.exe" unload >/dev/null
kill "$xplane" 2>/dev/null || true
wait "$xplane" 2>/dev/null || true

echo
echo "Glimpso wrote these files into $out:"
for f in "$out"/*.jpg; do
  printf '  %-32s %8d bytes  %-9s  GPS %s\n' "$(basename "$f")" "$(stat -c %s "$f")" \
    "$(/usr/bin/identify -format '%wx%h' "$f")" \
    "$(exiftool -n -s3 -Composite:GPSLatitude -Composite:GPSLongitude "$f" | tr '\n' ' ')"
done

# A contact sheet: every file with its name, to look at rather than read about.
sheet=$out/contact.png
font=$(fc-match -f '%{file}' sans 2>/dev/null || true)
/usr/bin/montage ${font:+-font "$font"} -label '%f' "$out"/*.jpg -tile 3x -geometry 480x+10+10 \
  -background '#f0f0f0' "$sheet"
echo
echo "Contact sheet of these captures: $sheet"
