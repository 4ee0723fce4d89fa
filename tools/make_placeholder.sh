#!/usr/bin/env bash
# Makes src/resources/None.jpg, the picture the "All snaps" page shows before its first preview:
# 320 x 256, a sky over the sea with a low sun, stamped NONE in large red letters.
# Needs ImageMagick's convert (/usr/bin/convert; another convert may come first on PATH) and the
# DejaVu fonts. The output is committed; run this only to change the picture.
#   bash tools/make_placeholder.sh [output]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/src/resources/None.jpg}
convert=/usr/bin/convert

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Sky: pale at the horizon (row 150), deep blue at the top, a soft sun low on the right.
"$convert" -size 320x150 gradient:'#2a62b8'-'#cfe3f4' \
  \( -size 320x150 xc:none -fill '#fff6d8' -draw 'circle 236,118 236,100' -blur 0x6 \) -composite \
  "$work/sky.png"
# Sea: light at the horizon, dark below, with streaks of waves and the sun's glitter.
"$convert" -size 320x106 gradient:'#5f8fb8'-'#123a62' \
  \( -size 320x106 xc:none -stroke '#ffffff30' -strokewidth 1 \
     -draw 'line 0,8 320,10' -draw 'line 0,21 320,18' -draw 'line 0,37 320,40' \
     -draw 'line 0,58 320,54' -draw 'line 0,80 320,84' -blur 0x1 \) -composite \
  \( -size 320x106 xc:none -fill '#fff6d860' -draw 'polygon 226,0 246,0 262,106 210,106' -blur 0x5 \) -composite \
  "$work/sea.png"
"$convert" "$work/sky.png" "$work/sea.png" -append +repage \
  -font DejaVu-Sans-Bold -pointsize 88 -gravity center \
  -stroke '#5a0000' -strokewidth 6 -fill '#5a0000' -annotate +0+0 NONE \
  -stroke none -fill '#e01010' -annotate +0+0 NONE \
  -strip -sampling-factor 2x2 -quality 88 "$out"
echo "$out: $(stat -c %s "$out") bytes"
