#!/usr/bin/env bash
# Writes what a user installs into dist/ (or --out DIR):
#   Stalvo-Setup.exe                      the Windows installer (NSIS), from the Windows builds
#                                         build/win/x86_64 (Stalvo32.EXE and the command-line
#                                         tools) and build/win/i686 (Stalvo16.EXE, which runs
#                                         on 32-bit Windows too)
#   stalvo-report.exe, stalvo-data.exe    the Windows command-line tools (also in the installer,
#                                         an optional part)
#   stalvo_VERSION-1_amd64.deb            the Linux install of build/release as a Debian package,
#                                         its debugging information in
#                                         stalvo-dbgsym_VERSION-1_amd64.ddeb (both checked with
#                                         lintian)
#   stalvo-VERSION-linux-x86_64.tar.gz    the Linux programs of build/release
#   debug/                                the debugging information of the Windows programs
#                                         and of the archive's programs, which ship stripped:
#                                         each program names its file (a GNU debug link)
# --windows leaves the Linux packages out, --linux the Windows ones; --builds DIR takes the
# Windows builds DIR/x86_64 and DIR/i686 (made as release builds when they do not exist yet).
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
out=$top/dist
builds=$top/build/win
linux=1
windows=1
while [ $# -gt 0 ]; do
  case $1 in
    --out) out=$2; shift 2 ;;
    --windows) linux=0; shift ;;
    --linux) windows=0; shift ;;
    --builds) builds=$2; shift 2 ;;
    *) echo "usage: scripts/package.sh [--out DIR] [--windows | --linux] [--builds DIR]" >&2
       exit 64 ;;
  esac
