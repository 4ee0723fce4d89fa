#!/usr/bin/env bash
# Takes the README's pictures under Xvfb and writes them as PNG files into docs/: the three
# pages of the main window, a capture with its overlay and position line, the "All snaps" page
# with a preview, and the actual-size viewer; then two maps that "Save map..." writes, drawn
# over the coastlines with GMT: snaps taken far apart, and a flight recorded from a stand-in
# X-Plane flying from Schiphol to Heathrow (some 6 minutes). Needs the win64 build
# (scripts/test.sh makes it); installs GMT, its coastlines and Ghostscript when missing (as root,
# with apt).
#   bash scripts/docs-pictures.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bin=$root/build/win64/bin
docs=$root/docs

# GMT draws the maps, over GSHHG's coastlines (Debian's low-resolution package holds the crude,
# low and intermediate ones); it makes PNG files through Ghostscript.
source scripts/lib/apt-packages.sh
install_missing_packages docs-pictures gmt gmt-gshhg-low ghostscript || exit 1

cmake --preset win64 >/dev/null
cmake --build --preset win64 --target Glimpso clipput fakesim fakexplane glimpsoctl desktophold >/dev/null
source scripts/lib/wine.sh
source scripts/lib/glimpso.sh
wine_session_begin "$root/build/wineprefix-docs" private-x
# The screenshot folder a user would have, in the Wine prefix's C: drive: the pictures show
# nothing of this machine.
folder='C:\Users\Pilot\Pictures\Glimpso\'
snaps=$WINEPREFIX/drive_c/users/Pilot/Pictures/Glimpso
rm -rf "$snaps"
mkdir -p "$snaps" "$docs"
glimpso_forget_settings
glimpso_setting Folder "$folder"
glimpso_setting Prefix Flight
glimpso_setting Overlay "EHAM approach, runway 18R"
glimpso_setting SoundsCheck false
glimpso_setting FsimEnable true
glimpso_setting FsimLatLon true

"$WINE64" "$bin/fakesim.exe" --lat 52.45 --lon 4.6 --alt 12345 --lifetime 120 >/dev/null &
fsuipc=$!
start_glimpso "$bin" "$bin/Glimpso.exe" || { echo "docs-pictures: Glimpso did not come up" >&2; exit 1; }
sleep 1

# The main window alone, cut from a picture of the whole display.
shoot_window() {
  local name=$1 title=$2 id
  sleep 1.5
  id=$(xdotool search --name "$title" | head -1)
  import -display "$DISPLAY" -window "$id" -frame "$docs/$name.png" 2>/dev/null ||
    import -display "$DISPLAY" -window "$id" "$docs/$name.png"
  echo "docs-pictures: $docs/$name.png"
}

"$WINE64" "$bin/glimpsoctl.exe" page 0 && shoot_window last-snap-welcome "^Glimpso EHAM"
"$WINE64" "$bin/glimpsoctl.exe" page 1 && shoot_window settings "^Glimpso EHAM"

count=0
for size in 1280x1024 1920x1080 1600x900; do
  count=$((count + 1))
  put_picture_and_wait "$bin" "$snaps" '*.jpg' "$count" "$size" "$count" >/dev/null ||
    { echo "docs-pictures: Glimpso wrote no file for picture $count" >&2; exit 1; }
done
"$WINE64" "$bin/glimpsoctl.exe" wait
"$WINE64" "$bin/glimpsoctl.exe" page 0 && shoot_window last-snap "^Glimpso EHAM"
"$WINE64" "$bin/glimpsoctl.exe" page 2
"$WINE64" "$bin/glimpsoctl.exe" select 1 && shoot_window all-snaps "^Glimpso EHAM"
"$WINE64" "$bin/glimpsoctl.exe" view && shoot_window viewer "^Actual size image"
/usr/bin/convert "$docs/viewer.png" -resize 800x "$docs/viewer.png"

