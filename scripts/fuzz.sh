#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time:
# scripts/fuzz.sh [SECONDS_PER_TARGET]. Fails on any crash, leak, sanitizer report,
# timeout or out-of-memory. The seed is fixed (KESTRO_FUZZ_SEED) so that a run can be repeated.
set -euo pipefail
cd "$(dirname "$0")/.."
KESTRO_FUZZ_TOOLS=1 scripts/setup.sh
seconds=${1:-15}
dir=build/fuzz
CC=clang CXX=clang++ scripts/build.sh "$dir" -DKESTRO_FUZZ=ON -DKESTRO_WERROR=ON -DKESTRO_BUILD_APP=OFF \
  -DKESTRO_BUILD_BENCH=OFF -DKESTRO_BUILD_TESTS=OFF
status=0
for source in fuzz/*.cpp; do
  name=$(basename "$source" .cpp)
  corpus=$dir/corpus/$name
  mkdir -p "$corpus"
  seeds=fuzz/corpus/${name#fuzz_}
  echo "== $name (${seconds}s)"
  if ! "$dir/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -seed="${KESTRO_FUZZ_SEED:-1}" -print_final_stats=1 -artifact_prefix="$dir/$name-" "$corpus" $( [ -d "$seeds" ] && echo "$seeds" ) \
      >"$dir/$name.log" 2>&1; then
    tail -40 "$dir/$name.log"
    echo "$name failed: the failing input is in $dir/$name-*"
    status=1
  fi
  grep -E '^stat::number_of_executed_units' "$dir/$name.log" || true
done
exit $status
