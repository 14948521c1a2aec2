#!/usr/bin/env bash
# Plays level three headless from a fresh player and checks it: builds, runs
# app/demo/level_three_start.script with --start-level 3 (a shape, five decorated nails, the lamp, finish,
# OK, the camera button, a photo), writes a shot and a dump per stage to out/level_three/, then checks the
# dumps with scripts/check_level_three.py.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
out="${OUT_DIR:-$root/out/level_three}"
[ -x "$build/app/nailspa" ] || bash "$root/scripts/setup.sh" "$build"
rm -rf "$out"
mkdir -p "$out"
"$build/app/nailspa" --headless --start-level 3 --seed "${SEED:-7}" --script "$root/app/demo/level_three_start.script" \
    --shots "$out" --writable "$out/writable" "$@" 2>/dev/null
python3 "$root/scripts/check_level_three.py" "$out" "" "$out/writable"
echo "level_three: decorated, dried and photographed; shots in $out"
