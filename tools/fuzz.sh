#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer) and runs
# each for SECONDS (default 60) on a corpus seeded by the game's own writers. A finding stops the
# run with its input saved under build-fuzz/findings/. Longer runs: tools/fuzz.sh 3600
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
only=${2:-}
build=${FUZZ_BUILD_DIR:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVEXLOR_FUZZ=ON -DVEXLOR_TESTS=OFF -DVEXLOR_BENCH=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}"
rm -rf "$build/seeds"
"$build/bin/fuzz_seeds" "$build/seeds" >/dev/null
mkdir -p "$build/findings"
status=0
for target in "$build"/bin/fuzz_*; do
  name=$(basename "$target")
  [ "$name" = fuzz_seeds ] && continue
  [ -n "$only" ] && [ "$name" != "$only" ] && continue
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  [ -d "$build/seeds/$name" ] && cp -n "$build/seeds/$name"/* "$corpus"/ 2>/dev/null || true
  echo "== $name ($seconds s)"
  if ! ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
      "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=0 \
      -artifact_prefix="$build/findings/$name-" "$corpus" > "$build/$name.log" 2>&1; then
    echo "   FINDING — see $build/$name.log and $build/findings/"
    tail -n 30 "$build/$name.log"
    status=1
  else
    grep -E '^#[0-9]+.*DONE' "$build/$name.log" | tail -n 1 || true
  fi
done
exit $status
