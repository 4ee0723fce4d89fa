# Sourced by the scripts that run Windows programs under Wine: the environment of a Wine
# session and the steps that start and end one.
#   wine_env PREFIX          exports WINEPREFIX and the quiet defaults, WINE64 and WINESERVER, and
#                            gives the prefix's user a home of its own beside it (PREFIX.home)
#   start_x_server CMD...    starts an X server with -displayfd; sets x_display, adds to x_pids
#   stop_x_servers           ends the X servers started here
#   start_wine_session       (DISPLAY set) starts wine's services up front, so that they do not
#                            hold the output of the programs that follow open
#   end_wine_session         ends every wine process of the prefix

wine_env() {
  export WINEPREFIX=$1
  # Wine links the user's Documents, Pictures and Desktop to the home folder and keeps the Recycle
  # Bin in the desktop's trash folder ($XDG_DATA_HOME/Trash, made when XDG_DATA_HOME exists): left
  # to the machine, what a program under Wine sees would depend on what ran there before. Each
  # prefix's user has a home of its own, a desktop's like any other: its data folder is there, so
  # there is a Recycle Bin, as on Windows (tests that need a volume without one decide that per
  # process, tests/support/win/WineRecycleBin.h).
  local home=$1.home
  export HOME=$home XDG_DATA_HOME=$home/.local/share XDG_CONFIG_HOME=$home/.config
  export XDG_CACHE_HOME=$home/.cache XDG_STATE_HOME=$home/.local/state
  mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME"
  export WINEDEBUG=${WINEDEBUG:--all}
  export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml=;winealsa.drv,winepulse.drv=d"
  export WINE64=/usr/lib/wine/wine64 WINESERVER=/usr/lib/wine/wineserver
  mkdir -p "$WINEPREFIX"
}

x_pids=()
start_x_server() {
  local fd_file log
  fd_file=$(mktemp)
  log=$(mktemp)
  "$@" -displayfd 3 -nolisten tcp 3>"$fd_file" >"$log" 2>&1 &
  x_pids+=($!)
  for _ in $(seq 200); do
    if [ -s "$fd_file" ]; then
      x_display=$(head -1 "$fd_file")
      rm -f "$fd_file" "$log"
      return 0
    fi
    sleep 0.05
  done
  echo "wine.sh: $1 did not start:" >&2
  cat "$log" >&2
  rm -f "$fd_file" "$log"
  return 1
}

stop_x_servers() {
  local pid
  for pid in "${x_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${x_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  x_pids=()
}

start_wine_session() {
  "$WINESERVER" -k >/dev/null 2>&1 || true
  "$WINESERVER" -p
  "$WINE64" rundll32.exe user32.dll,GetDesktopWindow </dev/null >/dev/null 2>&1 || true
}

end_wine_session() {
  "$WINESERVER" -k >/dev/null 2>&1 || true
}
