#!/usr/bin/env bash
# Brings a fresh Debian 12 machine to where Glimpso builds, runs and tests.
# Idempotent: installs only what is missing. Needs root (apt only).
set -euo pipefail
source "$(dirname "$0")/lib/runs-32bit.sh"
source "$(dirname "$0")/lib/apt-packages.sh"

packages=(
  cmake ninja-build g++ pkg-config python3
  googletest libgtest-dev libbenchmark-dev libjpeg62-turbo-dev libminizip-dev
  clang-14 libclang-rt-14-dev clang-format
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix binutils-mingw-w64-x86-64 binutils-mingw-w64-i686 nasm
  libz-mingw-w64-dev
  wine64 xvfb xdotool x11-utils xauth imagemagick fonts-liberation xserver-xephyr libimage-exiftool-perl tzdata
  gpsbabel libfaketime
  dpkg-dev nsis python3-yaml ccache
)

install_missing_packages setup "${packages[@]}" || exit 1

# Wine's 32-bit loader, for the tests of the 32-bit build, where the machine runs 32-bit programs:
# it makes wine64 start a 32-bit exe in a 64-bit prefix. Its packages come from the i386
# architecture (about 30 s to install).
if ! dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q 'install ok installed'; then
  if ! machine_runs_32bit_programs; then
    echo "setup: this machine runs no 32-bit programs: wine32 left out, the 32-bit build is built but not tested"
  elif [ "$(id -u)" -ne 0 ]; then
    echo "setup: need root to install wine32:i386 (for the tests of the 32-bit build)" >&2
    exit 1
  else
    export DEBIAN_FRONTEND=noninteractive
    dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends wine32:i386
  fi
fi

# libjpeg-turbo's and minizip's sources for the MinGW builds come from Debian's source packages.
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -E 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >/etc/apt/sources.list.d/debian-src.sources
    apt-get update -qq
  fi
fi
