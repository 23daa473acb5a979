#!/usr/bin/env bash
# The Windows user's run, under Wine on an Xvfb display: the installer (scripts/package.sh)
# goes silently into a fresh prefix of each Wine architecture, the installed programs run as a
# user would start them, and a silent uninstall leaves the user's data and report.
#   64-bit prefix: Stalvo16.EXE writes both desktop shortcuts, starts Stalvo32.EXE from the
#                  install folder and ends; the viewer is typed into with xdotool.
#   32-bit prefix: no viewer is installed; Stalvo16.EXE starts Code\Ombrix.EXE (a stand-in that
#                  records how it was started) maximised, from the install folder.
# The installed programs carry their icon, version information and manifest and no debugging
# information; their windows show the icon; so do the installer and the uninstaller, each with
# its own description. The command-line tools, asked for with /TOOLS, go onto the PATH (64-bit
# only) and off it again. The installer fills the Apps entry, refuses to run while the viewer
# runs (a silent run exits non-zero and changes nothing; an interactive one asks to close it and
# goes on after Retry), the Apps entry's silent uninstall does the same, and the uninstaller
# keeps the files the user made.
# Everything stays inside build/wine-user (or $STALVO_WINE_USER_BUILD): the prefixes, their home
# folders and desktops, the screenshots. Prints "N passed, N failed".
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
version=$(sed -n 's/^project(Stalvo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
out=${STALVO_WINE_USER_BUILD:-$top/build/wine-user}
mkdir -p "$out"
out=$(cd "$out" && pwd)

for tool in makensis wine wineserver Xvfb xdotool xprop lnkinfo import x86_64-w64-mingw32-objdump \
  wrestool perl; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "wine-user-run: $tool is missing (scripts/install-deps.sh installs it)" >&2
    echo "0 passed, 1 failed"
    exit 1
  fi
done

# The Windows builds of scripts/wine-test.sh, when it has run.
builds=${STALVO_WINE_BUILD:-$top/build/wine}
scripts/package.sh --windows --builds "$builds" --out "$out" >"$out/package.log" 2>&1 ||
  { cat "$out/package.log" >&2; echo "0 passed, 1 failed"; exit 1; }
cmake --build "$builds/i686" --target ombrix_standin >>"$out/package.log"
setup=$out/Stalvo-Setup.exe
standin=$builds/i686/tests/wine/Ombrix.EXE

passed=0
failed=0
pass() { passed=$((passed + 1)); }
not() { ! "$@"; }
fail() { failed=$((failed + 1)); echo "FAILED: $*"; }
check() {  # check WHAT COMMAND...
  local what=$1
  shift
  if "$@"; then pass; else fail "$what"; fi
}
# Waits until "$@" succeeds, for at most $1 seconds.
wait_for() {
  local limit=$1
  shift
  local until=$((SECONDS + limit))
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -lt $until ] || return 1
    sleep 0.1
  done
}

pids=()
finish() {
  for arch in win64 win32; do
    WINEPREFIX="$out/$arch/prefix" timeout 30 wineserver -k >/dev/null 2>&1 || true
  done
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ -z "${data_link:-}" ] || rm -rf "$data_link"
}
trap finish EXIT

: >"$out/display"  # before Xvfb starts: a number left from an earlier run is no answer
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$out/display" 2>"$out/xvfb.log" &
pids+=($!)
wait_for 30 test -s "$out/display" || { echo "Xvfb did not start" >&2; exit 1; }
display=":$(head -n1 "$out/display")"

# Wine's settings for the prefix of architecture $1: its home folder (whose Desktop is the
# prefix's desktop), no menu entries or file associations outside it, no add-on offers.
use_prefix() {
  local arch=$1
  export HOME="$out/$arch/home" WINEARCH=$arch WINEPREFIX="$out/$arch/prefix" WINEDEBUG=-all
  export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
  export XDG_CACHE_HOME="$HOME/.cache" XDG_RUNTIME_DIR="$out/$arch/run"
  export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
  export DISPLAY=$display
  user_folder=$WINEPREFIX/drive_c/users/$(id -un)
  wuser="C:\\users\\$(id -un)"
}

