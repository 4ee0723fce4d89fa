# shellcheck shell=bash
# Sourced by the capture benchmarks' session scripts (bench/capture-session.sh,
# bench/capture-key-session.sh) inside their Wine session, after scripts/lib/glimpso.sh: Glimpso
# run with the benchmark's own settings in the tests' prefix, whose settings come back after.
#   bench_settings WORK NAME=VALUE...  keeps the prefix's settings of Glimpso in WORK and puts
#                                      these alone in their place; returns 1 when that fails
#   bench_restore_settings WORK        puts the kept settings back
#   bench_start_glimpso BIN WORK TEXT  TEXT on the clipboard (joining the viewer chain then
#                                      starts no capture), Glimpso started in the background (its
#                                      job: bench_glimpso_job, its output in WORK), and waited for;
#                                      returns 1 when it does not come up

bench_settings() {
  local work=$1 setting
  shift
  {
    printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Glimpso]\n'
    for setting in "$@"; do
      printf '"%s"="%s"\n' "${setting%%=*}" "$(printf '%s' "${setting#*=}" | sed 's/\\/\\\\/g')"
    done
  } >"$work/settings.reg"
  # shellcheck disable=SC2154 # scripts/lib/glimpso.sh's
  "$WINE64" reg.exe export "$glimpso_settings_key" "$(winpath "$work/saved.reg")" /y >/dev/null 2>&1 || true
  glimpso_forget_settings
  "$WINE64" reg.exe import "$(winpath "$work/settings.reg")" >/dev/null 2>&1
}

bench_restore_settings() {
  glimpso_forget_settings
  if [ -f "$1/saved.reg" ]; then "$WINE64" reg.exe import "$(winpath "$1/saved.reg")" >/dev/null 2>&1; fi
}

bench_start_glimpso() {
  local bin=$1 work=$2 text=$3
  "$WINE64" "$bin/clipput.exe" --text "$text" >/dev/null || return 1
  "$WINE64" "$bin/Glimpso.exe" >"$work/glimpso.out" 2>&1 &
  # shellcheck disable=SC2034 # the caller's
  bench_glimpso_job=$!
  "$WINE64" "$bin/glimpsoctl.exe" wait --timeout 60000
}
