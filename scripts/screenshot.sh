#!/usr/bin/env bash
# Takes a screenshot of the game's main window on a virtual X screen (Xvfb).
# usage: scripts/screenshot.sh [output.png]   (default docs/main-window.png)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/main-window.png}
mkdir -p "$(dirname "$out")"
bash scripts/setup.sh --tests >/dev/null
home=$(mktemp -d)
xvfb=
game=
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$home"
}
trap cleanup EXIT

exec 3<> "$home/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 1 100); do [ -s "$home/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n 1 "$home/display")"

XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data build/bin/clefstorm &
game=$!
# The main window is titled "Clefstorm" once it is revealed.
win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Clefstorm$' | head -n 1)
sleep 1
eval "$(xdotool getwindowgeometry --shell "$win")"
/usr/bin/import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out"
echo "saved $out"
