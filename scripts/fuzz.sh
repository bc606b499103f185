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

for target in build-fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="build-fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds="fuzz/seeds/${name#fuzz_}"
  [ -d "$seeds" ] && cp -n "$seeds"/* "$corpus"/ 2>/dev/null || true
  log="build-fuzz/$name.log"
  echo "== $name for ${seconds}s"
  if ! "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
      -artifact_prefix="build-fuzz/$name-" "$corpus" >"$log" 2>&1; then
    tail -n 80 "$log"
    echo "$name FAILED"
    exit 1
  fi
  grep -E '^(#[0-9]+|Done)' "$log" | tail -n 2
done
echo "fuzzing done"
