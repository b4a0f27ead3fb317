#!/usr/bin/env bash
# Builds the optimised tree and runs every benchmark, then prints each speed
# target with its measured ratio. Results go to build/release/bench-results/.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-dependencies.sh
cmake --preset release -G Ninja
cmake --build --preset release -j "$(nproc)"

results=build/release/bench-results
rm -rf "$results" && mkdir -p "$results"
for executable in build/release/bench/*_bench; do
  name=$(basename "$executable")
  "$executable" --benchmark_out="$results/$name.json" --benchmark_out_format=json \
    --benchmark_min_time=0.2 "$@"
done
octave-cli --norc --no-history --no-window-system --eval \
  "addpath('build/release/octave'); addpath('bench'); octave_call_bench('$results/octave_call.txt'); exit(0)"
octave-cli --norc --no-history --no-window-system --eval \
  "addpath('build/release/octave'); addpath('bench'); octave_import_bench('$results/octave_import.txt'); exit(0)"
echo
/usr/bin/python3 bench/summarize.py "$results"
