#!/usr/bin/env bash
# Retakes the pictures of the tool windows: the viewer on the sample data set under Xvfb,
# MIDNIGHT LEDGER looked up, then F3 (docs/chart.png: the chart of its newest start), F4
# (docs/records.png: its trainers' and jockeys' records), F1 (docs/legend.png) and F2
# (docs/graph.png: its figures), and the picker of MIDNIGHT (docs/picker.png), each window alone
# in its picture.
#
# usage: scripts/screenshot-chart.sh [BUILD_DIR]   (default build/release, built first)
# shellcheck source=scripts/screenshot-viewer.sh
. "$(dirname "$0")/screenshot-viewer.sh" "$@"

shoot() {  # shoot KEY TITLE OUT: press KEY, wait for the window titled TITLE, picture it
  xdotool key "$1"
  local find=(xdotool search --onlyvisible --name "^Stalvo32: $2\$")
  wait_for "${find[@]}" || { echo "screenshot: no window \"$2\"" >&2; exit 1; }
  # The first time the runners of every race are found: the window says so until it is done.
  wait_for test -s "$install/Exec/Runners.map" || { echo "screenshot: no runner map" >&2; exit 1; }
  sleep 0.7
  import -window "$("${find[@]}" | head -n1)" "$3"
  echo "screenshot: $3"
}
shoot F3 "race chart" docs/chart.png
xdotool windowfocus --sync "$window"
shoot F4 "trainer and jockey records" docs/records.png
xdotool windowfocus --sync "$window"
shoot F1 "what the block shows" docs/legend.png
xdotool windowfocus --sync "$window"
shoot F2 "figure graph" docs/graph.png

# The picker of a name not on file; Enter then picks its middle line.
xdotool windowfocus --sync "$window"
xdotool type --delay 30 "midnight"
xdotool key Return
find_picker=(xdotool search --onlyvisible --name "^NoSuchHORSE\$")
wait_for "${find_picker[@]}" || { echo "screenshot: no picker" >&2; exit 1; }
sleep 0.7
picker=$("${find_picker[@]}" | head -n1)
import -window "$picker" docs/picker.png
echo "screenshot: docs/picker.png"
xdotool windowfocus --sync "$picker"
xdotool key Return
