#!/usr/bin/env bash
# One size of the capture benchmarks, in a Wine session of its own on a private Xvfb of that
# screen size (run by bench/capture.sh, once per size): the pipeline timing, the end-to-end rounds against the bare reader,
# and the peak memory of both. Appends its result lines to RESULTS/e2e.txt and writes
# RESULTS/pipeline-SIZE.txt; bench/capture-report.py reads them.
#   bash bench/capture-session.sh SIZE PICTURES REPETITIONS RESULTS
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
size=$1 pictures=$2 repetitions=$3 results=$4
bin=$root/build/win64/bin
source "$root/scripts/lib/wine.sh"
work=$(mktemp -d)
at_exit rm -rf "$work"
GLIMPSO_SCREEN=${size}x24 wine_session_begin "$root/build/wineprefix" private-x
set -E
trap 'echo "bench-capture: $size: line $LINENO failed (status $?): $BASH_COMMAND" >&2' ERR
source "$root/scripts/lib/glimpso.sh"  # winpath, the settings' key
source "$root/bench/capture-glimpso.sh"
fail() {
  echo "bench-capture: $*" >&2
  exit 1
}
# Waits until the file holds a line that matches the pattern.
wait_for_line() {
  local file=$1 pattern=$2 tries=0
  until grep -qE "$pattern" "$file" 2>/dev/null; do
    tries=$((tries + 1))
    [ $tries -le 3000 ] || fail "no line '$pattern' in $file: $(cat "$file" 2>/dev/null)"
    sleep 0.02
  done
}
vmhwm_kb() { awk '/^VmHWM/ {print $2}' "/proc/$1/status"; }
# Sets linux_pid to the one Linux process whose command line matches the pattern.
find_linux_pid() {
  linux_pid=$(pgrep -f "$1" || true)
  if [ "$(echo "$linux_pid" | wc -w)" != 1 ]; then fail "expected one process '$1', found: $linux_pid"; fi
}

echo "== $size: pipeline (capturebench, $repetitions repetitions)"
"$WINE64" "$bin/capturebench.exe" pipeline --size "$size" --repetitions "$repetitions" | tee "$results/pipeline-$size.txt"

echo "== $size: end to end ($pictures pictures, Glimpso and the bare reader alternately)"
snaps=$work/snaps
mkdir -p "$snaps"
bench_settings "$work" "Folder=$(winpath "$snaps")" Prefix=bench SoundsCheck=false FsimEnable=false FsimLatLon=false \
  ClickShotCheck=false SaveHalfSize=false JpgQuality=90 Monitor=0 "Overlay=Glimpso capture benchmark" ||
  fail "reg import failed"
bench_start_glimpso "$bin" "$work" "bench-capture" || fail "Glimpso did not start"
find_linux_pid "$bin/Glimpso.exe"
glimpso_pid=$linux_pid

snaps_win=$(winpath "$snaps")
files=0
# Puts picture `seed` on the clipboard and waits until Glimpso has written it, as the files-th
# JPEG file of the folder, and is idle again. Sets put_counter and file_counter.
put_and_wait_for_file() {
  local seed=$1 waiter
  files=$((files + 1))
  "$WINE64" "$bin/capturebench.exe" wait-jpeg "$snaps_win" $files --timeout 60000 >"$work/wait.out" &
  waiter=$!
  wait_for_line "$work/wait.out" '^waiting'
  "$WINE64" "$bin/clipput.exe" --picture "$size" --pattern desktop --seed "$seed" --report >"$work/put.out"
  wait $waiter || fail "no complete JPEG file from Glimpso for picture $seed"
  "$WINE64" "$bin/glimpsoctl.exe" wait --timeout 60000 || fail "Glimpso did not get idle"
  frequency=$(awk '$1 == "frequency" {sub(/\r$/, ""); print $2}' "$work/put.out")
  put_counter=$(awk '$1 == "set" {sub(/\r$/, ""); print $3}' "$work/put.out")
  file_counter=$(awk '$1 == "jpeg" {sub(/\r$/, ""); print $2}' "$work/wait.out")
}
ms_between() { awk -v a="$1" -v b="$2" -v f="$frequency" 'BEGIN {printf "%.1f", 1000 * (b - a) / f}'; }

