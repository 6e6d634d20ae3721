#!/usr/bin/env bash
# Builds the orvix command and runs the demo scenario on a fresh emulated PC, printing its transcript.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVIX_TESTS=OFF -DORVIX_BENCH=OFF
cmake --build build/release -j "$(nproc)" --target orvix
build/release/tools/orvix/orvix run data/scenarios/demo.scn
