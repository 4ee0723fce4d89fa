# The frame of a benchmark that runs programs of bench/win under Wine, sourced by its script:
# the repository's root as the working folder, then
#   wine_bench_begin PROGRAM...   builds the programs and enters a Wine session of the build's
#                                 prefix on a private X display (it ends with the script);
#   wine_bench_run PROGRAM ARG... runs one, its output on standard output;
#   wine_session_end              ends the session before the report.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
source scripts/lib/wine.sh

wine_bench_begin() {
  cmake --preset win64 >/dev/null
  local program
  for program in "$@"; do cmake --build --preset win64 --target "$program" >/dev/null; done
  wine_session_begin "$PWD/build/wineprefix" private-x
}

wine_bench_run() {
  local program=$1
  shift
  "$WINE64" "build/win64/bin/$program.exe" "$@"
}
