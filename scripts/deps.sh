#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need (only the missing ones).
set -euo pipefail
packages=(cmake ninja-build g++ clang libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev
          libsqlite3-dev libxml2-dev libgumbo-dev liburiparser-dev pkg-config ccache libpng-dev libfreetype-dev fonts-dejavu-core
          libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libfluidsynth-dev timgm6mb-soundfont
          libsdl2-dev espeak-ng xvfb xauth)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=""
  [ "$(id -u)" = 0 ] || sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi
