#!/usr/bin/env bash
# Takes the Win32 shell's pictures of the same states as screenshot.sh and screenshot-chart.sh
# take of the Qt shell: Stalvo32.EXE under Wine on an Xvfb screen of its own (no window manager,
# so no frames are drawn), on the sample data set in a prefix of its own, MIDNIGHT LEDGER looked
# up (docs/screenshot-win32.png), then F3, F4, F1 and F2 (chart-win32.png, records-win32.png,
# legend-win32.png, graph-win32.png) and the picker of MIDNIGHT (picker-win32.png), each window
# alone in its picture.
#
# usage: scripts/screenshot-win32.sh [--out DIR]   (default docs; the Windows build of
#        scripts/wine-test.sh in $STALVO_WINE_BUILD, else build/wine, and the Linux build in
#        $STALVO_HOST_BUILD, else build/release, are built first as far as they are needed)
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
out=$top/docs
if [ "${1:-}" = "--out" ]; then
  out=$2
fi
mkdir -p "$out"
out=$(cd "$out" && pwd)
# shellcheck source=scripts/screenshot-win32-viewer.sh
. scripts/screenshot-win32-viewer.sh

# A picture of `1` that the next one equals (its painting done), into `2`.
steady() {
  import -window "$1" "ppm:$work/picture.ppm" 2>/dev/null || return 1
  if [ -f "$work/last.ppm" ] && cmp -s "$work/picture.ppm" "$work/last.ppm"; then
    convert "$work/picture.ppm" -strip "$2"
    return 0
  fi
  mv "$work/picture.ppm" "$work/last.ppm"
  return 1
}
picture() {  # picture WINDOW FILE
  rm -f "$work/last.ppm"
  sleep 0.7
  wait_for steady "$1" "$2" || { echo "screenshot: $2 did not settle" >&2; exit 1; }
  echo "screenshot: $2"
}

xdotool windowfocus --sync "$window"
xdotool type --delay 30 "midnight ledger"
xdotool key Return
wait_for grep -q "MIDNIGHT LEDGER" "$install/Exec/F1Memo.txt" ||
  { echo "screenshot: no report was written" >&2; exit 1; }
# The caret blinks: take the picture while it shows.
sleep 0.5
for _ in $(seq 40); do
  import -window "$window" "$work/shot.png"
  caret=$(convert "$work/shot.png" -crop 546x46+0+0 -fill black +opaque "#FFFFFF" \
    -format "%[fx:mean>0]" info:)
  [ "$caret" = 1 ] && break
  sleep 0.1
done
convert "$work/shot.png" -strip "$out/screenshot-win32.png"
echo "screenshot: $out/screenshot-win32.png"

shoot() {  # shoot KEY TITLE FILE
  xdotool windowfocus --sync "$window"
  xdotool key "$1"
  local find=(xdotool search --onlyvisible --name "^Stalvo32: $2\$")
  wait_for "${find[@]}" || { echo "screenshot: no window \"$2\"" >&2; exit 1; }
  wait_for test -s "$install/Exec/Runners.map" || { echo "screenshot: no runner map" >&2; exit 1; }
  picture "$("${find[@]}" | head -n1)" "$3"
}
shoot F3 "race chart" "$out/chart-win32.png"
shoot F4 "trainer and jockey records" "$out/records-win32.png"
shoot F1 "what the block shows" "$out/legend-win32.png"
shoot F2 "figure graph" "$out/graph-win32.png"

# The picker of a name not on file; Enter then picks its middle line. A click in the name box
# gives it the keyboard back from the tool windows.
xdotool windowfocus --sync "$window"
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --sync $((X + 100)) $((Y + 20)) click 1
xdotool type --delay 30 "midnight"
xdotool key Return
find_picker=(xdotool search --onlyvisible --name "^NoSuchHORSE\$")
wait_for "${find_picker[@]}" || { echo "screenshot: no picker" >&2; exit 1; }
picker=$("${find_picker[@]}" | head -n1)
picture "$picker" "$out/picker-win32.png"
xdotool windowfocus --sync "$picker"
xdotool key Return
