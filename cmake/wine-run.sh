#!/usr/bin/env bash
# wine-run.sh ROOT ARCH PROGRAM [ARGUMENTS...]: runs a Windows program under Wine in the prefix
# ROOT/prefix (ARCH win64 or win32), made on first use. The prefix, its home folder and its
# desktop stay inside ROOT, so a run never touches the user's own Wine or desktop. The build
# passes this as the emulator of its Windows programs, so ctest runs their tests under Wine.
set -euo pipefail
root=$1 arch=$2
shift 2
mkdir -p "$root"
root=$(cd "$root" && pwd)

# Wine links the prefix's desktop and documents to the home folder: give it one of its own.
export HOME="$root/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
export XDG_CACHE_HOME="$HOME/.cache" XDG_RUNTIME_DIR="$root/run"
mkdir -p "$HOME/Desktop" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export WINEPREFIX="$root/prefix" WINEARCH=$arch WINEDEBUG=${WINEDEBUG:--all}
# No menu entries or file associations outside the prefix, and no offers to install add-ons.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
# The core's programs need no display; the window checks pass one of their own.
if [ -z "${STALVO_WINE_DISPLAY:-}" ]; then
  unset DISPLAY WAYLAND_DISPLAY
else
  export DISPLAY=$STALVO_WINE_DISPLAY
fi

# Tests run in parallel: one of them makes the prefix, the others wait for it.
exec 9>"$root/prefix.lock"
flock 9
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "wine-run: making the $arch prefix in $WINEPREFIX (once, about 15 s)" >&2
  timeout 300 wine wineboot --init >>"$root/wineboot.log" 2>&1 || true
  wineserver -w
fi
flock -u 9
exec 9>&-

# A program named by its Unix path is started through Wine's start program (start.exe /exec),
# whose ShellExecuteEx now and then fails under a heavy load even as the program runs, printing
# its error into the program's output. Named by its DOS path (Z: is the root) the loader starts
# it itself.
if [ $# -gt 0 ] && [[ "$1" == */* ]] && [ -f "$1" ]; then
  program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
  shift
  set -- "Z:${program//\//\\}" "$@"
fi

# Under a heavy load Wine now and then fails to start a program at all: its start program then
# prints "ShellExecuteEx failed" on standard output and the status is 1, though the program
# never ran. Such a start is made again, at most three times in all, each noted in
# ROOT/wine-run-retries.log (not on standard error, which tests compare); what the program
# itself prints and its status are passed on as they are.
out=$(mktemp "$root/wine-run.XXXXXX")
trap 'rm -f "$out"' EXIT
for try in 1 2 3; do
  set +e
  wine "$@" | tee "$out"
  status=${PIPESTATUS[0]}
  set -e
  if [ "$status" -ne 1 ] || [ "$try" -eq 3 ] || [ "$(wc -l <"$out")" -gt 3 ] ||
    ! grep -q "ShellExecuteEx failed" "$out"; then
    exit "$status"
  fi
  echo "$(date -u +%FT%TZ) Wine could not start $1 (try $try), started again" \
    >>"$root/wine-run-retries.log"
done
