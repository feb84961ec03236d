#!/usr/bin/env bash
# Builds the fuzz targets (clang++, AddressSanitizer + UndefinedBehaviorSanitizer, libFuzzer)
# and runs each for a bounded time from its seeds; any finding fails the script.
#   tools/fuzz.sh [SECONDS [TARGET...]]      default: 60 seconds each; record codecs channel
# A single allocation of 512 MB or more is a finding: no read may build that much from an
# input of a few megabytes.
# Inputs found interesting stay in build/fuzz/corpus/<target>; a finding's input is written
# to build/fuzz/findings/ and replays with build/fuzz/fuzz/zt_fuzz_<target> FILE.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
targets=("$@")
[ "${#targets[@]}" -gt 0 ] || targets=(record codecs channel)

cmake --preset fuzz
cmake --build --preset fuzz
mkdir -p build/fuzz/findings
for t in "${targets[@]}"; do
  corpus="build/fuzz/corpus/$t"
  "build/fuzz/fuzz/zt_fuzz_${t}_replay" --seeds "$corpus"
  echo "fuzzing $t for ${seconds} s"
  "build/fuzz/fuzz/zt_fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -malloc_limit_mb=512 \
    -print_final_stats=1 -artifact_prefix="build/fuzz/findings/$t-" "$corpus" 2>"build/fuzz/$t.log" \
    || { tail -n 60 "build/fuzz/$t.log"; echo "fuzz target $t failed (log: build/fuzz/$t.log)"; exit 1; }
  grep -E 'seed corpus:|^#[0-9]+[[:space:]]+DONE' "build/fuzz/$t.log" || true
done
