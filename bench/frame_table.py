#!/usr/bin/env python3
"""Markdown tables of game_bench results: one row per screen, each savings value side by side.

    build/bench/game_bench --benchmark_filter='Screen/.*/savings:(0|7|15)/' --benchmark_min_time=0.3 \\
        --benchmark_repetitions=2 --benchmark_enable_random_interleaving=true \\
        --benchmark_out=frames.json --benchmark_out_format=json
    python3 bench/frame_table.py frames.json

Every column shows the savings values found in the file, lowest first (0: the renderer with no pixel
saving, as before them; 15: all, as the game runs). Medians over the repetitions; draw calls, overdraw,
offscreen and stencil are exact (they do not vary between repetitions).
"""
import json
import re
import statistics
import sys
from collections import defaultdict

KEYS = ("frame_ms", "process_cpu_ms", "cpu_ms", "draw_calls", "overdraw", "offscreen", "stencil")


def order(screen):
    """The order a player meets the screens: home, selection, the levels, then the rest."""
    first = {"home": 0, "level_selection": 1}
    level = re.match(r"level_(\d+)(_tool)?$", screen)
    if screen in first:
        return (first[screen], 0, screen)
    if level:
        return (2, int(level.group(1)) * 2 + (1 if level.group(2) else 0), screen)
    return (3, 0, screen)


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
        m = re.match(r"Screen/(\w+)/savings:(\d+)", run["name"])
        if not m:
            continue
        screen, savings = m.group(1), int(m.group(2))
        for key in KEYS:
            rows[screen][(savings, key)].append(run[key])
        labels[(screen, savings)] = run.get("label", "")
    bits = sorted({savings for screen in rows for savings, _ in rows[screen]})
    screens = sorted(rows, key=order)
    last = bits[-1]

    def med(screen, savings, key):
        values = rows[screen][(savings, key)]
        return statistics.median(values) if values else float("nan")

    def each(screen, key, digits):
        return " / ".join(f"{med(screen, b, key):.{digits}f}" for b in bits)

    names = " / ".join(str(b) for b in bits)
    print(f"| screen | frame ms | all-thread CPU ms | main-thread CPU ms | draw calls | overdraw | offscreen "
          f"| stencil |")
    print("|---|---|---|---|---|---|---|---|")
    print(f"| savings | {names} | {names} | {last} | {names} | {names} | {names} | {names} |")
    for screen in screens:
        print(f"| {screen} | {each(screen, 'frame_ms', 1)} | {each(screen, 'process_cpu_ms', 1)} "
              f"| {med(screen, last, 'cpu_ms'):.2f} | {each(screen, 'draw_calls', 0)} "
              f"| {each(screen, 'overdraw', 2)} | {each(screen, 'offscreen', 2)} | {each(screen, 'stencil', 2)} |")
    print()
    print(f"| screen | nodes that shade most, savings {last} (multiples of the frame's pixels) |")
    print("|---|---|")
    for screen in screens:
        print(f"| {screen} | {labels.get((screen, last), '')} |")


if __name__ == "__main__":
    main(sys.argv[1])
