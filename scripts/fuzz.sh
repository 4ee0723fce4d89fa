#!/usr/bin/env bash
# Fuzzes the JPEG reader (LoadFromJpgStream, the reader behind LoadFromJpgFile) with clang's
# libFuzzer and AddressSanitizer. libjpeg-turbo is built from Debian's source with the same
# instrumentation (and without its assembly, which ASan cannot see into), so the fuzzer is
# guided by coverage inside libjpeg as well as in the glue.
#   bash scripts/fuzz.sh [seconds]   run for that long (default 60); findings go to build/fuzz/findings
#   bash scripts/fuzz.sh seeds       rewrite the generated seeds in fuzz/corpus/load_jpeg
# The committed corpus (seeds, and in fuzz/corpus/load_jpeg_found the small inputs fuzzing found)
# is replayed by ctest (fuzz.load_jpeg.replay) without libFuzzer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
work=$root/build/fuzz
seeds=$root/fuzz/corpus/load_jpeg
found=$root/fuzz/corpus/load_jpeg_found

if [ "${1:-}" = seeds ]; then
  cmake --preset native >/dev/null
  cmake --build --preset native --target make_jpeg_seeds >/dev/null
  rm -rf "$seeds"
  ./build/native/bin/make_jpeg_seeds "$seeds"
  exit 0
fi
seconds=${1:-60}

mkdir -p "$work"
jpeg_src=$(ls -d build/deps/src/libjpeg-turbo-*/ "$work"/src/libjpeg-turbo-*/ 2>/dev/null | head -1 || true)
if [ -z "$jpeg_src" ]; then
  mkdir -p "$work/src"
  (cd "$work/src" && apt-get source -qq -o APT::Sandbox::User=root libjpeg-turbo >/dev/null)
  jpeg_src=$(ls -d "$work"/src/libjpeg-turbo-*/ | head -1)
fi

flags="-g -O1 -fno-omit-frame-pointer -fsanitize=address,fuzzer-no-link"
if [ ! -f "$work/build-jpeg/libjpeg.a" ]; then
  echo "fuzz: building instrumented libjpeg-turbo"
  cmake -S "$jpeg_src" -B "$work/build-jpeg" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_C_FLAGS="$flags" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
    -DWITH_JPEG8=OFF -DWITH_JPEG7=OFF -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF >/dev/null
  cmake --build "$work/build-jpeg" --target jpeg-static >/dev/null
fi

echo "fuzz: building load_jpeg_fuzzer"
clang++-14 -std=c++20 $flags -fsanitize=fuzzer -Isrc -I"$work/build-jpeg" -I"$jpeg_src" \
  fuzz/load_jpeg_fuzzer.cpp src/imaging/Jpegvclglue.cpp src/imaging/StdioFile.cpp src/imaging/Antialias.cpp \
  src/imaging/ShrinkToFit.cpp \
  src/vcl/Bitmap.cpp src/vcl/BitmapMemory.cpp "$work/build-jpeg/libjpeg.a" -o "$work/load_jpeg_fuzzer"

# The working corpus grows between runs; the committed corpus joins it every time. Copy a finding
# into fuzz/corpus/load_jpeg_found once it is fixed, so that ctest replays it from then on.
mkdir -p "$work/corpus" "$work/findings"
echo "fuzz: running for $seconds s (working corpus $work/corpus, findings in $work/findings)"
"$work/load_jpeg_fuzzer" "$work/corpus" "$seeds" "$found" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -max_len=16384 -close_fd_mask=2 -print_final_stats=1 -artifact_prefix="$work/findings/" \
  2>&1 | tee "$work/last-run.log" | grep -E "^#[0-9]+[[:space:]]+(INITED|DONE)|^Done|ERROR|SUMMARY|stat::|Test unit written" || true
if ls "$work/findings"/* >/dev/null 2>&1; then
  echo "fuzz: findings:"
  ls -la "$work/findings"
  exit 1
fi
echo "fuzz: no findings"
