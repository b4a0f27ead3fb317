#!/usr/bin/env bash
# Builds the modules from scratch and runs the demo in Octave.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-dependencies.sh
rm -rf build/release
cmake --preset release -G Ninja
cmake --build --preset release -j "$(nproc)"
octave-cli --norc --no-history --no-window-system --eval \
  "addpath('build/release/octave'); addpath('toolbox'); meshprops_demo('build/demo'); exit(0)"
