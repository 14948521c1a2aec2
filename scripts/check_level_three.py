#!/usr/bin/env python3
"""Checks the dumps of a level-three play-through (scripts/level_three_script.py).

Usage: check_level_three.py OUT_DIR PREFIX WRITABLE_DIR

Every game-scene dump shows its level layer; a shape was chosen; all five nails came back from the
close-up flattened (polish, pattern and decoration sprites) and the thumb shows the hidden nail's copy;
the bar is full once the lamp has run; the photo stage offers the camera button; and the photo saved
from the photo screen is a PNG in the writable folder.
"""
import glob
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from level_three_script import SHOOT  # noqa: E402


def load(out, name):
    with open(os.path.join(out, name + ".json")) as f:
        return json.load(f)


def walk(node, visible=True):
    visible = visible and node.get("visible", True)
    yield node, visible
    for child in node.get("children", []):
        yield from walk(child, visible)


def find(tree, **want):
    return [n for n, _ in walk(tree) if all(n.get(k) == v for k, v in want.items())]


def level_bar(tree):
    for level in find(tree, name="levelLayer"):
        for node, _ in walk(level):
            if node.get("type") == "FillSprite":
                return node["percentage"]
    raise AssertionError("no heart bar in the level")


def inside(box, point):
    x, y, w, h = box
    return x <= point[0] <= x + w and y <= point[1] <= y + h


def main():
    out, prefix, writable = sys.argv[1], sys.argv[2], sys.argv[3]
    for path in sorted(glob.glob(os.path.join(out, "*.json"))):
        dump = json.load(open(path))
        if dump["scene"] == "GameScene":
            assert find(dump["tree"], name="levelLayer"), os.path.basename(path) + ": a game scene with no level"

    shape = load(out, prefix + "02_shape")["tree"]
    frames = {n.get("frame") for n in find(shape, name="nailFlash")}
    assert frames == {"meijia_fangyuan_1.png", "muzhi_fangyuan_1.png"}, frames

    nails = load(out, prefix + "04_five_nails")
    assert nails["scene"] == "GameScene", nails["scene"]
    shown = [n for n, visible in walk(nails["tree"]) if n.get("name") == "nailFlash" and visible]
    assert sorted(n["tag"] for n in shown) == [1, 2, 3, 4, 5], [n["tag"] for n in shown]
    for nail in shown:
        names = {c.get("name") for c, _ in walk(nail)}
        assert {"showSp", "figureShowSp", "decorateSp"} <= names, (nail["tag"], names)
    assert abs(level_bar(nails["tree"]) - 600.0 / 7.0) < 0.01, level_bar(nails["tree"])

    dried = load(out, prefix + "06_dried")
    assert level_bar(dried["tree"]) == 100.0, level_bar(dried["tree"])
    assert not find(dried["tree"], name="stopWatch") and not find(dried["tree"], name="uitravioletBg")

    assert find(load(out, prefix + "07_finish")["tree"], name="finishLayer")
    stage = load(out, prefix + "08_photo_stage")
    assert not find(stage["tree"], name="finishLayer")
    assert [v for n, v in walk(stage["tree"]) if n.get("name") == "cameraBtn"] == [True]

    screen = load(out, prefix + "09_photo_screen")
    assert find(screen["tree"], name="cameraLayer"), "the camera button opens the photo screen"
    saved = load(out, prefix + "10_photo_saved")
    shoot = [n for n in find(screen["tree"], frame="paizhao_3.png")]
    assert shoot, "no shoot button on the photo screen"
    assert inside(shoot[0]["world"], SHOOT), ("the shoot button is not where the demo taps", shoot[0]["world"])
    photo = saved["settings"].get("preSaveImageFile", "")
    assert photo and os.path.basename(photo).endswith(".png"), saved["settings"]
    path = os.path.join(writable, os.path.basename(photo))
    with open(path, "rb") as f:
        assert f.read(8) == b"\x89PNG\r\n\x1a\n", path


if __name__ == "__main__":
    main()
