#!/usr/bin/env bash
# on_xvfb.sh ROOT ARCH PROGRAM [ARGUMENTS...]: runs a Windows program as cmake/wine-run.sh does,
# on an X display of its own: an Xvfb screen ($STALVO_XVFB_SCREEN, else 1920x1080x24) with no
# window manager, which ends with the run, together with the prefix's Wine processes (they would
# hold the display). With $STALVO_WINE_DPI the prefix's screen has that many dots per inch (its
# LogPixels, set before the program starts).
set -euo pipefail
root=$1
run="$(cd "$(dirname "$0")/../../.." && pwd)/cmake/wine-run.sh"
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "on_xvfb: Xvfb is missing (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
mkdir -p "$root"
root=$(cd "$root" && pwd)

displayfile=$(mktemp "$root/display.XXXXXX")
Xvfb -displayfd 3 -noreset -screen 0 "${STALVO_XVFB_SCREEN:-1920x1080x24}" -nolisten tcp 3>"$displayfile" 2>"$root/xvfb.log" &
xvfb=$!
stop() {
  WINEPREFIX="$root/prefix" wineserver -k >/dev/null 2>&1 || true
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  rm -f "$displayfile"
}
trap stop EXIT
for _ in $(seq 300); do
  [ -s "$displayfile" ] && break
  kill -0 "$xvfb" 2>/dev/null || { echo "on_xvfb: Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$displayfile" ] || { echo "on_xvfb: Xvfb gave no display" >&2; exit 1; }
STALVO_WINE_DISPLAY=":$(head -n1 "$displayfile")"
export STALVO_WINE_DISPLAY
if [ -n "${STALVO_WINE_DPI:-}" ]; then
  "$run" "$root" "$2" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
    /d "$STALVO_WINE_DPI" /f >"$root/dpi.log" 2>&1 ||
    { echo "on_xvfb: the prefix's dpi could not be set (see $root/dpi.log)" >&2; exit 1; }
fi
"$run" "$@"
