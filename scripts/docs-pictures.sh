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

cmake --preset win64 >/dev/null
cmake --build --preset win64 --target Glimpso clipput fakesim glimpsoctl desktophold >/dev/null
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
