# shellcheck shell=bash
# Sourced by the scripts that run Windows programs under Wine. A script enters its Wine session
# with one call, which it ends at the script's exit (or earlier with wine_session_end):
#   wine_session_begin PREFIX [private-x]
#                            the prefix's environment (wine_env), an Xvfb of its own when there is
#                            no DISPLAY or private-x is given (screen GLIMPSO_SCREEN, default
#                            1280x1024x24), the prefix made if it is new (make_wine_prefix), and
#                            wine's services started up front (start_wine_session)
#   wine_session_end         ends the session's wine processes and its X servers
# scripts/wine-session.sh does the same for a command given on its command line (ctest, a program).
# The steps themselves, for scripts that arrange their own X servers (multimonitor-tests.sh):
#   wine_env PREFIX          exports WINEPREFIX and the quiet defaults, WINE64 and WINESERVER, and
#                            gives the prefix's user a home of its own beside it (PREFIX.home)
#   make_wine_prefix         (DISPLAY set) makes the prefix explicitly, once, and checks it
#   start_x_server CMD...    starts an X server with -displayfd; sets x_display, adds to x_pids
#   stop_x_servers           ends the X servers started here
#   start_wine_session       (DISPLAY set) starts wine's services up front, so that they do not
#                            hold the output of the programs that follow open
#   end_wine_session         ends every wine process of the prefix
#   at_exit COMMAND          runs COMMAND when the script exits, before those registered earlier

exit_steps=()
at_exit() {
  exit_steps=("$*" "${exit_steps[@]}")
  trap run_exit_steps EXIT
}
run_exit_steps() {
  local step
  for step in "${exit_steps[@]}"; do eval "$step" || true; done
}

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


# Left to its first program, a prefix is made on the fly, and on a busy machine that has failed
# half-way: the first reg.exe failed and the next program met "could not load kernel32.dll,
# status c0000135". So each prefix is made on its own first, waited for and checked; the mark
# records a prefix found whole. (With Wine's 32-bit loader installed, a new prefix holds the
# 32-bit system too, in syswow64; one made before has none, and wineboot does not add it.)
make_wine_prefix() {
  local mark=$WINEPREFIX/.glimpso-prefix-made status=0 log
  [ ! -f "$mark" ] || return 0
  echo "wine.sh: making the Wine prefix $WINEPREFIX"
  log=$(mktemp)
  "$WINESERVER" -k >/dev/null 2>&1 || true
  timeout 180 "$WINE64" wineboot.exe -i </dev/null >"$log" 2>&1 || status=$?
  [ "$status" != 0 ] || timeout 60 "$WINESERVER" -w || status=$?
  if [ "$status" != 0 ] || [ ! -f "$WINEPREFIX/system.reg" ] ||
    [ ! -f "$WINEPREFIX/drive_c/windows/system32/kernel32.dll" ]; then
    echo "wine.sh: could not make the Wine prefix $WINEPREFIX (wineboot -i ended with exit code $status;" \
      "system.reg and system32 must be there). Its output:" >&2
    cat "$log" >&2
    rm -f "$log"
    return 1
  fi
  rm -f "$log"
  touch "$mark"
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

# Wine ends a desktop a second after its last program and starts it again for the next, whose
# Unix standard error the new explorer.exe then keeps: a reader of that program's output (ctest,
# a $(...)) waits on it long after the program has ended. desktophold, started first with quiet
# handles, keeps the session's one desktop in use until the session ends (tools/desktophold).
wine_tools=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/build/win64/bin
start_wine_session() {
  "$WINESERVER" -k >/dev/null 2>&1 || true
  "$WINESERVER" -p
  if [ -f "$wine_tools/desktophold.exe" ]; then
    # Not a job of this shell: it ends with the session, and its end must not count as the script's.
    ("$WINE64" "$wine_tools/desktophold.exe" </dev/null >/dev/null 2>&1 &)
  else
    echo "wine.sh: $wine_tools/desktophold.exe is not built: a reader of a program's output may wait on" \
      "explorer.exe (cmake --build --preset win64 --target desktophold)" >&2
  fi
  "$WINE64" rundll32.exe user32.dll,GetDesktopWindow </dev/null >/dev/null 2>&1 || true
}

end_wine_session() {
  "$WINESERVER" -k >/dev/null 2>&1 || true
  timeout 20 "$WINESERVER" -w >/dev/null 2>&1 || true
}

wine_session_begin() {
  wine_env "$1"
  at_exit wine_session_end
  if [ -z "${DISPLAY:-}" ] || [ "${2:-}" = private-x ]; then
    start_x_server Xvfb -screen 0 "${GLIMPSO_SCREEN:-1280x1024x24}" || return 1
    export DISPLAY=:$x_display
  fi
  make_wine_prefix || return 1
  start_wine_session
}

wine_session_end() {
  end_wine_session
  stop_x_servers
}
