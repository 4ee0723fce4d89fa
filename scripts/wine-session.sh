#!/usr/bin/env bash
# Runs a command inside a Wine session: a private WINEPREFIX, wine's services started up
# front (so that they do not hold the command's output open), and an X display.
#   GLIMPSO_WINEPREFIX  prefix folder (default: build/wineprefix)
#   GLIMPSO_PRIVATE_X=1 always start a private Xvfb, even when DISPLAY is set
#   GLIMPSO_SCREEN      Xvfb screen size (default 1280x1024x24)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

export WINEPREFIX=${GLIMPSO_WINEPREFIX:-$root/build/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml=;winealsa.drv,winepulse.drv=d"
export WINE64=/usr/lib/wine/wine64 WINESERVER=/usr/lib/wine/wineserver

xvfb_pid=
cleanup() {
  "$WINESERVER" -k >/dev/null 2>&1 || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ] || [ "${GLIMPSO_PRIVATE_X:-0}" = 1 ]; then
  fd_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${GLIMPSO_SCREEN:-1280x1024x24}" -nolisten tcp 3>"$fd_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$fd_file" ] && break; sleep 0.1; done
  export DISPLAY=:$(head -1 "$fd_file")
  rm -f "$fd_file"
fi

mkdir -p "$WINEPREFIX"
"$WINESERVER" -k >/dev/null 2>&1 || true
"$WINESERVER" -p
"$WINE64" rundll32.exe user32.dll,GetDesktopWindow </dev/null >/dev/null 2>&1 || true

"$@"
