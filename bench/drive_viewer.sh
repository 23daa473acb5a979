#!/usr/bin/env bash
# Types each name of the file $1 into the viewer's window ($STALVO_WINDOW, set by
# stalvo_bench_startup) with xdotool, presses Enter, and waits until the report file $2 has
# changed before the next name.
set -euo pipefail
names=$1
report=$2
xdotool windowfocus --sync "$STALVO_WINDOW"
while IFS= read -r name; do
  before=$(md5sum "$report" 2>/dev/null || true)
  xdotool type --delay 2 "$name"
  xdotool key Return
  deadline=$((SECONDS + 20))
  while [ "$(md5sum "$report" 2>/dev/null || true)" = "$before" ]; do
    if [ $SECONDS -gt $deadline ]; then
      echo "no report for $name" >&2
      exit 1
    fi
    sleep 0.02
  done
  # Let the viewer load the report into its pane before the next name.
  sleep 0.2
done < "$names"
