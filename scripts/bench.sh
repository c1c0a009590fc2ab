#!/usr/bin/env bash
# Builds the benchmarks in Release, runs them all and prints one table: each
# figure of ours against its floor or peer measured in the same run.
#
#   bench.sh
#
# The batch figures (bench_lote) run the program itself on files of 1,000 and
# 10,000 slips and take a few minutes. The register's peak memory
# (bench_registerpeak) writes two files of about 135 MB and loads each in a
# process of its own.
#
# The start-up figure needs Xvfb (xvfb-run) and a default printer: it gets a
# private print spooler (scripts/print-spooler.sh) in the build folder, stopped
# at the end.
#
#   bench.sh --smoke          builds them and runs each once, as briefly as it
#                             can: a check that they work, with no figures to keep
#
# Environment: GPS_BENCH_BUILD, the build folder (default build-bench);
# JOBS, build jobs (default: the number of processors); STARTUP_RUNS, runs of
# each start-up probe (default 21).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${GPS_BENCH_BUILD:-build-bench}
jobs=${JOBS:-$(nproc)}
runs=${STARTUP_RUNS:-21}
bench_flags=(--benchmark_color=false)
# Repetitions, the small and the large batch, starts of one slip.
lote_args=()
# The crafted register's size in MB, the entries of the largest file.
peak_args=()
if [[ ${1:-} == --smoke ]]; then
  runs=1
  bench_flags+=(--benchmark_min_time=0.001 --benchmark_repetitions=1)
  lote_args=(1 20 200 1)
  peak_args=(2 1000)
elif (($# != 0)); then
  echo "usage: bench.sh [--smoke]" >&2
  exit 2
fi

bash scripts/setup.sh

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGPS_BUILD_BENCH=ON -DGPS_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target bench_register bench_barcode bench_slip bench_startup bench_lote \
  bench_registerpeak

results=$build/bench-results
mkdir -p "$results"
: >"$results/ratios"

for bench in bench_register bench_barcode bench_slip; do
  echo "== $bench"
  QT_QPA_PLATFORM=offscreen "$build/$bench" "${bench_flags[@]}" | tee "$results/$bench.txt"
  grep '^RATIO|' "$results/$bench.txt" >>"$results/ratios" || true
  # A benchmark that skips with an error still ends well: look for it.
  if grep -q 'ERROR OCCURRED' "$results/$bench.txt"; then
    echo "bench.sh: $bench reported an error" >&2
    exit 1
  fi
done

echo "== bench_lote"
"$build/bench_lote" "${lote_args[@]}" | tee "$results/bench_lote.txt"
grep '^RATIO|' "$results/bench_lote.txt" >>"$results/ratios"

echo "== bench_registerpeak"
"$build/bench_registerpeak" "${peak_args[@]}" | tee "$results/bench_registerpeak.txt"
grep '^RATIO|' "$results/bench_registerpeak.txt" >>"$results/ratios"

echo "== bench_startup"
if command -v xvfb-run >/dev/null; then
  spooler=$build/print-spooler
  bash scripts/print-spooler.sh start "$spooler" >/dev/null
  trap 'bash scripts/print-spooler.sh stop "$spooler" >/dev/null' EXIT
  eval "$(bash scripts/print-spooler.sh env "$spooler")"
  runtime=$PWD/$build/xdg
  mkdir -p "$runtime"
  chmod 700 "$runtime"
  XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bench_startup" "$runs" | tee "$results/bench_startup.txt"
  grep '^RATIO|' "$results/bench_startup.txt" >>"$results/ratios" || true
else
  echo "xvfb-run is missing: no start-up figure"
fi

{
  echo "| figure | ours | floor or peer | ratio | goal | met |"
  echo "|---|---|---|---|---|---|"
  while IFS='|' read -r _ figure ours floor ratio goal met; do
    goal=${goal/<=/≤}
    goal=${goal/>=/≥}
    echo "| $figure | $ours | $floor | $ratio | $goal | $met |"
  done <"$results/ratios"
} | tee "$results/table.md"
echo "(table also in $results/table.md)"
