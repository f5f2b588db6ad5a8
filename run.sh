#!/usr/bin/env bash
# Installs what is missing, builds and starts Belegwerk. Extra arguments go to the program,
# e.g. ./run.sh --programmordner /pfad/zum/programmordner
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh

# Its own build folder: test.sh builds Debug in build/, and sharing one would rebuild everything.
cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-run --parallel "$(nproc)" --target belegwerk

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Keine grafische Anzeige gefunden (DISPLAY ist nicht gesetzt)."
  echo "Belegwerk ohne Bildschirm starten mit:"
  echo "  xvfb-run -a -s '-screen 0 1280x1024x24' ./build-run/belegwerk $*"
  exit 1
fi

exec ./build-run/belegwerk "$@"
