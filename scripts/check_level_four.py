#!/usr/bin/env python3
"""Reads the dumps of a level-four run (scripts/level_four_script.py): the heart bar after each stage,
full once every category is used, and the saved photo: a 768 x 1280 PNG in the writable folder, named by
"preSaveImageFile". Usage: check_level_four.py OUT_DIR STAGE_PREFIX"""
import json
import os
import struct
import sys

out, prefix = sys.argv[1], sys.argv[2]


def find(node, pred):
    if pred(node):
        yield node
    for child in node.get("children", []):
        yield from find(child, pred)


def state(stage):
    return json.load(open("%s/%s.json" % (out, stage)))


def bar(stage):
    tree = state(stage)["tree"]
    return next(find(tree, lambda n: n.get("type") == "FillSprite")).get("percentage", 0.0)


stages = ["01_start", "02_rings", "03_bracelet", "04_tattoos", "05_dressed"]
for stage in stages:
    print("level_four: %-12s heart bar %5.1f %%" % (stage, bar(prefix + stage)))
expected = [0.0, 7 / 27 * 100, 13 / 27 * 100, 20 / 27 * 100, 100.0]
for stage, want in zip(stages, expected):
    if abs(bar(prefix + stage) - want) > 0.01:
        sys.exit("level_four: the heart bar shows %s after %s, not %.2f" % (bar(prefix + stage), stage, want))
saved = state(sorted(n[:-5] for n in os.listdir(out) if n.endswith("09_photo_saved.json"))[0])
photo = saved["settings"].get("preSaveImageFile", "")
if not photo or not os.path.isfile(photo):
    sys.exit("level_four: no photo saved (preSaveImageFile = %r)" % photo)
png = open(photo, "rb").read()
if png[:8] != b"\x89PNG\r\n\x1a\n" or struct.unpack(">II", png[16:24]) != (768, 1280):
    sys.exit("level_four: %s is not a 768 x 1280 PNG" % photo)
print("level_four: dressed to 100 %%, photo %s; shots in %s" % (os.path.basename(photo), out))
