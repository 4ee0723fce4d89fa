#!/usr/bin/env bash
# One size of bench/capture-key.sh, inside its Wine session.
#   bash bench/capture-key-session.sh REPETITIONS
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$root/build/win64/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
winpath() { echo "Z:${1//\//\\}"; }
wine() { "$WINE64" "$@"; }
fail() {
  echo "bench-capture-key: $*" >&2
  exit 1
}
snaps=$work/snaps
mkdir -p "$snaps"
cat >"$work/settings.reg" <<REG
REGEDIT4

[HKEY_CURRENT_USER\\Software\\Glimpso]
"Folder"="$(winpath "$snaps" | sed 's/\\/\\\\/g')"
"Prefix"="key"
"SoundsCheck"="false"
"FsimEnable"="false"
"Monitor"="0"
"Overlay"="Glimpso capture key benchmark"
"CaptureKey"="Ctrl+Shift+F12"
"NotifyCheck"="false"
REG
# The prefix is the tests' one: its own settings of Glimpso come back at the end.
key='HKCU\Software\Glimpso'
wine reg.exe export "$key" "$(winpath "$work/saved.reg")" /y >/dev/null 2>&1 || true
restore_settings() {
  wine reg.exe delete "$key" /f >/dev/null 2>&1 || true
  if [ -f "$work/saved.reg" ]; then wine reg.exe import "$(winpath "$work/saved.reg")" >/dev/null 2>&1; fi
}
wine reg.exe delete "$key" /f >/dev/null 2>&1 || true
wine reg.exe import "$(winpath "$work/settings.reg")" >/dev/null 2>&1 || fail "reg import failed"
wine "$bin/clipput.exe" --text "bench-capture-key" >/dev/null
"$WINE64" "$bin/Glimpso.exe" >"$work/glimpso.out" 2>&1 &
glimpso_job=$!
wine "$bin/glimpsoctl.exe" wait --timeout 60000 || fail "Glimpso did not start"
status=0
wine "$bin/capturebench.exe" key "$(winpath "$snaps")" --repetitions "$1" || status=$?
wine "$bin/glimpsoctl.exe" unload --timeout 30000 >/dev/null || fail "unloading Glimpso failed"
wait $glimpso_job || true
restore_settings
[ $status = 0 ] || fail "capturebench key failed"
