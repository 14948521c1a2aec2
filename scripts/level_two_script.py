#!/usr/bin/env python3
"""Writes app/demo/level_two.script: level two played to 100 % on the 768 x 1280 headless frame, then
next, the finish screen and OK back to the level selection.

The mask dropped on its point and rubbed in, the cleaner rubbed over each stain, the cuticle remover
pushed over each hangnail, the clipper brought to each overgrown nail. A shot and a dump after each stage.
A picked tool turns to -30 degrees and sits up and to the left of the finger; its working point is its
tip, so the finger goes where that tip lands on the target (see `finger_for`).
"""
import math
import sys

from level_one_script import FPS, HAND_X, HAND_Y, TRAY, Script, hand

MASK, CLEANER, REMOVER, CLIPPER = 11, 12, 13, 14
# In-use picture (width, height), where it is held beside the finger (widths), tip length (heights).
TOOLS = {
    MASK: ((110.0, 170.0), -0.7, 0.0),
    CLEANER: ((100.0, 200.0), -0.3, 0.0),
    REMOVER: ((60.0, 170.0), -0.7, 0.165),
    CLIPPER: ((80.0, 180.0), -0.7, 0.157),
}
HELD_ROTATION = -30.0
MASK_POINT = (0.5, 0.32)
STAINS = [(0.0684, 0.7225), (0.3165, 0.8999), (0.5102, 0.935), (0.7219, 0.8651), (0.9337, 0.5416)]
HANGNAILS = [(0.0936, 0.6948), (0.326, 0.8425), (0.5119, 0.8939), (0.7233, 0.8215), (0.9186, 0.508)]
LONG_NAILS = [(0.0481, 0.7688), (0.3104, 0.958), (0.5119, 1.0003), (0.7311, 0.9314), (0.9579, 0.5889)]
SETTLE = 0.6  # the picked tool has grown and turned after 0.3 s


def finger_for(tag, target):
    """Where the finger goes so that the settled tool's working point lies on target (design units)."""
    (w, h), hold_x, tip_k = TOOLS[tag]
    a = math.radians(HELD_ROTATION)
    tip = (math.sin(a) * tip_k * h, math.cos(a) * tip_k * h)
    return (target[0] - hold_x * w - tip[0], target[1] - 0.3 * h - tip[1])


def visit(s, tag, targets, moves):
    """Pick the tool, then for each target jump there and make `moves` small moves on it; lift."""
    s.at("down", TRAY[tag])
    s.wait(SETTLE)
    here = None
    for target in targets:
        x, y = finger_for(tag, target)
        for k in range(moves):
            here = (x + (2.0 if k % 2 else -2.0), y)
            s.at("move", here)
            s.wait(1.0 / FPS)
    s.at("up", here)
    s.wait(1.2)  # the tool flies home


def rub(s, seconds):
    """A finger rubbing round the middle of the hand, a move every frame."""
    s.at("down", (HAND_X, HAND_Y))
    s.wait(1.0 / FPS)
    here = (HAND_X, HAND_Y)
    for k in range(int(seconds * FPS)):
        a = k * 0.35
        here = (HAND_X + 120.0 * math.cos(a), HAND_Y + 90.0 * math.sin(a))
        s.at("move", here)
        s.wait(1.0 / FPS)
    s.at("up", here)
    s.wait(0.8)  # mask and cracks fade


def clip(s, target, shot=None):
    """The clipper brought to one nail; the finger lifts while the cut runs on by itself."""
    s.at("down", TRAY[CLIPPER])
    s.wait(SETTLE)
    here = finger_for(CLIPPER, target)
    s.at("move", here)
    s.wait(0.45)
    if shot:
        s.stage(shot)
    s.at("up", here)
    s.wait(1.6)  # the rest of the cut, then home


def play_level_two(s, prefix=""):
    """The level from its first frame to a full heart bar; stages are named with `prefix`."""
    s.stage(prefix + "01_start")
    visit(s, MASK, [hand(*MASK_POINT)], 3)
    s.stage(prefix + "02_mask_on")
    rub(s, 2.0)
    s.stage(prefix + "03_mask_rubbing")
    rub(s, 4.0)
    s.stage(prefix + "04_mask_rubbed_in")
    visit(s, CLEANER, [hand(*p) for p in STAINS], 40)
    s.stage(prefix + "05_cleaned")
    visit(s, REMOVER, [hand(*p) for p in HANGNAILS], 3)
    s.stage(prefix + "06_cuticles")
    for k, p in enumerate(LONG_NAILS):
        clip(s, hand(*p), prefix + "07_clipping" if k == 2 else None)
    s.stage(prefix + "08_done")


def main():
    from demo_script import FINISH_OK, NEXT, tap

    s = Script()
    s.lines[0] = "# Level two played to 100 % headless: nailspa --headless --start-level 2 --script this"
    s.lines[1] = "# Written by scripts/level_two_script.py; frame pixels, origin top-left."
    play_level_two(s)
    tap(s, NEXT, 3.0)
    s.stage("09_finish")
    tap(s, FINISH_OK, 2.0)
    s.stage("10_levels")
    s.emit("quit")
    out = sys.argv[1] if len(sys.argv) > 1 else "app/demo/level_two.script"
    with open(out, "w") as f:
        f.write("\n".join(s.lines) + "\n")


if __name__ == "__main__":
    main()