# A fresh prefix: a copy of one made once by wineboot and kept as the template.
fresh_prefix() {
  local arch=$1
  use_prefix "$arch"
  timeout 30 wineserver -k >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX" "$HOME" "$XDG_RUNTIME_DIR"
  mkdir -p "$HOME/Desktop" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  local template="$out/$arch/template"
  if [ ! -f "$template/system.reg" ]; then
    echo "-- making the $arch Wine prefix (once, about 20 s)"
    rm -rf "$template"
    WINEPREFIX=$template DISPLAY='' timeout 300 wine wineboot --init >>"$out/wineboot.log" 2>&1 || true
    WINEPREFIX=$template timeout 120 wineserver -w || true
  fi
  cp -a "$template" "$WINEPREFIX"
}

# Runs a Windows program to its end, with a deadline.
wine_run() { timeout 120 wine "$@" >>"$out/wine.log" 2>&1 && timeout 120 wineserver -w; }

install_stalvo() {
  check "$WINEARCH: the silent install with the tools ends well" wine_run "$setup" /S /TOOLS
  local exec=$user_folder/QuillmereData/Stalvo/Exec
  check "$WINEARCH: the launcher is installed" test -f "$exec/Stalvo16.EXE"
  check "$WINEARCH: the data folder is made" test -d "$user_folder/QuillmereData/Stalvo/Data"
  local menu="$user_folder/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Stalvo/Stalvo.lnk"
  check "$WINEARCH: the Start menu starts the launcher" \
    link_is "$menu" "$wuser\\QuillmereData\\Stalvo\\Exec\\Stalvo16.EXE" \
    "$wuser\\QuillmereData\\Stalvo\\Exec"
  check "$WINEARCH: the launcher is a finished program" program_is_finished "$exec/Stalvo16.EXE"
  check "$WINEARCH: the launcher runs where GetTickCount64 is missing" \
    imports_no GetTickCount64 "$exec/Stalvo16.EXE"
  local value
  for value in "DisplayName|Stalvo" "DisplayVersion|$version" "Publisher|Quillmere" \
    "DisplayIcon|\"$wuser\\QuillmereData\\Stalvo\\Exec\\Stalvo16.EXE\",0"; do
    check "$WINEARCH: the Apps entry's ${value%%|*} is ${value#*|}" \
      apps_entry_is "${value%%|*}" "${value#*|}"
  done
  check "$WINEARCH: the Apps entry's EstimatedSize is the size installed" estimated_size_fits
  check "$WINEARCH: the Apps entry names no web page" \
    bash -c "! timeout 60 wine reg query '$apps_key' /v URLInfoAbout >/dev/null 2>&1"
  check "$WINEARCH: the uninstaller is finished" \
    setup_is_finished "$exec/Uninstall.exe" "Stalvo uninstall"
  check "$WINEARCH: the Apps entry's silent uninstall runs the uninstaller in place" \
    apps_entry_is QuietUninstallString \
    "\"$wuser\\QuillmereData\\Stalvo\\Exec\\Uninstall.exe\" /S _?=$wuser\\QuillmereData\\Stalvo\\Exec"
  local tool
  if [ "$WINEARCH" = win64 ]; then
    for tool in stalvo-report stalvo-data; do
      check "win64: $tool.exe is installed and finished" program_is_finished "$exec/Tools/$tool.exe"
    done
    check "win64: the tools' folder is on the user's PATH" tools_on_path
    check "win64: stalvo-report runs from the PATH" tool_runs_from_path
  else
    check "win32: the 64-bit tools are not installed" test ! -e "$exec/Tools"
    check "win32: the PATH is left alone" not tools_on_path
  fi
}

tools_folder() { echo "$wuser\\QuillmereData\\Stalvo\\Exec\\Tools"; }
# The user's PATH holds the tools' folder.
tools_on_path() {
  timeout 60 wine reg query 'HKCU\Environment' /v Path 2>/dev/null | tr -d '\r' |
    sed -n 's/^ *Path *REG_[A-Z_]* *//p' | tr ';' '\n' | grep -qixF "$(tools_folder)"
}
tool_runs_from_path() {
  local said
  said=$(timeout 60 wine cmd /c "stalvo-report --version" 2>/dev/null | tr -d '\r')
  [ "$said" = "stalvo-report $version" ] || { echo "stalvo-report --version said '$said'"; return 1; }
}

