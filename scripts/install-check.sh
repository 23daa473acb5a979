#!/usr/bin/env bash
# The Linux install, as a packager makes it: `cmake --install` of a build (build/release, or the
# folder given) into a DESTDIR, then what a desktop and a shell find there: the programs, the
# menu entry (desktop-file-validate), the AppStream data (appstreamcli), the icons at their
# sizes, the manual pages (each option the tools list in --help), the bash completion of both
# tools; then the Debian package of build/release that scripts/package.sh makes (which checks it
# and its -dbgsym package with lintian), its dependencies (the pane's font, the Qt libraries).
# The install is made from a build of the programs alone, as ./run.sh leaves it, and holds none
# of Debian's own files. Prints "N passed, N failed".
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build/release}" && pwd)
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT

passed=0
failed=0
check() {  # check WHAT COMMAND...
  local what=$1
  shift
  if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED: $what"; fi
}

# From a build of the programs alone, as ./run.sh makes it: what the install takes beside them
# (the icons, the compressed manual pages) is made with them, even where it was removed.
rm -rf "$build/packaging/icons"
rm -f "$build"/packaging/man/*.gz "$build/packaging/changelog.Debian.gz"
cmake --build "$build" --target Stalvo32 Stalvo16 stalvo-report stalvo-data >/dev/null
DESTDIR=$dest cmake --install "$build" --prefix /usr >"$dest.log" 2>&1 ||
  { cat "$dest.log" >&2; rm -f "$dest.log"; echo "0 passed, 1 failed"; exit 1; }
rm -f "$dest.log"
usr=$dest/usr
share=$usr/share

for program in Stalvo32 Stalvo16 stalvo-report stalvo-data; do
  check "bin/$program is installed" test -x "$usr/bin/$program"
done

# Debian's files are the Debian package's alone.
check "no Debian change log outside the package" test ! -e "$share/doc/stalvo/changelog.Debian.gz"
check "no lintian overrides outside the package" test ! -e "$share/lintian"
check "the copyright note is installed" test -s "$share/doc/stalvo/copyright"

entry=$share/applications/com.quillmere.Stalvo.desktop
check "the menu entry is valid" desktop-file-validate "$entry"
key() { sed -n "s/^$1=//p" "$entry"; }
check "the menu entry starts an installed program" test -x "$usr/bin/$(key Exec)"
check "the menu entry's icon is installed" \
  test -f "$share/icons/hicolor/48x48/apps/$(key Icon).png"
launcher_entry=$share/applications/com.quillmere.Stalvo.Launcher.desktop
check "the launcher's entry is valid" desktop-file-validate "$launcher_entry"
check "the launcher's entry starts an installed program" \
  test -x "$usr/bin/$(sed -n 's/^Exec=//p' "$launcher_entry")"
check "the launcher's entry stays out of menus" grep -qx NoDisplay=true "$launcher_entry"
quietly() {  # quietly COMMAND...: its output only when it fails
  local said
  said=$("$@" 2>&1) || { echo "$said"; return 1; }
}
check "the AppStream data is valid" \
  quietly appstreamcli validate --no-net "$share/metainfo/com.quillmere.Stalvo.metainfo.xml"
check "the AppStream data launches the menu entry" \
  grep -q "<launchable type=\"desktop-id\">$(basename "$entry")</launchable>" \
  "$share/metainfo/com.quillmere.Stalvo.metainfo.xml"

icon_is() {  # icon_is FILE SIZE: a PNG of SIZE × SIZE pixels that is not all one colour
  local found
  found=$(identify -format '%m %wx%h %k' "$1" 2>/dev/null) || { echo "$1 is no picture"; return 1; }
  local format size colours
  read -r format size colours <<<"$found"
  if ! { [ "$format" = PNG ] && [ "$size" = "$2x$2" ] && [ "$colours" -gt 8 ]; }; then
    echo "$1: $found"
    return 1
  fi
}
for icon in stalvo32 stalvo16; do
  for size in 16 24 32 48 64 128 256; do
    check "$icon at $size px" icon_is "$share/icons/hicolor/${size}x$size/apps/$icon.png" "$size"
  done
  check "$icon as SVG" test -s "$share/icons/hicolor/scalable/apps/$icon.svg"
done

page_renders() {  # page_renders PAGE: man finds nothing wrong with it
  local warnings
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$1" 2>&1 >/dev/null)
  [ -z "$warnings" ] || { echo "$1: $warnings"; return 1; }
}
# options_in_page PAGE COMMAND...: every long option COMMAND --help lists is in PAGE.
options_in_page() {
  local page=$1 option text missing=
  shift
  text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$page" 2>/dev/null)
  for option in $("$@" --help | grep '^  -' | grep -o -- '--[a-z][a-z0-9-]*' | sort -u); do
    grep -q -- "$option" <<<"$text" || missing="$missing $option"
  done
  [ -z "$missing" ] || { echo "$page lacks$missing ($*)"; return 1; }
}
for program in Stalvo32 Stalvo16 stalvo-report stalvo-data; do
  check "the manual page of $program renders" page_renders "$share/man/man1/$program.1.gz"
done
check "stalvo-report's page has its options" \
  options_in_page "$share/man/man1/stalvo-report.1.gz" "$usr/bin/stalvo-report"
for command in "" build synth check dump; do
  check "stalvo-data's page has the options of '$command'" \
    options_in_page "$share/man/man1/stalvo-data.1.gz" "$usr/bin/stalvo-data" $command
done

# complete WORD...: what the installed completion offers for the last word of the line.
complete_line() {
  PATH=$usr/bin:$PATH bash -c '
    source "$1"
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    _stalvo
    printf "%s\n" "${COMPREPLY[@]}"' complete "$share/bash-completion/completions/$1" "$@"
}
# offers WANTED WORD...: the completion of the line WORD... is exactly the words of WANTED;
# includes WANTED UNWANTED WORD...: it has each word of WANTED and none of UNWANTED.
offered() { complete_line "$@" | sort | tr '\n' ' '; }
offers() {
  local want got words
  read -ra words <<<"$1"
  shift
  got=$(offered "$@")
  want=$(printf '%s\n' "${words[@]}" | sort | tr '\n' ' ')
  [ "$got" = "$want" ] || { echo "'$*' offers '$got', want '$want'"; return 1; }
}
includes() {
  local want=$1 unwanted=$2 got word
  shift 2
  got=" $(offered "$@")"
  for word in $want; do
    [[ $got == *" $word "* ]] || { echo "'$*' offers '$got', without $word"; return 1; }
  done
  for word in $unwanted; do
    [[ $got != *" $word "* ]] || { echo "'$*' offers '$got', with $word"; return 1; }
  done
}
check "completion: stalvo-data's subcommands" offers "build synth check dump" stalvo-data ""
check "completion: a subcommand's start" offers synth stalvo-data sy
check "completion: a subcommand's own options" \
  includes "--help --horses --seed --end --" "--json --data" stalvo-data synth --
check "completion: dump's options, after an argument" \
  includes "--json" "--horses" stalvo-data dump /tmp --
check "completion: a number takes no file name" offers "" stalvo-data synth --horses ""
check "completion: stalvo-report's options" \
  includes "--help --data --today --pick --report --utf8 --bytes --chart --records --json --field --as-of --csv --" "--horses" stalvo-report --
check "completion: --data takes a folder" offers "$build/tools" stalvo-report --data "$build/too"
check "completion: after -- only names" offers "" stalvo-report -- --
check "completion: both tools have it" \
  cmp -s "$share/bash-completion/completions/stalvo-report" \
  "$share/bash-completion/completions/stalvo-data"

if [ "$build" = "$PWD/build/release" ]; then
  check "scripts/package.sh makes a Debian package lintian finds no fault with" \
    quietly scripts/package.sh --linux --out "$dest/dist"
  deb_lists() {  # deb_lists FILE...: the package installs each FILE
    local contents file
    contents=$(dpkg-deb --contents "$dest"/dist/stalvo_*_amd64.deb)
    for file in "$@"; do
      grep -q " \./usr/$file\$" <<<"$contents" || { echo "the package lacks /usr/$file"; return 1; }
    done
  }
  depends_on() {  # depends_on PACKAGE: the package's Depends names PACKAGE
    local depends
    depends=$(dpkg-deb --field "$dest"/dist/stalvo_*_amd64.deb Depends)
    grep -Eq "(^|, )$1( |,|\$)" <<<"$depends" || { echo "Depends: $depends (no $1)"; return 1; }
  }
  check "the package depends on the pane's font" depends_on fonts-dejavu-core
  check "the package depends on the Qt libraries" depends_on 'libqt6widgets6(t64)?'
  check "the package holds what the install does" deb_lists bin/Stalvo32 bin/stalvo-data \
    share/applications/com.quillmere.Stalvo.desktop share/icons/hicolor/16x16/apps/stalvo16.png \
    share/man/man1/Stalvo16.1.gz share/bash-completion/completions/stalvo-report \
    share/doc/stalvo/copyright share/doc/stalvo/changelog.Debian.gz share/lintian/overrides/stalvo
  shipped_stripped() {  # shipped_stripped PROGRAM: no debug sections, found in the -dbgsym
    local sections ids
    dpkg-deb --fsys-tarfile "$dest"/dist/stalvo_*_amd64.deb | tar -xO "./usr/bin/$1" >"$dest/$1"
    sections=$(readelf -S -W "$dest/$1")
    ! grep -q '\.debug_info' <<<"$sections" || { echo "$1 ships with debug sections"; return 1; }
    ids=$(readelf -n "$dest/$1" | sed -n 's/.*Build ID: //p')
    dpkg-deb --contents "$dest"/dist/stalvo-dbgsym_*_amd64.ddeb >"$dest/dbgsym.txt"
    grep -q "/usr/lib/debug/.build-id/${ids:0:2}/${ids:2}.debug$" "$dest/dbgsym.txt" ||
      { echo "no debugging information for $1 (build ID $ids)"; return 1; }
  }
  for program in Stalvo32 Stalvo16 stalvo-report stalvo-data; do
    check "$program ships stripped, its debugging information in the -dbgsym package" \
      shipped_stripped "$program"
  done
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
