#!/usr/bin/env bash
# Cross-builds the Windows programs and their tests from the CMake tree with mingw-w64 (x86_64
# and i686) and runs the tests under Wine: the core's tests, the platform checks (in a 64-bit
# and, for the i686 build, a 32-bit prefix too) and the comparison of the reports with the
# Linux build's. Every Wine prefix, home and desktop folder stays inside the build folder
# (build/wine, or $STALVO_WINE_BUILD). Exits non-zero when a test fails or the run cannot be
# made.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
out=${STALVO_WINE_BUILD:-$top/build/wine}
mkdir -p "$out"
out=$(cd "$out" && pwd)
jobs=${STALVO_JOBS:-$(nproc)}

for tool in x86_64-w64-mingw32-g++-posix i686-w64-mingw32-g++-posix wine wineserver lnkinfo; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "wine-test: $tool is missing (scripts/install-deps.sh installs it)" >&2
    exit 1
  fi
done

# The prefixes' wineservers end on any way out, so no process of ours outlives the run.
# shellcheck disable=SC2317  # run by the trap below
stop_wine() {
  local prefix
  for prefix in "$out"/*/wine/*/prefix; do
    if [ -d "$prefix" ]; then
      WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true
    fi
  done
}
trap stop_wine EXIT

# The Linux tools the Windows ones are compared with: those of the build in $STALVO_HOST_BUILD
# (./test.sh passes its normal build), or a build of the two made here.
host=${STALVO_HOST_BUILD:-}
if [ -z "$host" ]; then
  host="$out/host"
  echo "-- Linux tools to compare with"
  cmake -S "$top" -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTALVO_GUI=OFF \
    -DSTALVO_BENCH=OFF >/dev/null
  cmake --build "$host" -j "$jobs" --target stalvo-report stalvo-data
fi
host=$(cd "$host" && pwd)

status=0
for arch in x86_64 i686; do
  build="$out/$arch"
  # The core and the tools in the 64-bit build; the 32-bit one is the launcher's.
  core=ON
  [ "$arch" = i686 ] && core=OFF
  echo "-- Windows build ($arch)"
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-$arch.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTALVO_WERROR=ON -DSTALVO_HOST_BUILD="$host" \
    -DSTALVO_CORE=$core "$@" >/dev/null
  cmake --build "$build" -j "$jobs"
  echo "-- its tests under Wine ($arch)"
  (cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 900) || status=1
done
exit $status
