#!/usr/bin/env bash
# What recording the flight's track costs under Wine: Glimpso's CPU time (user and system, from
# /proc, which Wine's GetProcessTimes does not give for another process) over 30 s with the
# stand-in FSUIPC simulator flying its circuit, recording on and off, and recording on with no
# simulator at all, against the target of 1% of one core. Builds nothing: run after the win64
# build.   bash bench/track.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
if [ "${1:-}" != --inside ]; then
  GLIMPSO_PRIVATE_X=1 GLIMPSO_WINEPREFIX="$root/build/wineprefix-bench-track" \
    exec bash scripts/wine-session.sh bash "$0" --inside
fi
W=/usr/lib/wine/wine64
B=build/win64/bin
shots=build/bench-track-shots
rm -rf "$shots" && mkdir -p "$shots"
reg() { $W reg.exe add 'HKCU\Software\Glimpso' /v "$1" /t REG_SZ /d "$2" /f >/dev/null 2>&1; }
measure() {
  reg TrackCheck "$1"
  $W $B/Glimpso.exe >/dev/null 2>&1 &
  local pid=$!
  sleep 5
  local t0 t1 hz
  t0=$(awk '{print $14+$15}' /proc/$pid/stat)
  sleep 30
  t1=$(awk '{print $14+$15}' /proc/$pid/stat)
  hz=$(getconf CLK_TCK)
  awk -v t="$((t1 - t0))" -v hz="$hz" -v what="$2" \
    'BEGIN { printf "%-36s %.2f%% of one core over 30 s (target 1%%)\n", what, t / hz / 30 * 100 }'
  $W $B/glimpsoctl.exe unload >/dev/null 2>&1 || true
  wait $pid || true
}
reg Folder "Z:${root//\//\\}\\$shots"
reg FsimEnable true
reg SoundsCheck false
reg Simulator auto
$W $B/fakesim.exe --circuit 120 >/dev/null 2>&1 &
sim=$!
sleep 3
measure true "recording FSUIPC"
measure false "not recording, FSUIPC there"
kill $sim && wait $sim || true
measure true "recording, no simulator"
echo "fixes recorded: $(($(cat "$shots"/glimpso-track-*.csv | wc -l) - 1))"
rm -rf "$shots"
