#!/usr/bin/env python3
"""Writes app/demo/level_one.script: level one played to 100 % on the 768 x 1280 headless frame.

Soap over every wash point and across the hand, shower over the same, towel over every place a water drop
can fall, lotion dropped on its point and rubbed in. A shot and a dump after each stage.
The geometry is the level's: a 580 x 760 hand centred at (384, 524.8), the tray at y 94 in design units.
"""
import re
import sys

FRAME_H = 1280
FPS = 60.0
HAND_W, HAND_H = 580.0, 760.0
HAND_X, HAND_Y = 384.0, 0.41 * 1280
TRAY = {11: (153.6, 94.0), 12: (307.2, 94.0), 13: (460.8, 94.0), 14: (614.4, 94.0)}
WASH = [(0.0591, 0.7517), (0.3078, 0.9219), (0.5083, 0.9793), (0.7127, 0.9006), (0.9202, 0.5623),
        (0.4085, 0.5027), (0.2182, 0.4219), (0.6144, 0.4836), (0.8172, 0.3474), (0.6768, 0.69),
        (0.5208, 0.3346), (0.6831, 0.2134), (0.3024, 0.2921), (0.3305, 0.7027), (0.5021, 0.7134),
        (0.1308, 0.5751), (0.4272, 0.1666)]
DROPS = [(0.269, 0.415), (0.34, 0.67), (0.5, 0.6), (0.65, 0.5), (0.49, 0.41), (0.64, 0.31), (0.39, 0.3),
         (0.49, 0.25), (0.61, 0.18), (0.78, 0.27), (0.38, 0.46), (0.4, 0.15)]
LOTION = (0.5, 0.32)
LOTION_NOZZLE = 75.0  # half the bottle picture's height


def hand(fx, fy):
    return (HAND_X + (fx - 0.5) * HAND_W, HAND_Y + (fy - 0.5) * HAND_H)


def zigzag(rows, x0=0.15, x1=0.85, y0=0.15, y1=0.75):
    points = []
    for i in range(rows):
        fy = y0 + (y1 - y0) * i / max(rows - 1, 1)
        points += [hand(x0, fy), hand(x1, fy)] if i % 2 == 0 else [hand(x1, fy), hand(x0, fy)]
    return points


def stage_words(name):
    """'03_level_one_02_soaped' -> 'level one, soaped': a stage's name as a person reads it."""
    parts = [p for p in re.split(r"(?:^|_)\d+_", name) if p]
    return ", ".join(p.replace("_", " ") for p in parts)


class Script:
    def __init__(self):
        self.t = 1.0
        self.lines = ["# Level one played to 100 % headless: nailspa --headless --start-level 1 --script this",
                      "# Written by scripts/level_one_script.py; frame pixels, origin top-left."]

    def emit(self, command):
        self.lines.append("%.4f %s" % (self.t, command))

    def wait(self, seconds):
        self.t += seconds

    def at(self, command, point):
        x, y = point
        self.emit("%s %.1f %.1f" % (command, x, FRAME_H - y))

    def stroke(self, tag, points, step=12.0, hold=0.0):
        """Press the tray button, move through the points in steps of `step` units a frame, lift."""
        here = TRAY[tag]
        self.at("down", here)
        self.wait(1.0 / FPS + hold)
        for target in points:
            dx, dy = target[0] - here[0], target[1] - here[1]
            n = max(1, int((dx * dx + dy * dy) ** 0.5 / step))
            for s in range(1, n + 1):
                here = (here[0] + dx / n * 1.0, here[1] + dy / n * 1.0) if s < n else target
                self.at("move", here)
                self.wait(1.0 / FPS)
        self.at("up", here)
        self.wait(1.2)  # the tool flies home

    def stage(self, name, words=None):
        """A progress line (the runner prints it), then a shot and a dump named `name`."""
        self.emit("stage %s" % (words or stage_words(name)))
        self.emit("shot %s.png" % name)
        self.emit("dump %s.json" % name)
        self.wait(0.1)


def play_level_one(s, prefix=""):
    """The level from its first frame to a full heart bar; stages are named with `prefix`."""
    s.stage(prefix + "01_start")
    s.stroke(11, [hand(*p) for p in WASH] + zigzag(9))
    s.stage(prefix + "02_soaped")
    # Wide enough to reach the edge of the little finger, so no foam is left at its tip.
    s.stroke(12, [hand(*p) for p in WASH] + zigzag(18, 0.02, 0.98, 0.04, 0.94), step=8.0)
    s.wait(1.0)  # the drops fall
    s.stage(prefix + "03_rinsed")
    s.stroke(13, [hand(*p) for p in DROPS])
    s.stage(prefix + "04_dried")
    # The bottle grows to full size before it is brought over its point, nozzle first.
    lx, ly = hand(*LOTION)
    s.stroke(14, [(lx, ly - LOTION_NOZZLE)], step=1000.0, hold=0.6)
    s.wait(1.0)
    s.stage(prefix + "05_lotion")
    centre = (HAND_X, HAND_Y)
    s.at("down", centre)
    s.wait(2.0)
    s.at("up", centre)
    s.wait(0.5)
    s.stage(prefix + "06_done")


def main():
    s = Script()
    play_level_one(s)
    s.emit("quit")
    out = sys.argv[1] if len(sys.argv) > 1 else "app/demo/level_one.script"
    with open(out, "w") as f:
        f.write("\n".join(s.lines) + "\n")


if __name__ == "__main__":
    main()
