#!/usr/bin/env bash
# Retakes docs/screenshot.png: the viewer on the sample data set under Xvfb, MIDNIGHT LEDGER
# typed and Enter pressed, the main window alone in the picture.
#
# usage: scripts/screenshot.sh [BUILD_DIR]   (default build/release, built first)
# shellcheck source=scripts/screenshot-viewer.sh
. "$(dirname "$0")/screenshot-viewer.sh" "$@"
sleep 0.5  # the pane repaints after the file is written
# The name box's caret blinks (white: it inverts the black box): take the picture while it
# shows, so that it says where to type.
for _ in $(seq 20); do
  import -window "$window" "$work/shot.png"
  caret=$(convert "$work/shot.png" -crop 546x46+0+0 -fill black +opaque "#FFFFFF" \
    -format "%[fx:mean>0]" info:)
  [ "$caret" = 1 ] && break
  sleep 0.1
done
cp "$work/shot.png" docs/screenshot.png
echo "screenshot: docs/screenshot.png"
