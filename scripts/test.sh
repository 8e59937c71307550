#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the engine, command
# line and window suites, then the sanitizer build and the fuzz targets.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j "$(nproc)"
bash scripts/robustness.sh