# A capture as written, scaled down for the page.
first=$(ls "$snaps"/*.jpg | head -1)
/usr/bin/convert "$first" -resize 800x "$docs/capture.png"
echo "docs-pictures: $docs/capture.png (from $(basename "$first"))"

"$WINE64" "$bin/glimpsoctl.exe" unload >/dev/null
kill "$fsuipc" 2>/dev/null || true
wait "$fsuipc" 2>/dev/null || true

# The maps. The stand-in X-Plane listens on a port of its own, not X-Plane's 49000 nor the
# demonstration's, so that neither a real X-Plane nor a demonstration meets it.
xplane_port=49098
glimpso_setting Simulator xplane
glimpso_setting XPlanePort "$xplane_port"
glimpso_setting FsimLatLon false
logs=$(mktemp -d)
at_exit rm -rf "$logs"

# Starts the stand-in X-Plane with these options and waits until it listens (its process: xplane).
start_xplane() {
  "$WINE64" "$bin/fakexplane.exe" --port "$xplane_port" "$@" >"$logs/xplane.log" 2>&1 &
  xplane=$!
  for _ in $(seq 300); do
    grep -q "listening on" "$logs/xplane.log" && return 0
    sleep 0.1
  done
  echo "docs-pictures: the stand-in X-Plane did not start: $(tr -d '\r' <"$logs/xplane.log")" >&2
  exit 1
}
stop_xplane() {
  kill "$xplane" 2>/dev/null || true
  wait "$xplane" 2>/dev/null || true
}

# Saves the map of the folder through "Save map..." as NAME, copies it to build/ and draws it.
#   save_and_draw_map NAME PICTURE
save_and_draw_map() {
  local name=$1 picture=$2
  "$WINE64" "$bin/glimpsoctl.exe" savemap "$name" --timeout 60000 | tr -d '\r'
  cp "$snaps/$name" "$root/build/$name"
  python3 tools/map_picture.py "$root/build/$name" "$docs/$picture"
  echo "docs-pictures: $docs/$picture (from $name)"
}

# Snaps far apart without a track: the map joins them in the order they were taken.
rm -rf "$snaps"
mkdir -p "$snaps"
glimpso_setting Prefix Trip
glimpso_setting TrackCheck false
start_glimpso "$bin" "$bin/Glimpso.exe" || { echo "docs-pictures: Glimpso did not come up" >&2; exit 1; }
count=0
for place in "52.45 4.6 12345" "-33.9 151.2 -20" "64.1 -179.95 350"; do
  read -r lat lon alt <<<"$place"
  start_xplane --lat "$lat" --lon "$lon" --alt "$alt" --lifetime 60
  count=$((count + 1))
  put_picture_and_wait "$bin" "$snaps" '*.jpg' "$count" 1280x1024 "$count" >/dev/null ||
    { echo "docs-pictures: Glimpso wrote no file for the map's picture $count" >&2; exit 1; }
  stop_xplane
done
save_and_draw_map Trip-map.gpx map.png
"$WINE64" "$bin/glimpsoctl.exe" unload >/dev/null

# A flight with its track: from Schiphol to Heathrow, some 200 nm, at a speed that makes a
# picture script's few minutes of it (the track takes up to 2,500 knots), with a snap now and then.
rm -rf "$snaps"
mkdir -p "$snaps"
glimpso_setting Prefix Flight
glimpso_setting TrackCheck true
start_xplane --lat 52.308601 --lon 4.763890 --alt 3500 --fly-to 51.470748,-0.459909 --knots 2000 \
  --type B738 --tail PH-BXA --lifetime 900
start_glimpso "$bin" "$bin/Glimpso.exe" || { echo "docs-pictures: Glimpso did not come up" >&2; exit 1; }
departed=$SECONDS
count=0
for at in 25 110 190 275 370; do
  sleep $((departed + at - SECONDS > 0 ? departed + at - SECONDS : 0))
  count=$((count + 1))
  put_picture_and_wait "$bin" "$snaps" '*.jpg' "$count" 1280x1024 "$count" >/dev/null ||
    { echo "docs-pictures: Glimpso wrote no file for the flight's picture $count" >&2; exit 1; }
done
save_and_draw_map Flight-map.gpx flight-map.png
"$WINE64" "$bin/glimpsoctl.exe" unload >/dev/null
stop_xplane
