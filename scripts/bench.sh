#!/usr/bin/env bash
# Builds the benchmarks in Release (build/bench), makes synthetic data sets of 1,000, 10,000,
# 100,000 and 500,000 horses once (cached in build/bench/data), runs every benchmark and writes
# the results as JSON and the tables of docs/PERFORMANCE.md into build/bench/results.
#
#   scripts/bench.sh           everything
#   scripts/bench.sh --quick   the two smaller data sets only, shorter runs
#
# The peers (bench/sqlite_peer.cpp: the normalised schema and the naive one; bench/fair_peers.cpp:
# the flat table and the LMDB floor) are made by stalvo_bench_core next to each data set the
# first time.
#
# STALVO_BENCH_CPUS (for example 2,3) pins the measuring programs to those cores, and
# STALVO_JOBS limits the build, for a machine that others share.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
build=$top/build/bench
data=$build/data
results=$build/results
sizes=(1000 10000 100000 500000)
min_time=0.2
repetitions=5
viewer_time=2
start_runs=20
memory_lookups=300  # reports typed into the real viewer before its peak memory is read
if [ "${1:-}" = "--quick" ]; then
  sizes=(1000 10000)
  min_time=0.05
  repetitions=3
  viewer_time=0.5
  start_runs=5
  memory_lookups=20
fi
largest=${sizes[-1]}
jobs=${STALVO_JOBS:-$(nproc)}
pin=()
if [ -n "${STALVO_BENCH_CPUS:-}" ]; then
  pin=(taskset -c "$STALVO_BENCH_CPUS")
fi
syscall_runs=2000

scripts/install-deps.sh

echo "== Release build in $build"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTALVO_BENCH=ON >/dev/null
cmake --build "$build" -j "$jobs"
tool=$build/tools/datatool/stalvo-data
viewer=$build/viewer/qt/Stalvo32
mkdir -p "$data" "$results"
rm -f "$results"/*.json "$results"/*.time "$results"/*.strace "$results"/*.runs \
  "$results"/*.lookups

{
  echo "nproc: $(nproc)"
  grep -m1 'model name' /proc/cpuinfo | sed 's/^model name[[:space:]]*: /cpu: /'
  grep MemTotal /proc/meminfo | sed 's/MemTotal: */memory: /'
  echo "kernel: $(uname -sr)"
  echo "compiler: $(c++ --version | head -1)"
  if [ -n "${STALVO_BENCH_CPUS:-}" ]; then
    echo "measured on cores $STALVO_BENCH_CPUS of a machine shared with other work (load average $(cut -d' ' -f1-3 /proc/loadavg) at the start)"
  fi
} > "$results/machine.txt"
cat "$results/machine.txt"

echo "== data sets"
for n in "${sizes[@]}"; do
  dir=$data/h$n
  if [ ! -f "$dir/complete" ]; then
    rm -rf "$dir"
    mkdir -p "$dir"
    echo "synth $n horses"
    "$tool" synth "$dir/Data" --horses "$n" --seed 1
    touch "$dir/complete"
  fi
done

# synth at the largest size and a fifth of it, three times each in turn, so that its growth
# is read from medians taken side by side.
synth_sizes=("$largest")
[ "$largest" -ge 5 ] && synth_sizes=($((largest / 5)) "$largest")
echo "== stalvo-data synth at ${synth_sizes[*]} horses, check at $largest"
scratch=$build/scratch
for round in 1 2 3; do
  for n in "${synth_sizes[@]}"; do
    rm -rf "$scratch"
    mkdir -p "$scratch"
    "${pin[@]}" /usr/bin/time -v -o "$results/synth-$n-$round.time" \
      "$tool" synth "$scratch/Data" --horses "$n" --seed 1 >/dev/null
  done
done
"${pin[@]}" /usr/bin/time -v -o "$results/check-$largest.time" \
  "$tool" check "$scratch/Data" >/dev/null || true
rm -rf "$scratch"

echo "== core benchmarks"
for n in "${sizes[@]}"; do
  dir=$data/h$n
  "${pin[@]}" "$build/bench/stalvo_bench_core" --data="$dir/Data" --peer="$dir/peer.sqlite" \
    --benchmark_min_time="$min_time" --benchmark_repetitions="$repetitions" \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
    --benchmark_out="$results/core-$n.json" --benchmark_out_format=json
done

echo "== a whole fresh process: stalvo-report against the same C program over each peer"
for n in "${sizes[@]}"; do
  dir=$data/h$n
  places=("disk:${TMPDIR:-/tmp}")
  [ -d /dev/shm ] && [ -w /dev/shm ] && places+=("memory:/dev/shm")
  for place in "${places[@]}"; do
    "${pin[@]}" "$build/bench/stalvo_bench_process" --data="$dir/Data" --peer="$dir/peer.sqlite" \
      --report-program="$build/tools/reportcli/stalvo-report" \
      --peer-program="$build/bench/stalvo_peer_report" \
      --lmdb-program="$build/bench/stalvo_peer_lmdb" --folder="${place#*:}" \
      --benchmark_min_time="$min_time" --benchmark_repetitions="$repetitions" \
      --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
      --benchmark_out="$results/process-$n-${place%%:*}.json" --benchmark_out_format=json
  done
done

