#!/usr/bin/env bash
# Retakes the picture of the field window (docs/field.png): the viewer on the sample data set
# under Xvfb, MIDNIGHT LEDGER looked up, then F5 and a field typed into its name box, one name not
# on file (MIDNIGHT), sorted by the last figure (Right nine times from the table).
#
# usage: scripts/screenshot-field.sh [BUILD_DIR]   (default build/release, built first)
# shellcheck source=scripts/screenshot-viewer.sh
. "$(dirname "$0")/screenshot-viewer.sh" "$@"

xdotool key F5
find=(xdotool search --onlyvisible --name "^Stalvo32: field\$")
wait_for "${find[@]}" || { echo "screenshot: no field window" >&2; exit 1; }
field=$("${find[@]}" | head -n1)
xdotool windowfocus --sync "$field"
for name in "midnight ledger" "copper kettle" "ghost rider" "run-around sue" "miss o'malley" midnight; do
  xdotool type --delay 30 "$name"
  xdotool key Return
done
wait_for test -s "$install/Exec/Runners.map" || { echo "screenshot: no runner map" >&2; exit 1; }
xdotool key Tab
for _ in 1 2 3 4 5 6 7 8 9; do xdotool key Right; done
sleep 0.7
import -window "$field" docs/field.png
echo "screenshot: docs/field.png"
