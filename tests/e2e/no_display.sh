#!/usr/bin/env bash
# Both Qt programs where no window can be opened: no display at all, a display nobody serves,
# a window system that does not exist. Each must end at once with exit code 1 and one line on
# standard error that names the program, not the toolkit's abort.
#
# usage: no_display.sh STALVO32 STALVO16
set -uo pipefail
profile=$(mktemp -d "${TMPDIR:-/tmp}/stalvo-no-display-XXXXXX")
trap 'rm -rf "$profile"' EXIT

# A display number that no X server on this machine answers.
free_display=99
while [ -e "/tmp/.X11-unix/X$free_display" ] || [ -e "/tmp/.X$free_display-lock" ]; do
  free_display=$((free_display + 1))
done

esc=$(printf '\033')
failures=0
for program in "$1" "$2"; do
  name=$(basename "$program")
  while IFS='|' read -r what setting expected; do
    # shellcheck disable=SC2086
    err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM $setting HOME="$profile" \
      USERPROFILE="$profile" XDG_RUNTIME_DIR="$profile" timeout 60 "$program" 2>&1 >/dev/null)
    code=$?
    lines=$(printf '%s\n' "$err" | wc -l)
    if [ "$code" -ne 1 ] || [ "$lines" -ne 1 ] || [[ $err != "$name: "*"$expected"* ]]; then
      echo "$name, $what: exit $code, standard error:" >&2
      printf '%s\n' "$err" | sed 's/^/  | /' >&2
      failures=$((failures + 1))
    fi
  done <<TABLE
no display||DISPLAY is not set
a display nobody serves|DISPLAY=:$free_display|":$free_display" cannot be opened
no such window system|QT_QPA_PLATFORM=no-such-system|"no-such-system" (QT_QPA_PLATFORM) cannot be started
only a Wayland display|WAYLAND_DISPLAY=stalvo-none-$free_display|"stalvo-none-$free_display" cannot be opened
a display with control bytes|DISPLAY=${esc}[2J:$free_display|"\x1B[2J:$free_display" cannot be opened
TABLE
done
echo "$failures failures"
((failures == 0))