done
mkdir -p "$out" "$builds"
out=$(cd "$out" && pwd)
builds=$(cd "$builds" && pwd)  # makensis takes a relative path from the script's folder
version=$(sed -n 's/^project(Stalvo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))
mkdir -p "$out/debug"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

# ship_stripped OBJCOPY PROGRAM COPY: COPY is PROGRAM without its debugging information, which
# goes to debug/NAME.debug in the output folder; COPY names that file, so that a debugger given
# the folder finds it for a crash report.
ship_stripped() {
  local objcopy=$1 program copy=$3
  program=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
  local debug
  debug=$out/debug/$(basename "$copy").debug
  "$objcopy" --only-keep-debug "$program" "$debug"
  (cd "$out/debug" && "$objcopy" --strip-debug --strip-unneeded \
    --add-gnu-debuglink="$(basename "$debug")" "$program" "$copy")
}

windows_build() {
  local arch=$1 dir=$builds/$1
  shift
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-$arch.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DSTALVO_WERROR=ON >/dev/null
  fi
  cmake --build "$dir" -j "$jobs" --target "$@"
}

if [ "$windows" -eq 1 ]; then
  echo "-- Windows programs"
  windows_build i686 Stalvo16
  launcher=$builds/i686/launcher/win32/Stalvo16.EXE
  viewer_define=()
  windows_build x86_64 stalvo_common
  # The viewer is part of a Windows build that takes the viewer's core (STALVO_CORE).
  tools_defines=()
  if [ -d "$builds/x86_64/viewer/win32/CMakeFiles/Stalvo32.dir" ]; then
    windows_build x86_64 Stalvo32 stalvo-report stalvo-data
    viewer_define=(-DVIEWER="$builds/x86_64/viewer/win32/Stalvo32.EXE")
  else
    echo "package: $builds/x86_64 builds no Stalvo32.EXE (STALVO_CORE is off): the installer holds the launcher only" >&2
  fi

  echo "-- installer"
  mkdir -p "$stage/windows"
  ship_stripped i686-w64-mingw32-objcopy "$launcher" "$stage/windows/Stalvo16.EXE"
  launcher=$stage/windows/Stalvo16.EXE
  if [ ${#viewer_define[@]} -gt 0 ]; then
    ship_stripped x86_64-w64-mingw32-objcopy "${viewer_define[0]#-DVIEWER=}" \
      "$stage/windows/Stalvo32.EXE"
    viewer_define=(-DVIEWER="$stage/windows/Stalvo32.EXE")
    ship_stripped x86_64-w64-mingw32-objcopy "$builds/x86_64/tools/reportcli/stalvo-report.exe" \
      "$out/stalvo-report.exe"
    ship_stripped x86_64-w64-mingw32-objcopy "$builds/x86_64/tools/datatool/stalvo-data.exe" \
      "$out/stalvo-data.exe"
    tools_defines=(-DREPORTER="$out/stalvo-report.exe" -DDATATOOL="$out/stalvo-data.exe")
  fi
  makensis -V2 -DLAUNCHER="$launcher" "${viewer_define[@]}" "${tools_defines[@]}" \
    -DVERSION="$version" -DICON="$builds/i686/launcher/win32/icons/stalvo16.ico" \
    -DPATCH_UNINSTALLER="$top/packaging/windows/name-uninstaller.sh" \
    -DOUTFILE="$out/Stalvo-Setup.exe" "$top/packaging/stalvo.nsi"
  echo "$out/Stalvo-Setup.exe"
fi

if [ "$linux" -eq 1 ]; then
  echo "-- Linux programs"
  cmake -S "$top" -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSTALVO_WERROR=ON >/dev/null
  cmake --build build/release -j "$jobs" --target Stalvo32 Stalvo16 stalvo-report stalvo-data \
    stalvo_install_files

  echo "-- Debian package"
  rm -rf build/release/packages
  (cd build/release && cpack -G DEB >"$stage/cpack.log" 2>&1) ||
    { cat "$stage/cpack.log" >&2; exit 1; }
  deb=build/release/packages/stalvo_${version}-1_amd64.deb
  dpkg-deb --info "$deb" >/dev/null
  dpkg-deb --contents "$deb" >"$stage/contents.txt"
  for file in ./usr/bin/Stalvo32 ./usr/bin/stalvo-report ./usr/bin/stalvo-data \
    ./usr/share/applications/com.quillmere.Stalvo.desktop \
    ./usr/share/metainfo/com.quillmere.Stalvo.metainfo.xml \
    ./usr/share/icons/hicolor/48x48/apps/stalvo32.png ./usr/share/man/man1/stalvo-report.1.gz \
    ./usr/share/bash-completion/completions/stalvo-data; do
    grep -q " $file\$" "$stage/contents.txt" ||
      { echo "package: $deb lacks $file" >&2; exit 1; }
  done
  ddeb=build/release/packages/stalvo-dbgsym_${version}-1_amd64.ddeb
  if command -v lintian >/dev/null 2>&1; then
    # A first release closes no bug reports; lintian may say nothing else, of either package.
    lintian --fail-on error,warning --suppress-tags initial-upload-closes-no-bugs "$deb" "$ddeb" \
      >"$stage/lintian.txt" 2>&1 ||
      { grep -v 'running with root privileges' "$stage/lintian.txt" >&2
        echo "package: lintian finds fault with $deb or $ddeb" >&2; exit 1; }
  fi
  cp build/release/packages/*.deb build/release/packages/*.ddeb "$out/"
  echo "$out/$(basename "$deb")"

  name=stalvo-$version-linux-x86_64
  mkdir -p "$stage/$name"
  ship_stripped objcopy build/release/viewer/qt/Stalvo32 "$stage/$name/Stalvo32"
  ship_stripped objcopy build/release/launcher/qt/Stalvo16 "$stage/$name/Stalvo16"
  ship_stripped objcopy build/release/tools/reportcli/stalvo-report "$stage/$name/stalvo-report"
  ship_stripped objcopy build/release/tools/datatool/stalvo-data "$stage/$name/stalvo-data"
  # README links its pages in docs/ and shows their pictures.
  cp README.md "$stage/$name/"
  cp -r docs sample "$stage/$name/"
  tar -C "$stage" -czf "$out/$name.tar.gz" "$name"
  echo "$out/$name.tar.gz"
fi
