#!/usr/bin/env bash
# The real viewer on a fresh profile under Xvfb: type a name and Enter, compare the report file
# with the expected bytes, take a screenshot, validate the desktop launcher, then refuse a second
# instance and start again once the first has been killed.
#
# usage: viewer_e2e.sh STALVO32 STALVO_DATA EXPECTED_REPORT FIXTURE_JSON OUT_DIR
set -euo pipefail

viewer=$1 datatool=$2 expected=$3 fixture=$4 out=$5

if ! command -v Xvfb >/dev/null 2>&1; then
  echo "Xvfb is not installed: end-to-end test skipped"
  exit 77
fi
for tool in xdotool import desktop-file-validate; do
  command -v "$tool" >/dev/null 2>&1 || { echo "missing $tool (scripts/install-deps.sh)" >&2; exit 1; }
done

work=$(mktemp -d)
pids=()
xvfb=
cleanup() {
  for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  # Xvfb ends on TERM and takes its lock file and socket with it; killed outright it would
  # leave them behind for the next server to find.
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Waits until "$@" succeeds, for at most $deadline seconds.
deadline=30
wait_for() {
  local until=$((SECONDS + deadline))
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -lt $until ] || return 1
    sleep 0.1
  done
}

home=$work/home
install=$home/QuillmereData/Stalvo
mkdir -p "$install/Data" "$install/Exec" "$home/Desktop" "$work/run"
chmod 700 "$work/run"
"$datatool" build "$fixture" "$install/Data" >/dev/null
cp "$viewer" "$install/Exec/Stalvo32"

# -noreset: when its last client goes the server stays as it is; else it resets, and a viewer
# started in that moment (just after the first was killed) cannot connect.
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
wait_for test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"

DISPLAY=":$(head -n1 "$work/display")"
# In a sanitizer build: what the X11 and D-Bus libraries keep to the end is not ours to report.
LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export DISPLAY LSAN_OPTIONS
export HOME=$home XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=xcb
unset USERPROFILE

main_title="$install/Exec/Stalvo32"
main_windows() { xdotool search --onlyvisible --name "^${main_title}\$"; }

"$install/Exec/Stalvo32" &
first=$!
pids+=("$first")
wait_for main_windows || fail "the main window did not show"
window=$(main_windows | head -n1)
xdotool windowfocus --sync "$window"

# Lower case and digits as typed; the box keeps upper-case letters only.
xdotool type --delay 40 "al2pine l9ad"
xdotool key Return
"$expected" "$install/Data/" "ALPINE LAD" >"$work/expected.txt"
[ -s "$work/expected.txt" ] || fail "the expected report is empty"
wait_for cmp -s "$work/expected.txt" "$install/Exec/F1Memo.txt" ||
  fail "the report file does not hold the expected bytes"
sleep 0.5  # let the pane repaint before the picture
import -window root "$out/e2e-viewer.png"
echo "screenshot: $out/e2e-viewer.png"

desktop-file-validate "$home/Desktop/Quillmere STALVO-32.desktop" ||
  fail "desktop-file-validate refused the launcher"
grep -qx "Exec=$install/Exec/Stalvo32" "$home/Desktop/Quillmere STALVO-32.desktop" ||
  grep -q "^Exec=\"$install/Exec/Stalvo32\"$" "$home/Desktop/Quillmere STALVO-32.desktop" ||
  fail "the launcher does not start the viewer"

# A second start shows the message and no main window, and ends when the message is dismissed.
"$install/Exec/Stalvo32" &
second=$!
pids+=("$second")
message_box() { xdotool search --onlyvisible --pid "$second" --name '^Stalvo32$'; }
wait_for message_box || fail "the second instance showed no message"
[ "$(main_windows | wc -l)" -eq 1 ] || fail "the second instance opened a main window"
xdotool windowfocus --sync "$(message_box | head -n1)"
xdotool key Return
wait_for bash -c "! kill -0 $second" || fail "the second instance did not end"
wait "$second" || fail "the second instance ended with an error"

# Once the first has been killed, a new start succeeds.
kill -9 "$first"
wait "$first" 2>/dev/null || true
"$install/Exec/Stalvo32" &
third=$!
pids+=("$third")
third_window() { xdotool search --onlyvisible --pid "$third" --name "^${main_title}\$"; }
wait_for third_window || fail "no start after the first instance was killed"
# The last report is shown again at this start.
echo "PASS"
