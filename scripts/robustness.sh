#!/usr/bin/env bash
# A clang build with AddressSanitizer and UndefinedBehaviorSanitizer: runs the
# engine and command-line tests, then each fuzz target for a bounded time.
# FUZZ_SECONDS sets the time per target (default 60).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-60}"
CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSORIMAL_SANITIZE=ON -DSORIMAL_FUZZ=ON -DSORIMAL_BUILD_APP=ON -DSORIMAL_BUILD_APP_TESTS=OFF -DSORIMAL_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan -j "$(nproc)"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$(nproc)"

for target in fuzz_pronun fuzz_tables fuzz_report fuzz_settings; do
  work="build-asan/fuzz-run/$target"
  rm -rf "$work" && mkdir -p "$work/corpus"
  cp fuzz/corpus/"$target"/* "$work/corpus/" 2>/dev/null || true
  echo "== $target for ${seconds}s"
  (cd "$work" && ASAN_OPTIONS=detect_leaks=1 "../../fuzz/$target" -max_total_time="$seconds" -timeout=20 \
    -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1 corpus 2>&1 | tail -n 12)
  if ls "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-* >/dev/null 2>&1; then
    echo "$target found a fault; the inputs are in $work" >&2
    exit 1
  fi
done
