#!/usr/bin/env bash
# Runs a command on a virtual X screen of the given size (such as 1366x768) under the openbox
# window manager, so that windows get frames and are placed as on a real desktop.
set -euo pipefail
groesse=$1
shift
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
exec xvfb-run -a -s "-screen 0 ${groesse}x24 -nolisten tcp" bash -c '
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  rc=0
  "$@" || rc=$?
  kill "$wm" 2>/dev/null || true
  wait "$wm" 2>/dev/null || true
  exit "$rc"' fensterverwalter "$@"
