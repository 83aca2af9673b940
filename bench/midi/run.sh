#!/usr/bin/env bash
# Runs the MIDI benchmarks against a JACK server of their own (dummy driver).
# usage: bench/midi/run.sh [build-dir]
set -u
build=${1:-build}
bin=$build/bin
export JACK_NO_START_SERVER=1 QT_QPA_PLATFORM=offscreen
export XDG_CONFIG_HOME=$(mktemp -d)
server=cs-bench-midi
jackd_pid=

start_server() {
  setsid jackd --no-realtime -n "$server" -d dummy -r 48000 -p 256 >/dev/null 2>&1 </dev/null &
  jackd_pid=$!
  for _ in $(seq 1 100); do
    [ "$(jack_wait -s "$server" -c 2>/dev/null)" = "running" ] && return 0
    sleep 0.05
  done
  echo "JACK server did not start"; return 1
}

stop_server() {
  [ -n "$jackd_pid" ] || return 0
  kill -CONT "$jackd_pid" 2>/dev/null
  kill "$jackd_pid" 2>/dev/null
  wait "$jackd_pid" 2>/dev/null
  jackd_pid=
}
trap 'stop_server; rm -rf "$XDG_CONFIG_HOME"' EXIT

startup_runs() {
  for gap in 0 0 0 300; do
    JACK_DEFAULT_SERVER=$1 "$bin/midi_startup_bench" "$gap" 2>/dev/null
    sleep 0.5   # let the server see the last run's clients go
  done
}

echo "== start-up, no JACK server"
startup_runs "$server-none"

start_server || exit 1
echo "== start-up, live JACK server"
startup_runs "$server"

echo "== latency, live JACK server (48000 Hz, period 256)"
JACK_DEFAULT_SERVER=$server "$bin/midi_latency_bench" 2>/dev/null

echo "== start-up, stopped (SIGSTOP) JACK server"
kill -STOP "$jackd_pid"
startup_runs "$server"
stop_server
