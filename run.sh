#!/usr/bin/env bash
# Installs what is missing, builds, prepares the demo profile with the sample data set and
# starts the launcher.
#
#   ./run.sh              the bundled sample data set (sample/stalvo_sample.json)
#   ./run.sh --synthetic  a generated data set of 20,000 horses with races up to today
#
# The demo lives in demo/ (not in git): demo/<set>/ is the profile folder, with
# QuillmereData/Stalvo/{Data,Exec} and a Desktop folder for the launchers the programs write.
set -euo pipefail
cd "$(dirname "$0")"
top=$PWD

usage() {
  echo "run.sh: $1 (try --help)" >&2
  echo "usage: ./run.sh [--synthetic]" >&2
  exit 64
}

set_name=sample
case "${1:-}" in
  "") ;;
  --synthetic) set_name=synthetic ;;
  -h | --help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  -*) usage "$1: unknown option" ;;
  *) usage "\"$1\": unexpected argument" ;;
esac
[ $# -le 1 ] || usage "\"$2\": unexpected argument"

# Only what the Linux demo needs; ./test.sh installs the rest.
scripts/install-deps.sh --demo

build=${STALVO_BUILD:-$top/build/release}
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Every program: the viewer, the launcher where Qt has it, and both tools.
targets=(Stalvo32 stalvo-data stalvo-report)
# The list is read whole before it is searched: grep -q stopping early would break the pipe
# under pipefail and make the check fail at random.
target_list=$(cmake --build "$build" --target help)
if grep -q '^Stalvo16:' <<<"$target_list"; then
  targets+=(Stalvo16)
fi
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

# The build's own outputs, as CMake names them (programs.txt: "NAME PATH" a line); a search of
# the build folder would also find the stale copies the package step stages.
program_path() {
  sed -n "s/^$1 //p" "$build/programs.txt"
}
viewer=$(program_path Stalvo32)
launcher=$(program_path Stalvo16)
datatool=$(program_path stalvo-data)
reporttool=$(program_path stalvo-report)

profile=$top/demo/$set_name
install=$profile/QuillmereData/Stalvo
mkdir -p "$install/Data" "$install/Exec" "$profile/Desktop"
if [ "$set_name" = sample ]; then
  "$datatool" build sample/stalvo_sample.json "$install/Data"
else
  "$datatool" synth --horses 20000 --end "$(date +%F)" "$install/Data"
fi
cp -f "$viewer" "$install/Exec/Stalvo32"
if [ -n "$launcher" ]; then
  cp -f "$launcher" "$install/Exec/Stalvo16"
fi
echo "Demo profile: $profile"
echo "The tools: $datatool"
echo "           $reporttool"
echo "To use them by name, as the examples of docs/tools.md do:"
echo "  export PATH=\"$(dirname "$datatool"):$(dirname "$reporttool"):\$PATH\""

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: the demo is ready; start it from a desktop session with ./run.sh" >&2
  exit 1
fi

# The programs find everything below the profile folder; the shortcuts they write land in the
# demo's own Desktop folder, not the user's.
export HOME=$profile USERPROFILE=$profile XDG_CONFIG_HOME=$profile/.config
if [ -n "$launcher" ]; then
  exec "$install/Exec/Stalvo16"
fi
exec "$install/Exec/Stalvo32"
