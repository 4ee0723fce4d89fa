#!/usr/bin/env bash
# Checks the installer under Wine, in a fresh prefix (build/wineprefix-install, made anew each
# time) on a private display:
#  1. a silent install puts the program files with their list, the Start menu shortcut, the
#     Uninstall entry (its size that of Glimpso's own files), the Run value and a screenshot
#     folder in Pictures in place;
#  2. the installed Glimpso starts and saves a picture from the clipboard into Pictures\Glimpso;
#  2b. a silent upgrade while pictures wait behind Glimpso's "Create folder?" is refused with
#     exit code 2 and leaves Glimpso running;
#  3. a silent install over the running Glimpso (an upgrade) ends it with exit code 0, its
#     settings saved, replaces the files and, elevated as every program under Wine is, does not
#     start it again (it would run elevated); a file of the user's in the
#     program folder counts for nothing in the size; without a file list (an install by an
#     earlier version) the Uninstall entry tells that the folder is Glimpso's;
#  4. a second copy, with /D= naming a folder that holds a NOTICE of the user's, goes into a
#     subfolder "Glimpso" of it and leaves that NOTICE alone; a folder whose subfolder "Glimpso"
#     is taken too is refused with exit code 3, nothing written;
#  5. a silent uninstall of the first copy removes its files and nothing else (its folder stays
#     for the user's file), and leaves the shortcut, Run value, Uninstall entry and running
#     Glimpso of the second;
#  6. a silent uninstall of the second copy ends its Glimpso with exit code 0 and leaves no
#     program file, shortcut, Run value or Uninstall entry; it keeps the user's NOTICE, the
#     settings and the screenshots;
#  7. a later install leaves a stored screenshot folder alone.
#   scripts/installer-check.sh SETUP.EXE GLIMPSO.EXE VERSION BIN
# GLIMPSO.EXE is the exe the installer must install; BIN holds clipput.exe and glimpsoctl.exe.
# Exit code 1 on the first failed check.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

fail() {
  echo "installer-check: FAILED: $*" >&2
  exit 1
}

setup=$(realpath "$1") exe=$(realpath "$2") version=$3 bin=$(realpath "$4")
source "$root/scripts/lib/wine.sh"
source "$root/scripts/lib/glimpso.sh"
prefix=$root/build/wineprefix-install
# Made anew, with the home of its own that the Wine session gives it (Pictures lies there).
rm -rf "$prefix" "$prefix.home"
wine_session_begin "$prefix" private-x

# What the installer's test of its token (packaging/IsElevated.nsh) says here.
probe=$(mktemp -d)
makensis -V2 -DOUTFILE="$probe/probe.exe" "$root/scripts/lib/elevation_probe.nsi" >"$probe/makensis.log" 2>&1 ||
  fail "makensis could not build the elevation probe: $(cat "$probe/makensis.log")"
"$WINE64" "$probe/probe.exe" || fail "the elevation probe ended with exit code $?"
elevated=$(cat "$probe/elevated.txt" 2>/dev/null || echo "no answer")
rm -rf "$probe"

# reg_values KEY: the key's values as "name<TAB>type<TAB>data" lines; nothing when it is missing.
reg_values() {
  { "$WINE64" reg.exe query "$1" 2>/dev/null || true; } | tr -d '\r' |
    sed -n 's/^    \([^ ].*[^ ]\)    \(REG_[A-Z_]*\)    \?\(.*\)$/\1\t\2\t\3/p'
}
# value_of NAME: the data of that value in the lines on stdin.
value_of() { awk -F'\t' -v name="$1" '$1 == name {print $3}'; }

# processes: the names of the prefix's running processes, one a line, wmic itself left out.
processes() {
  "$WINE64" wmic.exe process get name | iconv -f UTF-16 -t UTF-8 | tr -d '\r ' | grep -v -x -e Name -e wmic.exe -e '' | sort
}
# uninstall FOLDER: runs that copy's uninstaller silently and waits until the copy of itself it
# finishes from has ended, i.e. until the prefix runs nothing it did not run before.
uninstall() {
  local before now
  before=$(processes || true)
  "$WINE64" "$1\\Uninstall.exe" /S || fail "the silent uninstall of $1 ended with exit code $?"
  for _ in $(seq 60); do
    now=$(processes || true) # empty when wmic failed: ask again
    [ -n "$now" ] && [ -z "$(comm -13 <(echo "$before") <(echo "$now"))" ] && return
    sleep 0.5
  done
  fail "the uninstaller of $1 still runs: $(processes | tr '\n' ' ')"
}
# own_kb FOLDER: the size of Glimpso's own files in the folder, in KB rounded up.
own_kb() {
  local bytes
  bytes=$(cd "$1" && cat Glimpso.exe NOTICE LICENSE Uninstall.exe Glimpso-install.log | wc -c)
  echo $(((bytes + 1023) / 1024))
}
# shortcut_target: the program path written in the Start menu shortcut.
shortcut_target() { strings -a "$shortcut" | grep -i -m1 '^[A-Z]:\\.*\.exe$' || true; }

