#!/usr/bin/env bash
# Installs the Debian packages a build needs (only those missing), then configures and builds.
# Usage: scripts/setup.sh [--play|--test] [build-dir] [extra cmake args...]
#   --play: what building and playing the game need, and only the game is built.
#   --test (the default): also the test suite's and the benchmarks' packages, and everything is built.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mode=test
case "${1:-}" in
--play) mode=play; shift ;;
--test) mode=test; shift ;;
esac
build="${1:-$root/build}"
shift || true

# Building and playing: compiler and tools, the engine's libraries, the resource generator's Python,
# fonts and encoders.
packages=(
    build-essential cmake ninja-build pkg-config
    libsdl2-dev libsdl2-mixer-dev
    libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
    libpng-dev libjpeg-dev zlib1g-dev
    libfreetype-dev libharfbuzz-dev
    libcurl4-openssl-dev ca-certificates openssl libtinyxml2-dev nlohmann-json3-dev
    python3 python3-cairo python3-numpy python3-fonttools sox
    fonts-wqy-microhei fonts-dejavu-core fontconfig libjpeg-turbo-progs
)
# Only for the suite and the benchmarks: test frameworks, the JDK the JNI bridge is tested against,
# and the validators of the installed desktop entry and metainfo.
test_packages=(
    libgtest-dev libgmock-dev libbenchmark-dev
    default-jdk-headless
    desktop-file-utils appstream
)
if [ "$mode" = test ]; then
    packages+=("${test_packages[@]}")
fi
# The sanitizer build also builds the fuzz targets, which need clang and its libFuzzer runtime.
if [ "${SANITIZE:-0}" = 1 ]; then
    packages+=(clang libclang-rt-dev)
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# Runs an apt-get command; while another package manager holds apt's lock (common just after a fresh
# install, when the system updates itself), says so once and tries again every few seconds.
said_waiting=0
apt_run() {
    local status out
    while true; do
        status=0
        out="$("$@" 2>&1)" || status=$?
        if [ "$status" -eq 0 ]; then
            return 0
        fi
        if ! grep -qi "could not get lock\|unable to acquire the dpkg frontend lock\|unable to lock" <<< "$out"; then
            printf '%s\n' "$out" >&2
            return "$status"
        fi
        if [ "$said_waiting" -eq 0 ]; then
            echo "setup: another program is installing packages (apt's lock is held); waiting for it to finish"
            said_waiting=1
        fi
        sleep "${APT_LOCK_RETRY_SECONDS:-5}"
    done
}

if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo > /dev/null 2>&1; then
            echo "setup: these Debian packages are missing: ${missing[*]}"
            echo "setup: installing them needs root; run this as root, then run this script again:"
            echo "    apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
            echo "setup: stopped: not root and no sudo, so nothing was installed" >&2
            exit 1
        fi
        sudo_cmd=(sudo)
    fi
    echo "setup: installing ${#missing[@]} missing Debian packages with apt-get${sudo_cmd:+ (through sudo)}: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt_run "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    apt_run "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs="$(nproc)"
if [ "$mode" = play ]; then
    echo "setup: building the game into $build (the first time takes a few minutes)"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
        -DNAILSPA_BUILD_TESTS=OFF -DNAILSPA_BUILD_BENCH=OFF "$@" >/dev/null
    cmake --build "$build" -j "$jobs" --target nailspa
else
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
        -DNAILSPA_BUILD_TESTS=ON -DNAILSPA_BUILD_BENCH=ON "$@" >/dev/null
    # The build runs the test programs to list their tests.
    source "$root/scripts/sanitizer_runs.sh"
    "${sanitized_run[@]}" cmake --build "$build" -j "$jobs"
fi
