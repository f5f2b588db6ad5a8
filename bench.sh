#!/usr/bin/env bash
# Builds Release in build-release/, generates a data folder per size into a temporary folder and
# times the table operations on it. Sizes: klein, gross (default: both). Further arguments go to
# Google Benchmark (e.g. --benchmark_filter=Start).
set -euo pipefail
cd "$(dirname "$0")"

groessen=()
while (($#)) && [[ "$1" == klein || "$1" == gross ]]; do
  groessen+=("$1")
  shift
done
((${#groessen[@]})) || groessen=(klein gross)

scripts/install-deps.sh

export QT_QPA_PLATFORM=offscreen
export LC_ALL=C.UTF-8
export LANG=C.UTF-8

cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release --parallel "$(nproc)" --target belegwerk_datengenerator belegwerk_bench

status=0
for g in "${groessen[@]}"; do
  ordner="$(mktemp -d)"
  trap 'rm -rf "$ordner"' EXIT
  echo "== Datenordner $g =="
  build-release/bench/belegwerk_datengenerator --groesse "$g" --ziel "$ordner"
  build-release/bench/belegwerk_bench --daten "$ordner" --groesse "$g" "$@" || status=1
  rm -rf "$ordner"
done
exit $status
