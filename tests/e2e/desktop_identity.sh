#!/usr/bin/env bash
# What a dock sees of both programs' windows on an X server (Xvfb): the launcher, started from
# a profile, and the viewer it starts. Each window's class (WM_CLASS) is the StartupWMClass of
# the desktop entry that starts its program, and each carries its icon (_NET_WM_ICON) at the
# title bar's and the task bar's sizes.
#
# usage: desktop_identity.sh STALVO32 STALVO16 STALVO_DATA FIXTURE_JSON ENTRY_DIR
set -euo pipefail

viewer=$1 launcher=$2 datatool=$3 fixture=$4 entries=$5

if ! command -v Xvfb >/dev/null 2>&1; then
  echo "Xvfb is not installed: end-to-end test skipped"
  exit 77
fi
for tool in xdotool xprop; do
  command -v "$tool" >/dev/null 2>&1 || { echo "missing $tool (scripts/install-deps.sh)" >&2; exit 1; }
done

work=$(mktemp -d)
pids=()
xvfb=
cleanup() {
  for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

deadline=30
wait_for() {
  local until=$((SECONDS + deadline))
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -lt $until ] || return 1
    sleep 0.05
  done
}

# entry_for PROGRAM: the desktop entry of ENTRY_DIR whose Exec starts PROGRAM.
entry_for() {
  grep -lx "Exec=$1" "$entries"/*.desktop
}
key() { sed -n "s/^$1=//p" "$2"; }

home=$work/home
install=$home/QuillmereData/Stalvo
mkdir -p "$install/Data" "$install/Exec" "$home/Desktop" "$work/run"
chmod 700 "$work/run"
"$datatool" build "$fixture" "$install/Data" >/dev/null
cp "$viewer" "$install/Exec/Stalvo32"
cp "$launcher" "$install/Exec/Stalvo16"

Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
wait_for test -s "$work/display" || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
DISPLAY=":$(head -n1 "$work/display")"
suppressions=$(cd "$(dirname "$0")" && pwd)/lsan.supp
export DISPLAY LSAN_OPTIONS="suppressions=$suppressions${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export HOME=$home XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data \
  XDG_DATA_DIRS=$work/no-system-data QT_QPA_PLATFORM=xcb
unset USERPROFILE

# check_window PROGRAM WINDOW: its class and icon, read at once (the launcher's window lives
# about two seconds).
check_window() {
  local program=$1 window=$2 entry class icons size
  entry=$(entry_for "$program") || { fail "no desktop entry in $entries starts $program"; return; }
  class=$(xprop -id "$window" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
  icons=$(xprop -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' || true)
  [ -n "$(key StartupWMClass "$entry")" ] || fail "$(basename "$entry") has no StartupWMClass"
  [ "$class" = "$(key StartupWMClass "$entry")" ] ||
    fail "$program's window has the class '$class'; $(basename "$entry") says '$(key StartupWMClass "$entry")'"
  for size in 16 32 48; do
    grep -qx "Icon ($size x $size)" <<<"$icons" ||
      fail "$program's window carries no $size × $size icon (it has: ${icons//$'\n'/, })"
  done
  echo "$program: class $class, $(wc -l <<<"$icons") icon sizes, entry $(basename "$entry")"
}

# The launcher's own start: it shows its window, then starts the viewer beside it.
(cd "$install/Exec" && exec ./Stalvo16) &
started=$!
pids+=("$started")
launcher_windows() { xdotool search --onlyvisible --pid "$started"; }
wait_for launcher_windows || { echo "the launcher showed no window" >&2; exit 1; }
for window in $(launcher_windows); do check_window Stalvo16 "$window"; done

viewer_windows() { xdotool search --onlyvisible --name "^$install/Exec/Stalvo32\$"; }
wait_for viewer_windows || { echo "the launcher started no viewer" >&2; exit 1; }
for window in $(viewer_windows); do check_window Stalvo32 "$window"; done
viewer_pid=$(xprop -id "$(viewer_windows | head -n1)" _NET_WM_PID | sed -n 's/.* = //p')
[ -n "$viewer_pid" ] && pids+=("$viewer_pid")

echo "$failures failures"
((failures == 0))
