# shellcheck shell=bash
# Sourced inside a Wine session (scripts/lib/wine.sh): the steps the scripts take with Glimpso
# and its helpers (clipput, glimpsoctl, from the win64 build's bin folder).
#   winpath PATH                     the Windows name of a Linux path (Z:\...)
#   glimpso_setting NAME VALUE       stores one setting where Glimpso reads it (HKCU\Software\Glimpso)
#   glimpso_forget_settings          removes every stored setting
#   glimpso_quick_settings PREFIX    the settings of a quick capture: files named PREFIX-..., no
#                                    sounds, no simulator, the first monitor
#   start_glimpso BIN EXE            starts EXE in the background (its process: glimpso_pid) with
#                                    text on the clipboard, and waits until its main window is up;
#                                    returns 1 when it does not come up
#   put_picture_and_wait BIN FOLDER PATTERN COUNT SIZE SEED
#                                    puts a desktop-like picture of SIZE on the clipboard as
#                                    PrintScreen would, and waits (30 s at most) until FOLDER
#                                    holds COUNT JPEG files named PATTERN, the newest complete;
#                                    prints that one's path, or returns 1

glimpso_settings_key='HKCU\Software\Glimpso'

winpath() { echo "Z:${1//\//\\}"; }

glimpso_setting() {
  "$WINE64" reg.exe add "$glimpso_settings_key" /v "$1" /t REG_SZ /d "$2" /f </dev/null >/dev/null
}

glimpso_forget_settings() {
  "$WINE64" reg.exe delete "$glimpso_settings_key" /f </dev/null >/dev/null 2>&1 || true
}

glimpso_quick_settings() {
  glimpso_setting Prefix "$1"
  glimpso_setting SoundsCheck false
  glimpso_setting FsimEnable false
  glimpso_setting Monitor 0
}

# Joining the clipboard viewer chain shows Glimpso what is there: text, so that no picture left
# from before counts as a capture.
start_glimpso() {
  "$WINE64" "$1/clipput.exe" --text "no picture" >/dev/null || return 1
  "$WINE64" "$2" &
  # shellcheck disable=SC2034 # the caller's
  glimpso_pid=$!
  "$WINE64" "$1/glimpsoctl.exe" wait >/dev/null
}

# A JPEG file is complete once it ends with the end-of-image marker.
jpeg_complete() { [ "$(tail -c 2 "$1" | od -An -tx1 | tr -d ' \n')" = ffd9 ]; }

put_picture_and_wait() {
  local bin=$1 folder=$2 pattern=$3 count=$4 size=$5 seed=$6 newest
  "$WINE64" "$bin/clipput.exe" --picture "$size" --pattern desktop --seed "$seed" --as ddb >/dev/null || return 1
  for _ in $(seq 300); do
    if [ "$(find "$folder" -maxdepth 1 -name "$pattern" -size +0 | wc -l)" -ge "$count" ]; then
      newest=$(find "$folder" -maxdepth 1 -name "$pattern" -size +0 -printf '%T@ %p\n' | sort -n | tail -1 | cut -d' ' -f2-)
      if jpeg_complete "$newest"; then
        echo "$newest"
        return 0
      fi
    fi
    sleep 0.1
  done
  return 1
}
