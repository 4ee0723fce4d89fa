#!/usr/bin/env bash
# exiftool's reading of a capture that Glimpso.exe wrote under Wine while the stand-in simulator
# served a position near Amsterdam (the geotag end-to-end test keeps its file for this): the time,
# the program, the overlay and the GPS tags, with no error or warning; and of one taken while the
# stand-in X-Plane flew its circuit: the heading, track and speed.
#   exiftool_capture.sh <e2e_tests.exe>     (inside a Wine session)
set -euo pipefail
tests=$1
: "${WINE64:?exiftool_capture: run inside a Wine session (scripts/wine-session.sh)}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "exiftool_capture: FAILED: $*" >&2
  exit 1
}

# On a clock away from UTC, so that the offset is seen to be the local one.
export TZ=Asia/Kathmandu
GLIMPSO_KEEP_CAPTURE="Z:${work//\//\\}\\capture.jpg" "$WINE64" "$tests" \
  --gtest_filter=GeotagTest.TheSimulatorsPositionGoesIntoTheGpsTagsAndTheStatusText >"$work/test.log" 2>&1 ||
  { cat "$work/test.log"; fail "the capture test failed"; }
[ -s "$work/capture.jpg" ] || fail "the capture test kept no file"

exiftool -a -G1 -S -n -validate -all "$work/capture.jpg" >"$work/tags.txt" || fail "exiftool cannot read the capture"
tag() { sed -n "s/^\[$1\] $2: //p" "$work/tags.txt" | head -1; }
near() { awk -v a="$1" -v b="$2" -v d="$3" 'BEGIN { exit !(a - b <= d && b - a <= d) }'; }

[ "$(tag ExifTool Validate)" = "0 0 0" ] || fail "exiftool's validation: $(tag ExifTool Validate)"
[ -z "$(tag ExifTool Warning)" ] || fail "exiftool warns: $(tag ExifTool Warning)"
[[ "$(tag IFD0 Software)" == "Glimpso "* ]] || fail "Software is '$(tag IFD0 Software)'"
[ "$(tag IFD0 ImageDescription)" = "Over the dunes" ] || fail "ImageDescription is '$(tag IFD0 ImageDescription)'"
[ "$(tag ExifIFD ExifImageWidth)x$(tag ExifIFD ExifImageHeight)" = 320x200 ] || fail "size"
[[ "$(tag ExifIFD DateTimeOriginal)" =~ ^[0-9]{4}:[0-9]{2}:[0-9]{2}\ [0-9]{2}:[0-9]{2}:[0-9]{2}$ ]] || fail "DateTimeOriginal"
[ "$(tag ExifIFD OffsetTimeOriginal)" = +05:45 ] || fail "OffsetTimeOriginal is '$(tag ExifIFD OffsetTimeOriginal)'"
taken=$(tag ExifIFD DateTimeOriginal)
utc=$(tag Composite GPSDateTime)
[ "$(date -u -d "${taken:0:4}-${taken:5:2}-${taken:8:2} ${taken:11} +0545" +%s)" = \
  "$(date -u -d "${utc:0:4}-${utc:5:2}-${utc:8:2} ${utc:11:8}" +%s)" ] || fail "local $taken +05:45 is not UTC $utc"
[ "$(tag GPS GPSLatitudeRef)$(tag GPS GPSLongitudeRef)" = NE ] || fail "references"
near "$(tag Composite GPSLatitude)" 52.45 0.00001 || fail "latitude $(tag Composite GPSLatitude)"
near "$(tag Composite GPSLongitude)" 4.6 0.00001 || fail "longitude $(tag Composite GPSLongitude)"
near "$(tag Composite GPSAltitude)" 3762.756 0.01 || fail "altitude $(tag Composite GPSAltitude)"
[ "$(tag GPS GPSMapDatum)" = WGS-84 ] || fail "GPSMapDatum"
[ -n "$(tag Composite GPSDateTime)" ] || fail "no GPSDateStamp and GPSTimeStamp"

