#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), then configures and builds.
# Usage: scripts/setup.sh [build-dir] [extra cmake args...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
shift || true

packages=(
    build-essential cmake ninja-build pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    libsdl2-dev libsdl2-mixer-dev
    libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
    libpng-dev libjpeg-dev zlib1g-dev
    libfreetype-dev libharfbuzz-dev
    libcurl4-openssl-dev ca-certificates openssl libtinyxml2-dev nlohmann-json3-dev
    default-jdk-headless
    python3 python3-cairo python3-numpy sox
    fonts-wqy-microhei fonts-dejavu-core fontconfig libjpeg-turbo-progs
)
# The sanitizer build also builds the fuzz targets, which need clang and its libFuzzer runtime.
if [ "${SANITIZE:-0}" = 1 ]; then
    packages+=(clang libclang-rt-dev)
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    sudo_cmd=""
    [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo_cmd apt-get update -qq
    $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs="$(nproc)"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "$@" >/dev/null
cmake --build "$build" -j "$jobs"
