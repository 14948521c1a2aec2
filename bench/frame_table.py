#!/usr/bin/env python3
"""Markdown table of game_bench results: one row per screen, savings off (0) and all on (7) side by side.

    build/bench/game_bench --benchmark_repetitions=3 --benchmark_enable_random_interleaving=true \\
        --benchmark_out=frames.json --benchmark_out_format=json
    python3 bench/frame_table.py frames.json

Medians over the repetitions; overdraw, offscreen and stencil are exact (they do not vary).
"""
import json
import re
import statistics
import sys
from collections import defaultdict


def main(path):
    runs = json.load(open(path))["benchmarks"]
    rows = defaultdict(lambda: defaultdict(list))
    labels = {}
    # Each repetition, or only the medians when the run kept aggregates only.
    repetitions = [r for r in runs if r.get("run_type") != "aggregate"]
    chosen = repetitions or [r for r in runs if r.get("aggregate_name") == "median"]
    for run in chosen:
        if run.get("error_occurred"):
            continue
        m = re.match(r"Screen/(\w+)/savings:(\d)", run["name"])
        if not m:
            continue
        screen, savings = m.group(1), int(m.group(2))
        for key in ("frame_ms", "process_cpu_ms", "cpu_ms", "draw_calls", "overdraw", "offscreen", "stencil"):
            rows[screen][(savings, key)].append(run[key])
        if savings == 7 and run.get("label"):
            labels[screen] = run["label"]
    med = lambda screen, savings, key: statistics.median(rows[screen][(savings, key)])
    bits = sorted({savings for screen in rows for savings, _ in rows[screen]})
    each = lambda screen, key: " / ".join(f"{med(screen, b, key):.1f}" for b in bits)
    names = " / ".join(str(b) for b in bits)
    print(f"| screen | frame ms, savings {names} | all-thread CPU ms, savings {names} | main-thread CPU ms |"
          " draw calls | overdraw | offscreen | stencil |")
    print("|---|---|---|---|---|---|---|---|")
    for screen in rows:
        print(f"| {screen} | {each(screen, 'frame_ms')} | {each(screen, 'process_cpu_ms')} "
              f"| {med(screen, 7, 'cpu_ms'):.2f} | {med(screen, 7, 'draw_calls'):.0f} "
              f"| {med(screen, 7, 'overdraw'):.2f} | {med(screen, 7, 'offscreen'):.2f} "
              f"| {med(screen, 7, 'stencil'):.2f} |")
    print()
    print("| screen | nodes that shade most (multiples of the frame's pixels) |")
    print("|---|---|")
    for screen, label in labels.items():
        print(f"| {screen} | {label} |")


if __name__ == "__main__":
    main(sys.argv[1])