settings='HKCU\Software\Glimpso'
uninstall='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Glimpso'
run='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
profile=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public)
[ "$(wc -l <<<"$profile")" = 1 ] || fail "no single user folder in the prefix: $profile"
user=$(basename "$profile")
program_dir=$profile/AppData/Local/Programs/Glimpso
program_win="C:\\users\\$user\\AppData\\Local\\Programs\\Glimpso"
own_files="Glimpso-install.log Glimpso.exe LICENSE NOTICE Uninstall.exe "
shortcut="$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Glimpso.lnk"
pictures=$profile/Pictures/Glimpso
pictures_win="C:\\users\\$user\\Pictures\\Glimpso\\"

echo "installer-check: [${SECONDS} s] 1. silent install into a fresh prefix"
"$WINE64" "$setup" /S || fail "the silent install ended with exit code $?"
[ "$(LC_ALL=C ls "$program_dir" 2>/dev/null | tr '\n' ' ')" = "$own_files" ] ||
  fail "$program_dir holds: $(LC_ALL=C ls "$program_dir" 2>&1 | tr '\n' ' ')"
cmp -s "$exe" "$program_dir/Glimpso.exe" || fail "the installed Glimpso.exe is not the one of the release"
[ "$(grep -v '^;' "$program_dir/Glimpso-install.log" | tr -d '\r' | sort | tr '\n' ' ')" = "$own_files" ] ||
  fail "the file list names: $(tr -d '\r' <"$program_dir/Glimpso-install.log" | tr '\n' ' ')"
[ "$(shortcut_target)" = "$program_win\\Glimpso.exe" ] ||
  fail "the Start menu shortcut starts '$(shortcut_target)'; .lnk files: $(find "$profile" -name '*.lnk' | tr '\n' ' ')"
entry=$(reg_values "$uninstall")
expect_entry() {
  local got
  got=$(value_of "$1" <<<"$entry")
  [ "$got" = "$2" ] || fail "Uninstall entry: $1 is '$got', not '$2'"
}
expect_entry DisplayName Glimpso
expect_entry DisplayVersion "$version"
expect_entry Publisher "The Glimpso developers"
expect_entry DisplayIcon "$program_win\\Glimpso.exe,0"
expect_entry InstallLocation "$program_win"
expect_entry UninstallString "\"$program_win\\Uninstall.exe\""
expect_entry QuietUninstallString "\"$program_win\\Uninstall.exe\" /S"
expect_entry EstimatedSize "$(printf '0x%x' "$(own_kb "$program_dir")")"
[ "$(reg_values "$run" | value_of Glimpso)" = "\"$program_win\\Glimpso.exe\"" ] ||
  fail "Run value: '$(reg_values "$run" | value_of Glimpso)'"
[ "$(reg_values "$settings" | value_of Folder)" = "$pictures_win" ] ||
  fail "screenshot folder: '$(reg_values "$settings" | value_of Folder)', not '$pictures_win'"
[ -d "$pictures" ] || fail "$pictures was not made"

echo "installer-check: [${SECONDS} s] 2. the installed Glimpso saves a picture into Pictures\\Glimpso"
glimpso_quick_settings Installed
start_glimpso "$bin" "$program_win\\Glimpso.exe" || fail "the installed Glimpso did not come up"
glimpso=$glimpso_pid
put_picture_and_wait "$bin" "$pictures" 'Installed-*.jpg' 1 800x600 3 >/dev/null ||
  fail "the installed Glimpso wrote no screenshot into $pictures within 30 s"
shots=$(find "$pictures" -name 'Installed-*.jpg' -size +0 | wc -l)
[ "$shots" = 1 ] || fail "expected one screenshot in $pictures, found: $(LC_ALL=C ls "$pictures" | tr '\n' ' ')"

