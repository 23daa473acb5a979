#!/usr/bin/env bash
# Retakes the picture of the Win32 shell's field window (docs/field-win32.png): Stalvo32.EXE
# under Wine on an Xvfb display of its own, in a fresh prefix of its own, on the sample data set,
# then F5 and the field of scripts/screenshot-field.sh typed into its name box.
#
# usage: scripts/screenshot-field-win32.sh [WINDOWS_BUILD_DIR [LINUX_BUILD_DIR]]
#        (default build/wine/x86_64 and build/release; Stalvo32.EXE and stalvo-data built first)
set -euo pipefail
cd "$(dirname "$0")/.."
windows=${1:-build/wine/x86_64}
linux=${2:-build/release}
for tool in Xvfb xdotool import wine wineserver; do
  command -v "$tool" >/dev/null 2>&1 || { echo "screenshot: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done
cmake --build "$windows" --target Stalvo32 >/dev/null
cmake --build "$linux" --target stalvo-data >/dev/null

work=$(mktemp -d)
pids=()
export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all HOME=$work/home
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  timeout 30 wineserver -k >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
wait_for() {
  local until=$((SECONDS + 60))
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -lt $until ] || return 1
    sleep 0.2
  done
}
mkdir -p "$HOME"
DISPLAY='' timeout 300 wine wineboot --init >"$work/wineboot.log" 2>&1 || true
timeout 120 wineserver -w || true

Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
wait_for test -s "$work/display" || { echo "screenshot: Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY

install=$WINEPREFIX/drive_c/users/$(whoami)/QuillmereData/Stalvo
mkdir -p "$install/Data" "$install/Exec"
"$linux/tools/datatool/stalvo-data" build sample/stalvo_sample.json "$install/Data" >/dev/null
cp "$windows/viewer/win32/Stalvo32.EXE" "$install/Exec/Stalvo32.EXE"
(cd "$install/Exec" && exec wine Stalvo32.EXE) >"$work/wine.log" 2>&1 &
pids+=($!)
main_window() { xdotool search --onlyvisible --name 'Stalvo32\.EXE$'; }
wait_for main_window || { echo "screenshot: the main window did not show" >&2; exit 1; }
xdotool windowfocus --sync "$(main_window | head -n1)"
xdotool key F5
find=(xdotool search --onlyvisible --name "^Stalvo32: field\$")
wait_for "${find[@]}" || { echo "screenshot: no field window" >&2; exit 1; }
field=$("${find[@]}" | head -n1)
xdotool windowfocus --sync "$field"
for name in "midnight ledger" "copper kettle" "ghost rider" "run-around sue" "miss o'malley" midnight; do
  xdotool type --delay 40 "$name"
  xdotool key Return
done
wait_for test -s "$install/Exec/Runners.map" || { echo "screenshot: no runner map" >&2; exit 1; }
xdotool key Tab
for _ in 1 2 3 4 5 6 7 8 9; do xdotool key Right; done
sleep 1.5
import -window "$field" docs/field-win32.png
echo "screenshot: docs/field-win32.png"
