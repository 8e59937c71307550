#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the engine, command
# line and window suites, the browser page, then the sanitizer build and the
# fuzz targets.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j "$(nproc)"
bash scripts/web.sh test
bash scripts/robustness.sh
