#!/usr/bin/env bash
# Capture benchmarks of the Windows build under Wine; run by hand, not part of scripts/test.sh.
#   bash scripts/bench-capture.sh [pictures per size] [pipeline repetitions]   (default 6 and 15)
# Takes about one and a half to three minutes with the defaults, depending on the load.
#
# For each size (2560x1440, then 3840x2160) one Wine session on a private Xvfb of that size, so
# that a bitmap of that size is a picture of the whole virtual screen (one monitor):
#  1. capturebench pipeline: the capture pipeline once the bitmap is in hand against
#     SaveToJpgFile alone (target: ratio <= 1.35).
#  2. End to end: Glimpso.exe runs with preset settings (registry), and beside it the bare
#     reader (chainviewer --read-pixels). Each desktop-like picture is put on the clipboard
#     twice: once with Glimpso alone in the viewer chain, once with the reader at the head of
#     the chain (Glimpso gets the notice only when the reader has read the picture), the two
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
  set -E
  trap 'echo "bench-capture: $size: line $LINENO failed (status $?): $BASH_COMMAND" >&2' ERR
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
  # The Wine prefix is the tests' one: its own settings of Glimpso come back at the end.
  key='HKCU\Software\Glimpso'
  wine reg.exe export "$key" "$(winpath "$work/saved.reg")" /y >/dev/null 2>&1 || true
  restore_settings() {
    wine reg.exe delete "$key" /f >/dev/null 2>&1 || true
    if [ -f "$work/saved.reg" ]; then wine reg.exe import "$(winpath "$work/saved.reg")" >/dev/null 2>&1; fi
  }
  wine reg.exe import "$(winpath "$work/settings.reg")" >/dev/null 2>&1 || fail "reg import failed"
  wine "$bin/clipput.exe" --text "bench-capture" >/dev/null

  "$WINE64" "$bin/Glimpso.exe" >"$work/glimpso.out" 2>&1 &
  glimpso_job=$!
  wine "$bin/glimpsoctl.exe" wait --timeout 60000 || fail "Glimpso did not start"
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
    wine "$bin/glimpsoctl.exe" wait --timeout 60000 || fail "Glimpso did not get idle"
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
    wine "$bin/clipput.exe" --text "bench-capture" >/dev/null
    if [ -z "${reader_job:-}" ]; then
      "$WINE64" "$bin/chainviewer.exe" "$(winpath "$reader_log")" --read-pixels >/dev/null 2>&1 &
      reader_job=$!
      wait_for_line "$reader_log" '^joined '
      find_linux_pid "$bin/chainviewer.exe"
      reader_pid=$linux_pid
    else
      wine "$bin/capturebench.exe" viewer join || fail "the reader did not join the chain"
    fi
    reader_in_chain=1
  }
  reader_leave() {
    if [ $reader_in_chain = 0 ]; then return; fi
    wine "$bin/capturebench.exe" viewer leave || fail "the reader did not leave the chain"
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

  exit_line=$(wine "$bin/glimpsoctl.exe" unload --timeout 30000 | tr -d '\r') || fail "unloading Glimpso failed"
  status=0
  wait $glimpso_job || status=$?
  echo "unload $size ${exit_line#exit } $status" | tee -a "$results/e2e.txt"
  restore_settings

  # Under Wine every bitmap that a process reads from another process's clipboard stays in its
  # memory, so the reader's peak is taken once it has read as many pictures as Glimpso, the
  # rest alone in the chain.
  echo "== $size: the bare reader reads on until it has read $files pictures, as Glimpso did"
  reader_join
  for n in $(seq $(($(reader_pixels) + 1)) "$files"); do
    wine "$bin/clipput.exe" --picture "$size" --pattern desktop --seed $((2000 + n)) >/dev/null
    wait_for_pixels "$n"
  done
  reader_hwm=$(vmhwm_kb "$reader_pid")
  wine "$bin/capturebench.exe" close-window GlimpsoChainViewer --timeout 10000 || fail "the reader did not close"
  wait "$reader_job" || fail "the reader ended with an error"
  echo "vmhwm $size glimpso $glimpso_hwm reader $reader_hwm pictures $files" | tee -a "$results/e2e.txt"
  exit 0
fi

pictures=${1:-6}
repetitions=${2:-15}
started=$(date +%s)
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target Glimpso clipput chainviewer capturebench glimpsoctl >/dev/null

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
