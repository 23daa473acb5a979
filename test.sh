#!/usr/bin/env bash
# Installs what is missing, checks the shell scripts, builds, and runs every test: twice in a row
# in a normal build and once with AddressSanitizer and UndefinedBehaviorSanitizer, then the
# Windows builds under Wine and short fuzz runs.
set -euo pipefail
cd "$(dirname "$0")"
top=$PWD

scripts/install-deps.sh

echo "== shellcheck"
scripts/shellcheck.sh

jobs=$(nproc)
configure_and_build() {
  local dir=$1
  shift
  cmake -S "$top" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

echo "== normal build"
configure_and_build build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTALVO_WERROR=ON
# Twice in a row, as on a machine that has run them before: the second run meets what the first
# left in the tests' home folder (build/release/test-home) and elsewhere.
for run in first second; do
  echo "-- the tests, $run run"
  (cd build/release && ctest --output-on-failure -j "$jobs" --timeout 600)
done

echo "== the Linux install, from a DESTDIR, and its Debian package"
scripts/install-check.sh build/release

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
configure_and_build build/asan -DCMAKE_BUILD_TYPE=Debug -DSTALVO_SANITIZE=ON -DSTALVO_WERROR=ON \
  -DSTALVO_BENCH=OFF
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build/asan && ctest --output-on-failure -j "$jobs" --timeout 900)

if [ -x scripts/wine-test.sh ]; then
  echo "== Windows builds and their tests under Wine"
  STALVO_HOST_BUILD=build/release scripts/wine-test.sh
fi

if [ -x scripts/wine-user-run.sh ]; then
  echo "== the Windows user's run: installer, launcher and viewer under Wine on Xvfb"
  scripts/wine-user-run.sh
fi

if [ -x scripts/fuzz.sh ]; then
  echo "== short fuzz runs"
  scripts/fuzz.sh --short
fi

echo "All test stages passed."
