#!/usr/bin/env bash
# Builds Glimpso for Windows and runs it under Wine on the user's display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/setup.sh
bash scripts/deps.sh x86_64-w64-mingw32
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target Glimpso

if [ -z "${DISPLAY:-}" ]; then
  echo "No display: a built Glimpso is at build/win64/bin/Glimpso.exe"
  exit 0
fi
exec bash scripts/wine-session.sh /usr/lib/wine/wine64 build/win64/bin/Glimpso.exe
