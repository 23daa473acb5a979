#!/usr/bin/env bash
# platform_checks.sh ROOT ARCH CHECK_PROGRAM: runs wine_check.exe in the Wine prefix of ROOT
# (see cmake/wine-run.sh) with a desktop folder of its own, then reads the links it wrote with
# lnkinfo, a parser that is not the shell's own. Prints "N passed, N failed"; fails when a
# check fails or the run cannot be made.
set -euo pipefail
root=$1 arch=$2 program=$3
run="$(cd "$(dirname "$0")/../.." && pwd)/cmake/wine-run.sh"
if ! command -v lnkinfo >/dev/null 2>&1; then
  echo "platform_checks: lnkinfo is missing (scripts/install-deps.sh installs liblnk-utils)" >&2
  exit 1
fi

mkdir -p "$root"
root=$(cd "$root" && pwd)
# The checks' folder lies on a drive of the prefix's own, S: (ROOT/drive), near its top as a
# user's profile lies near the top of C:: the launcher's shortcuts name programs below it, and a
# shortcut holds a path of at most 259 characters, which a path below a deep checkout passes.
# The drive is linked once the prefix exists (below).
work="$root/drive/checks"
rm -rf "$work"
mkdir -p "$work/desktop"
wwork='S:\checks'

# The shell's desktop folder is one of the checks' own ("Shell Folders" is rewritten from
# "User Shell Folders" when the shell loads, so both are set).
for key in 'User Shell Folders' 'Shell Folders'; do
  timeout 120 "$run" "$root" "$arch" reg add \
    "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\$key" \
    /v Desktop /t REG_SZ /d "$wwork\\desktop" /f >>"$root/checks.log" 2>&1
done

ln -sfn "$root/drive" "$root/prefix/dosdevices/s:"

set +e
timeout 300 "$run" "$root" "$arch" "$program" run "$wwork" 2>>"$root/checks.log" | tr -d '\r' |
  tee "$root/checks.txt"
status=${PIPESTATUS[0]}
set -e

summary=$(grep -E '^[0-9]+ passed, [0-9]+ failed$' "$root/checks.txt" | tail -n 1 || true)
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

echo "with lnkinfo: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
