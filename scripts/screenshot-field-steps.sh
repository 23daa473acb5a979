# shellcheck shell=bash
# Sourced by the field window's screenshot scripts once the viewer runs (screenshot-viewer.sh,
# screenshot-win32-viewer.sh): field_picture FILE [TYPING_DELAY_MS [SETTLE_SECONDS]] presses F5,
# types the field of MIDNIGHT LEDGER, COPPER KETTLE, GHOST RIDER, RUN-AROUND SUE, MISS O'MALLEY
# and MIDNIGHT (not on file) into its name box, sorts it by the last figure (Right nine times
# from the table) and takes the window's picture into FILE.
field_picture() {
  local file=$1 delay=${2:-30} settle=${3:-0.7} field name
  xdotool key F5
  local find=(xdotool search --onlyvisible --name "^Stalvo32: field\$")
  wait_for "${find[@]}" || { echo "screenshot: no field window" >&2; exit 1; }
  field=$("${find[@]}" | head -n1)
  xdotool windowfocus --sync "$field"
  for name in "midnight ledger" "copper kettle" "ghost rider" "run-around sue" "miss o'malley" midnight; do
    xdotool type --delay "$delay" "$name"
    xdotool key Return
  done
  # shellcheck disable=SC2154 # install: the profile folder the sourcing script made
  wait_for test -s "$install/Exec/Runners.map" || { echo "screenshot: no runner map" >&2; exit 1; }
  xdotool key Tab
  for _ in 1 2 3 4 5 6 7 8 9; do xdotool key Right; done
  sleep "$settle"
  import -window "$field" "$file"
  echo "screenshot: $file"
}
