#!/usr/bin/env bash
# Installs what is missing, builds, and plays: a window where there is a display,
# otherwise the bundled demo headless, writing screenshots to out/demo/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
echo "play: first the Debian packages building and playing need (compiler, SDL2, Mesa, fonts, Python drawing"
echo "play: tools); setup lists the missing ones and installs only those, through sudo unless run as root"
bash "$root/scripts/setup.sh" --play "$build"
exe="$build/app/nailspa"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$exe" "$@"
fi
# A fresh player each time, so the demo plays the same road.
rm -rf "$root/out/demo/writable"
mkdir -p "$root/out/demo"
echo "play: no display; playing the demo headless, screenshots go to $root/out/demo"
"$exe" --headless --seed 7 --script "$root/app/demo/demo.script" --shots "$root/out/demo" --writable "$root/out/demo/writable" "$@"
# Level three from a stored progress with enough hearts to unlock it on screen.
rm -rf "$root/out/demo/level_three"
mkdir -p "$root/out/demo/level_three/writable"
cp "$root/app/demo/level_three_settings.json" "$root/out/demo/level_three/writable/settings.json"
"$exe" --headless --seed 7 --script "$root/app/demo/level_three.script" --shots "$root/out/demo/level_three" \
    --writable "$root/out/demo/level_three/writable" "$@"
# Level four from a stored progress with enough hearts to unlock it on screen.
rm -rf "$root/out/demo/level_four"
mkdir -p "$root/out/demo/level_four/writable"
cp "$root/app/demo/level_four_settings.json" "$root/out/demo/level_four/writable/settings.json"
"$exe" --headless --seed 7 --script "$root/app/demo/level_four.script" --shots "$root/out/demo/level_four" \
    --writable "$root/out/demo/level_four/writable" "$@"
echo "play: demo finished; screenshots in $root/out/demo"
