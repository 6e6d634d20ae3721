#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test; then the same tests under the address and
# undefined-behaviour sanitizers; then each fuzz target for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)

cmake -S . -B build/ci -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVIX_WERROR=ON
cmake --build build/ci -j "$jobs"
ctest --test-dir build/ci --output-on-failure -j "$jobs"

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVIX_WERROR=ON -DORVIX_SANITIZE=ON -DORVIX_BENCH=OFF
cmake --build build/asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan --output-on-failure -j "$jobs"

CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DORVIX_FUZZ=ON -DORVIX_TESTS=OFF -DORVIX_BENCH=OFF
cmake --build build/fuzz -j "$jobs"
for target in build/fuzz/fuzz/*/fuzz_*; do
  [ -x "$target" ] || continue
  echo "fuzzing $(basename "$target") for 60 s"
  "$target" -max_total_time=60 -rss_limit_mb=2048 -print_final_stats=1
done
echo "all tests passed"
