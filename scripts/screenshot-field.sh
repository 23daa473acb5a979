#!/usr/bin/env bash
# Retakes the picture of the field window (docs/field.png): the viewer on the sample data set
# under Xvfb, MIDNIGHT LEDGER looked up, then F5 and a field typed into its name box, one name not
# on file (MIDNIGHT), sorted by the last figure (Right nine times from the table).
#
# usage: scripts/screenshot-field.sh [BUILD_DIR]   (default build/release, built first)
# shellcheck source=scripts/screenshot-viewer.sh
. "$(dirname "$0")/screenshot-viewer.sh" "$@"
# shellcheck source=scripts/screenshot-field-steps.sh
. scripts/screenshot-field-steps.sh

field_picture docs/field.png
