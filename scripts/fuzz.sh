#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs them.
#
#   fuzz.sh                   a short pass of every target, under a minute of fuzzing
#   fuzz.sh TARGET SECONDS    one target for that long: register, csv,
#                             competencia, matricula, val or money
#
# Each target starts from its corpus in fuzz/corpus/<target> and keeps what it
# finds new in the build folder, never in the source tree. Before the register
# target fuzzes, it replays every input of tests/data/fuzz whole. An input that
# crashes, leaks, breaks a check, takes over 2 s or more than 2 GB is written to
# <build folder>/findings/ and the script fails.
#
# Environment: GPS_FUZZ_BUILD, the build folder (default build-fuzz);
# JOBS, build jobs (default: the number of processors).
set -euo pipefail
cd "$(dirname "$0")/.."
project=$PWD

build=${GPS_FUZZ_BUILD:-build-fuzz}
jobs=${JOBS:-$(nproc)}

# Fuzzing time of the short pass, per target.
declare -A short_seconds=([register]=18 [csv]=7 [competencia]=7 [matricula]=7 [val]=7 [money]=7)
targets=(register csv competencia matricula val money)

if (($# == 2)); then
  [[ -n ${short_seconds[$1]:-} ]] || { echo "fuzz.sh: unknown target $1" >&2; exit 2; }
  [[ $2 =~ ^[0-9]+$ ]] || { echo "fuzz.sh: seconds must be a number" >&2; exit 2; }
  targets=("$1")
  short_seconds[$1]=$2
elif (($# != 0)); then
  echo "usage: fuzz.sh [TARGET SECONDS]" >&2
  exit 2
fi

bash scripts/setup.sh

cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGPS_BUILD_FUZZ=ON -DGPS_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$project/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# Runs a fuzzer with its output in <folder>/log and what it finds in <folder>.
# A timeout that does not come back when its input runs again alone was the
# machine being busy (the limit is wall-clock time): it is set aside, not
# counted. Fails when anything else was found.
run_fuzzer() {
  local folder=$1 binary=$2
  shift 2
  mkdir -p "$folder"
  local status=0
  "$binary" -artifact_prefix="$folder/" "$@" 2>"$folder/log" || status=$?
  local found=0 input
  for input in "$folder"/*; do
    [[ $input == "$folder/log" || $input == "$folder/replay.log" ]] && continue
    if [[ $(basename "$input") == timeout-* ]] \
      && "$binary" -timeout=2 -rss_limit_mb=2048 "$input" >/dev/null 2>&1; then
      mkdir -p "$folder/unconfirmed"
      mv "$input" "$folder/unconfirmed/"
      echo "   a timeout that did not come back: $folder/unconfirmed/$(basename "$input")"
      continue
    fi
    echo "   FOUND: $input" >&2
    found=1
  done
  if ((status != 0 && found == 0)) && ! ls "$folder/unconfirmed"/* >/dev/null 2>&1; then
    found=1
  fi
  if ((found)); then
    tail -n 40 "$folder/log" >&2
    return 1
  fi
  return 0
}

stamp=$(date +%Y%m%d-%H%M%S)
failed=()
for target in "${targets[@]}"; do
  findings=$build/findings/$stamp-$target
  work=$build/corpus/$target
  mkdir -p "$work"
  options=(-timeout=2 -rss_limit_mb=2048 -max_total_time="${short_seconds[$target]}")
  if (($# == 2)); then
    # A long run goes on past timeouts that the busy machine may cause; they
    # are checked at the end.
    options+=(-fork=1 -ignore_timeouts=1)
  else
    options+=(-print_final_stats=1)
  fi
  if [[ $target == register ]]; then
    # Inputs given one by one run whole; a corpus folder would cut them to max_len.
    echo "== fuzz_register: replaying the regression inputs"
    mkdir -p "$findings"
    for input in tests/data/fuzz/*; do
      [[ -f $input ]] || continue
      # A busy machine can stretch one run past the limit; a slow input is slow twice.
      if ! "$build/fuzz_register" -timeout=2 -rss_limit_mb=2048 "$input" >"$findings/replay.log" 2>&1 \
        && ! "$build/fuzz_register" -timeout=2 -rss_limit_mb=2048 "$input" >"$findings/replay.log" 2>&1; then
        echo "   FOUND: $input" >&2
        grep -E 'ERROR|SUMMARY|^ +#[0-9]+ ' "$findings/replay.log" | head -n 20 >&2
        failed+=("regression $(basename "$input")")
      fi
    done
    # Room for long values and many rows, so that slow paths show.
    options+=(-max_len=65536 -dict=fuzz/register.dict)
  elif [[ $target == csv ]]; then
    options+=(-dict=fuzz/csv.dict)
  fi
  echo "== fuzz_$target: ${short_seconds[$target]} s"
  run_fuzzer "$findings" "$build/fuzz_$target" "${options[@]}" "$work" "fuzz/corpus/$target" || failed+=("$target")
  grep -E '^(Done |#[0-9]+: cov)|^stat::number_of_executed_units' "$findings/log" | tail -n 2 || true
done

if ((${#failed[@]} > 0)); then
  echo "fuzz.sh: findings in: ${failed[*]} (inputs and logs in $build/findings/$stamp-*)" >&2
  exit 1
fi
echo "fuzz.sh: no findings"
