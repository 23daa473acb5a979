#!/usr/bin/env bash
# Installs the Debian packages that are missing.
#
#   scripts/install-deps.sh          everything: the build, every test, the Windows builds and
#                                    their run under Wine, the installer, fuzzing, benchmarks
#   scripts/install-deps.sh --demo   only what ./run.sh needs to build and start the Linux demo
set -euo pipefail

usage() {
  echo "usage: scripts/install-deps.sh [--demo]" >&2
  exit 64
}

# What the Linux programs need to configure, build and run: the compiler and CMake, Qt, the
# libraries the configuration asks for (GoogleTest, Google Benchmark, SQLite and LMDB included,
# as the tree configures its tests and benchmarks by default: the benchmarks hold the lookup
# against SQLite and against LMDB, the floor of a key-value store), the pane's font, and
# rsvg-convert, which draws the programs' icons in every build.
demo_packages=(
  cmake ninja-build g++ pkg-config librsvg2-bin
  qt6-base-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev liblmdb-dev
  nlohmann-json3-dev libcli11-dev
  fonts-dejavu-core
)

# What the tests, the Windows builds, the installer and the fuzzers need beyond the demo.
test_packages=(
  clang libclang-rt-14-dev
  xvfb xauth xdotool x11-utils imagemagick
  desktop-file-utils libglib2.0-bin libx11-dev time
  icoutils lintian appstream man-db file dpkg-dev shellcheck
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix googletest
  wine wine64 wine32:i386 liblnk-utils nsis poppler-utils qpdf
)

case "${1:-}" in
  "") packages=("${demo_packages[@]}" "${test_packages[@]}") ;;
  --demo) packages=("${demo_packages[@]}") ;;
  -h | --help) sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  *) usage ;;
esac
[ $# -le 1 ] || usage

# The 32-bit Wine needs Debian's i386 architecture.
need_i386=0
for p in "${packages[@]}"; do
  if [[ $p == *:i386 ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    need_i386=1
  fi
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ] && [ "$need_i386" -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    SUDO=sudo
  else
    echo "Not root and no sudo: install these packages first: ${missing[*]}" >&2
    exit 1
  fi
else
  SUDO=
fi
if [ "$need_i386" -eq 1 ]; then
  $SUDO dpkg --add-architecture i386
fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
