#!/usr/bin/env bash
# Every number of docs/frame-cost.md in one run on this machine: the sprites beside testsprite2 and the
# fill-rate floor, the sprite savings, every screen at savings 0 / 7 / 15, level three, the cold start
# and the frames around a photo save. The load average and the CPU are printed before and after, since the machine may be shared.
#   bench/frame_cost_run.sh [BUILD_DIR] [OUT_DIR]
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
out="${2:-$(mktemp -d)}"
mkdir -p "$out"
load() { echo "$1: $(date -u +%FT%TZ), load average $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"; }

{
    load "start"
    grep -m1 'model name' /proc/cpuinfo
    echo "## sprites, floor and testsprite2"
    "$root/bench/testsprite2_side_by_side.sh" "$build" 1000,10000,50000 12 3
    load "after the sprites"

    echo "## sprite savings"
    "$build/bench/engine_bench" \
        --benchmark_filter='BM_SpriteFrame/sprites:(1000|10000)/pipelined:0/|BM_SpriteFrame/sprites:10000/pipelined:1/' \
        --benchmark_repetitions=2 --benchmark_enable_random_interleaving=true \
        --benchmark_out="$out/sprites.json" --benchmark_out_format=json > /dev/null
    python3 - "$out/sprites.json" <<'PY'
import collections, json, statistics, sys
rows = collections.defaultdict(list)
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("run_type") != "aggregate":
        rows[b["run_name"]].append((b["items_per_second"], b["process_cpu_ms"], b["cpu_ms"]))
for name, r in rows.items():
    fps, cpu, main = (statistics.median(x[i] for x in r) for i in range(3))
    print(f"{name}: {fps:.1f} fps, {cpu:.1f} ms all-thread CPU, {main:.2f} ms main-thread CPU")
PY
    load "after the sprite savings"

    echo "## screens"
    "$build/bench/game_bench" --benchmark_filter='Screen/.*/savings:(0|7|15)/' --benchmark_min_time=0.3 \
        --benchmark_repetitions=2 --benchmark_enable_random_interleaving=true \
        --benchmark_out="$out/frames.json" --benchmark_out_format=json > "$out/screens.txt" 2>&1
    echo "game_bench status $?"
    grep 'game_bench:' "$out/screens.txt"
    python3 "$root/bench/frame_table.py" "$out/frames.json"
    load "after the screens"

    echo "## level three, the cold start and the photo save"
    "$build/bench/game_bench" --benchmark_filter='LevelThree|ColdStart|PhotoSaveFrames' --benchmark_min_time=0.5 \
        --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>&1 | grep -E '_median|game_bench:'
    load "end"
} 2>&1 | tee "$out/report.txt"