# setup_is_finished EXE DESCRIPTION: the installer or the uninstaller has the launcher's icon,
# its own description, the copyright and a manifest as the programs'.
setup_is_finished() {
  local icon
  icon=$(mktemp)
  wrestool -x -t 14 "$1" >"$icon" 2>/dev/null
  wrestool -x -t 14 "$builds/i686/launcher/win32/Stalvo16.EXE" | cmp -s - "$icon" ||
    { rm -f "$icon"; echo "$1: not the programs' icon"; return 1; }
  rm -f "$icon"
  local text
  text=$(strings -el "$1")
  grep -qx "$2" <<<"$text" || { echo "$1: no description '$2'"; return 1; }
  grep -qx Quillmere <<<"$text" || { echo "$1: no company in its version"; return 1; }
  has_copyright "$1" || return 1
  text=$(strings "$1")
  grep -q 'PerMonitorV2, system' <<<"$text" || { echo "$1: no DPI awareness"; return 1; }
  grep -q 'Microsoft.Windows.Common-Controls' <<<"$text" ||
    { echo "$1: no Common Controls 6"; return 1; }
  grep -q 'level="asInvoker"' <<<"$text" || { echo "$1: no execution level"; return 1; }
}

# has_copyright EXE: its version information holds "© 2026 Quillmere" (UTF-16).
has_copyright() {
  perl -0777 -ne 'exit(index($_, "\xA9\0 \0" . join("", map { "$_\0" } split //, "2026 Quillmere")) < 0)' "$1" ||
    { echo "$1: no copyright '© 2026 Quillmere'"; return 1; }
}

