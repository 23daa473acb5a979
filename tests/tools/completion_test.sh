#!/usr/bin/env bash
# The bash completion of both tools, its function driven as bash drives it (COMP_WORDS,
# COMP_CWORD), in a scratch folder whose names hold blanks and quotes: a folder or file name
# comes back whole, one entry, whatever quoting the unfinished word was typed with.
#
#   completion_test.sh COMPLETION_FILE STALVO_REPORT STALVO_DATA
set -uo pipefail
completion=$(realpath "$1")
tools="$(dirname "$(realpath "$2")"):$(dirname "$(realpath "$3")")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/my data" "$work/my docs" "$work/myother" "$work/it's here" "$work/other"
: >"$work/my notes.txt"
: >"$work/my data/inside.txt"
cd "$work" || exit 1

# offered WORD...: what the completion offers for the last word of the line, one entry a line,
# then "options: …" with what it asked of compopt (outside a completion bash has no compopt).
offered() {
  PATH=$tools:$PATH bash -c '
    compopt() { asked+=("$*"); }
    asked=()
    source "$1"
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    _stalvo
    ((${#COMPREPLY[@]} == 0)) || printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort
    printf "options: %s\n" "${asked[*]}"' completion "$completion" "$@"
}

failures=0
# expect WANTED WORD...: WANTED is the entries, separated by "|", in C sort order, then the
# compopt request ("" for none).
expect() {
  local want=$1 got
  shift
  got=$(offered "$@" | paste -sd '|')
  if [ "$got" != "$want" ]; then
    printf "completing '%s':\n  got  %s\n  want %s\n" "$*" "$got" "$want" >&2
    failures=$((failures + 1))
  fi
}

names="options: -o filenames"
# A folder whose name holds a blank, as typed: bare, escaped, in quotes, after "=".
expect "my data|my docs|myother|$names" stalvo-report --data my
expect "my data|my docs|$names" stalvo-report --data 'my\ d'
expect "my data|my docs|$names" stalvo-report --data '"my d'
expect "my data|my docs|$names" stalvo-report --data "'my d"
expect "my data|my docs|myother|$names" stalvo-report --data = my
expect "it's here|my data|my docs|myother|other|$names" stalvo-report --data =
expect "it's here|$names" stalvo-report --data "it\\'"
expect "it's here|$names" stalvo-report --data "\"it'"
expect "$work/my data|$work/my docs|$names" stalvo-report --data "$work/my d"
# Only folders for --data; files for --report, inside a folder with a blank too.
expect "$names" stalvo-report --data 'my n'
expect "my notes.txt|$names" stalvo-report --report 'my\ n'
expect "my data/inside.txt|$names" stalvo-report --report 'my\ data/'
# Nothing is split elsewhere either: a number takes no name, options stay options.
expect "options: +o default" stalvo-data synth --horses ""
expect "--horses|options: " stalvo-data synth --ho
expect "dump|options: " stalvo-data du
# The start of --chart may be left out: after it come options or a name, as after a flag.
expect "--chart|options: " stalvo-report --cha
expect "options: " stalvo-report --chart ""
expect "--json|options: " stalvo-report --chart --js
# The field: its list is a file, its day a date, its CSV a flag.
expect "my notes.txt|$names" stalvo-report --field 'my\ n'
expect "options: +o default" stalvo-report --as-of ""
expect "--csv|options: " stalvo-report --field 'my notes.txt' --cs

echo "$failures failures"
((failures == 0))
