#!/usr/bin/env bash
# Audio benchmarks of the built-in synthesizer and the effects output.
#   latency  note-on to audible output, JACK dummy server (-p 256 and -p 128)
#   idle     CPU and memory of the ready engine on a PulseAudio null sink
#   startup  time spent in start() with no server, a frozen JACK server and
#            a frozen PulseAudio server
# usage: bench/sound/run_sound_bench.sh [BUILD_DIR] [latency|idle|startup ...]
# Installs pulseaudio (Debian package) when it is missing, for the idle run.
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
shift || true
modes=("$@")
[ ${#modes[@]} -gt 0 ] || modes=(latency idle startup)
bench=$build/bin/sound_bench
[ -x "$bench" ] || { echo "build sound_bench first ($bench not found)"; exit 1; }

tmp=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do
    kill -CONT "$pid" 2>/dev/null
    kill "$pid" 2>/dev/null
  done
  for pid in "${pids[@]}"; do
    for _ in $(seq 1 40); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    kill -9 "$pid" 2>/dev/null
  done
  rm -rf "$tmp"
}
trap cleanup EXIT

export JACK_NO_START_SERVER=1
export HOME=$tmp/home XDG_RUNTIME_DIR=$tmp/run XDG_CONFIG_HOME=$tmp/home/.config
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# Starts a JACK dummy server; prints its pid once a client can connect.
start_jack() { # name period
  jackd --no-realtime -n "$1" -d dummy -r 48000 -p "$2" >"$tmp/jack-$1.log" 2>&1 </dev/null &
  local pid=$!
  for _ in $(seq 1 100); do
    if jack_wait -s "$1" -c 2>/dev/null | grep -qx running && JACK_DEFAULT_SERVER=$1 jack_lsp >/dev/null 2>&1; then
      echo "$pid"; return 0
    fi
    sleep 0.05
  done
  kill "$pid"; return 1
}

stop_pid() {
  kill -CONT "$1" 2>/dev/null; kill "$1" 2>/dev/null
  for _ in $(seq 1 40); do kill -0 "$1" 2>/dev/null || break; sleep 0.05; done
  kill -9 "$1" 2>/dev/null
}

ensure_pulseaudio() {
  command -v pulseaudio >/dev/null && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -q >/dev/null
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends pulseaudio >/dev/null
}

# Starts PulseAudio with a null sink on a private socket; prints its pid.
start_pulse() {
  local socket=$tmp/pulse-native
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
    --load="module-null-sink sink_name=bench rate=48000" \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$socket" \
    >"$tmp/pulse.log" 2>&1 </dev/null &
  local pid=$!
  for _ in $(seq 1 100); do
    if PULSE_SERVER=unix:$socket pactl info >/dev/null 2>&1; then echo "$pid"; return 0; fi
    sleep 0.05
  done
  cat "$tmp/pulse.log" >&2; kill "$pid"; return 1
}

run_latency() {
  for period in 256 128; do
    local name=cs-bench-$period pid
    pid=$(start_jack "$name" "$period") || { echo "latency: JACK server did not start"; continue; }
    pids+=("$pid")
    echo "JACK dummy server, 48000 Hz, period $period:"
    JACK_DEFAULT_SERVER=$name "$bench" latency 50 2>/dev/null
    stop_pid "$pid"
  done
}

run_idle() {
  ensure_pulseaudio || { echo "idle: pulseaudio could not be installed"; return; }
  local pid
  pid=$(start_pulse) || { echo "idle: PulseAudio did not start"; return; }
  pids+=("$pid")
  export PULSE_SERVER=unix:$tmp/pulse-native
  echo "PulseAudio null sink, stream closing after 4 s of silence (the default):"
  JACK_DEFAULT_SERVER=none "$bench" idle 20 2>/dev/null
  echo "PulseAudio null sink, stream kept open (for comparison):"
  CLEFSTORM_BENCH_KEEP_OPEN=1 JACK_DEFAULT_SERVER=none "$bench" idle 20 2>/dev/null
  echo "PulseAudio server process over the same runs:"
  awk '{printf "  pulseaudio utime+stime %.2f s\n", ($14+$15)/100}' "/proc/$pid/stat"
  unset PULSE_SERVER
  stop_pid "$pid"
}

run_startup() {
  echo "no JACK server, no PulseAudio server:"
  PULSE_SERVER=unix:$tmp/none JACK_DEFAULT_SERVER=none "$bench" startup 2>/dev/null
  local name=cs-bench-stopped pid
  pid=$(start_jack "$name" 256) && {
    pids+=("$pid"); kill -STOP "$pid"
    echo "SIGSTOPped JACK server:"
    PULSE_SERVER=unix:$tmp/none JACK_DEFAULT_SERVER=$name "$bench" startup 2>/dev/null
    stop_pid "$pid"
  }
  if ensure_pulseaudio && pid=$(start_pulse); then
    pids+=("$pid"); kill -STOP "$pid"
    echo "SIGSTOPped PulseAudio server:"
    PULSE_SERVER=unix:$tmp/pulse-native JACK_DEFAULT_SERVER=none "$bench" startup 2>/dev/null
    stop_pid "$pid"
  fi
}

for mode in "${modes[@]}"; do
  case $mode in
  latency) run_latency ;;
  idle) run_idle ;;
  startup) run_startup ;;
  *) echo "unknown mode $mode"; exit 2 ;;
  esac
done
