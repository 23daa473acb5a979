#!/usr/bin/env bash
# Builds the libFuzzer targets in build/fuzz (clang, AddressSanitizer, UndefinedBehaviorSanitizer),
# makes their seed corpora from the JSON fixtures and the sample data set, and runs each fuzzer.
#
#   scripts/fuzz.sh --short          every fuzzer for a short bounded time (what ./test.sh runs)
#   scripts/fuzz.sh --seconds N      every fuzzer for N seconds
#   scripts/fuzz.sh ... NAME...      only the fuzzers named (fuzz_block, fuzz_data_set, ...)
#
# The fuzzers run side by side. The script exits non-zero when any fuzzer finds a crash, a
# sanitizer report, a broken invariant, a leak or an input that runs longer than the timeout;
# the input that did it is kept in build/fuzz/findings/. Each fuzzer's corpus grows in
# build/fuzz/corpus/NAME across runs; build/fuzz/summary.txt lists executions and findings.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD

seconds=25
wanted=()
while [ $# -gt 0 ]; do
  case $1 in
    --short) seconds=25 ;;
    --seconds)
      shift
      [[ ${1:-} =~ ^[0-9]+$ ]] || { echo "--seconds needs a whole number" >&2; exit 2; }
      seconds=$1
      ;;
    -h | --help)
      sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'
      exit 0
      ;;
    -*) echo "unknown option: $1" >&2; exit 2 ;;
    *) wanted+=("$1") ;;
  esac
  shift
done

build=$top/build/fuzz
echo "== building the fuzz targets in $build"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DSTALVO_FUZZ=ON -DSTALVO_GUI=OFF -DSTALVO_BENCH=OFF \
  -DSTALVO_WERROR=OFF >/dev/null
cmake --build "$build" --target stalvo_fuzz_all -j "$(nproc)"

all=()
for f in fuzz_block fuzz_data_set fuzz_build fuzz_check; do
  [ -x "$build/fuzz/$f" ] && all+=("$f")
done
if [ ${#wanted[@]} -eq 0 ]; then
  wanted=("${all[@]}")
fi

seeds=$build/seeds
rm -rf "$seeds"
mkdir -p "$seeds" "$build/findings"
if [ -x "$build/fuzz/fuzz_seeds" ]; then
  shopt -s nullglob
  sources=("$top"/tests/fixtures/*.json "$top"/tests/reliability/fixtures/*.json "$top"/sample/*.json)
  shopt -u nullglob
  "$build/fuzz/fuzz_seeds" "$seeds" "${sources[@]}"
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

logs=$build/logs
mkdir -p "$logs"
pids=()
for f in "${wanted[@]}"; do
  if [ ! -x "$build/fuzz/$f" ]; then
    echo "no such fuzzer: $f" >&2
    exit 2
  fi
  corpus=$build/corpus/$f
  mkdir -p "$corpus" "$seeds/$f"
  echo "== $f for ${seconds}s"
  "$build/fuzz/$f" "$corpus" "$seeds/$f" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$f-" \
    >"$logs/$f.log" 2>&1 &
  pids+=($!)
done

status=0
summary=$build/summary.txt
: >"$summary"
for i in "${!wanted[@]}"; do
  f=${wanted[$i]}
  if wait "${pids[$i]}"; then
    result="no finding"
  else
    result="FINDING (see $logs/$f.log and $build/findings/)"
    status=1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$logs/$f.log" | tail -1)
  corpus=$(find "$build/corpus/$f" -type f | wc -l)
  line="$f: ${runs:-?} executions in ${seconds}s, corpus $corpus inputs, $result"
  echo "$line" | tee -a "$summary"
  if [ "$result" != "no finding" ]; then
    grep -E 'ERROR|SUMMARY|finding|invariant|Test unit written' "$logs/$f.log" | head -20 >&2 || true
  fi
done
exit $status
