#!/usr/bin/env bash
# Writes tests/data/equivalence_expected.txt anew: every result of converting
# bench/corpus.txt with the shipped word lists and with none, under every
# option. Run it after changing a word list or a rule on purpose, and look at
# the difference (git diff) before committing it. BUILD_DIR defaults to build.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --target equivalence_dump
"$build/tests/equivalence_dump" bench/corpus.txt data/Tbl tests/data/equivalence_expected.txt
echo "wrote tests/data/equivalence_expected.txt"
