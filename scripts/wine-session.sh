#!/usr/bin/env bash
# Runs a command inside a Wine session: a private WINEPREFIX, wine's services started up
# front (so that they do not hold the command's output open), and an X display.
#   GLIMPSO_WINEPREFIX  prefix folder (default: build/wineprefix)
#   GLIMPSO_PRIVATE_X=1 always start a private Xvfb, even when DISPLAY is set
#   GLIMPSO_SCREEN      Xvfb screen size (default 1280x1024x24)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/wine.sh"

wine_env "${GLIMPSO_WINEPREFIX:-$root/build/wineprefix}"
cleanup() {
  end_wine_session
  stop_x_servers
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ] || [ "${GLIMPSO_PRIVATE_X:-0}" = 1 ]; then
  start_x_server Xvfb -screen 0 "${GLIMPSO_SCREEN:-1280x1024x24}"
  export DISPLAY=:$x_display
fi

start_wine_session
"$@"
