#!/usr/bin/env bash
# same_reports.sh ROOT ARCH WIN_REPORT WIN_DATA HOST_REPORT HOST_DATA SOURCE_DIR
#
# The Windows stalvo-report.exe under Wine (prefix of ROOT, see cmake/wine-run.sh) and the
# Linux stalvo-report print the same bytes for every horse of the JSON fixtures' data sets and
# of a stalvo-data synth set, and for a name that is not on file, with a pick and without; so do
# their --json, --chart and --records (the runner map in each side's exec folder). The
# Windows side finds its data where the viewer does (%USERPROFILE%\QuillmereData\Stalvo\Data\)
# and writes its report file into the exec folder there; stalvo-data.exe writes the same data
# files as the Linux stalvo-data. Prints "N same, N differ"; fails when one differs.
set -euo pipefail
root=$1 arch=$2 win_report=$3 win_data=$4 host_report=$5 host_data=$6 top=$7
run="$top/cmake/wine-run.sh"
today=2024-03-01
files=(CHART.IDX CHART.MAP HORSE.IDX HORSE.MAP jockey.IDX jockey.MAP trainer.IDX trainer.MAP)

mkdir -p "$root"
root=$(cd "$root" && pwd)
work="$root/same-reports"
rm -rf "$work"
mkdir -p "$work"
winpath() { local p=${1//\//\\}; echo "Z:$p"; }
wine_run() { "$run" "$root" "$arch" "$@"; }

# The Windows profile folder is the prefix's own; the Linux one is a folder beside it.
win_profile=$(wine_run cmd /c echo %USERPROFILE% | tr -d '\r\n')
win_profile_unix=$(wine_run winepath -u "$win_profile" | tr -d '\r\n')
win_profile_unix=${win_profile_unix%/}
win_install="$win_profile_unix/QuillmereData/Stalvo"
# The Linux profile lies in a folder of its own below the temporary folder, so that its data
# folder's path (held to 255 characters) does not depend on how deep the checkout lies.
host_profile=$(mktemp -d "${TMPDIR:-/tmp}/stalvo-same-reports.XXXXXX")
trap 'rm -rf "$host_profile"' EXIT
host_install="$host_profile/QuillmereData/Stalvo"

same=0
differ=0
report_bytes=0
compare() {  # what, file A, file B
  if cmp -s "$2" "$3"; then
    same=$((same + 1))
  else
    differ=$((differ + 1))
    echo "DIFFER: $1"
    cmp "$2" "$3" | head -n 1 || true
    # What each side gave, so that a run that failed to start is told from a different report.
    echo "  Linux ($(wc -c <"$2") bytes, last line $(tail -n 1 "$2" | head -c 80)):"
    head -n 3 "$2" | sed 's/^/    /'
    echo "  Windows ($(wc -c <"$3") bytes, last line $(tail -n 1 "$3" | head -c 80)):"
    head -n 3 "$3" | sed 's/^/    /'
  fi
}

# Both systems' data files for one set, built by the set's command (build SOURCE or synth ...).
make_set() {
  local set=$1
  shift
  rm -rf "$win_install" "$host_install"
  mkdir -p "$win_install/Data" "$win_install/Exec" "$host_install/Data" "$host_install/Exec"
  if [ "$1" = build ]; then
    "$host_data" build "$2" "$host_install/Data" >/dev/null
    wine_run "$win_data" build "$(winpath "$2")" "$win_profile\\QuillmereData\\Stalvo\\Data" \
      >/dev/null
  else
    "$host_data" "$@" "$host_install/Data" >/dev/null
    wine_run "$win_data" "$@" "$win_profile\\QuillmereData\\Stalvo\\Data" >/dev/null
  fi
  local file
  for file in "${files[@]}"; do
    compare "$set: $file" "$host_install/Data/$file" "$win_install/Data/$file"
  done
}

# One run on both systems: standard output and exit status, and the messages with the CR of
# Windows line ends taken out.
report_both() {
  local what=$1 out=$work/run
  shift
  local host_status=0 win_status=0
  USERPROFILE=$host_profile HOME=$host_profile "$host_report" --today "$today" "$@" \
    >"$out.host" 2>"$out.host.err" || host_status=$?
  wine_run "$win_report" --today "$today" "$@" >"$out.win" 2>"$out.win.err" || win_status=$?
  tr -d '\r' <"$out.win.err" >"$out.win.msg"
  report_bytes=$((report_bytes + $(wc -c <"$out.host")))
  host_lines=$(wc -l <"$out.host")  # the report's lines, for the caller
  echo "$host_status" >>"$out.host"
  echo "$win_status" >>"$out.win"
  compare "$what: output and status" "$out.host" "$out.win"
  compare "$what: messages" "$out.host.err" "$out.win.msg"
}

# The report file, written where the viewer writes it, with CR LF line ends on both systems.
report_file_both() {
  local what=$1 name=$2
  USERPROFILE=$host_profile HOME=$host_profile "$host_report" --today "$today" \
    --report "$host_install/Exec/F1Memo.txt" "$name"
  wine_run "$win_report" --today "$today" \
    --report "$win_profile\\QuillmereData\\Stalvo\\Exec\\F1Memo.txt" "$name"
  compare "$what: report file" "$host_install/Exec/F1Memo.txt" "$win_install/Exec/F1Memo.txt"
  if ! grep -q $'\r$' "$win_install/Exec/F1Memo.txt"; then
    differ=$((differ + 1))
    echo "DIFFER: $what: the report file has no CR LF line ends"
  fi
}

# The horses of the set on the Linux side, one name a line, from the dump's horse table.
horse_names() {
  "$host_data" dump "$host_install/Data" |
    sed -n '/^Horses /,/^$/p' | sed '1d;/^$/d' | cut -c10-33 | sed 's/ *$//'
}

check_set() {
  local set=$1
  shift
  make_set "$set" "$@"
  local name first=
  while IFS= read -r name; do
    report_both "$set: $name" "$name"
    # The JSON of the block, its newest start's chart and the records, the runner map read or
    # made in the exec folder on each side (1 and the same message for a horse without a start).
    report_both "$set: $name, JSON" --json --chart --records "$name"
    # The report file is compared for the first horse whose report has lines: a horse without
    # starts writes an empty one.
    if [ -z "$first" ] && [ "$host_lines" -gt 0 ]; then
      first=$name
    fi
  done < <(horse_names)
  report_both "$set: a name not on file" "NOT ON FILE AT ALL"
  report_both "$set: a name not on file, first line picked" --pick 0 "NOT ON FILE AT ALL"
  report_both "$set: a name not on file, middle line picked" --pick 7 "NOT ON FILE AT ALL"
  if [ -n "$first" ]; then
    report_file_both "$set: $first" "$first"
    # The chart and the records as the windows copy them, in the windows' bytes and as UTF-8.
    report_both "$set: $first, chart" --chart "$first"
    report_both "$set: $first, second chart" --chart 2 "$first"
    report_both "$set: $first, records" --records "$first"
    report_both "$set: $first, records as UTF-8" --utf8 --records "$first"
  fi
}

for source in "$top"/tests/fixtures/*.json "$top"/tests/run/fixtures/*.json \
  "$top"/tests/viewer_qt/viewer_set.json "$top"/sample/stalvo_sample.json; do
  [ -f "$source" ] || continue
  check_set "$(basename "$source" .json)" build "$source"
done
check_set "synth" synth --horses 40 --seed 13

echo "$same same, $differ differ ($report_bytes bytes of reports)"
[ "$differ" -eq 0 ] && [ "$report_bytes" -gt 0 ]
