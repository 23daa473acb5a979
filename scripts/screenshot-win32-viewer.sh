# shellcheck shell=bash
# Sourced by the Win32 screenshot scripts: builds Stalvo32.EXE and stalvo-data, puts the sample
# data set in a Wine prefix of its own (under the Windows build, its user's folder made anew),
# starts Xvfb (1920 x 1080, no window manager, so no frames are drawn) and Stalvo32.EXE. The
# Windows build is $windows if set, else $STALVO_WINE_BUILD/x86_64 (build/wine/x86_64); the Linux
# one $host if set, else $STALVO_HOST_BUILD (build/release). Leaves $window (the main window),
# $install, $work and wait_for; everything started ends with the calling script.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
top=$PWD
windows=${windows:-${STALVO_WINE_BUILD:-$top/build/wine}/x86_64}
host=${host:-${STALVO_HOST_BUILD:-$top/build/release}}
for tool in wine wineserver Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null 2>&1 || { echo "screenshot: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done
cmake --build "$windows" --target Stalvo32 >/dev/null
cmake --build "$host" --target stalvo-data >/dev/null

root=$windows/wine/screenshots
rm -rf "$root/prefix/drive_c/users"
mkdir -p "$root"
work=$(mktemp -d)
pids=()
cleanup() {
  WINEPREFIX="$root/prefix" wineserver -k >/dev/null 2>&1 || true
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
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

Xvfb -displayfd 3 -noreset -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
wait_for test -s "$work/display" || { echo "screenshot: Xvfb did not start" >&2; exit 1; }
STALVO_WINE_DISPLAY=":$(head -n1 "$work/display")"
export STALVO_WINE_DISPLAY DISPLAY=$STALVO_WINE_DISPLAY

# The prefix is made by the first run; the profile is its user's folder.
cmake/wine-run.sh "$root" win64 cmd /c exit >/dev/null 2>&1 || true
user_folder=$(find "$root/prefix/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n1)
install=$user_folder/QuillmereData/Stalvo
mkdir -p "$install/Data" "$install/Exec"
"$host/tools/datatool/stalvo-data" build sample/stalvo_sample.json "$install/Data" >/dev/null
cp "$windows/viewer/win32/Stalvo32.EXE" "$install/Exec/Stalvo32.EXE"
wuser="C:\\users\\$(basename "$user_folder")"
cmake/wine-run.sh "$root" win64 "$wuser\\QuillmereData\\Stalvo\\Exec\\Stalvo32.EXE" >"$work/wine.log" 2>&1 &
pids+=($!)
main_window() {
  xdotool search --onlyvisible --name "^$(echo "$wuser\\QuillmereData\\Stalvo\\Exec\\Stalvo32.EXE" | sed 's/\\/\\\\/g')\$"
}
wait_for main_window || { echo "screenshot: the main window did not show" >&2; exit 1; }
# shellcheck disable=SC2034 # window: for the scripts that source this one
window=$(main_window | head -n1)