apps_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Stalvo'
# apps_value NAME: the value NAME of the Apps entry, as reg prints it.
apps_value() {
  timeout 60 wine reg query "$apps_key" /v "$1" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$1 *REG_[A-Z_]* *//p"
}
apps_entry_is() {
  local value
  value=$(apps_value "$1")
  [ "$value" = "$2" ] || { echo "$1 is '$value', want '$2'"; return 1; }
}
# EstimatedSize, in KiB, within a KiB per file of what the install folder's programs take (the
# tools' folder's included).
estimated_size_fits() {
  local exec=$user_folder/QuillmereData/Stalvo/Exec value bytes
  value=$(($(apps_value EstimatedSize)))
  bytes=$(cat "$exec"/*.EXE "$exec/Uninstall.exe" "$exec"/Tools/*.exe 2>/dev/null | wc -c)
  if ! { [ $((bytes / 1024)) -le "$value" ] && [ "$value" -le $((bytes / 1024 + 5)) ]; }; then
    echo "EstimatedSize $value KiB for $bytes bytes"
    return 1
  fi
}

# program_is_finished EXE: its icon, version information and manifest are in its resources,
# and it carries no debugging information (that ships beside it).
program_is_finished() {
  local sections
  sections=$(x86_64-w64-mingw32-objdump -h "$1" | awk '{print $2}')
  grep -qx .rsrc <<<"$sections" || { echo "$1: no resource section"; return 1; }
  ! grep -q '^\.debug' <<<"$sections" || { echo "$1: debugging sections"; return 1; }
  grep -qx .gnu_debuglink <<<"$sections" || { echo "$1: no debug link"; return 1; }
  # Read whole before the searches: grep -q ending early would break the pipe under pipefail.
  local text
  text=$(x86_64-w64-mingw32-objdump -p "$1")
  grep -q 'Resource Directory' <<<"$text" || { echo "$1: no resource directory"; return 1; }
  text=$(strings -el "$1")
  grep -qx Quillmere <<<"$text" || { echo "$1: no company in its version"; return 1; }
  grep -qx "$(basename "$1")" <<<"$text" || { echo "$1: no original file name"; return 1; }
  grep -qx "$version" <<<"$text" || { echo "$1: no version $version"; return 1; }
  has_copyright "$1" || return 1
  text=$(strings "$1")
  grep -q 'PerMonitorV2, system' <<<"$text" || { echo "$1: no DPI awareness"; return 1; }
  grep -q 'Microsoft.Windows.Common-Controls' <<<"$text" ||
    { echo "$1: no Common Controls 6"; return 1; }
  grep -q 'level="asInvoker"' <<<"$text" || { echo "$1: no execution level"; return 1; }
}

# imports_no FUNCTION EXE: EXE does not import FUNCTION.
imports_no() {
  local imports
  imports=$(x86_64-w64-mingw32-objdump -p "$2")
  ! grep -qw "$1" <<<"$imports" || { echo "$2 imports $1"; return 1; }
}

# has_icon WINDOW: the window shows an icon (Wine hands the one set by WM_SETICON to X).
has_icon() {
  xprop -id "$1" _NET_WM_ICON 2>/dev/null | grep -q 'Icon (16 x 16)' ||
    { echo "window $1 shows no 16 x 16 icon"; return 1; }
}

# link_is FILE TARGET FOLDER: the shell link, read by lnkinfo, starts TARGET in FOLDER.
link_is() {
  local info
  info=$(lnkinfo "$1" 2>&1) || { echo "lnkinfo cannot read $1"; return 1; }
  local target folder
  target=$(printf '%s\n' "$info" | sed -n 's/^[[:space:]]*Local path[[:space:]]*: //p' | head -n1)
  folder=$(printf '%s\n' "$info" | sed -n 's/^[[:space:]]*Working directory[[:space:]]*: //p' | head -n1)
  if ! { [ "$target" = "$2" ] && [ "$folder" = "$3" ]; }; then
    echo "$(basename "$1"): target '$target' in '$folder', want '$2' in '$3'"
    return 1
  fi
}

uninstall_stalvo() {
  local install=$user_folder/QuillmereData/Stalvo
  # What the user made in the exec folder: the recent lookups, a saved report, the runner map.
  local kept=(Recent.txt report.txt Runners.map)
  local file
  for file in "${kept[@]}"; do echo "the user's" >"$install/Exec/$file"; done
  if [ "$WINEARCH" = win64 ]; then
    # As the Apps entry says; in place, it has its copy delete it once it has ended.
    check "win64: the Apps entry's silent uninstall ends well" run_quiet_uninstall
    check "win64: ... and removes the uninstaller too" test ! -e "$install/Exec/Uninstall.exe"
    check "win64: ... and the tools" test ! -e "$install/Exec/Tools"
    check "win64: the tools' folder is off the PATH" not tools_on_path
  else
    # From a copy of itself: the prefix's processes ending is its end.
    check "$WINEARCH: the silent uninstall ends well" wine_run "$install/Exec/Uninstall.exe" /S
  fi
  check "$WINEARCH: the programs are removed" \
    test ! -e "$install/Exec/Stalvo16.EXE" -a ! -e "$install/Exec/Stalvo32.EXE"
  check "$WINEARCH: the desktop shortcuts are removed" \
    test ! -e "$HOME/Desktop/Quillmere STALVO-16.lnk" -a ! -e "$HOME/Desktop/Quillmere STALVO-32.lnk"
  check "$WINEARCH: the data folder stays, with its files" \
    test -d "$install/Data" -a "$(find "$install/Data" -mindepth 1 -maxdepth 1 -not -name '.*' | wc -l)" = "$1"
  for file in "${kept[@]}"; do
    check "$WINEARCH: $file stays after the uninstall" grep -qx "the user's" "$install/Exec/$file"
  done
  check "$WINEARCH: the Apps entry is removed" \
    bash -c "! timeout 60 wine reg query '$apps_key' >/dev/null 2>&1"
}

# Runs the Apps entry's QuietUninstallString as it is written there (its program quoted, then
# its arguments); gives its exit code.
run_quiet_uninstall() {
  local command program arguments
  command=$(apps_value QuietUninstallString)
  program=${command#\"}
  program=${program%%\"*}
  read -ra arguments <<<"${command#\""$program"\"}"
  timeout 120 wine "$program" "${arguments[@]}" >>"$out/wine.log" 2>&1 || return $?
  timeout 120 wineserver -w
}

# Exec folder files newer than the marker file $1 (none when nothing was changed).
changed_since() { find "$user_folder/QuillmereData/Stalvo/Exec" -newer "$1" -print -quit; }
exec_changed() { test -n "$(changed_since "$1")"; }

# While the viewer runs: a silent install and a silent uninstall end with a non-zero code and
# change nothing; an interactive install says what runs, and Cancel ends it the same way.
installer_refuses_while_viewer_runs() {
  local install=$user_folder/QuillmereData/Stalvo marker=$out/$WINEARCH/marker code
  touch -d '-2 seconds' "$marker"
  code=0
  timeout 120 wine "$setup" /S >>"$out/wine.log" 2>&1 || code=$?
  check "win64: a silent install while the viewer runs exits non-zero (got $code)" test "$code" -ne 0
  code=0
  run_quiet_uninstall || code=$?
  check "win64: the Apps entry's silent uninstall while the viewer runs exits 2 (got $code)" \
    test "$code" -eq 2
  check "win64: neither changed the install" test -z "$(changed_since "$marker")"
  check "win64: the viewer is still installed" test -f "$install/Exec/Stalvo32.EXE"

  wine "$setup" >>"$out/wine.log" 2>&1 &
  local setup_pid=$!
  check "win64: an interactive install while the viewer runs asks to close it" \
    wait_for 30 visible "Stalvo Setup"
  xdotool windowfocus --sync "$(visible "Stalvo Setup" | head -n1)" 2>/dev/null || true
  xdotool key Escape
  check "win64: Cancel ends the install" wait_for 30 bash -c "! kill -0 $setup_pid"
  kill "$setup_pid" 2>/dev/null || true
  code=0
  wait "$setup_pid" || code=$?
  check "win64: ... with a non-zero code (got $code)" test "$code" -ne 0
  check "win64: ... and nothing changed" test -z "$(changed_since "$marker")"
}

# An interactive install while the viewer runs goes on once the viewer is closed and Retry chosen.
installer_retries_after_close() {
  local marker=$out/$WINEARCH/marker
  touch -d '-2 seconds' "$marker"
  wine "$setup" >>"$out/wine.log" 2>&1 &
  local setup_pid=$!
  check "win64: the install asks to close the viewer" wait_for 30 visible "Stalvo Setup"
  kill "$1" 2>/dev/null || true
  check "win64: the viewer is closed" wait_for 20 no_main_window
  xdotool windowfocus --sync "$(visible "Stalvo Setup" | head -n1)" 2>/dev/null || true
  xdotool key Return
  # The choice of parts: Install (the default button) goes on.
  check "win64: after Retry the install offers its parts" \
    wait_for 30 visible "Stalvo Setup: Installation Options"
  xdotool windowfocus --sync "$(visible "Stalvo Setup: Installation Options" | head -n1)" \
    2>/dev/null || true
  xdotool key Return
  check "win64: after Retry the install goes on to its end" \
    wait_for 60 visible "Stalvo Setup: Completed"
  check "win64: ... and writes the install again" exec_changed "$marker"
  # The finished page's Close button has the focus.
  xdotool windowfocus --sync "$(visible "Stalvo Setup: Completed" | head -n1)" 2>/dev/null || true
  xdotool key Return
  check "win64: Close ends the installer" wait_for 30 bash -c "! kill -0 $setup_pid"
  kill "$setup_pid" 2>/dev/null || true
}

# The launcher's window (titled with its path) shows, then the launcher ends by itself.
# Sets launcher_pid, shown_ms and ended_ms.
start_launcher() {
  local path="$wuser\\QuillmereData\\Stalvo\\Exec\\Stalvo16.EXE"
  wine "$path" >>"$out/wine.log" 2>"$out/$WINEARCH/launcher.err" &
  launcher_pid=$!
  local title="^${path//\\/\\\\}\$" window
  if window=$(timeout 30 xdotool search --sync --onlyvisible --name "$title" 2>/dev/null); then
    shown_ms=$(date +%s%3N)
    pass
    check "$WINEARCH: the launcher's window shows its icon" has_icon "$(head -n1 <<<"$window")"
  else
    fail "$WINEARCH: the launcher's window did not show"
    shown_ms=$(date +%s%3N)
  fi
  if wait_for 30 bash -c "! kill -0 $launcher_pid"; then
    ended_ms=$(date +%s%3N)
    pass
  else
    fail "$WINEARCH: the launcher did not end"
    ended_ms=0
  fi
}

check_shortcuts() {
  local exec="$wuser\\QuillmereData\\Stalvo\\Exec\\" program
  check "$WINEARCH: Quillmere STALVO-16.lnk starts the launcher" \
    link_is "$HOME/Desktop/Quillmere STALVO-16.lnk" "${exec}Stalvo16.EXE" "$exec"
  check "$WINEARCH: Quillmere STALVO-32.lnk starts the viewer" \
    link_is "$HOME/Desktop/Quillmere STALVO-32.lnk" "${exec}Stalvo32.EXE" "$exec"
  for program in 16 32; do
    check "$WINEARCH: Quillmere STALVO-$program.lnk shows its program's icon" \
      link_icon_is "$HOME/Desktop/Quillmere STALVO-$program.lnk" "${exec}Stalvo$program.EXE"
  done
}

# link_icon_is FILE PROGRAM: the shell link takes its icon from PROGRAM.
link_icon_is() {
  local info icon
  info=$(lnkinfo "$1" 2>&1) || { echo "lnkinfo cannot read $1"; return 1; }
  icon=$(printf '%s\n' "$info" | sed -n 's/^[[:space:]]*Icon location[[:space:]]*: //p' | head -n1)
  [ "$icon" = "$2" ] || { echo "$(basename "$1"): icon '$icon', want '$2'"; return 1; }
}

ended_in_time() {
  local after=$((ended_ms - shown_ms))
  echo "$WINEARCH: the launcher ended $after ms after its window showed"
  # One tick starts the program, the next ends the launcher; Wine adds its start-up.
  [ "$after" -ge 1000 ] && [ "$after" -le 5000 ]
}

# The Linux tools that make the data set and give the bytes the viewer must write.
host=${STALVO_HOST_BUILD:-$top/build/release}
if [ ! -f "$host/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >>"$out/package.log"
fi
cmake --build "$host" --target stalvo-data stalvo-report >>"$out/package.log"
datatool=$host/tools/datatool/stalvo-data
reporter=$host/tools/reportcli/stalvo-report
# The Linux reporter reads the prefix's data folder through a short link of its own: a data
# folder's path is held to 255 characters, which that folder passes below a deep checkout.
data_link=$(mktemp -d "${TMPDIR:-/tmp}/stalvo-user-run.XXXXXX")
fixture=$top/sample/stalvo_sample.json

# The viewer's main window, titled with its own full path.
viewer_path() { echo "$wuser\\QuillmereData\\Stalvo\\Exec\\Stalvo32.EXE"; }
main_windows() {
  xdotool search --onlyvisible --name "^$(viewer_path | sed 's/\\/\\\\/g')\$"
}
no_main_window() { ! main_windows; }
visible() { xdotool search --onlyvisible --name "^$1\$"; }
hidden() { ! xdotool search --onlyvisible --name "^$1\$"; }

# Typing into the window that has the keyboard, as a user does.
type_name() {
  xdotool windowfocus --sync "$viewer_window" 2>/dev/null || true
  xdotool type --delay 30 "$1"
  xdotool key Return
}

# click_at X Y: a click at client position X, Y of the main window (Wine draws no frame
# without a window manager, so the window's place is its client area's).
click_at() {
  eval "$(xdotool getwindowgeometry --shell "$viewer_window")"
  xdotool mousemove --sync $((X + $1)) $((Y + $2)) click 1
}

# steady_picture FILE: a picture of the main window that the next one equals (painting done).
steady_picture() {
  import -window "$viewer_window" "ppm:$out/picture.ppm" 2>>"$out/wine.log" || return 1
  if [ -f "$out/last.ppm" ] && cmp -s "$out/picture.ppm" "$out/last.ppm"; then
    convert "$out/picture.ppm" -strip "$1"
    return 0
  fi
  mv "$out/picture.ppm" "$out/last.ppm"
  return 1
}

# The window's top edge at the top of the screen: its client area is then only the title bar's
# height down (Wine keeps the frame's room though it draws no frame without a window manager).
window_at_top() {
  eval "$(xdotool getwindowgeometry --shell "$viewer_window")"
  [ "$Y" -lt 40 ]
}

report_is() {  # report_is FILE: F1Memo.txt holds exactly the bytes of FILE
  cmp -s "$1" "$user_folder/QuillmereData/Stalvo/Exec/F1Memo.txt"
}

run_64bit() {
  fresh_prefix win64
  install_stalvo
  local install=$user_folder/QuillmereData/Stalvo
  check "win64: the viewer is installed" test -f "$install/Exec/Stalvo32.EXE"
  check "win64: the viewer is a finished program" program_is_finished "$install/Exec/Stalvo32.EXE"
  "$datatool" build "$fixture" "$install/Data" >>"$out/wine.log"
  ln -sfn "$install/Data" "$data_link/Data"
  unset STALVO_STANDIN_RECORD
  start_launcher
  check "win64: the launcher ends about two seconds after its window shows" ended_in_time
  check_shortcuts
  check "win64: the launcher's start shows the viewer's main window" wait_for 30 main_windows
  viewer_window=$(main_windows | head -n1)
  viewer_pid=$(xdotool getwindowpid "$viewer_window" 2>/dev/null || echo 0)
  check "win64: the viewer's main window shows its icon" has_icon "$viewer_window"

  # A name as a user types it: digits are refused, letters come out in upper case.
  type_name "midn1ight le2dger"
  "$reporter" --data "$data_link/Data/" "MIDNIGHT LEDGER" >"$out/expected-typed.txt"
  check "win64: stalvo-report gives a block for MIDNIGHT LEDGER" test -s "$out/expected-typed.txt"
  check "win64: F1Memo.txt holds exactly the bytes of stalvo-report" \
    wait_for 20 report_is "$out/expected-typed.txt"
  rm -f "$out/last.ppm"
  check "win64: a picture of the main window with the block" \
    wait_for 20 steady_picture "$out/stalvo32-win64.png"
  echo "screenshot: $out/stalvo32-win64.png"

  # Beyond the Parts: F1 shows the legend, F2 the graph of the shown block; Alt+F4 closes each.
  local keyed key window
  for keyed in "F1|Stalvo32: what the block shows" "F2|Stalvo32: figure graph"; do
    key=${keyed%%|*}
    window=${keyed#*|}
    xdotool windowfocus --sync "$viewer_window" 2>/dev/null || true
    xdotool key "$key"
    check "win64: $key shows $window" wait_for 20 visible "$window"
    xdotool windowfocus --sync "$(visible "$window" | head -n1)" 2>/dev/null || true
    xdotool key alt+F4
    check "win64: $window closes" wait_for 20 hidden "$window"
  done

  # Not on file: the picker opens around where the name sorts; two Downs and Enter pick line 9.
  type_name "midnight"
  check "win64: a name not on file opens NoSuchHORSE" wait_for 20 visible NoSuchHORSE
  xdotool key --delay 100 Down Down Return
  check "win64: the picker closes on Enter" wait_for 20 hidden NoSuchHORSE
  "$reporter" --data "$data_link/Data/" --pick 9 "MIDNIGHT" >"$out/expected-pick.txt"
  check "win64: the picked line is another horse" \
    bash -c "! cmp -s '$out/expected-pick.txt' '$out/expected-typed.txt'"
  check "win64: the pick by keyboard gives that horse's report" \
    wait_for 20 report_is "$out/expected-pick.txt"

  # The mouse: a left press picks the line under it, a right press the line already selected.
  local button line
  for button in "1 10" "3 7"; do
    read -r button line <<<"$button"
    type_name "midnight"
    check "win64: NoSuchHORSE opens again" wait_for 20 visible NoSuchHORSE
    eval "$(xdotool getwindowgeometry --shell "$(visible NoSuchHORSE | head -n1)")"
    xdotool mousemove --sync $((X + 100)) $((Y + 37 * 10 + 18)) click "$button"
    check "win64: a press of button $button closes the picker" wait_for 20 hidden NoSuchHORSE
    "$reporter" --data "$data_link/Data/" --pick "$line" "MIDNIGHT" >"$out/expected-mouse.txt"
    check "win64: a press of button $button picks line $line" \
      wait_for 20 report_is "$out/expected-mouse.txt"
  done

  # TRAINER and JOCKEY open their windows modally; Alt+F4 closes each.
  local label title
  for label in "400 565 NoSuchTRAINER" "660 565 NoSuchJOCKEY"; do
    read -r x y title <<<"$label"
    click_at "$x" "$y"
    check "win64: $title opens" wait_for 20 visible "$title"
    xdotool windowfocus --sync "$(visible "$title" | head -n1)" 2>/dev/null || true
    xdotool key alt+F4
    check "win64: $title closes" wait_for 20 hidden "$title"
  done

  # A click on the pane takes the (empty) name, so the report is emptied, and moves the window
  # to the top of the screen; a double click shows the screen's pixels and dots per inch.
  click_at 400 300
  check "win64: a click on the pane with an empty box empties the report" \
    wait_for 20 test ! -s "$install/Exec/F1Memo.txt"
  check "win64: a click on the pane moves the window to the top of the screen" \
    wait_for 20 window_at_top
  eval "$(xdotool getwindowgeometry --shell "$viewer_window")"
  xdotool mousemove --sync $((X + 400)) $((Y + 300)) click --repeat 2 --delay 60 1
  check "win64: a double click on the pane opens pixels / dpi" wait_for 20 visible "pixels / dpi"
  xdotool windowfocus --sync "$(visible "pixels / dpi" | head -n1)" 2>/dev/null || true
  xdotool key alt+F4
  check "win64: pixels / dpi closes" wait_for 20 hidden "pixels / dpi"

  # A second viewer shows the message, makes no main window, and ends once it is read.
  wine "$(viewer_path)" >>"$out/wine.log" 2>"$out/win64/second.err" &
  local second=$!
  check "win64: a second Stalvo32.EXE shows its message box" wait_for 20 visible Stalvo32
  check "win64: the message is the single-instance one" \
    wait_for 10 grep -qF "Whoa!  Only one instance of Stalvo32.EXE at a time." "$out/win64/second.err"
  check "win64: the second start makes no main window" test "$(main_windows | wc -l)" = 1
  xdotool windowfocus --sync "$(visible Stalvo32 | head -n1)" 2>/dev/null || true
  xdotool key Return
  check "win64: the second start ends once the message is closed" \
    wait_for 20 bash -c "! kill -0 $second"

  installer_refuses_while_viewer_runs

  # A data file that is gone: the error box names the fault, and the window still comes up.
  kill "$viewer_pid" 2>/dev/null || true
  check "win64: the viewer ends when killed" wait_for 20 no_main_window
  rm "$install/Data/jockey.MAP"
  wine "$(viewer_path)" >>"$out/wine.log" 2>"$out/win64/error.err" &
  check "win64: a missing data file shows the error box" wait_for 30 visible Stalvo32
  check "win64: the box says the file is not found" \
    grep -q "File not found" "$out/win64/error.err"
  xdotool windowfocus --sync "$(visible Stalvo32 | head -n1)" 2>/dev/null || true
  xdotool key Return
  check "win64: the main window shows after the error box" wait_for 30 main_windows
  installer_retries_after_close "$(xdotool getwindowpid "$(main_windows | head -n1)" 2>/dev/null)"

  timeout 30 wineserver -k >/dev/null 2>&1 || true
  uninstall_stalvo 7
  check "win64: the report file F1Memo.txt stays after the uninstall" \
    test -f "$install/Exec/F1Memo.txt"
}

check "the installer is finished" setup_is_finished "$setup" "Stalvo installer"
for tool in stalvo-report stalvo-data; do
  check "$tool.exe is shipped beside the installer, finished" program_is_finished "$out/$tool.exe"
done

echo "== 32-bit prefix"
fresh_prefix win32
install_stalvo
check "win32: no 64-bit viewer is installed" \
  test ! -e "$user_folder/QuillmereData/Stalvo/Exec/Stalvo32.EXE"
mkdir -p "$user_folder/QuillmereData/Stalvo/Code"
cp "$standin" "$user_folder/QuillmereData/Stalvo/Code/Ombrix.EXE"
record=$out/win32/ombrix.txt
rm -f "$record"
export STALVO_STANDIN_RECORD="Z:${record//\//\\}"
start_launcher
check "win32: the launcher ends about two seconds after its window shows" ended_in_time
check "win32: Ombrix.EXE was started" wait_for 30 test -s "$record"
tr -d '\r' <"$record" >"$record.txt" 2>/dev/null || true
check "win32: Ombrix.EXE was started maximised (show command 3)" grep -qx 'show=3' "$record.txt"
check "win32: Ombrix.EXE's window is maximised" grep -qx 'maximised=1' "$record.txt"
check "win32: Ombrix.EXE was started from the install folder" \
  grep -qxF "folder=$wuser\\QuillmereData\\Stalvo" "$record.txt"
check "win32: it was started once" test "$(grep -c '^show=' "$record.txt")" = 1
check_shortcuts
timeout 30 wineserver -k >/dev/null 2>&1 || true
uninstall_stalvo 0

echo "== 64-bit prefix"
if [ ! -f "$builds/x86_64/viewer/win32/Stalvo32.EXE" ]; then
  echo "SKIPPED: the 64-bit run needs Stalvo32.EXE, which this Windows build does not make"
else
  run_64bit
fi

echo "$passed passed, $failed failed"
if [ "$failed" -eq 0 ]; then
  # The run's prefix copies are a gigabyte or two; the templates stay for the next run.
  finish
  rm -rf "$out/win64/prefix" "$out/win32/prefix"
fi
[ "$failed" -eq 0 ]
