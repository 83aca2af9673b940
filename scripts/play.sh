#!/usr/bin/env bash
# Sets up what is missing, builds and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Clefstorm is built (build/bin/clefstorm), but there is no display to show it on."
  echo "Start it from a desktop session, or under Xvfb: xvfb-run -a build/bin/clefstorm"
  exit 1
fi
exec build/bin/clefstorm
