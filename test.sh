#!/usr/bin/env bash
# Installs what is missing, builds and runs every test (offscreen, fixed time zone and locale).
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh

export QT_QPA_PLATFORM=offscreen
export TZ=Europe/Berlin
export LC_ALL=C.UTF-8
export LANG=C.UTF-8

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug
cmake --build build --parallel "$(nproc)"
ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 120
