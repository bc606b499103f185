#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under ASan/UBSan and runs each for a bounded time.
#   scripts/fuzz.sh [SECONDS]     (default 20 seconds per target)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-20}
"$PWD/scripts/install-deps.sh"
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKITEMAIL_FUZZ=ON >/dev/null
cmake --build build-fuzz

# One target per core at a time.
jobs=$(nproc)
run_target() {
  local target=$1 name corpus seeds log
  name=$(basename "$target")
  corpus="build-fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds="fuzz/seeds/${name#fuzz_}"
  [ -d "$seeds" ] && cp -n "$seeds"/* "$corpus"/ 2>/dev/null || true
  log="build-fuzz/$name.log"
  if ! "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
      -artifact_prefix="build-fuzz/$name-" "$corpus" >"$log" 2>&1; then
    tail -n 80 "$log"
    echo "$name FAILED"
    return 1
  fi
  echo "== $name for ${seconds}s: $(grep -E '^Done' "$log" | tail -n 1)"
}

pids=()
failed=0
for target in build-fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  run_target "$target" &
  pids+=($!)
  if [ ${#pids[@]} -ge "$jobs" ]; then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
[ "$failed" -eq 0 ] || exit 1
echo "fuzzing done"
