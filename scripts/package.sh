#!/usr/bin/env bash
# Writes what a user installs into dist/ (or --out DIR):
#   Stalvo-Setup.exe                      the Windows installer (NSIS), from the Windows builds
#                                         build/win/x86_64 (Stalvo32.EXE) and build/win/i686
#                                         (Stalvo16.EXE, which runs on 32-bit Windows too)
#   stalvo-VERSION-linux-x86_64.tar.gz    the Linux programs of build/release
# --windows leaves the Linux archive out; --builds DIR takes the Windows builds DIR/x86_64 and
# DIR/i686 (made as release builds when they do not exist yet).
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
out=$top/dist
builds=$top/build/win
linux=1
while [ $# -gt 0 ]; do
  case $1 in
    --out) out=$2; shift 2 ;;
    --windows) linux=0; shift ;;
    --builds) builds=$2; shift 2 ;;
    *) echo "usage: scripts/package.sh [--out DIR] [--windows] [--builds DIR]" >&2; exit 64 ;;
  esac
done
mkdir -p "$out"
out=$(cd "$out" && pwd)
version=$(sed -n 's/^project(Stalvo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))

windows_build() {
  local arch=$1 dir=$builds/$1
  shift
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-$arch.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DSTALVO_WERROR=ON >/dev/null
  fi
  cmake --build "$dir" -j "$jobs" --target "$@"
}

echo "-- Windows programs"
windows_build i686 Stalvo16
launcher=$builds/i686/launcher/win32/Stalvo16.EXE
viewer_define=()
windows_build x86_64 stalvo_common
# The viewer is part of a Windows build that takes the viewer's core (STALVO_CORE).
if [ -d "$builds/x86_64/viewer/win32/CMakeFiles/Stalvo32.dir" ]; then
  windows_build x86_64 Stalvo32
  viewer_define=(-DVIEWER="$builds/x86_64/viewer/win32/Stalvo32.EXE")
else
  echo "package: $builds/x86_64 builds no Stalvo32.EXE (STALVO_CORE is off): the installer holds the launcher only" >&2
fi

echo "-- installer"
makensis -V2 -DLAUNCHER="$launcher" "${viewer_define[@]}" -DVERSION="$version" \
  -DOUTFILE="$out/Stalvo-Setup.exe" "$top/packaging/stalvo.nsi"
echo "$out/Stalvo-Setup.exe"

if [ "$linux" -eq 1 ]; then
  echo "-- Linux programs"
  cmake -S "$top" -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSTALVO_WERROR=ON >/dev/null
  cmake --build build/release -j "$jobs" --target Stalvo32 Stalvo16 stalvo-report stalvo-data
  name=stalvo-$version-linux-x86_64
  stage=$(mktemp -d)
  trap 'rm -rf "$stage"' EXIT
  mkdir -p "$stage/$name"
  cp build/release/viewer/qt/Stalvo32 build/release/launcher/qt/Stalvo16 \
    build/release/tools/reportcli/stalvo-report build/release/tools/datatool/stalvo-data \
    README.md "$stage/$name/"
  cp -r sample "$stage/$name/"
  tar -C "$stage" -czf "$out/$name.tar.gz" "$name"
  echo "$out/$name.tar.gz"
fi
