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
  # The exporters' references take a second or more per iteration, and the
  # filesystems' speed moves with the machine's load: five repetitions, run
  # interleaved at random so that the writer and its references are timed in
  # the same stretches of the run; the summary takes their medians.
  repetitions=()
  if [ "$name" = mesh_export_bench ]; then
    repetitions=(--benchmark_repetitions=5 --benchmark_enable_random_interleaving=true)
  fi
  "$executable" --benchmark_out="$results/$name.json" --benchmark_out_format=json \
    --benchmark_min_time=0.2 "${repetitions[@]}" "$@"
done
octave-cli --norc --no-history --no-window-system --eval \
  "addpath('build/release/octave'); addpath('bench'); octave_call_bench('$results/octave_call.txt'); exit(0)"
echo
/usr/bin/python3 bench/summarize.py "$results"
