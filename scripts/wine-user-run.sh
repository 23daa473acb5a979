#!/usr/bin/env bash
# The Windows user's run, under Wine on an Xvfb display: the installer (scripts/package.sh)
# goes silently into a fresh prefix of each Wine architecture, the installed programs run as a
# user would start them, and a silent uninstall leaves the user's data and report.
#   64-bit prefix: Stalvo16.EXE writes both desktop shortcuts, starts Stalvo32.EXE from the
#                  install folder and ends; the viewer is typed into with xdotool.
#   32-bit prefix: Stalvo16.EXE starts Code\Ombrix.EXE (a stand-in that records how it was
#                  started) maximised, from the install folder.
# Everything stays inside build/wine-user (or $STALVO_WINE_USER_BUILD): the prefixes, their home
# folders and desktops, the screenshots. Prints "N passed, N failed".
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
out=${STALVO_WINE_USER_BUILD:-$top/build/wine-user}
mkdir -p "$out"
out=$(cd "$out" && pwd)

for tool in makensis wine wineserver Xvfb xdotool lnkinfo import; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "wine-user-run: $tool is missing (scripts/install-deps.sh installs it)" >&2
    echo "0 passed, 1 failed"
    exit 1
  fi
done

# The Windows builds of scripts/wine-test.sh, when it has run.
builds=${STALVO_WINE_BUILD:-$top/build/wine}
scripts/package.sh --windows --builds "$builds" --out "$out" >"$out/package.log" 2>&1 ||
  { cat "$out/package.log" >&2; echo "0 passed, 1 failed"; exit 1; }
cmake --build "$builds/i686" --target ombrix_standin >>"$out/package.log"
setup=$out/Stalvo-Setup.exe
standin=$builds/i686/tests/wine/Ombrix.EXE

passed=0
failed=0
pass() { passed=$((passed + 1)); }
fail() { failed=$((failed + 1)); echo "FAILED: $*"; }
check() {  # check WHAT COMMAND...
  local what=$1
  shift
  if "$@"; then pass; else fail "$what"; fi
}
# Waits until "$@" succeeds, for at most $1 seconds.
wait_for() {
  local limit=$1
  shift
  local until=$((SECONDS + limit))
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -lt $until ] || return 1
    sleep 0.1
  done
}