echo "installer-check: [${SECONDS} s] 2b. an upgrade while pictures wait behind a question is refused"
ended=$("$WINE64" "$bin/glimpsoctl.exe" unload | tr -d '\r') || fail "the installed Glimpso did not end through Unload Glimpso"
[ "$ended" = "exit 0" ] || fail "the installed Glimpso ended with '$ended'"
wait "$glimpso" || true
glimpso_setting Folder "${pictures_win}Later"
start_glimpso "$bin" "$program_win\\Glimpso.exe" || fail "Glimpso did not come up with a missing folder"
glimpso=$glimpso_pid
# The first asks "Create folder?", the other two wait behind the question.
for size in 64x48 32x24 48x36; do
  "$WINE64" "$bin/clipput.exe" --picture "$size" --as ddb >/dev/null
  sleep 0.5
done
touch -d '2000-01-01' "$program_dir/Glimpso.exe"
refused=0
"$WINE64" "$setup" /S || refused=$?
[ "$refused" = 2 ] || fail "an upgrade while pictures wait ended with exit code $refused, not 2"
kill -0 "$glimpso" 2>/dev/null || fail "Glimpso ended during the refused upgrade, its pictures lost"
[ -z "$(find "$program_dir/Glimpso.exe" -newermt '2001-01-01')" ] || fail "the refused upgrade replaced Glimpso.exe"
# Ended as a crash ends it, the question still open.
"$WINE64" taskkill.exe /F /IM Glimpso.exe >/dev/null 2>&1 || true
wait "$glimpso" || true
for _ in $(seq 50); do
  processes | grep -ix glimpso.exe >/dev/null || break
  sleep 0.1
done
glimpso_setting Folder "$pictures_win"
start_glimpso "$bin" "$program_win\\Glimpso.exe" || fail "the installed Glimpso did not come up again"
glimpso=$glimpso_pid

echo "installer-check: [${SECONDS} s] 3. an elevated upgrade over the running Glimpso, which it does not start again"
# Changed behind its back: only Glimpso's own end writes its value back over this one.
glimpso_setting Prefix Stale
touch -d '2000-01-01' "$program_dir/Glimpso.exe"
# A file of the user's beside the program: not Glimpso's, so neither measured nor removed.
head -c 3000000 /dev/zero >"$program_dir/kept.bin"
# As an install by a version that kept no file list: the Uninstall entry tells it is Glimpso's.
rm "$program_dir/Glimpso-install.log"
"$WINE64" "$setup" /S || fail "the upgrade ended with exit code $?"
for _ in $(seq 50); do
  kill -0 "$glimpso" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$glimpso" 2>/dev/null && fail "Glimpso still runs after the upgrade"
ended=0
wait "$glimpso" || ended=$?
[ "$ended" = 0 ] || fail "Glimpso ended with exit code $ended during the upgrade"
[ "$(reg_values "$settings" | value_of Prefix)" = Installed ] ||
  fail "Glimpso did not save its settings when the upgrade ended it: Prefix is '$(reg_values "$settings" | value_of Prefix)'"
[ "$(reg_values "$settings" | value_of Folder)" = "$pictures_win" ] || fail "the upgrade changed the folder"
[ -n "$(find "$program_dir/Glimpso.exe" -newermt '2001-01-01')" ] || fail "the upgrade did not replace Glimpso.exe"
[ "$(LC_ALL=C ls "$program_dir" | tr '\n' ' ')" = "${own_files}kept.bin " ] ||
  fail "after the upgrade $program_dir holds: $(LC_ALL=C ls "$program_dir" | tr '\n' ' ')"
entry=$(reg_values "$uninstall")
expect_entry InstallLocation "$program_win"
expect_entry EstimatedSize "$(printf '0x%x' "$(own_kb "$program_dir")")"
# Every program here runs with an elevated token (Wine's default), as the installer's own test
# of its token sees (the probe runs it), and an elevated installer starts no Glimpso, which would
# run elevated too. (The start as the user, by an installer that is not elevated, cannot be
# shown here.)
[ "$elevated" = 1 ] || fail "the probe finds the installer's token not elevated here: '$elevated'"
processes | grep -ix glimpso.exe >/dev/null &&
  fail "the elevated upgrade started Glimpso again, elevated; running: $(processes | tr '\n' ' ')"

