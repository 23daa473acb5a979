#!/usr/bin/env bash
# Cross-builds the Windows platform layer and its check program with mingw-w64 and runs it under
# Wine. The Wine prefix, its home folder and every file the checks write stay inside the build
# folder (build/wine, or $STALVO_WINE_BUILD). Prints "N passed, N failed"; exits non-zero when a
# check fails or the run cannot be made.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
out=${STALVO_WINE_BUILD:-$top/build/wine}
mkdir -p "$out"
out=$(cd "$out" && pwd)

cxx=x86_64-w64-mingw32-g++-posix
for tool in "$cxx" wine wineserver lnkinfo; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "wine-test: $tool is missing (scripts/install-deps.sh installs it)" >&2
    echo "0 passed, 1 failed"
    exit 1
  fi
done

echo "-- cross-building the Windows layer"
"$cxx" -std=c++20 -O1 -Wall -Wextra -Wpedantic -Werror -static -I"$top" \
  "$top"/common/platform/win32/*.cpp "$top"/tests/wine/wine_check.cpp \
  "$top"/common/io_error.cpp "$top"/common/environ.cpp "$top"/common/layout.cpp \
  "$top"/launcher/main_form_logic.cpp \
  -o "$out/wine_check.exe" -lole32 -luuid -lshell32

# Wine links the prefix's desktop and documents to the home folder: give it one of its own.
export HOME="$out/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
export XDG_CACHE_HOME="$HOME/.cache" XDG_RUNTIME_DIR="$out/run"
mkdir -p "$HOME/Desktop" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export WINEPREFIX="$out/prefix" WINEARCH=win64 WINEDEBUG=-all
# No menu entries or file associations outside the prefix, and no offers to install add-ons.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
unset DISPLAY WAYLAND_DISPLAY

# The prefix's wineserver ends on any way out, so no process of ours outlives the run.
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT

: >"$out/wine.log"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "-- making the Wine prefix (once, about 15 s)"
  timeout 300 wine wineboot --init >>"$out/wine.log" 2>&1 || true
  wineserver -w
fi

work="$out/work"
rm -rf "$work"
mkdir -p "$work/desktop"
winpath() { local p=${1//\//\\}; echo "Z:$p"; }
wwork=$(winpath "$work")

# The shell's desktop folder is one of the checks' own ("Shell Folders" is rewritten from
# "User Shell Folders" when the shell loads, so both are set).
for key in 'User Shell Folders' 'Shell Folders'; do
  timeout 120 wine reg add "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\$key" \
    /v Desktop /t REG_SZ /d "$wwork\\desktop" /f >>"$out/wine.log" 2>&1
done

echo "-- running the checks under Wine"
set +e
timeout 300 wine "$out/wine_check.exe" run "$wwork" 2>>"$out/wine.log" | tr -d '\r' |
  tee "$out/checks.txt"
status=${PIPESTATUS[0]}
set -e

summary=$(grep -E '^[0-9]+ passed, [0-9]+ failed$' "$out/checks.txt" | tail -n 1 || true)
passed=${summary%% passed*}
failed=${summary#*passed, }
failed=${failed%% failed*}
if [ -z "$summary" ]; then
  echo "FAILED: the check program ended (status $status) without its summary"
  passed=0
  failed=1
elif [ "$status" -ne 0 ] && [ "$failed" -eq 0 ]; then
  echo "FAILED: the check program ended with status $status"
  failed=1
fi

# The links are read back by a parser that is not the shell's own.
check_link() {
  local file=$1 path=$2 folder=$3 info
  if ! info=$(lnkinfo "$file" 2>&1); then
    echo "FAILED: lnkinfo cannot read $file"
    failed=$((failed + 1))
    return
  fi
  local got_path got_folder
  got_path=$(printf '%s\n' "$info" | sed -n 's/^[[:space:]]*Local path[[:space:]]*: //p' | head -n 1)
  got_folder=$(printf '%s\n' "$info" | sed -n 's/^[[:space:]]*Working directory[[:space:]]*: //p' | head -n 1)
  for pair in "local path|$got_path|$path" "working folder|$got_folder|$folder"; do
    IFS='|' read -r what got want <<<"$pair"
    if [ "$got" = "$want" ]; then
      passed=$((passed + 1))
    else
      echo "FAILED: $(basename "$file") $what: got '$got', want '$want'"
      failed=$((failed + 1))
    fi
  done
}
# The last links written are the launcher's, in the checks' profile folder.
exec_folder="$wwork\\profile\\QuillmereData\\Stalvo\\Exec\\"
check_link "$work/desktop/Quillmere STALVO-16.lnk" "${exec_folder}Stalvo16.EXE" "$exec_folder"
check_link "$work/desktop/Quillmere STALVO-32.lnk" "${exec_folder}Stalvo32.EXE" "$exec_folder"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