if command -v strace >/dev/null 2>&1; then
  echo "== system calls of warm report runs at $largest horses (strace -c)"
  echo "$syscall_runs" > "$results/syscalls-$largest.runs"
  for mode in cache no_cache floor; do
    flag=()
    [ "$mode" = no_cache ] && flag=(--no-cache)
    [ "$mode" = floor ] && flag=(--report-file-only)
    for runs in 0 "$syscall_runs"; do
      name=$runs
      [ "$runs" != 0 ] && name=runs
      strace -c -f -o "$results/syscalls-$largest-$mode-$name.strace" \
        "$build/bench/stalvo_bench_core" --data="$data/h$largest/Data" \
        --peer="$data/h$largest/peer.sqlite" --syscall-runs="$runs" "${flag[@]}" >/dev/null
    done
  done
fi

if command -v strace >/dev/null 2>&1; then
  # One fresh process of each program at the largest size, its children followed: every system
  # call from the exec on.
  echo "== system calls of one fresh process at $largest horses (strace -f -c)"
  dir=$data/h$largest
  name=$("$build/bench/stalvo_bench_core" --data="$dir/Data" --list-names=1 | head -1)
  out=${TMPDIR:-/tmp}/stalvo-bench-strace.txt
  fresh() {
    strace -f -c -o "$results/fresh-$largest-$1.strace" "${@:2}" >/dev/null
  }
  fresh stalvo_report "$build/tools/reportcli/stalvo-report" --data "$dir/Data" --report "$out" "$name"
  fresh sqlite_c "$build/bench/stalvo_peer_report" "$dir/peer.sqlite" "$name" "$out"
  fresh sqlite_flat_c "$build/bench/stalvo_peer_report" --flat "$dir/peer-flat.sqlite" "$name" "$out"
  fresh sqlite_immutable_c "$build/bench/stalvo_peer_report" --immutable "$dir/peer-flat.sqlite" \
    "$name" "$out"
  fresh lmdb_c "$build/bench/stalvo_peer_lmdb" "$dir/peer-lmdb.mdb" "$name" "$out"
  rm -f "$out"
fi

echo "== the suggestions under the name box"
for n in "${sizes[@]}"; do
  "${pin[@]}" "$build/bench/stalvo_bench_completion" --data="$data/h$n/Data" \
    --benchmark_min_time="$min_time" --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=true \
    --benchmark_out="$results/completion-$n.json" --benchmark_out_format=json
done

echo "== the chart and records windows and the word index"
for n in "${sizes[@]}"; do
  "${pin[@]}" "$build/bench/stalvo_bench_features" --data="$data/h$n/Data" \
    --benchmark_min_time="$min_time" --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=true \
    --benchmark_out="$results/features-$n.json" --benchmark_out_format=json
done

if [ -x "$build/bench/stalvo_bench_viewer" ]; then
  echo "== the viewer, offscreen"
  for n in "${sizes[@]}"; do
    QT_QPA_PLATFORM=offscreen "${pin[@]}" "$build/bench/stalvo_bench_viewer" --data="$data/h$n/Data" \
      --benchmark_min_time="$viewer_time" \
      --benchmark_out="$results/viewer-$n.json" --benchmark_out_format=json
  done
fi

if [ -x "$viewer" ] && [ -x "$build/bench/stalvo_bench_startup" ]; then
  echo "== start-up and memory under Xvfb"
  profile=$build/profile
  rm -rf "$profile"
  mkdir -p "$profile/QuillmereData/Stalvo/Data" "$profile/QuillmereData/Stalvo/Exec" \
    "$profile/run" "$profile/Desktop"
  chmod 700 "$profile/run"
  ln -s "$data/h$largest/Data/"* "$profile/QuillmereData/Stalvo/Data/"
  # Enough different horses that the viewer's block cache (1 MiB) fills many times over.
  "$build/bench/stalvo_bench_core" --data="$data/h$largest/Data" --list-names="$memory_lookups" \
    > "$profile/names.txt"
  wc -l < "$profile/names.txt" | tr -d ' ' > "$results/memory-viewer.lookups"

  Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$profile/display" 2>/dev/null &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null || true' EXIT
  for _ in $(seq 100); do
    [ -s "$profile/display" ] && break
    sleep 0.1
  done
  DISPLAY=:$(cat "$profile/display")
  export DISPLAY
  run_x() {
    env HOME="$profile" USERPROFILE="$profile" XDG_RUNTIME_DIR="$profile/run" \
      XDG_DESKTOP_DIR="$profile/Desktop" QT_QPA_PLATFORM=xcb "$@"
  }
  report=$profile/QuillmereData/Stalvo/Exec/F1Memo.txt
  run_x "$build/bench/stalvo_bench_startup" --title empty --runs "$start_runs" \
    --then 'sleep 1' --out "$results/start-empty.json" -- "$build/bench/stalvo_bench_empty_window"
  run_x "$build/bench/stalvo_bench_startup" --title "empty with text" --runs "$start_runs" \
    --then 'sleep 1' --out "$results/start-text.json" -- "$build/bench/stalvo_bench_empty_window" --text
  run_x "$build/bench/stalvo_bench_startup" --title Stalvo32 --runs "$start_runs" \
    --then "sleep 1" --out "$results/start-viewer.json" -- "$viewer"
  run_x "$build/bench/stalvo_bench_startup" --title Stalvo32 --runs 1 \
    --then "$top/bench/drive_viewer.sh $profile/names.txt $report" \
    --out "$results/memory-viewer.json" -- "$viewer"
  kill $xvfb 2>/dev/null || true
  trap - EXIT
fi

echo "== tables"
"$build/bench/stalvo_bench_tables" "$results" > "$results/tables.md"
cat "$results/tables.md"
echo "Results in $results"
