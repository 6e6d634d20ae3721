#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test (build/ci, gcc); then builds the same tree with
# the address and undefined-behaviour sanitizers and libFuzzer's instrumentation (build/san, clang), runs every
# test again there, and runs each fuzz target for a few seconds from its seed corpus (scripts/fuzz.sh --smoke).
# A compiler cache outside the clone (ccache) keeps unchanged sources from being compiled again.
# Quiet when all is well; a failing step prints its log.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)
export CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/orvix-ccache}
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
mkdir -p build/logs

# step NAME LOG COMMAND...: runs the command with its output in build/logs/LOG; prints it when it fails.
step() {
  local name=$1 log=build/logs/$2
  shift 2
  printf '== %-55s' "$name"
  local start=$SECONDS
  if "$@" >"$log" 2>&1; then
    printf '%4d s\n' $((SECONDS - start))
  else
    printf 'FAILED\n'
    grep -v -E '^\[[0-9]+/[0-9]+\]|Test +#[0-9]+: .* Passed' "$log" | tail -n 200
    exit 1
  fi
}

# Line tables are all the debug information failures need; full debug information costs a third of the build.
build_ci() {
  cmake -S . -B build/ci -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVIX_WERROR=ON \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" &&
    cmake --build build/ci -j "$jobs"
}
build_san() {
  CC=clang CXX=clang++ cmake -S . -B build/san -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVIX_WERROR=ON \
    -DORVIX_FUZZ=ON -DORVIX_BENCH=OFF -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only \
    -DCMAKE_C_FLAGS_DEBUG=-gline-tables-only &&
    cmake --build build/san -j "$jobs"
}
san_tests() {
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build/san --output-on-failure -j "$jobs"
}

step "build (gcc, warnings as errors)" ci-build.log build_ci
step "tests" ci-tests.log ctest --test-dir build/ci --output-on-failure -j "$jobs"
step "build (clang, sanitizers, fuzzing instrumentation)" san-build.log build_san
step "tests under the sanitizers" san-tests.log san_tests
step "fuzz targets from their seeds" fuzz.log env ORVIX_FUZZ_BUILD=build/san scripts/fuzz.sh --smoke
echo "all tests passed in $SECONDS s"
