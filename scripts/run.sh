#!/usr/bin/env bash
# Builds Glimpso for Windows and runs it under Wine on the user's display; without a display,
# shows it at work on a private one (scripts/demo.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/setup.sh
bash scripts/deps.sh x86_64-w64-mingw32
cmake --preset win64 >/dev/null
# Every program the demonstration starts (Glimpso and its stand-ins).
# shellcheck disable=SC2046
cmake --build --preset win64 --target $(bash scripts/demo.sh --programs)

if [ -z "${DISPLAY:-}" ]; then
  echo "No display here: a demonstration on a private one."
  exec bash scripts/demo.sh
fi
# Glimpso keeps its settings in the registry of its own Wine prefix.
source scripts/lib/wine.sh
wine_session_begin "$root/build/wineprefix-user"
"$WINE64" build/win64/bin/Glimpso.exe
