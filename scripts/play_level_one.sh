#!/usr/bin/env bash
# Plays level one to 100 % headless from a fresh player and checks that it got there: builds, runs
# app/demo/level_one.script with --start-level 1, writes a shot and a dump per stage to out/level_one/,
# then reads the last dump: the heart bar must be full and the next button pulsing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
out="${OUT_DIR:-$root/out/level_one}"
[ -x "$build/app/nailspa" ] || bash "$root/scripts/setup.sh" --play "$build"
rm -rf "$out"
mkdir -p "$out"
"$build/app/nailspa" --headless --start-level 1 --seed "${SEED:-7}" --script "$root/app/demo/level_one.script" \
    --shots "$out" --writable "$out/writable" "$@"
python3 - "$out" <<'PY'
import json, sys
out = sys.argv[1]
def find(node, pred):
    if pred(node):
        yield node
    for child in node.get("children", []):
        yield from find(child, pred)
stages = ["01_start", "02_soaped", "03_rinsed", "04_dried", "05_lotion", "06_done"]
for stage in stages:
    tree = json.load(open("%s/%s.json" % (out, stage)))["tree"]
    bar = next(find(tree, lambda n: n.get("type") == "FillSprite"))
    print("level_one: %-10s heart bar %5.1f %%" % (stage, bar.get("percentage", 0.0)))
last = json.load(open("%s/06_done.json" % out))["tree"]
bar = next(find(last, lambda n: n.get("type") == "FillSprite"))
if bar.get("percentage") != 100.0:
    sys.exit("level_one: the heart bar ends at %s, not 100" % bar.get("percentage"))
# Pulsing shows as a next button whose size differs from its size at the start.
def next_width(stage):
    tree = json.load(open("%s/%s.json" % (out, stage)))["tree"]
    return next(find(tree, lambda n: n.get("frame") == "anniu_xiayiye.png"))["world"][2]
if abs(next_width("06_done") - next_width("01_start")) < 0.5:
    sys.exit("level_one: the next button does not pulse")
print("level_one: played to 100 %%, the next button pulses; shots in %s" % out)
PY
