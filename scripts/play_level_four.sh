#!/usr/bin/env bash
# Plays level four headless from a fresh player and checks it: builds, runs app/demo/level_four_start.script
# with --start-level 4 (a ring, a bracelet, tattoos and a backdrop, next, OK, the camera button, the shoot
# button), writes a shot and a dump per stage to out/level_four/, then reads the dumps: the heart bar must be
# full once the hand is dressed, and the photo must be a PNG of the window in the writable folder.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
out="${OUT_DIR:-$root/out/level_four}"
[ -x "$build/app/nailspa" ] || bash "$root/scripts/setup.sh" "$build"
rm -rf "$out"
mkdir -p "$out"
"$build/app/nailspa" --headless --start-level 4 --seed "${SEED:-7}" --script "$root/app/demo/level_four_start.script" \
    --shots "$out" --writable "$out/writable" "$@"
python3 "$root/scripts/check_level_four.py" "$out" ""
