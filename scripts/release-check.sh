#!/usr/bin/env bash
# Makes the release (scripts/release.sh) and checks what it made:
#  - dist holds exactly Glimpso-<version>-win64.zip, -win32.zip, -setup.exe, SHA256SUMS, and the
#    manifests winget/Glimpso.Glimpso{,.installer,.locale.en-US}.yaml and scoop/glimpso.json;
#  - each archive holds exactly Glimpso.exe, README.txt, NOTICE and LICENSE; archives and
#    installer are under 2 MB each; the README.txt tells of X-Plane, names every setting of
#    docs/guide.md's Settings table and the libjpeg-turbo version built in;
#  - SHA256SUMS names the archives and the installer and matches them;
#  - the manifests parse, carry the version, and name the installer (winget) and the 64-bit
#    archive (Scoop) with their checksums;
#  - the 64-bit Glimpso.exe, taken out of its archive, starts under Wine (a private display and
#    a Wine prefix of its own, build/wineprefix-release), saves one picture put on the clipboard
#    as a JPEG file and ends with exit code 0 through its "Unload Glimpso" button;
#  - the installer installs, upgrades and uninstalls under Wine (scripts/installer-check.sh).
# The clipboard and unload helpers (clipput, glimpsoctl, desktophold) come from the win64 preset.
# Ends with one summary line; exit code 1 on the first failed check.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

fail() {
  echo "release-check: FAILED: $*" >&2
  exit 1
}

bash scripts/release.sh

version=$(sed -n 's/^#define GLIMPSO_VERSION "\(.*\)"$/\1/p' build/release-win64/generated/GlimpsoVersion.h)
win64=Glimpso-$version-win64.zip
win32=Glimpso-$version-win32.zip
setup=Glimpso-$version-setup.exe

# Names, contents and sizes of the archives and the installer.
listing=$(cd dist && find . -type f | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')
expected="$setup $win32 $win64 SHA256SUMS scoop/glimpso.json winget/Glimpso.Glimpso.installer.yaml"
expected+=" winget/Glimpso.Glimpso.locale.en-US.yaml winget/Glimpso.Glimpso.yaml "
[ "$listing" = "$expected" ] || fail "dist should hold $expected; holds: $listing"
setup_size=$(stat -c %s "dist/$setup")
[ "$setup_size" -lt $((2 * 1024 * 1024)) ] || fail "$setup is $setup_size bytes, 2 MB at most"
sizes=()
for zip in "$win64" "$win32"; do
  contents=$(python3 scripts/lib/zip_archive.py list "dist/$zip") ||
    fail "$zip is no readable zip archive"
  [ "$contents" = "Glimpso.exe LICENSE NOTICE README.txt" ] || fail "$zip holds '$contents'"
  built=$(python3 scripts/lib/zip_archive.py read "dist/$zip" README.txt |
    sed -n 's/^libjpeg-turbo \([^ ]*\) .*/\1/p' | tr -d '\r')
  triple=$([ "$zip" = "$win64" ] && echo x86_64-w64-mingw32 || echo i686-w64-mingw32)
  [ -n "$built" ] && [ "$built" = "$(cat "build/deps/$triple/libjpeg-turbo.version")" ] ||
    fail "$zip: README.txt names libjpeg-turbo '$built', not the one in build/deps/$triple"
  size=$(stat -c %s "dist/$zip")
  [ "$size" -lt $((2 * 1024 * 1024)) ] || fail "$zip is $size bytes, 2 MB at most"
  sizes+=("$((size / 1024)) KB")
  python3 scripts/lib/check_readme_txt.py "dist/$zip" docs/guide.md || fail "$zip: README.txt is missing the above"
done

# Checksums: archives and installer listed, all matching.
[ "$(awk '{print $2}' dist/SHA256SUMS | LC_ALL=C sort | tr '\n' ' ')" = "$setup $win32 $win64 " ] ||
  fail "SHA256SUMS lists: $(awk '{print $2}' dist/SHA256SUMS | tr '\n' ' ')"
(cd dist && sha256sum --check --strict --quiet SHA256SUMS) || fail "SHA256SUMS does not match the files"

# The manifests, against the files they describe.
python3 scripts/lib/check_manifests.py dist "$version" || fail "the package manager manifests do not match dist"

# The 64-bit exe out of its archive, under Wine.
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target clipput glimpsoctl desktophold -j2 >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 scripts/lib/zip_archive.py extract "dist/$win64" Glimpso.exe "$work/app"
mkdir -p "$work/snaps"
# Glimpso.exe from the archive, in a subshell holding its Wine session.
(
  source scripts/lib/wine.sh
  source scripts/lib/glimpso.sh
  wine_session_begin "$root/build/wineprefix-release" private-x
  bin=$root/build/win64/bin
  glimpso_setting Folder "$(winpath "$work/snaps")\\"
  glimpso_quick_settings Release
  start_glimpso "$bin" "$work/app/Glimpso.exe" || fail "Glimpso.exe from the archive did not come up"
  put_picture_and_wait "$bin" "$work/snaps" 'Release-*.jpg' 1 1280x1024 7 >/dev/null ||
    fail "Glimpso.exe from the archive wrote no screenshot within 30 s"
  ended=$("$WINE64" "$bin/glimpsoctl.exe" unload | tr -d '\r') || fail "Glimpso did not end through Unload Glimpso"
  wait "$glimpso_pid" || true
  [ "$ended" = "exit 0" ] || fail "Glimpso ended with '$ended', not 'exit 0'"
)

shots=("$work"/snaps/Release-*.jpg)
[ ${#shots[@]} = 1 ] && [ -s "${shots[0]}" ] ||
  fail "expected one screenshot, found: $(ls "$work/snaps" | tr '\n' ' ')"
picture=$(/usr/bin/identify -format '%m %wx%h' "${shots[0]}") || fail "$(basename "${shots[0]}") is no readable picture"
[ "$picture" = "JPEG 1280x1024" ] || fail "$(basename "${shots[0]}") is '$picture', not a JPEG of 1280x1024"

started=$SECONDS
bash scripts/installer-check.sh "dist/$setup" "$work/app/Glimpso.exe" "$version" "$root/build/win64/bin" ||
  fail "the installer under Wine"
installer_seconds=$((SECONDS - started))

echo "release-check: OK: Glimpso $version with libjpeg-turbo $(cat build/deps/x86_64-w64-mingw32/libjpeg-turbo.version):" \
  "$win64 (${sizes[0]}) and $win32 (${sizes[1]}) hold the exe," \
  "README.txt, NOTICE and LICENSE; $setup ($((setup_size / 1024)) KB) installs, upgrades and" \
  "uninstalls (checked in $installer_seconds s); SHA256SUMS and the manifests match; the 64-bit exe from its archive saved" \
  "$(basename "${shots[0]}") and ended with exit code 0"
