#!/usr/bin/env bash
# Plays level two to 100 % headless from a fresh player and checks that it got there: builds, runs
# app/demo/level_two.script with --start-level 2, writes a shot and a dump per stage to out/level_two/,
# then reads the dumps: the heart bar full, three hearts added on the finish screen, OK back to the
# level selection.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
out="${OUT_DIR:-$root/out/level_two}"
[ -x "$build/app/nailspa" ] || bash "$root/scripts/setup.sh" "$build"
rm -rf "$out"
mkdir -p "$out"
"$build/app/nailspa" --headless --start-level 2 --seed "${SEED:-7}" --script "$root/app/demo/level_two.script" \
    --shots "$out" --writable "$out/writable" "$@"
python3 - "$out" <<'PY'
import json, sys
out = sys.argv[1]
def state(stage):
    return json.load(open("%s/%s.json" % (out, stage)))
def find(node, pred):
    if pred(node):
        yield node
    for child in node.get("children", []):
        yield from find(child, pred)
def bar(stage):
    return next(find(state(stage)["tree"], lambda n: n.get("type") == "FillSprite")).get("percentage", 0.0)
stages = ["01_start", "02_mask_on", "03_mask_rubbing", "04_mask_rubbed_in", "05_cleaned", "06_cuticles",
          "07_clipping", "08_done"]
for stage in stages:
    print("level_two: %-17s heart bar %6.2f %%" % (stage, bar(stage)))
# Each task is a sixteenth: after the mask 1, the stains 6, the hangnails 11, all 16.
for stage, tasks in (("01_start", 0), ("04_mask_rubbed_in", 1), ("05_cleaned", 6), ("06_cuticles", 11),
                     ("08_done", 16)):
    if bar(stage) != 6.25 * tasks:
        sys.exit("level_two: the heart bar at %s is %s, not %s" % (stage, bar(stage), 6.25 * tasks))
start = state("01_start")["settings"].get("_totalHeratNum", 10)
finish = state("09_finish")
if finish["scene"] != "GameScene" or finish["settings"].get("_totalHeratNum") != start + 3:
    sys.exit("level_two: the finish screen gave %s hearts to %s" % (finish["settings"].get("_totalHeratNum"), start))
if state("10_levels")["scene"] != "LevelScene":
    sys.exit("level_two: OK led to %s, not the level selection" % state("10_levels")["scene"])
print("level_two: played to 100 %%, 3 hearts, back at the level selection; shots in %s" % out)
PY
