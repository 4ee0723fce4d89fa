#!/usr/bin/env bash
# Builds the Windows-side dependencies once per target into build/deps/<triple>:
# libjpeg-turbo (static, SIMD, jpeg62 API) from Debian's source package, and GoogleTest
# from Debian's googletest sources. Skips whatever is already there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deps=$root/build/deps
mkdir -p "$deps"

jpeg_src=$(ls -d "$deps"/src/libjpeg-turbo-*/ 2>/dev/null | head -1 || true)
if [ -z "$jpeg_src" ]; then
  mkdir -p "$deps/src"
  (cd "$deps/src" && apt-get source -qq -o APT::Sandbox::User=root libjpeg-turbo >/dev/null)
  jpeg_src=$(ls -d "$deps"/src/libjpeg-turbo-*/ | head -1)
fi

for triple in "${@:-x86_64-w64-mingw32 i686-w64-mingw32}"; do
  for t in $triple; do
    prefix=$deps/$t
    toolchain=$root/cmake/toolchains/$t.cmake
    if [ ! -f "$prefix/lib/libjpeg.a" ]; then
      echo "deps: libjpeg-turbo for $t"
      cmake -S "$jpeg_src" -B "$deps/build-jpeg-$t" -G Ninja -Wno-dev \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
        -DWITH_JPEG8=OFF -DWITH_JPEG7=OFF -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON -DREQUIRE_SIMD=ON >/dev/null
      cmake --build "$deps/build-jpeg-$t" --target install >/dev/null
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