# The bare reader runs for the whole session, so that it is as settled a process as Glimpso.
# It joins the chain at the head for its own rounds (Glimpso, next in the chain, then gets
# each picture once the reader has logged it, and the round waits for that too) and leaves it
# for Glimpso's. Text goes onto the clipboard first: joining brings a notice at once.
reader_log=$work/reader.log
reader_in_chain=0
reader_join() {
  if [ $reader_in_chain = 1 ]; then return; fi
  "$WINE64" "$bin/clipput.exe" --text "bench-capture" >/dev/null
  if [ -z "${reader_job:-}" ]; then
    "$WINE64" "$bin/chainviewer.exe" "$(winpath "$reader_log")" --read-pixels >/dev/null 2>&1 &
    reader_job=$!
    wait_for_line "$reader_log" '^joined '
    find_linux_pid "$bin/chainviewer.exe"
    reader_pid=$linux_pid
  else
    "$WINE64" "$bin/capturebench.exe" viewer join || fail "the reader did not join the chain"
  fi
  reader_in_chain=1
}
reader_leave() {
  if [ $reader_in_chain = 0 ]; then return; fi
  "$WINE64" "$bin/capturebench.exe" viewer leave || fail "the reader did not leave the chain"
  reader_in_chain=0
}
reader_pixels() { grep -c '^pixels' "$reader_log" || true; }
# Waits for the reader's n-th pixels line and sets pixels_counter to its counter.
wait_for_pixels() {
  local n=$1 tries=0
  until [ "$(reader_pixels)" -ge "$n" ]; do
    if grep -q '^error' "$reader_log"; then fail "reader: $(grep '^error' "$reader_log")"; fi
    tries=$((tries + 1))
    [ $tries -le 3000 ] || fail "the reader logged no pixels line $n"
    sleep 0.02
  done
  pixels_counter=$(awk -v n="$n" '$1 == "pixels" && ++seen == n {sub(/\r$/, ""); print $4}' "$reader_log")
}
# One picture for the reader (and Glimpso after it).
reader_reads() {
  local before
  reader_join
  before=$(reader_pixels)
  put_and_wait_for_file "$1"
  wait_for_pixels $((before + 1))
}

glimpso_round() {
  reader_leave
  put_and_wait_for_file "$1"
  echo "glimpso $size $1 $(ms_between "$put_counter" "$file_counter")" | tee -a "$results/e2e.txt"
}
reader_round() {
  reader_reads "$1"
  echo "reader $size $1 $(ms_between "$put_counter" "$pixels_counter")" | tee -a "$results/e2e.txt"
}

# The first large picture that a process reads takes some 100 ms longer than later ones:
# neither Glimpso's first nor the reader's is timed.
put_and_wait_for_file 1000
reader_reads 1001
for seed in $(seq "$pictures"); do
  if [ $((seed % 2)) = 1 ]; then
    glimpso_round "$seed"
    reader_round "$seed"
  else
    reader_round "$seed"
    glimpso_round "$seed"
  fi
done
glimpso_hwm=$(vmhwm_kb "$glimpso_pid")

exit_line=$("$WINE64" "$bin/glimpsoctl.exe" unload --timeout 30000 | tr -d '\r') || fail "unloading Glimpso failed"
status=0
wait "$bench_glimpso_job" || status=$?
echo "unload $size ${exit_line#exit } $status" | tee -a "$results/e2e.txt"
bench_restore_settings "$work"

# Under Wine every bitmap that a process reads from another process's clipboard stays in its
# memory, so the reader's peak is taken once it has read as many pictures as Glimpso, the
# rest alone in the chain.
echo "== $size: the bare reader reads on until it has read $files pictures, as Glimpso did"
reader_join
for n in $(seq $(($(reader_pixels) + 1)) "$files"); do
  "$WINE64" "$bin/clipput.exe" --picture "$size" --pattern desktop --seed $((2000 + n)) >/dev/null
  wait_for_pixels "$n"
done
reader_hwm=$(vmhwm_kb "$reader_pid")
"$WINE64" "$bin/capturebench.exe" close-window GlimpsoChainViewer --timeout 10000 || fail "the reader did not close"
wait "$reader_job" || fail "the reader ended with an error"
echo "vmhwm $size glimpso $glimpso_hwm reader $reader_hwm pictures $files" | tee -a "$results/e2e.txt"
exit 0
