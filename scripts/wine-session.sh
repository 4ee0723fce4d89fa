#!/usr/bin/env bash
# Runs a command inside a Wine session (wine_session_begin, scripts/lib/wine.sh): a private
# WINEPREFIX, made on first use, wine's services started up front (so that they do not hold the
# command's output open), and an X display. Scripts enter their sessions with the same call.
#   GLIMPSO_WINEPREFIX  prefix folder (default: build/wineprefix)
#   GLIMPSO_PRIVATE_X=1 always start a private Xvfb, even when DISPLAY is set
#   GLIMPSO_SCREEN      Xvfb screen size (default 1280x1024x24)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/wine.sh"

wine_session_begin "${GLIMPSO_WINEPREFIX:-$root/build/wineprefix}" \
  "$([ "${GLIMPSO_PRIVATE_X:-0}" = 1 ] && echo private-x)"
"$@"
