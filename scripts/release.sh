#!/usr/bin/env bash
# Makes the release from clean builds of its own (build/release-win64 and build/release-win32:
# Release, no tests):
#   dist/Glimpso-<version>-win64.zip, dist/Glimpso-<version>-win32.zip
#   dist/Glimpso-<version>-setup.exe   the installer of the 64-bit program (packaging/Glimpso.nsi)
#   dist/SHA256SUMS                    the checksums of these three
#   dist/winget/*.yaml, dist/scoop/glimpso.json
#                                      package manager manifests, from the templates in
#                                      packaging/ with the version and the checksums filled in
# Each archive holds Glimpso.exe (static, stripped), README.txt (which ends with the version of
# libjpeg-turbo, minizip and zlib linked in, as Debian's packages name them), NOTICE and LICENSE. The version
# is that of project(Glimpso VERSION ...) in CMakeLists.txt, read back from the generated
# GlimpsoVersion.h. Before packing, each exe's PE header must show the right machine, the GUI
# subsystem and imports from Windows' own DLLs only; otherwise the script stops with the reason.
# The manifests point at GLIMPSO_RELEASE_URL/<version>/<file>; set it to where the files of dist/
# are published (the default is a placeholder).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

fail() {
  echo "release: $*" >&2
  exit 1
}

# What Glimpso.exe may import: Windows' own DLLs. A MinGW runtime (libstdc++, libgcc,
# libwinpthread) or libjpeg showing up here means the link is no longer static.
system_dlls=(kernel32.dll user32.dll gdi32.dll shell32.dll ole32.dll oleaut32.dll winmm.dll comctl32.dll
  comdlg32.dll advapi32.dll msvcrt.dll shlwapi.dll version.dll ws2_32.dll hid.dll)

# check_exe EXE TRIPLE FORMAT: fails unless the exe is a GUI program for that machine that
# imports from system DLLs only and is stripped.
check_exe() {
  local exe=$1 triple=$2 format=$3 headers dlls dll
  headers=$("$triple-objdump" -p "$exe") || fail "$exe: objdump cannot read it"
  grep -q "file format $format\$" <<<"$headers" ||
    fail "$exe: not $format: $(grep -m1 'file format' <<<"$headers")"
  grep -qE '^Subsystem[[:space:]]+0+2[[:space:]]+\(Windows GUI\)' <<<"$headers" ||
    fail "$exe: not a GUI program: $(grep -m1 '^Subsystem' <<<"$headers")"
  dlls=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr 'A-Z' 'a-z' | sort -u)
  [ -n "$dlls" ] || fail "$exe: no imports found"
  for dll in $dlls; do
    [[ " ${system_dlls[*]} " == *" $dll "* ]] || fail "$exe: imports $dll, which is not part of Windows"
  done
  grep -qx 'no symbols' <<<"$("$triple-objdump" -t "$exe")" || fail "$exe: not stripped: it has a symbol table"
  if grep -q ' \.debug_' <<<"$("$triple-objdump" -h "$exe")"; then fail "$exe: not stripped: it has debug sections"; fi
}

bash scripts/setup.sh
bash scripts/deps.sh

# build ARCH TRIPLE: a clean Release build of Glimpso.exe alone, stripped by the linker (strip
# itself would write a time stamp into the header).
build() {
  local arch=$1 triple=$2 dir=build/release-$1
  echo "== release: clean build $arch"
  rm -rf "$dir"
  cmake -S . -B "$dir" -G Ninja -Wno-dev \
    --toolchain "$root/cmake/toolchains/$triple.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_FIND_ROOT_PATH="$root/build/deps/$triple" \
    -DCMAKE_EXE_LINKER_FLAGS="-s -Wl,--no-insert-timestamp" \
    -DGLIMPSO_BUILD_TESTS=OFF >/dev/null
  cmake --build "$dir" --target Glimpso -j2
}

version_of() {
  sed -n 's/^#define GLIMPSO_VERSION "\(.*\)"$/\1/p' "build/release-$1/generated/GlimpsoVersion.h"
}

build win64 x86_64-w64-mingw32
build win32 i686-w64-mingw32
version=$(version_of win64)
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "no version in build/release-win64/generated/GlimpsoVersion.h"
[ "$(version_of win32)" = "$version" ] || fail "the two builds disagree on the version"

