#!/usr/bin/env bash
# One size of bench/capture-key.sh, inside its Wine session.
#   bash bench/capture-key-session.sh REPETITIONS
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$root/build/win64/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$root/scripts/lib/glimpso.sh"  # winpath, the settings' key
source "$root/bench/capture-glimpso.sh"
fail() {
  echo "bench-capture-key: $*" >&2
  exit 1
}
snaps=$work/snaps
mkdir -p "$snaps"
bench_settings "$work" "Folder=$(winpath "$snaps")" Prefix=key SoundsCheck=false FsimEnable=false Monitor=0 \
  "Overlay=Glimpso capture key benchmark" CaptureKey=Ctrl+Shift+F12 NotifyCheck=false || fail "reg import failed"
bench_start_glimpso "$bin" "$work" "bench-capture-key" || fail "Glimpso did not start"
status=0
"$WINE64" "$bin/capturebench.exe" key "$(winpath "$snaps")" --repetitions "$1" || status=$?
"$WINE64" "$bin/glimpsoctl.exe" unload --timeout 30000 >/dev/null || fail "unloading Glimpso failed"
wait "$bench_glimpso_job" || true
bench_restore_settings "$work"
[ $status = 0 ] || fail "capturebench key failed"
