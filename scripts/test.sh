#!/usr/bin/env bash
# Sets up, checks the code's layout, builds and runs every test: a normal
# build, then the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer; then a short fuzzing pass of every fuzz target,
# one brief run of every benchmark, and the Debian package on a fresh Debian
# 12 root.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
# Layout first: it takes a second and fails before anything is built.
bash scripts/check-format.sh

jobs=$(nproc)
# Lets a fresh clone in another folder reuse what earlier builds compiled.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGPS_SANITIZE=ON
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan --output-on-failure -j "$jobs"

# Under a minute of fuzzing in all, after replaying the inputs that once
# went wrong; longer runs: scripts/fuzz.sh TARGET SECONDS.
bash scripts/fuzz.sh

# Only that the benchmarks build and run: their figures come from a full
# scripts/bench.sh run on a quiet machine.
bash scripts/bench.sh --smoke

# The package installed on a minimal Debian 12 root made for it, and a
# user's first session there: a few minutes; needs root and Debian's mirror.
status=0
bash tests/package/fresh-machine.sh || status=$?
if ((status == 77)); then
  echo "test.sh: the check on a fresh Debian 12 root needs root: skipped"
elif ((status != 0)); then
  exit "$status"
fi
