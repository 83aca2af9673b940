#!/usr/bin/env bash
# Installs what building, running and testing the game needs from Debian's
# packages (only what is missing), then configures and builds.
# usage: scripts/setup.sh [--tests]
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-qpa-plugins libqt6printsupport6
  librtmidi-dev libfluidsynth-dev libjack-jackd2-dev timgm6mb-soundfont
  fonts-noto-core fonts-comic-neue)
if [ "${1:-}" = "--tests" ]; then
  packages+=(xvfb xauth imagemagick jackd2 xdotool desktop-file-utils appstream)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

[ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
