#!/usr/bin/env bash
# Start-up benchmark on a real X server (Xvfb). usage: bench/startup/run.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --build build --target clefstorm startup_bench >/dev/null
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data
xvfb-run -a -s "-screen 0 1024x768x24" build/bin/startup_bench "$PWD/build/bin/clefstorm" "${1:-10}"