echo "installer-check: [${SECONDS} s] 4. a second copy, into a folder holding a NOTICE of the user's"
tools=$profile/Tools
mkdir -p "$tools"
echo "the user's own notice" >"$tools/NOTICE"
second_dir=$tools/Glimpso
second_win="C:\\users\\$user\\Tools\\Glimpso"
"$WINE64" "$setup" /S "/D=C:\\users\\$user\\Tools" || fail "the install with /D= ended with exit code $?"
[ "$(cat "$tools/NOTICE")" = "the user's own notice" ] || fail "the install changed the user's NOTICE"
[ "$(LC_ALL=C ls "$tools" | tr '\n' ' ')" = "Glimpso NOTICE " ] || fail "$tools holds: $(LC_ALL=C ls "$tools" | tr '\n' ' ')"
[ "$(LC_ALL=C ls "$second_dir" | tr '\n' ' ')" = "$own_files" ] || fail "$second_dir holds: $(LC_ALL=C ls "$second_dir" | tr '\n' ' ')"
[ "$(reg_values "$uninstall" | value_of InstallLocation)" = "$second_win" ] || fail "the second copy has no Uninstall entry"
[ "$(shortcut_target)" = "$second_win\\Glimpso.exe" ] || fail "the shortcut starts '$(shortcut_target)', not the second copy"
full=$profile/Full
mkdir -p "$full/Glimpso"
touch "$full/mine.txt" "$full/Glimpso/mine.txt"
refused=0
"$WINE64" "$setup" /S "/D=C:\\users\\$user\\Full" || refused=$?
[ "$refused" = 3 ] || fail "an install into a taken folder ended with exit code $refused, not 3"
[ "$(find "$full" | sort | tr '\n' ' ')" = "$full $full/Glimpso $full/Glimpso/mine.txt $full/mine.txt " ] ||
  fail "the refused install wrote: $(find "$full" | tr '\n' ' ')"
[ "$(reg_values "$uninstall" | value_of InstallLocation)" = "$second_win" ] || fail "the refused install changed the Uninstall entry"
"$WINE64" "$second_win\\Glimpso.exe" &
second=$!
"$WINE64" "$bin/glimpsoctl.exe" wait || fail "the second copy's Glimpso did not come up"

echo "installer-check: [${SECONDS} s] 5. silent uninstall of the first copy, the second one running"
uninstall "$program_win"
kill -0 "$second" 2>/dev/null || fail "the uninstall of the first copy ended the second copy's Glimpso"
[ "$(LC_ALL=C ls "$program_dir" | tr '\n' ' ')" = "kept.bin " ] ||
  fail "after the uninstall $program_dir holds: $(LC_ALL=C ls "$program_dir" | tr '\n' ' ')"
[ "$(shortcut_target)" = "$second_win\\Glimpso.exe" ] || fail "the uninstall removed the second copy's shortcut"
[ "$(reg_values "$uninstall" | value_of InstallLocation)" = "$second_win" ] ||
  fail "the uninstall removed the second copy's Uninstall entry"
[ "$(reg_values "$run" | value_of Glimpso)" = "\"$second_win\\Glimpso.exe\"" ] ||
  fail "the uninstall changed the second copy's Run value: '$(reg_values "$run" | value_of Glimpso)'"

echo "installer-check: [${SECONDS} s] 6. silent uninstall of the second copy"
uninstall "$second_win"
kill -0 "$second" 2>/dev/null && fail "the uninstall did not end its running Glimpso"
ended=0
wait "$second" || ended=$?
[ "$ended" = 0 ] || fail "Glimpso ended with exit code $ended during the uninstall"
[ -z "$(reg_values "$uninstall")" ] || fail "the Uninstall entry is still there"
[ ! -e "$second_dir" ] || fail "$second_dir is still there, holding: $(LC_ALL=C ls "$second_dir" | tr '\n' ' ')"
[ "$(cat "$tools/NOTICE")" = "the user's own notice" ] || fail "the uninstall removed or changed the user's NOTICE"
[ ! -e "$shortcut" ] || fail "the Start menu shortcut is still there"
[ -z "$(reg_values "$run" | value_of Glimpso)" ] || fail "the Run value is still there"
[ "$(reg_values "$settings" | value_of Prefix)" = Installed ] || fail "the uninstall did not keep the settings"
[ "$(find "$pictures" -name 'Installed-*.jpg' -size +0 | wc -l)" = 1 ] || fail "the uninstall did not keep the screenshot"

echo "installer-check: [${SECONDS} s] 7. a stored folder stays as it is"
glimpso_setting Folder 'D:\Elsewhere\'
"$WINE64" "$setup" /S || fail "the install after the uninstall ended with exit code $?"
[ "$(reg_values "$settings" | value_of Folder)" = 'D:\Elsewhere\' ] ||
  fail "the install replaced the stored folder with '$(reg_values "$settings" | value_of Folder)'"
echo "installer-check: OK in ${SECONDS} s"
wine_session_end
rm -rf "$prefix" "$prefix.home"
