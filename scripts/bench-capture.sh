#!/usr/bin/env bash
# Capture benchmarks of the Windows build under Wine; run by hand, not part of scripts/test.sh.
#   bash scripts/bench-capture.sh [pictures per size] [pipeline repetitions]   (default 6 and 15)
# Takes about two to three minutes with the defaults.
#
# For each size (2560x1440, then 3840x2160) one Wine session on a private Xvfb of that size, so
# that a bitmap of that size is a picture of the whole virtual screen (one monitor):
#  1. capturebench pipeline: the capture pipeline once the bitmap is in hand against
#     SaveToJpgFile alone (target: ratio <= 1.35).
#  2. End to end: Glimpso.exe runs with preset settings (registry). Each desktop-like picture
#     is put on the clipboard twice, once for Glimpso alone and once for the bare reader
#     (chainviewer --read-pixels, started for that round at the head of the chain), the two
#     rounds in alternating order. Times run from clipput's SetClipboardData to Glimpso's
#     complete JPEG file and to the reader's "pixels" line, all on the performance counter, which
#     under Wine is one clock for every process (target: Glimpso <= 1.15 x the reader).
#     Glimpso is then unloaded through its "Unload Glimpso" button and its exit code checked.
#  3. Peak resident memory (VmHWM): Glimpso's after all its captures, beside that of one bare
#     reader that has read as many pictures.
# Prints a table at the end. Exit code 1 when a step failed or Glimpso did not end with exit code
# 0, not when a target is missed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

if [ "${1:-}" = --in-session ]; then
  size=$2 pictures=$3 repetitions=$4 results=$5
  bin=$root/build/win64/bin
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  winpath() { echo "Z:${1//\//\\}"; }
  wine() { "$WINE64" "$@"; }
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
  wine "$bin/capturebench.exe" pipeline --size "$size" --repetitions "$repetitions" | tee "$results/pipeline-$size.txt"

  echo "== $size: end to end ($pictures pictures, Glimpso and the bare reader alternately)"
  snaps=$work/snaps
  mkdir -p "$snaps"
  cat >"$work/settings.reg" <<EOF
REGEDIT4

[HKEY_CURRENT_USER\\Software\\Glimpso]
"Folder"="$(winpath "$snaps" | sed 's/\\/\\\\/g')"
"Prefix"="bench"
"SoundsCheck"="false"
"FsimEnable"="false"
"FsimLatLon"="false"
"ClickShotCheck"="false"
"SaveHalfSize"="false"
"JpgQuality"="90"
"Monitor"="0"
"Overlay"="Glimpso capture benchmark"
EOF
  wine reg.exe import "$(winpath "$work/settings.reg")" >/dev/null 2>&1 || fail "reg import failed"
  wine "$bin/clipput.exe" --text "bench-capture" >/dev/null

  "$WINE64" "$bin/Glimpso.exe" >"$work/glimpso.out" 2>&1 &
  glimpso_job=$!
  wine "$bin/capturebench.exe" wait-idle --timeout 60000 || fail "Glimpso did not start"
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
    wine "$bin/clipput.exe" --picture "$size" --pattern desktop --seed "$seed" --report >"$work/put.out"
    wait $waiter || fail "no complete JPEG file from Glimpso for picture $seed"
    wine "$bin/capturebench.exe" wait-idle --timeout 60000 || fail "Glimpso did not get idle"
    frequency=$(awk '$1 == "frequency" {sub(/\r$/, ""); print $2}' "$work/put.out")
    put_counter=$(awk '$1 == "set" {sub(/\r$/, ""); print $3}' "$work/put.out")
    file_counter=$(awk '$1 == "jpeg" {sub(/\r$/, ""); print $2}' "$work/wait.out")
  }
  ms_between() { awk -v a="$1" -v b="$2" -v f="$frequency" 'BEGIN {printf "%.1f", 1000 * (b - a) / f}'; }

  # A capture by Glimpso alone.
  glimpso_round() {
    put_and_wait_for_file "$1"
    echo "glimpso $size $1 $(ms_between "$put_counter" "$file_counter")" | tee -a "$results/e2e.txt"
  }
  # Starts the bare reader at the head of the chain; it logs to $reader_log. The clipboard gets
  # text first: joining the chain brings a notice, which must start no capture.
  start_reader() {
    reader_log=$1
    wine "$bin/clipput.exe" --text "bench-capture" >/dev/null
    "$WINE64" "$bin/chainviewer.exe" "$(winpath "$reader_log")" --read-pixels >/dev/null 2>&1 &
    reader_job=$!
    wait_for_line "$reader_log" '^draw 1 '
    find_linux_pid "$bin/chainviewer.exe"
    reader_pid=$linux_pid
  }
  stop_reader() {
    if grep -q '^error' "$reader_log"; then fail "reader: $(grep '^error' "$reader_log")"; fi
    wine "$bin/capturebench.exe" close-window GlimpsoChainViewer --timeout 10000 || fail "the reader did not close"
    wait "$reader_job" || fail "the reader ended with an error"
  }

  # A read by the bare reader, started for this round. Glimpso, next in the chain, gets each
  # picture once the reader has logged it; the round waits for that too. The first large
  # picture that a process reads takes some 100 ms longer than the later ones, so the reader
  # reads a picture of the same size before the one that is timed (Glimpso had its own before
  # the first round).
  reader_round() {
    local seed=$1 pixels_counter
    start_reader "$work/reader-$seed.log"
    put_and_wait_for_file $((1000 + seed))
    wait_for_line "$reader_log" '^(pixels|error) 2 '
    put_and_wait_for_file "$seed"
    wait_for_line "$reader_log" '^(pixels|error) 3 '
    stop_reader
    pixels_counter=$(awk '$1 == "pixels" && $2 == 3 {sub(/\r$/, ""); print $4}' "$reader_log")
    echo "reader $size $seed $(ms_between "$put_counter" "$pixels_counter")" | tee -a "$results/e2e.txt"
  }

  put_and_wait_for_file 1000  # Glimpso's first capture, not timed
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

  exit_line=$(wine "$bin/capturebench.exe" unload --timeout 30000 | tr -d '\r') || fail "unloading Glimpso failed"
  status=0
  wait $glimpso_job || status=$?
  echo "unload $size ${exit_line#exit } $status" | tee -a "$results/e2e.txt"

  # Under Wine every bitmap that a process reads from another process's clipboard stays in its
  # memory, so the reader's peak is taken in one process that reads as many pictures as Glimpso
  # did, alone in the chain.
  echo "== $size: memory of the bare reader over $files pictures"
  start_reader "$work/reader-memory.log"
  for n in $(seq "$files"); do
    wine "$bin/clipput.exe" --picture "$size" --pattern desktop --seed "$n" >/dev/null
    wait_for_line "$reader_log" "^(pixels|error) $((n + 1)) "
  done
  reader_hwm=$(vmhwm_kb "$reader_pid")
  stop_reader
  echo "vmhwm $size glimpso $glimpso_hwm reader $reader_hwm pictures $files" | tee -a "$results/e2e.txt"
  exit 0
