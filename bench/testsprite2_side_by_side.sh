#!/usr/bin/env bash
# N moving 32 x 32 sprites at 768 x 1280 on the same software rasteriser: SDL's testsprite2 (Debian's
# libsdl2-tests, GLES2 renderer, made to finish every frame like the benchmark) against the engine's
# sprite benchmark (wait policy, every saving on) and the fill-rate floor under it (the same pixels as
# a few large quads, bench/FloorBench.cpp), in alternating rounds. Prints each round's frames per second
# and the ratios, then the medians per size, and the load average before and after.
#   bench/testsprite2_side_by_side.sh [BUILD_DIR] [SPRITES[,SPRITES...]] [SECONDS_PER_ROUND] [ROUNDS]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
sizes="${2:-10000}"
seconds="${3:-12}"
rounds="${4:-5}"
sdltests=/usr/libexec/installed-tests/SDL2
[ -x "$sdltests/testsprite2" ] || { echo "needs testsprite2: apt-get install libsdl2-tests" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cc -shared -fPIC -O2 -o "$work/libfinishonswap.so" "$root/bench/FinishOnSwap.c" \
    -Wl,--no-as-needed -lEGL -lGLESv2 -ldl

# Frames per second and all-thread CPU ms a frame of one engine benchmark.
engine_run() {
    "$build/bench/engine_bench" --benchmark_filter="$1" --benchmark_min_time="$((seconds / 2))" \
        --benchmark_format=json > "$work/engine.json" 2>/dev/null
    python3 -c 'import json,sys; b=json.load(open(sys.argv[1]))["benchmarks"][0]
print(b["items_per_second"], b["process_cpu_ms"])' "$work/engine.json"
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
: > "$work/rounds.txt"
for round in $(seq 1 "$rounds"); do
    for sprites in ${sizes//,/ }; do
        # testsprite2 prints its rate every few seconds until stopped; the last print covers steady state.
        (cd "$sdltests" && SDL_VIDEODRIVER=offscreen SDL_VIDEO_EGL_DRIVER="$work/libfinishonswap.so" \
            timeout "$seconds" ./testsprite2 --renderer opengles2 --geometry 768x1280 "$sprites" \
            > "$work/sdl.txt" 2>&1) || true
        sdl=$(grep -o '[0-9.]* frames per second' "$work/sdl.txt" | tail -1 | cut -d' ' -f1)
        read -r engine engine_cpu < <(engine_run "BM_SpriteFrame/sprites:$sprites/pipelined:0/savings:7/")
        read -r floor floor_cpu < <(engine_run "BM_FloorFrame/sprites:$sprites/savings:7/")
        echo "$sprites $sdl $engine $engine_cpu $floor $floor_cpu" >> "$work/rounds.txt"
        python3 -c 'import sys; n,s,e,ec,f,fc=map(float,sys.argv[1:])
print(f"round {int(sys.argv[7])} sprites {int(n)}: testsprite2 {s:6.1f} fps, engine {e:6.1f} fps ({ec:.1f} ms CPU),"
      f" floor {f:6.1f} fps ({fc:.1f} ms CPU); engine/testsprite2 {e/s:.2f}, engine/floor {e/f:.2f}")' \
            "$sprites" "$sdl" "$engine" "$engine_cpu" "$floor" "$floor_cpu" "$round"
    done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$work/rounds.txt" <<'PY'
import collections, statistics, sys
rows = collections.defaultdict(list)
for line in open(sys.argv[1]):
    n, s, e, ec, f, fc = map(float, line.split())
    rows[int(n)].append((s, e, ec, f, fc))
print("| sprites | testsprite2 fps | engine fps | floor fps | engine CPU ms | floor CPU ms | engine/testsprite2 | engine/floor | testsprite2/floor |")
print("|---|---|---|---|---|---|---|---|---|")
for n, r in sorted(rows.items()):
    med = lambda f: statistics.median(f(x) for x in r)
    print(f"| {n} | {med(lambda x: x[0]):.1f} | {med(lambda x: x[1]):.1f} | {med(lambda x: x[3]):.1f} | "
          f"{med(lambda x: x[2]):.1f} | {med(lambda x: x[4]):.1f} | {med(lambda x: x[1] / x[0]):.2f} | "
          f"{med(lambda x: x[1] / x[3]):.2f} | {med(lambda x: x[0] / x[3]):.2f} |")
PY
