#!/usr/bin/env bash
# Runs each entry point's fuzzer for as long as asked, one fuzzer after the
# other, each on several processes (libFuzzer's fork mode), starting from
# its committed corpus (fuzz/corpus/<name>) and what earlier runs found
# (build/fuzz/long/corpus/<name>, which this run adds to). Inputs that fail a
# check go to build/fuzz/long/findings/<name>/; the run goes on past them and
# ends with status 1 when there are any.
#
#   tools/fuzz.sh [seconds per fuzzer, default 600] [processes per fuzzer, default all cores]
#
# Prints, for each fuzzer, libFuzzer's last progress line: the executions
# (#), the coverage (cov: edges of the modules and the fuzzer, ft: features)
# and the corpus, then the findings.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-600}
processes=${2:-$(nproc)}
cmake --preset fuzz -G Ninja > /dev/null
cmake --build --preset fuzz -j "$(nproc)"

out=build/fuzz/long
status=0
for fuzzer in build/fuzz/fuzz/*_fuzzer; do
  name=$(basename "$fuzzer" _fuzzer)
  mkdir -p "$out/corpus/$name" "$out/findings/$name"
  echo "=== $name: $seconds s on $processes processes"
  "$fuzzer" -fork="$processes" -ignore_crashes=1 -max_total_time="$seconds" -max_len=4096 \
            -artifact_prefix="$out/findings/$name/" "$out/corpus/$name" "fuzz/corpus/$name" \
            > "$out/$name.log" 2>&1 || true
  grep -E '^#[0-9]+: cov:' "$out/$name.log" | tail -n 1
  findings=$(find "$out/findings/$name" -type f | wc -l)
  echo "findings: $findings (log: $out/$name.log)"
  if ((findings > 0)); then
    ls "$out/findings/$name"
    status=1
  fi
done
exit "$status"
