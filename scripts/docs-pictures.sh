#!/usr/bin/env bash
# Takes the README's pictures under Xvfb and writes them as PNG files into docs/: the three
# pages of the main window, a capture with its overlay and position line, the "All snaps" page
# with a preview, and the actual-size viewer. Needs the win64 build (scripts/test.sh makes it).
#   bash scripts/docs-pictures.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bin=$root/build/win64/bin
docs=$root/docs

if [ "${1:-}" != --in-session ]; then
  cmake --preset win64 >/dev/null
  cmake --build --preset win64 --target Glimpso clipput fakesim glimpsoctl >/dev/null
  GLIMPSO_PRIVATE_X=1 GLIMPSO_WINEPREFIX=$root/build/wineprefix-docs exec bash scripts/wine-session.sh bash "$0" --in-session
fi

wine() { "$WINE64" "$@"; }
# The screenshot folder a user would have, in the Wine prefix's C: drive: the pictures show
# nothing of this machine.
folder='C:\Users\Pilot\Pictures\Glimpso\'
snaps=$WINEPREFIX/drive_c/users/Pilot/Pictures/Glimpso
rm -rf "$snaps"
mkdir -p "$snaps" "$docs"
key='HKCU\Software\Glimpso'
wine reg.exe delete "$key" /f >/dev/null 2>&1 || true
reg() { wine reg.exe add "$key" /v "$1" /t REG_SZ /d "$2" /f >/dev/null; }
reg Folder "$folder"
reg Prefix Flight
reg Overlay "EHAM approach, runway 18R"
reg SoundsCheck false
reg FsimEnable true
reg FsimLatLon true

wine "$bin/fakesim.exe" --lat 52.45 --lon 4.6 --alt 12345 --lifetime 120 >/dev/null &
wine "$bin/clipput.exe" --text "Glimpso pictures" >/dev/null
wine "$bin/Glimpso.exe" &
wine "$bin/glimpsoctl.exe" wait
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

wine "$bin/glimpsoctl.exe" page 0 && shoot_window last-snap-welcome "^Glimpso EHAM"
wine "$bin/glimpsoctl.exe" page 1 && shoot_window settings "^Glimpso EHAM"

count=0
for size in 1280x1024 1920x1080 1600x900; do
  count=$((count + 1))
  wine "$bin/clipput.exe" --picture "$size" --pattern desktop --seed "$count" --as ddb >/dev/null
  for _ in $(seq 200); do
    [ "$(find "$snaps" -name '*.jpg' -size +0 | wc -l)" -ge "$count" ] && break
    sleep 0.1
  done
done
wine "$bin/glimpsoctl.exe" wait
wine "$bin/glimpsoctl.exe" page 0 && shoot_window last-snap "^Glimpso EHAM"
wine "$bin/glimpsoctl.exe" page 2
wine "$bin/glimpsoctl.exe" select 1 && shoot_window all-snaps "^Glimpso EHAM"
wine "$bin/glimpsoctl.exe" view && shoot_window viewer "^Actual size image"
/usr/bin/convert "$docs/viewer.png" -resize 800x "$docs/viewer.png"

# A capture as written, scaled down for the page.
first=$(ls "$snaps"/*.jpg | head -1)
/usr/bin/convert "$first" -resize 800x "$docs/capture.png"
echo "docs-pictures: $docs/capture.png (from $(basename "$first"))"

wine "$bin/glimpsoctl.exe" unload >/dev/null
