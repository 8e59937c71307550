#!/usr/bin/env bash
# Two builds with AddressSanitizer and UndefinedBehaviorSanitizer, clang's in
# build-asan and GCC's in build-asan-gcc: the two compilers evaluate a call's
# arguments in different orders, so a use after free can show in one of them
# and hide in the other. Each runs the engine and command-line tests, and the
# two builds' sorimal-cli must write the same bytes for long lines in every
# output mode (scripts/compare_builds.sh). A third build, build-tsan, runs the
# thread test of the Engine under ThreadSanitizer. Then clang's build runs each fuzz
# target for FUZZ_SECONDS seconds (default 60), and GCC's, where libFuzzer is
# not at hand, replays what it ran on: the seeds, the corpus the run grew and
# any input it found at fault.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-60}"
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1

# What the tests and the fuzz targets need, no more: no benchmarks, no window
# tests. The window's library is there for the settings fuzz target.
common=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORIMAL_SANITIZE=ON -DSORIMAL_BUILD_APP=ON
  -DSORIMAL_BUILD_APP_TESTS=OFF -DSORIMAL_BUILD_BENCH=OFF)
CC=clang CXX=clang++ cmake -S . -B build-asan "${common[@]}" -DSORIMAL_FUZZ=ON >/dev/null
CC=gcc CXX=g++ cmake -S . -B build-asan-gcc "${common[@]}" -DSORIMAL_FUZZ_REPLAY=ON >/dev/null
for build in build-asan build-asan-gcc; do
  echo "== $build: build and tests"
  cmake --build "$build" -j "$(nproc)"
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
done

# One Engine converting on many threads at once, under clang's
# ThreadSanitizer in build-tsan: the thread test and, for the paths of one
# conversion, the equivalence test; nothing else, to keep the run short.
echo "== build-tsan: the thread and equivalence tests under ThreadSanitizer"
CC=clang CXX=clang++ cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORIMAL_TSAN=ON \
  -DSORIMAL_BUILD_APP=OFF -DSORIMAL_BUILD_BENCH=OFF >/dev/null
cmake --build build-tsan -j "$(nproc)" --target engine_test equivalence_test
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  ctest --test-dir build-tsan --output-on-failure -R '^(engine_test|equivalence_test)$'

echo "== clang's and GCC's sorimal-cli on long lines"
bash scripts/compare_builds.sh build-asan build-asan-gcc

faults=()
for target in fuzz_pronun fuzz_tables fuzz_report fuzz_settings fuzz_cli; do
  work="build-asan/fuzz-run/$target"
  rm -rf "$work" && mkdir -p "$work/corpus" "$work/found"
  cp fuzz/corpus/"$target"/* "$work/corpus/" 2>/dev/null || true
  case $target in
    # Its seeds include lines of 100 k characters (300 KB), which take a few
    # seconds in the slowest mode.
    fuzz_cli) limits=(-max_len=300000 -timeout=30) ;;
    *) limits=(-max_len=4096 -timeout=20) ;;
  esac

  echo "== $target: libFuzzer (clang) for ${seconds}s"
  status=0
  (cd "$work" && "../../fuzz/$target" -max_total_time="$seconds" "${limits[@]}" -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix=found/ corpus >fuzz.log 2>&1) || status=$?
  if ((status)) || [ -n "$(ls -A "$work/found")" ]; then
    tail -n 80 "$work/fuzz.log"
    faults+=("$target: libFuzzer found a fault (exit $status); the input is in $work/found, the log $work/fuzz.log")
  else
    grep -E '^(Done|stat::(number_of_executed_units|average_exec_per_sec|new_units_added|slowest_unit_time_sec|peak_rss_mb))' \
      "$work/fuzz.log" || tail -n 5 "$work/fuzz.log"
  fi

  echo "== $target: replayed by GCC's build"
  status=0
  "build-asan-gcc/fuzz/$target" "$work/corpus" "$work/found" >"$work/replay.log" 2>&1 || status=$?
  if ((status)); then
    tail -n 80 "$work/replay.log"
    faults+=("$target: GCC's build fails on an input in $work/corpus or $work/found (exit $status); the log is $work/replay.log")
  else
    tail -n 1 "$work/replay.log"
  fi
done

if ((${#faults[@]})); then
  printf '%s\n' "${faults[@]}" >&2
  exit 1
fi
