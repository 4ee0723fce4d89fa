#!/usr/bin/env bash
# Fuzzes every parser of outside input with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer: one target per fuzz/<name>_fuzzer.cpp, listed in
# fuzz/CMakeLists.txt. libjpeg-turbo is built from the newest Debian source that apt offers
# (scripts/lib/libjpeg-source.sh; rebuilt when that version changes) with the same
# instrumentation (and without its assembly, which the sanitizers cannot see into), so the JPEG
# readers' fuzzers are guided by coverage inside libjpeg as well as in the glue.
#   bash scripts/fuzz.sh [seconds] [target...]   fuzz each target (default all) that long (60)
#   bash scripts/fuzz.sh seeds                   rewrite the generated seeds in fuzz/corpus/load_jpeg
#                                                and fuzz/corpus/load_jpeg_memory
# Each target starts from its committed corpus, fuzz/corpus/<name>/, which ctest replays
# (fuzz.<name>.replay) without libFuzzer; findings go to build/fuzz/findings/<name>/. Once a
# finding is fixed, copy it into the target's corpus so that the tests replay it from then on.
# Prints a line per target: seconds, executions, new corpus inputs, findings. Exits 1 on findings.
# GLIMPSO_FUZZ_SEED fixes libFuzzer's random seed (default: a new one each run) and starts each
# target from its committed corpus alone. A short run then retraces the start of a longer one
# on any machine, so a check that must give the same answer every time (the test command's)
# fuzzes only what a longer run here has already been through.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
work=$root/build/fuzz

if [ "${1:-}" = seeds ]; then
  cmake --preset native >/dev/null
  cmake --build --preset native --target make_jpeg_seeds >/dev/null
  ./build/native/bin/make_jpeg_seeds fuzz/corpus/load_jpeg fuzz/corpus/load_jpeg_memory
  exit 0
fi
seconds=${1:-60}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for entry in fuzz/*_fuzzer.cpp; do
    name=$(basename "$entry" _fuzzer.cpp)
    targets+=("$name")
  done
fi

mkdir -p "$work"
# shellcheck source=scripts/lib/libjpeg-source.sh
. "$root/scripts/lib/libjpeg-source.sh"
libjpeg_turbo_source "$work/src"

# Every finding of either sanitizer stops the run; libjpeg's own code is instrumented alike.
flags="-g -O1 -fno-omit-frame-pointer -fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined"
# In libjpeg, the comparisons are not traced: most of them sit in the loops over every pixel
# (colour conversion, the inverse DCT), where tracing them took two thirds of each run, and its
# markers' checks of lengths and counts are reached by coverage alone.
jpeg_flags="$flags -fno-sanitize-coverage=trace-cmp"
jpeg_build=$work/build-jpeg-${libjpeg_version//:/_}
stamp="$libjpeg_version $jpeg_flags"
if [ ! -f "$jpeg_build/libjpeg.a" ] || [ "$(cat "$jpeg_build/stamp" 2>/dev/null)" != "$stamp" ]; then
  echo "fuzz: building instrumented libjpeg-turbo $libjpeg_version"
  rm -rf "$jpeg_build"
  cmake -S "$libjpeg_src" -B "$jpeg_build" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_C_FLAGS="$jpeg_flags" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
    -DWITH_JPEG8=OFF -DWITH_JPEG7=OFF -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF >/dev/null
  cmake --build "$jpeg_build" --target jpeg-static >/dev/null
  echo "$stamp" >"$jpeg_build/stamp"
fi

echo "fuzz: building ${targets[*]}"
cmake -S . -B "$work/build" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags -DGLIMPSO_SMALLEST_BANDED_PICTURE=4096" \
  -DGLIMPSO_FUZZ=ON -DGLIMPSO_BUILD_TESTS=OFF \
  -DJPEG_LIBRARY="$jpeg_build/libjpeg.a" -DJPEG_INCLUDE_DIR="$libjpeg_src;$jpeg_build" >/dev/null
cmake --build "$work/build" --target "${targets[@]/%/_fuzzer}" >/dev/null

# Per target: the JPEG reader refuses what would take more than its 1 MB budget, so one
# allocation of more than 32 MB is a finding (a header that costs more than it declares); a
# stream whose size is not known may be read whole up to 64 MB, as far as its header makes
# plausible, so load_jpeg allows 96. Inputs are a small multiple of the seeds' length; the
# other parsers get libFuzzer's defaults.
limits() {
  case "$1" in
    load_jpeg) echo "-malloc_limit_mb=96 -rss_limit_mb=1024 -max_len=16384" ;;
    load_jpeg_memory) echo "-malloc_limit_mb=32 -rss_limit_mb=1024 -max_len=16384" ;;
    *) echo "-rss_limit_mb=1024 -max_len=4096" ;;
  esac
}

found_any=0
echo "fuzz: libjpeg-turbo $libjpeg_version"
printf "%-18s %8s %12s %8s %9s\n" target seconds executions "new" findings
for name in "${targets[@]}"; do
  corpus=$work/corpus/$name findings=$work/findings/$name
  if [ -n "${GLIMPSO_FUZZ_SEED:-}" ]; then
    corpus=$work/corpus-seed/$name
    rm -rf "$corpus"
  fi
  mkdir -p "$corpus" "$findings"
  # The working corpus grows between runs; the committed corpus joins it every time.
  # shellcheck disable=SC2046
  "$work/build/bin/${name}_fuzzer" "$corpus" "fuzz/corpus/$name" -max_total_time="$seconds" -timeout=10 \
    ${GLIMPSO_FUZZ_SEED:+-seed="$GLIMPSO_FUZZ_SEED"} \
    $(limits "$name") -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="$findings/" \
    >"$work/$name.log" 2>&1 || true
  executions=$(sed -nE 's/^stat::number_of_executed_units: *([0-9]+)/\1/p' "$work/$name.log" | tail -1)
  added=$(sed -nE 's/^stat::new_units_added: *([0-9]+)/\1/p' "$work/$name.log" | tail -1)
  count=$(find "$findings" -type f | wc -l)
  [ "$count" -eq 0 ] || found_any=1
  printf "%-18s %8s %12s %8s %9s\n" "$name" "$seconds" "${executions:-?}" "${added:-?}" "$count"
done
if [ "$found_any" -ne 0 ]; then
  echo "fuzz: findings (logs in $work/<target>.log):"
  find "$work/findings" -type f
  exit 1
fi
