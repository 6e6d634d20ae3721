#!/usr/bin/env bash
# Runs the fuzz targets from their committed seed corpora.
#
#   scripts/fuzz.sh [--smoke] [SECONDS] [TARGET...]
#
# Builds the sanitizer build with libFuzzer (build/san, clang) unless ORVIX_FUZZ_BUILD names a build folder
# that has the targets already. Each target (default: all of them) runs SECONDS seconds (default 600) with
# its seeds; new inputs it finds go into build/fuzz-corpus/TARGET, so a campaign can go on where it stopped.
# With --smoke (what scripts/test.sh runs) each target runs a few seconds and prints nothing unless it finds
# something, in which case its log and the crashing input are shown and the script fails.
set -euo pipefail
cd "$(dirname "$0")/.."

smoke=0
if [ "${1:-}" = "--smoke" ]; then
  smoke=1
  shift
fi
seconds=600
((smoke)) && seconds=4
if [[ "${1:-}" =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi

build=${ORVIX_FUZZ_BUILD:-}
if [ -z "$build" ]; then
  scripts/deps.sh
  build=build/san
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVIX_FUZZ=ON \
    -DORVIX_TESTS=OFF -DORVIX_BENCH=OFF >/dev/null
  cmake --build "$build" --target orvix_fuzz_targets -j "$(nproc)"
fi

targets=("$@")
if ((${#targets[@]} == 0)); then
  for t in "$build"/fuzz/*/fuzz_*; do [ -x "$t" ] && targets+=("$(basename "$t")"); done
fi

failed=0
for name in "${targets[@]}"; do
  exe=$(ls "$build"/fuzz/*/"$name" 2>/dev/null | head -n 1)
  [ -n "$exe" ] || { echo "no fuzz target $name in $build" >&2; exit 2; }
  seeds="$(dirname "$(grep -l "orvix_add_fuzz_target($name " fuzz/*/CMakeLists.txt)")/corpus"
  found=build/fuzz-corpus/$name
  mkdir -p "$found" build/fuzz-logs
  log=build/fuzz-logs/$name.log
  ((smoke)) || echo "fuzzing $name for $seconds s"
  if ! "$exe" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
      -artifact_prefix=build/fuzz-logs/"$name"- "$found" "$seeds" >"$log" 2>&1; then
    echo "fuzz target $name found a fault; its log ($log) ends:" >&2
    tail -n 40 "$log" >&2
    failed=1
  elif ((!smoke)); then
    grep -E '^stat::(number_of_executed_units|new_units_added)' "$log" || true
  fi
done
exit "$failed"
