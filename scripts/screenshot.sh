#!/usr/bin/env bash
# Takes a screenshot of the game's main window on a virtual X screen (Xvfb).
# usage: scripts/screenshot.sh [output.png]   (default docs/main-window.png)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/main-window.png}
bash scripts/setup.sh --tests >/dev/null
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

inner() {
  set -euo pipefail
  XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data build/bin/clefstorm &
  game=$!
  # The main window is titled "Clefstorm" once it is revealed.
  win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Clefstorm$' | head -n 1)
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$win")"
  /usr/bin/import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out"
  kill "$game"
  wait "$game" 2>/dev/null || true
}
export -f inner
export home out
xvfb-run -a -s "-screen 0 1024x768x24" bash -c inner
echo "saved $out"