fi

pictures=${1:-6}
repetitions=${2:-15}
started=$(date +%s)
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target Glimpso clipput chainviewer capturebench >/dev/null

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
for size in 2560x1440 3840x2160; do
  GLIMPSO_PRIVATE_X=1 GLIMPSO_SCREEN=${size}x24 \
    bash scripts/wine-session.sh bash "$0" --in-session "$size" "$pictures" "$repetitions" "$results"
done

echo
echo "=================== capture benchmarks ($(($(date +%s) - started)) s) ==================="
cat "$results"/pipeline-2560x1440.txt
sed 1,3d "$results"/pipeline-3840x2160.txt
echo
python3 - "$results/e2e.txt" <<'PY'
import statistics, sys

times, memory, unload = {}, {}, {}
for line in open(sys.argv[1]):
    w = line.split()
    if w[0] in ("glimpso", "reader"):
        times.setdefault((w[1], w[0]), []).append(float(w[3]))
    elif w[0] == "vmhwm":
        memory[w[1]] = (int(w[3]) / 1024, int(w[5]) / 1024, int(w[7]))
    elif w[0] == "unload":
        unload[w[1]] = (w[2], w[3])

target = 1.15
failed = False
print("End to end: SetClipboardData -> Glimpso's complete JPEG file, and -> the bare reader's pixels")
print(f"  medians over the pictures; target Glimpso / reader <= {target:.2f}")
print(f"  {'size':>10}  {'Glimpso':>9}  {'reader':>9}  {'ratio':>5}  verdict  Glimpso unload")
for size in ("2560x1440", "3840x2160"):
    g, r = times.get((size, "glimpso")), times.get((size, "reader"))
    if not g or not r:
        print(f"  {size:>10}  (no results)")
        continue
    gm, rm = statistics.median(g), statistics.median(r)
    code, status = unload.get(size, ("?", "?"))
    unloaded = code == "0" and status == "0"
    failed |= not unloaded
    print(f"  {size:>10}  {gm:6.0f} ms  {rm:6.0f} ms  {gm / rm:5.2f}  {'ok' if gm / rm <= target else 'OVER':>7}"
          f"  exit code {code} (wine64 {status}) {'ok' if unloaded else 'FAILED'}")
    print(f"  {'':>10}  each picture: Glimpso {' '.join(f'{x:.0f}' for x in g)}; "
          f"reader {' '.join(f'{x:.0f}' for x in r)}")
print()
print("Peak resident memory (VmHWM)")
for size in ("2560x1440", "3840x2160"):
    if size in memory:
        gh, rh, n = memory[size]
        print(f"  {size:>10}  Glimpso {gh:5.0f} MB, bare reader {rh:5.0f} MB, each after {n} pictures "
              f"(ratio {gh / rh:.2f})")
sys.exit(1 if failed else 0)
PY
