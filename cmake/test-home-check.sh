#!/usr/bin/env bash
# The home every test is given (StalvoTestHome.cmake): HOME the test home, the XDG folders
# inside it and made, the runtime folder private, no USERPROFILE.
#
#   test-home-check.sh TEST_HOME
set -euo pipefail
want=$1
fail() {
  echo "test home: $*" >&2
  exit 1
}
[ "$HOME" = "$want" ] || fail "HOME is '$HOME', not $want"
for name in XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME XDG_CACHE_HOME XDG_RUNTIME_DIR; do
  folder=${!name:-}
  [[ $folder == "$want"/* ]] || fail "$name is '$folder', outside $want"
  [ -d "$folder" ] || fail "$name: $folder is no folder"
done
[ "$(stat -c %a "$XDG_RUNTIME_DIR")" = 700 ] || fail "XDG_RUNTIME_DIR is not private"
[ -z "${USERPROFILE+set}" ] || fail "USERPROFILE is set"
echo "test home: $want"