# The block takes nothing from the other readers: ImageMagick and libjpeg's own djpeg decode the
# file without a word and to the same pixels.
/usr/bin/convert "$work/capture.jpg" "$work/magick.ppm" 2>"$work/magick.err" && [ ! -s "$work/magick.err" ] ||
  fail "ImageMagick: $(cat "$work/magick.err")"
djpeg=$(cd "$(dirname "$0")/../.." && pwd)/build/deps/x86_64-w64-mingw32/bin/djpeg.exe
"$WINE64" "$djpeg" -outfile "Z:${work//\//\\}\\djpeg.ppm" "Z:${work//\//\\}\\capture.jpg" \
  2>"$work/djpeg.err" && [ ! -s "$work/djpeg.err" ] || fail "djpeg: $(cat "$work/djpeg.err")"
cmp -s "$work/magick.ppm" "$work/djpeg.ppm" || fail "ImageMagick and djpeg decode different pixels"

# A capture while the stand-in X-Plane flies its circuit around Schiphol at 120 knots (the track
# test keeps it): heading, track and speed as the stand-in flew them, within a degree and a knot.
GLIMPSO_KEEP_CAPTURE="Z:${work//\//\\}\\circuit.jpg" "$WINE64" "$tests" \
  --gtest_filter=TrackTest.XPlanesHeadingTrackSpeedAndAircraftInTheTrackAndTheTags >"$work/circuit.log" 2>&1 ||
  { cat "$work/circuit.log"; fail "the circuit test failed"; }
[ -s "$work/circuit.jpg" ] || fail "the circuit test kept no file"
exiftool -a -G1 -S -n -validate -all "$work/circuit.jpg" >"$work/tags.txt" || fail "exiftool cannot read the circuit's capture"
[ "$(tag ExifTool Validate)" = "0 0 0" ] || fail "exiftool's validation of the circuit's capture: $(tag ExifTool Validate)"
[ "$(tag IFD0 Model)" = "B738 PH-BXA" ] || fail "Model is '$(tag IFD0 Model)'"
[ "$(tag GPS GPSImgDirectionRef)$(tag GPS GPSTrackRef)$(tag GPS GPSSpeedRef)" = TTN ] ||
  fail "references $(tag GPS GPSImgDirectionRef) $(tag GPS GPSTrackRef) $(tag GPS GPSSpeedRef)"
# The circuit's track where the aircraft is (tools/common/CircuitRoute.h): a quarter turn clockwise
# from the bearing out of the centre, in the circuit's plane; the nose 5 degrees left of it.
track=$(awk -v lat="$(tag Composite GPSLatitude)" -v lon="$(tag Composite GPSLongitude)" 'BEGIN {
  pi = atan2(0, -1); north = lat - 52.308052; east = (lon - 4.764167) * cos(52.308052 * pi / 180)
  t = atan2(east, north) * 180 / pi + 90; while (t >= 360) t -= 360; while (t < 0) t += 360; print t }')
apart() { awk -v a="$1" -v b="$2" 'BEGIN { d = a - b; while (d > 180) d -= 360; while (d < -180) d += 360; print (d < 0 ? -d : d) }'; }
near "$(apart "$(tag GPS GPSTrack)" "$track")" 0 1 || fail "GPSTrack $(tag GPS GPSTrack), the circuit's $track"
near "$(apart "$(tag GPS GPSImgDirection)" "$track")" 5 1 ||
  fail "GPSImgDirection $(tag GPS GPSImgDirection), the circuit's heading $track - 5"
near "$(tag GPS GPSSpeed)" 120 1 || fail "GPSSpeed $(tag GPS GPSSpeed)"

echo "exiftool's reading of the capture:"
exiftool -a -G1 -EXIF:all -Composite:GPSPosition -Composite:GPSDateTime "$work/capture.jpg"
