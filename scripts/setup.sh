#!/usr/bin/env bash
# Installs the Debian 12 packages the build needs, only those that are missing.
# The window speaks Korean through Qt's text-to-speech and speech-dispatcher
# with its espeak-ng voice; Debian's CMake files of qt6-speech-dev also need
# qt6-declarative-dev, which that package does not pull in.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
  qt6-base-dev qt6-translations-l10n
  qt6-speech-dev qt6-speech-speechd-plugin qt6-declarative-dev
  speech-dispatcher speech-dispatcher-espeak-ng
  fonts-noto-cjk fonts-noto-core
  clang libclang-rt-14-dev
  hunspell-ko
  python3 time
  python3-dev python3-pybind11 python3-pytest python3-venv python3-setuptools python3-wheel
  python3-dask python3-distributed
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