# The archives' time stamps are those of the last commit, and the exes carry none (see the
# linker flags above), so that the same sources give the same archives.
stamp=$(git log -1 --format=%ct 2>/dev/null || date +%s)

mkdir -p dist
rm -rf dist/Glimpso-*-win64.zip dist/Glimpso-*-win32.zip dist/Glimpso-*-setup.exe dist/SHA256SUMS dist/winget dist/scoop
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

# Text files get Windows line ends, so that every editor there shows them right.
crlf() { sed 's/\r$//; s/$/\r/' "$1" >"$2"; }

for target in "win64 x86_64-w64-mingw32 pei-x86-64 64-bit" "win32 i686-w64-mingw32 pei-i386 32-bit"; do
  read -r arch triple format bits <<<"$target"
  dir=$stage/$arch
  mkdir -p "$dir"
  cp "build/release-$arch/bin/Glimpso.exe" "$dir/Glimpso.exe"
  check_exe "$dir/Glimpso.exe" "$triple" "$format"
  # The libjpeg-turbo linked in: the Debian source version that scripts/deps.sh built it from.
  libjpeg=$(cat "build/deps/$triple/libjpeg-turbo.version") || fail "no libjpeg-turbo version in build/deps/$triple"
  echo "release: $arch built with libjpeg-turbo $libjpeg"
  # minizip as scripts/deps.sh built it, over the static zlib of Debian's MinGW package.
  minizip=$(cat "build/deps/$triple/minizip.version") || fail "no minizip version in build/deps/$triple"
  zlib=$(dpkg-query -W -f='${Version}' libz-mingw-w64-dev) || fail "libz-mingw-w64-dev is not installed"
  sed "s/@VERSION@/$version/; s/@ARCH@/$bits/; s/@LIBJPEG@/$libjpeg/; s/@MINIZIP@/$minizip/; s/@ZLIB@/$zlib/" \
    packaging/README.txt >"$dir/README.in"
  crlf "$dir/README.in" "$dir/README.txt"
  crlf NOTICE "$dir/NOTICE"
  crlf LICENSE "$dir/LICENSE"
  zip=dist/Glimpso-$version-$arch.zip
  python3 scripts/lib/zip_archive.py write "$zip" "$stamp" "$dir" Glimpso.exe README.txt NOTICE LICENSE
  echo "release: $zip ($(stat -c %s "$zip") bytes)"
done

# The installer packs the 64-bit exe, NOTICE and LICENSE as staged for the zip; the files carry
# the commit's time, so that the same sources give the same installer.
setup=dist/Glimpso-$version-setup.exe
touch -d "@$stamp" "$stage/win64/Glimpso.exe" "$stage/win64/NOTICE" "$stage/win64/LICENSE"
makensis -V2 -DVERSION="$version" -DSTAGE="$stage/win64" -DICON="$root/src/resources/Glimpso.ico" \
  -DOUTFILE="$root/$setup" packaging/Glimpso.nsi >"$stage/makensis.log" 2>&1 ||
  { cat "$stage/makensis.log" >&2; fail "makensis could not build $setup"; }
echo "release: $setup ($(stat -c %s "$setup") bytes)"

(cd dist && sha256sum "Glimpso-$version-win64.zip" "Glimpso-$version-win32.zip" "Glimpso-$version-setup.exe" >SHA256SUMS)

# Package manager manifests: winget takes hashes in capitals, Scoop in small letters.
sha_of() { awk -v name="$1" '$2 == name {print $1}' dist/SHA256SUMS; }
home=${GLIMPSO_RELEASE_URL:-https://glimpso.example/releases}
fill() {
  sed -e "s|@VERSION@|$version|g" -e "s|@URL@|$home/$version|g" -e "s|@HOME@|$home|g" \
    -e "s|@SETUP_SHA256@|$(sha_of "Glimpso-$version-setup.exe" | tr a-f A-F)|g" \
    -e "s|@ZIP_SHA256@|$(sha_of "Glimpso-$version-win64.zip")|g" "$1" >"$2"
}
mkdir -p dist/winget dist/scoop
for manifest in packaging/winget/*.yaml; do fill "$manifest" "dist/winget/$(basename "$manifest")"; done
fill packaging/scoop/glimpso.json dist/scoop/glimpso.json

echo "release: Glimpso $version: dist/Glimpso-$version-win64.zip, dist/Glimpso-$version-win32.zip," \
  "dist/$(basename "$setup"), dist/SHA256SUMS, dist/winget, dist/scoop"
