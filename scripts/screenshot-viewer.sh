# shellcheck shell=bash
# Sourced by the screenshot scripts: builds the viewer, puts the sample data set in a profile of
# its own, starts Xvfb (1920 x 1080, the screen of scripts/screenshot-win32.sh) and the viewer,
# and looks up MIDNIGHT LEDGER. Leaves $window (the main window), $install, $work and wait_for;
# everything started ends with the calling script.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
top=$PWD
build=${1:-$top/build/release}
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null 2>&1 || { echo "screenshot: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done
cmake --build "$build" --target Stalvo32 stalvo-data >/dev/null

work=$(mktemp -d)
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

wait_for() {
  local until=$((SECONDS + 30))
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -lt $until ] || return 1
    sleep 0.1
  done
}

home=$work/home
install=$home/QuillmereData/Stalvo
mkdir -p "$install/Data" "$install/Exec" "$home/Desktop" "$work/run"
chmod 700 "$work/run"
"$build/tools/datatool/stalvo-data" build sample/stalvo_sample.json "$install/Data" >/dev/null
cp "$build/viewer/qt/Stalvo32" "$install/Exec/Stalvo32"

Xvfb -displayfd 3 -noreset -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
wait_for test -s "$work/display" || { echo "screenshot: Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
export HOME=$home XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=xcb
unset USERPROFILE

"$install/Exec/Stalvo32" &
pids+=($!)
main_window() { xdotool search --onlyvisible --name "^$install/Exec/Stalvo32\$"; }
wait_for main_window || { echo "screenshot: the main window did not show" >&2; exit 1; }
window=$(main_window | head -n1)
xdotool windowfocus --sync "$window"
xdotool type --delay 30 "midnight ledger"
xdotool key Return
wait_for grep -q "MIDNIGHT LEDGER" "$install/Exec/F1Memo.txt" ||
  { echo "screenshot: no report was written" >&2; exit 1; }
