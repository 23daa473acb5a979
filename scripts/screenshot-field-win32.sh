#!/usr/bin/env bash
# Retakes the picture of the Win32 shell's field window (docs/field-win32.png): Stalvo32.EXE
# under Wine on an Xvfb display of its own, in a prefix of its own, on the sample data set, then
# F5 and the field of scripts/screenshot-field.sh typed into its name box.
#
# usage: scripts/screenshot-field-win32.sh [WINDOWS_BUILD_DIR [LINUX_BUILD_DIR]]
#        (default build/wine/x86_64 and build/release; Stalvo32.EXE and stalvo-data built first)
set -euo pipefail
cd "$(dirname "$0")/.."
windows=${1:-} host=${2:-}
# shellcheck source=scripts/screenshot-win32-viewer.sh
. scripts/screenshot-win32-viewer.sh
# shellcheck source=scripts/screenshot-field-steps.sh
. scripts/screenshot-field-steps.sh

xdotool windowfocus --sync "$window"
field_picture docs/field-win32.png 40 1.5
