#!/usr/bin/env bash
# Starts or stops the tests' JACK server (dummy driver, no sound card needed).
# usage: jack-server.sh start|stop NAME PIDFILE
set -u
cmd=$1 name=$2 pidfile=$3
export JACK_NO_START_SERVER=1
case $cmd in
start)
  if [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null; then
    kill "$(cat "$pidfile")" 2>/dev/null; sleep 0.3
  fi
  rm -f "$pidfile"
  # With no JACK server running anywhere, whatever JACK's shared registry
  # still lists are servers that died without cleaning up: clear them, or
  # they take the few slots it has.
  if ! pgrep -x 'jackd|jackdbus' >/dev/null; then
    find /dev/shm -maxdepth 1 \( -name 'jack-*' -o -name 'jack_*' \) -user "$(id -u)" -delete 2>/dev/null
  fi
  setsid jackd --no-realtime -n "$name" -d dummy -r 48000 -p 256 \
    >"$pidfile.log" 2>&1 </dev/null &
  echo $! >"$pidfile"
  for _ in $(seq 1 100); do
    if jack_wait -s "$name" -c 2>/dev/null | grep -qx running; then
      echo "JACK server $name running (pid $(cat "$pidfile"))"
      exit 0
    fi
    sleep 0.05
  done
  echo "JACK server $name did not start:"; cat "$pidfile.log"
  if grep -q "Too many servers" "$pidfile.log"; then
    echo "JACK's server registry is full of servers that ended without cleaning up."
    echo "Stop every jackd process and remove /dev/shm/jack* to clear it."
  fi
  exit 1 ;;
stop)
  [ -f "$pidfile" ] || exit 0
  pid=$(cat "$pidfile")
  # A server killed outright keeps its registry slot, and JACK has only a few.
  kill -CONT "$pid" 2>/dev/null
  kill "$pid" 2>/dev/null
  for _ in $(seq 1 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  kill -9 "$pid" 2>/dev/null
  rm -f "$pidfile"
  exit 0 ;;
esac
