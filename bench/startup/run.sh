#!/usr/bin/env bash
# Start-up benchmark on a real X server (Xvfb), with the audio and MIDI servers
# a desktop may or may not have: none, a running JACK server, a JACK server
# that is stopped (frozen), and a PulseAudio server.
# usage: bench/startup/run.sh [runs] [scenario...]   scenarios: none jack frozen-jack pulse
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-10}
shift || true
scenarios=("$@")
[ ${#scenarios[@]} -gt 0 ] || scenarios=(none jack frozen-jack pulse)
cmake --build build --target clefstorm startup_bench >/dev/null
home=$(mktemp -d)
jack=
pulse=
stop_servers() {
  if [ -n "$jack" ]; then kill -CONT "$jack" 2>/dev/null || true; kill "$jack" 2>/dev/null || true; wait "$jack" 2>/dev/null || true; jack=; fi
  if [ -n "$pulse" ]; then kill "$pulse" 2>/dev/null || true; wait "$pulse" 2>/dev/null || true; pulse=; fi
}
trap 'stop_servers; rm -rf "$home"' EXIT
export XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$home/run
mkdir -p "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"
export JACK_DEFAULT_SERVER=cs-bench-startup

start_jack() {
  jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 >/dev/null 2>&1 &
  jack=$!
  for _ in $(seq 1 100); do jack_wait -s "$JACK_DEFAULT_SERVER" -c 2>/dev/null | grep -qx running && return; sleep 0.05; done
  echo "JACK server did not start" >&2; exit 1
}
start_pulse() {
  command -v pulseaudio >/dev/null || { echo "pulse: pulseaudio is not installed (apt-get install pulseaudio)"; return 1; }
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --load=module-null-sink \
    --load="module-native-protocol-unix socket=$XDG_RUNTIME_DIR/pulse/native" >/dev/null 2>&1 &
  pulse=$!
  for _ in $(seq 1 100); do [ -S "$XDG_RUNTIME_DIR/pulse/native" ] && return; sleep 0.05; done
  echo "PulseAudio did not start" >&2; exit 1
}

for s in "${scenarios[@]}"; do
  case $s in
    none) ;;
    jack) start_jack ;;
    frozen-jack) start_jack; kill -STOP "$jack" ;;
    pulse) start_pulse || continue ;;
    *) echo "unknown scenario $s" >&2; exit 2 ;;
  esac
  echo "== $s"
  xvfb-run -a -s "-screen 0 1024x768x24" build/bin/startup_bench "$PWD/build/bin/clefstorm" "$runs" 2>/dev/null
  stop_servers
done