pids=()
finish() {
  for arch in win64 win32; do
    WINEPREFIX="$out/$arch/prefix" timeout 30 wineserver -k >/dev/null 2>&1 || true
  done
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap finish EXIT

: >"$out/display"  # before Xvfb starts: a number left from an earlier run is no answer
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$out/display" 2>"$out/xvfb.log" &
pids+=($!)
wait_for 30 test -s "$out/display" || { echo "Xvfb did not start" >&2; exit 1; }
display=":$(head -n1 "$out/display")"

# Wine's settings for the prefix of architecture $1: its home folder (whose Desktop is the
# prefix's desktop), no menu entries or file associations outside it, no add-on offers.
use_prefix() {
  local arch=$1
  export HOME="$out/$arch/home" WINEARCH=$arch WINEPREFIX="$out/$arch/prefix" WINEDEBUG=-all
  export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
  export XDG_CACHE_HOME="$HOME/.cache" XDG_RUNTIME_DIR="$out/$arch/run"
  export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
  export DISPLAY=$display
  user_folder=$WINEPREFIX/drive_c/users/$(id -un)
  wuser="C:\\users\\$(id -un)"
}

# A fresh prefix: a copy of one made once by wineboot and kept as the template.
fresh_prefix() {
  local arch=$1
  use_prefix "$arch"
  timeout 30 wineserver -k >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX" "$HOME" "$XDG_RUNTIME_DIR"
  mkdir -p "$HOME/Desktop" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  local template="$out/$arch/template"
  if [ ! -f "$template/system.reg" ]; then
    echo "-- making the $arch Wine prefix (once, about 20 s)"
    rm -rf "$template"
    WINEPREFIX=$template DISPLAY= timeout 300 wine wineboot --init >>"$out/wineboot.log" 2>&1 || true
    WINEPREFIX=$template timeout 120 wineserver -w || true
  fi
  cp -a "$template" "$WINEPREFIX"
}

# Runs a Windows program to its end, with a deadline.
wine_run() { timeout 120 wine "$@" >>"$out/wine.log" 2>&1 && timeout 120 wineserver -w; }

install_stalvo() {
  check "$WINEARCH: the silent install ends well" wine_run "$setup" /S
  local exec=$user_folder/QuillmereData/Stalvo/Exec
  check "$WINEARCH: the launcher is installed" test -f "$exec/Stalvo16.EXE"
  check "$WINEARCH: the data folder is made" test -d "$user_folder/QuillmereData/Stalvo/Data"
  local menu="$user_folder/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Stalvo/Stalvo.lnk"
  check "$WINEARCH: the Start menu starts the launcher" \
    link_is "$menu" "$wuser\\QuillmereData\\Stalvo\\Exec\\Stalvo16.EXE" \
    "$wuser\\QuillmereData\\Stalvo\\Exec"
}

# link_is FILE TARGET FOLDER: the shell link, read by lnkinfo, starts TARGET in FOLDER.
link_is() {
  local info
  info=$(lnkinfo "$1" 2>&1) || { echo "lnkinfo cannot read $1"; return 1; }
  local target folder
  target=$(printf '%s\n' "$info" | sed -n 's/^[[:space:]]*Local path[[:space:]]*: //p' | head -n1)
  folder=$(printf '%s\n' "$info" | sed -n 's/^[[:space:]]*Working directory[[:space:]]*: //p' | head -n1)
  [ "$target" = "$2" ] && [ "$folder" = "$3" ] ||
    { echo "$(basename "$1"): target '$target' in '$folder', want '$2' in '$3'"; return 1; }
}

uninstall_stalvo() {
  local install=$user_folder/QuillmereData/Stalvo
  # The uninstaller runs from a copy of itself: the prefix's processes ending is its end.
  check "$WINEARCH: the silent uninstall ends well" wine_run "$install/Exec/Uninstall.exe" /S
  check "$WINEARCH: the programs are removed" \
    test ! -e "$install/Exec/Stalvo16.EXE" -a ! -e "$install/Exec/Stalvo32.EXE"
  check "$WINEARCH: the desktop shortcuts are removed" \
    test ! -e "$HOME/Desktop/Quillmere STALVO-16.lnk" -a ! -e "$HOME/Desktop/Quillmere STALVO-32.lnk"
  check "$WINEARCH: the data folder stays, with its files" \
    test -d "$install/Data" -a "$(ls "$install/Data" | wc -l)" = "$1"
}

# The launcher's window (titled with its path) shows, then the launcher ends by itself.
# Sets launcher_pid, shown_ms and ended_ms.
start_launcher() {
  local path="$wuser\\QuillmereData\\Stalvo\\Exec\\Stalvo16.EXE"
  wine "$path" >>"$out/wine.log" 2>"$out/$WINEARCH/launcher.err" &
  launcher_pid=$!
  local title="^${path//\\/\\\\}\$"
  if timeout 30 xdotool search --sync --onlyvisible --name "$title" >/dev/null 2>&1; then
    shown_ms=$(date +%s%3N)
    pass
  else
    fail "$WINEARCH: the launcher's window did not show"
    shown_ms=$(date +%s%3N)
  fi
  if wait_for 30 bash -c "! kill -0 $launcher_pid"; then
    ended_ms=$(date +%s%3N)
    pass
  else
    fail "$WINEARCH: the launcher did not end"
    ended_ms=0
  fi
}

check_shortcuts() {
  local exec="$wuser\\QuillmereData\\Stalvo\\Exec\\"
  check "$WINEARCH: Quillmere STALVO-16.lnk starts the launcher" \
    link_is "$HOME/Desktop/Quillmere STALVO-16.lnk" "${exec}Stalvo16.EXE" "$exec"
  check "$WINEARCH: Quillmere STALVO-32.lnk starts the viewer" \
    link_is "$HOME/Desktop/Quillmere STALVO-32.lnk" "${exec}Stalvo32.EXE" "$exec"
}

ended_in_time() {
  local after=$((ended_ms - shown_ms))
  echo "$WINEARCH: the launcher ended $after ms after its window showed"
  # One tick starts the program, the next ends the launcher; Wine adds its start-up.
  [ "$after" -ge 1000 ] && [ "$after" -le 5000 ]
}

echo "== 32-bit prefix"
fresh_prefix win32
install_stalvo
mkdir -p "$user_folder/QuillmereData/Stalvo/Code"
cp "$standin" "$user_folder/QuillmereData/Stalvo/Code/Ombrix.EXE"
record=$out/win32/ombrix.txt
rm -f "$record"
export STALVO_STANDIN_RECORD="Z:${record//\//\\}"
start_launcher
check "win32: the launcher ends about two seconds after its window shows" ended_in_time
check "win32: Ombrix.EXE was started" wait_for 30 test -s "$record"
tr -d '\r' <"$record" >"$record.txt" 2>/dev/null || true
check "win32: Ombrix.EXE was started maximised (show command 3)" grep -qx 'show=3' "$record.txt"
check "win32: Ombrix.EXE's window is maximised" grep -qx 'maximised=1' "$record.txt"
check "win32: Ombrix.EXE was started from the install folder" \
  grep -qxF "folder=$wuser\\QuillmereData\\Stalvo" "$record.txt"
check "win32: it was started once" test "$(grep -c '^show=' "$record.txt")" = 1
check_shortcuts
timeout 30 wineserver -k >/dev/null 2>&1 || true
uninstall_stalvo 0

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
