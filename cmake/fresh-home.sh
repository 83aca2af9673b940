#!/usr/bin/env bash
# Runs a test with an empty home folder, so no settings or data are left from
# an earlier run. usage: fresh-home.sh HOME_DIR COMMAND...
set -eu
rm -rf "$1"
mkdir -p "$1/config" "$1/data"
shift
exec "$@"
