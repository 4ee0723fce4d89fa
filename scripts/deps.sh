#!/usr/bin/env bash
# Builds the Windows-side dependencies once per target into build/deps/<triple>:
# libjpeg-turbo (static, SIMD, jpeg62 API) from the newest Debian source package that apt
# offers (rebuilt when that version changes; the version built is in
# build/deps/<triple>/libjpeg-turbo.version), minizip (static, the zip writer of the map's
# Google Earth archive) from Debian's minizip source package over MinGW's static zlib
# (libz-mingw-w64-dev), the same way (build/deps/<triple>/minizip.version), and GoogleTest from
# Debian's googletest sources. Skips whatever is already there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deps=$root/build/deps
mkdir -p "$deps"

# shellcheck source=scripts/lib/libjpeg-source.sh
. "$root/scripts/lib/libjpeg-source.sh"
libjpeg_turbo_source "$deps/src"
echo "deps: libjpeg-turbo source $libjpeg_version"
debian_source minizip "$deps/src/minizip"
minizip_version=$source_version
minizip_src=$source_dir
echo "deps: minizip source $minizip_version"

for triple in "${@:-x86_64-w64-mingw32 i686-w64-mingw32}"; do
  for t in $triple; do
    prefix=$deps/$t
    toolchain=$root/cmake/toolchains/$t.cmake
    if [ ! -f "$prefix/lib/libjpeg.a" ] || [ "$(cat "$prefix/libjpeg-turbo.version" 2>/dev/null)" != "$libjpeg_version" ]; then
      echo "deps: libjpeg-turbo $libjpeg_version for $t"
      rm -rf "$deps/build-jpeg-$t" "$prefix/lib/libjpeg.a"
      cmake -S "$libjpeg_src" -B "$deps/build-jpeg-$t" -G Ninja -Wno-dev \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
        -DWITH_JPEG8=OFF -DWITH_JPEG7=OFF -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON -DREQUIRE_SIMD=ON >/dev/null
      cmake --build "$deps/build-jpeg-$t" --target install >/dev/null
      echo "$libjpeg_version" >"$prefix/libjpeg-turbo.version"
    fi
    # Upstream builds it with automake; its library is these sources and nothing generated, as
    # Makefile.am lists them for Windows.
    if [ ! -f "$prefix/lib/libminizip.a" ] || [ "$(cat "$prefix/minizip.version" 2>/dev/null)" != "$minizip_version" ]; then
      echo "deps: minizip $minizip_version for $t"
      objects=$deps/build-minizip-$t
      rm -rf "$objects" "$prefix/lib/libminizip.a"
      mkdir -p "$objects" "$prefix/lib" "$prefix/include/minizip"
      # -Wno-incompatible-pointer-types: its encryption, which Glimpso leaves unused, takes zlib's
      # CRC table as unsigned long.
      for unit in ioapi mztools unzip zip iowin32; do
        "$t-gcc-posix" -O2 -Wno-incompatible-pointer-types -c "$minizip_src/$unit.c" -o "$objects/$unit.o"
      done
      "$t-ar" rcs "$prefix/lib/libminizip.a" "$objects"/*.o
      cp "$minizip_src"/{crypt,ioapi,mztools,unzip,zip,iowin32}.h "$prefix/include/minizip/"
      echo "$minizip_version" >"$prefix/minizip.version"
    fi
    if [ ! -f "$prefix/lib/libgtest.a" ]; then
      echo "deps: googletest for $t"
      cmake -S /usr/src/googletest -B "$deps/build-gtest-$t" -G Ninja -Wno-dev \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF >/dev/null
      cmake --build "$deps/build-gtest-$t" --target install >/dev/null
    fi
  done
done
