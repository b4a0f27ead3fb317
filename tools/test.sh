#!/usr/bin/env bash
# Builds everything from scratch and runs every test: the C++ and Octave tests
# of the optimised build, then the C++ tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-dependencies.sh
jobs=$(nproc)
for preset in release sanitize; do
  rm -rf "build/$preset"
  cmake --preset "$preset" -G Ninja
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
