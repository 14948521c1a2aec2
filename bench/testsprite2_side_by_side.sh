#!/usr/bin/env bash
# N moving 32 x 32 sprites at 768 x 1280 on the same software rasteriser: SDL's testsprite2 (Debian's
# libsdl2-tests, GLES2 renderer, made to finish every frame like the benchmark) against the engine's
# sprite benchmark (wait policy, every saving on), in alternating rounds. Prints each round's frames per
# second and their ratio, then the median ratio.
#   bench/testsprite2_side_by_side.sh [BUILD_DIR] [SPRITES] [SECONDS_PER_ROUND] [ROUNDS]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
sprites="${2:-10000}"
seconds="${3:-12}"
rounds="${4:-5}"
sdltests=/usr/libexec/installed-tests/SDL2
[ -x "$sdltests/testsprite2" ] || { echo "needs testsprite2: apt-get install libsdl2-tests" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cc -shared -fPIC -O2 -o "$work/libfinishonswap.so" "$root/bench/FinishOnSwap.c" \
    -Wl,--no-as-needed -lEGL -lGLESv2 -ldl

ratios=()
for round in $(seq 1 "$rounds"); do
    # testsprite2 prints its rate every few seconds until stopped; the last print covers steady state.
    (cd "$sdltests" && SDL_VIDEODRIVER=offscreen SDL_VIDEO_EGL_DRIVER="$work/libfinishonswap.so" \
        timeout "$seconds" ./testsprite2 --renderer opengles2 --geometry 768x1280 "$sprites" \
        > "$work/sdl.txt" 2>&1) || true
    sdl=$(grep -o '[0-9.]* frames per second' "$work/sdl.txt" | tail -1 | cut -d' ' -f1)
    "$build/bench/engine_bench" --benchmark_filter="BM_SpriteFrame/sprites:$sprites/pipelined:0/savings:7/" \
        --benchmark_min_time="$((seconds / 2))" --benchmark_format=json > "$work/engine.json" 2>/dev/null
    engine=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["benchmarks"][0]["items_per_second"])' \
        "$work/engine.json")
    ratio=$(python3 -c "print(f'{$engine / $sdl:.2f}')")
    printf 'round %d: testsprite2 %6.1f fps, engine %6.1f fps, ratio %s\n' "$round" "$sdl" "$engine" "$ratio"
    ratios+=("$ratio")
done
python3 -c 'import statistics,sys; print("median ratio", statistics.median(map(float, sys.argv[1:])))' "${ratios[@]}"
