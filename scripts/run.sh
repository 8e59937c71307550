#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
if [ -x build/app/sorimal ]; then
  exec build/app/sorimal "$@"
else
  exec build/cli/sorimal-cli "${@:-한국어 발음을 배워요. 국물이 맛있어요.}"
fi
