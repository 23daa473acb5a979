#!/usr/bin/env bash
# Runs the examples of docs/tools.md's sections on stalvo-data and stalvo-report as written: each
# command line of their shell blocks, from the source folder, with the built tools first on
# PATH and a scratch folder standing for /tmp/. A command must end with 0 unless an `echo $?`
# after it shows otherwise; where a block shows output after a "$ command" line, the output
# (standard output and standard error) must match it: trailing blanks and CRs do not count, a
# line "   ..." stands for any number of lines, and "in 0.0 s" for any time.
#
#   doc_examples.sh SOURCE_DIR STALVO_DATA STALVO_REPORT
set -euo pipefail
src=$1
PATH="$(dirname "$2"):$(dirname "$3"):$PATH"
page=docs/tools.md
scratch=$(mktemp -d "${TMPDIR:-/tmp}/stalvo-doc-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cd "$src"

failures=0
fail() {
  echo "$page example: $*" >&2
  failures=$((failures + 1))
}

normalise() {
  sed -e 's/\r$//' -e 's/[[:space:]]*$//' -e 's/in [0-9][0-9]*\.[0-9] s$/in #.# s/' \
    -e "s#/tmp/#$scratch/#g"
}

# Does the output ($1) match the shown lines ($2), "..." lines standing for any lines?
matches() {
  local -a got want
  mapfile -t got < <(printf '%s' "$1" | normalise)
  mapfile -t want < <(printf '%s' "$2" | normalise)
  local g=0 w
  for ((w = 0; w < ${#want[@]}; w++)); do
    if [[ ${want[w]} =~ ^[[:space:]]*\.\.\.$ ]]; then
      local next=$((w + 1))
      if ((next == ${#want[@]})); then
        return 0
      fi
      while ((g < ${#got[@]})) && [[ ${got[g]} != "${want[next]}" ]]; do
        g=$((g + 1))
      done
      continue
    fi
    if ((g >= ${#got[@]})) || [[ ${got[g]} != "${want[w]}" ]]; then
      echo "  expected: '${want[w]}'" >&2
      echo "  got:      '${got[g]:-<end of output>}'" >&2
      return 1
    fi
    g=$((g + 1))
  done
  ((g == ${#got[@]}))
}

last_code=0
last_output=""
last_command=""
run() {
  last_command=$1
  set +e
  last_output=$(bash -c "$(printf '%s' "$1" | sed "s#/tmp/#$scratch/#g")" 2>&1)
  last_code=$?
  set -e
}

# Checks the command run last against the output shown after it, then its exit code.
settle() {
  local shown=$1 expect_zero=$2
  if [ -n "$last_command" ]; then
    if [ "$expect_zero" = yes ] && [ "$last_code" -ne 0 ]; then
      fail "'$last_command' ended with $last_code: $last_output"
    fi
    if [ -n "$shown" ] && ! matches "$last_output" "$shown"; then
      fail "'$last_command' printed something else"
    fi
  fi
}

section=""
in_fence=no
in_block=no
shown=""
checked=0
while IFS= read -r line; do
  if [[ $line =~ ^##\  ]]; then
    section=$line
    continue
  fi
  case "$section" in
    "## stalvo-data" | "## \`stalvo-report\`") ;;
    *) continue ;;
  esac
  # Fenced blocks: only plain ones (no language) are shell blocks.
  if [[ $line =~ ^\`\`\` ]]; then
    if [ "$in_fence" = yes ]; then
      [ "$in_block" = yes ] && settle "$shown" yes
      last_command=""
      in_fence=no
      in_block=no
    else
      in_fence=yes
      [ "$line" = '```' ] && in_block=yes
      shown=""
    fi
    continue
  fi
  [ "$in_block" = yes ] || continue
  if [[ $line == '$ echo $?' ]]; then
    settle "$shown" no
    shown=""
    last_command=""
    IFS= read -r code_line
    [ "$code_line" = "$last_code" ] || fail "exit code $last_code, $page shows $code_line"
    checked=$((checked + 1))
  elif [[ $line =~ ^\$\ (stalvo-.*)$ ]]; then
    command=${BASH_REMATCH[1]}
    settle "$shown" yes
    shown=""
    run "$command"
    checked=$((checked + 1))
  elif [[ $line == *" [--"* ]]; then
    continue  # a synopsis, not an example
  elif [[ $line =~ ^(stalvo-(data|report)\ .*)$ ]]; then
    command=${BASH_REMATCH[1]}
    settle "" yes
    # A comment after the command is not part of it.
    run "$(printf '%s' "$command" | sed 's/[[:space:]]*#.*$//')"
    checked=$((checked + 1))
  else
    shown+="$line"$'\n'
  fi
done <"$page"

if ((checked < 3)); then
  fail "found only $checked commands: has the layout of $page changed?"
fi
echo "$checked commands of $page checked, $failures failures"
((failures == 0))
