#!/usr/bin/env bash
# Builds the libFuzzer targets in build/fuzz (clang, AddressSanitizer, UndefinedBehaviorSanitizer),
# makes their seed corpora from the JSON fixtures and the sample data set, and runs each fuzzer.
#
#   scripts/fuzz.sh --short          every fuzzer for a short bounded time (what ./test.sh runs)
#   scripts/fuzz.sh --seconds N      every fuzzer for N seconds
#   scripts/fuzz.sh --jobs J ...     each fuzzer on J cores (libFuzzer's -fork=J; default 1)
#   scripts/fuzz.sh ... NAME...      only the fuzzers named (fuzz_block, fuzz_data_set, ...)
#
# The fuzzers run side by side, so a run takes J cores per fuzzer. The script exits non-zero
# when any fuzzer finds a crash, a sanitizer report, a broken invariant, a leak or an input that
# runs longer than the timeout; the input that did it is kept in build/fuzz/findings/. Each
# fuzzer's corpus grows in build/fuzz/corpus/NAME across runs; build/fuzz/summary.txt lists the
# executions, their rate, the coverage of the corpus (edges and features, from a replay of it in
# one process) and the findings.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD

seconds=25
jobs=1
wanted=()
while [ $# -gt 0 ]; do
  case $1 in
    --short) seconds=25 ;;
    --seconds)
      shift
      [[ ${1:-} =~ ^[0-9]+$ ]] || { echo "--seconds needs a whole number" >&2; exit 2; }
      seconds=$1
      ;;
    --jobs)
      shift
      [[ ${1:-} =~ ^[1-9][0-9]*$ ]] || { echo "--jobs needs a whole number above 0" >&2; exit 2; }
      jobs=$1
      ;;
    -h | --help)
      sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'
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

# Every fuzz program the build made; fuzz_seeds makes the corpora and is no fuzzer.
all=()
for path in "$build"/fuzz/fuzz_*; do
  f=${path##*/}
  [ -x "$path" ] && [ -f "$path" ] && [ "$f" != fuzz_seeds ] && all+=("$f")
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

# The files the fuzzers write for each input (data sets, report and history files) go to a
# memory file system where there is one: on a disk file system every file emptied and written
# again is flushed, which made the data-set fuzzers wait on the disk most of the time.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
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
  fork=()
  # A timeout or running out of memory stops the run as a crash does, as without -fork.
  [ "$jobs" -gt 1 ] && fork=(-fork="$jobs" -ignore_crashes=0 -ignore_timeouts=0 -ignore_ooms=0)
  echo "== $f for ${seconds}s on $jobs core(s)"
  "$build/fuzz/$f" "$corpus" "$seeds/$f" "${fork[@]}" \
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
  if [ "$jobs" -gt 1 ]; then
    # The fork mode's parent counts the executions of all its workers in its status lines.
    runs=$(sed -n 's/^#\([0-9][0-9]*\): .*/\1/p' "$logs/$f.log" | tail -1)
  else
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$logs/$f.log" | tail -1)
  fi
  rate="?"
  [ -n "$runs" ] && [ "$seconds" -gt 0 ] && rate=$((runs / seconds))
  # The coverage the corpus reaches, the same measure whatever the number of workers.
  coverage=$({ "$build/fuzz/$f" "$build/corpus/$f" -runs=0 -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -artifact_prefix="$build/findings/$f-replay-" 2>&1 || true; } |
    sed -n 's/.*INITED cov: \([0-9]*\) ft: \([0-9]*\).*/cov \1, ft \2/p' | tail -1)
  corpus=$(find "$build/corpus/$f" -type f | wc -l)
  line="$f: ${runs:-?} executions in ${seconds}s ($rate/s on $jobs core(s)), ${coverage:-cov ?}, corpus $corpus inputs, $result"
  echo "$line" | tee -a "$summary"
  if [ "$result" != "no finding" ]; then
    grep -E 'ERROR|SUMMARY|finding|invariant|Test unit written' "$logs/$f.log" | head -20 >&2 || true
  fi
done
exit $status
