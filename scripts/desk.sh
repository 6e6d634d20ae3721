#!/usr/bin/env bash
# Builds the orvix command with its desk and starts the emulated PC live in a window (docs/desk.md); the
# arguments go to `orvix desk`, e.g. scripts/desk.sh data/scenarios/demo.scn or --save my.scn.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVIX_TESTS=OFF -DORVIX_BENCH=OFF
cmake --build build/release -j "$(nproc)" --target orvix orvix-desk
exec build/release/tools/orvix/orvix desk "$@"
