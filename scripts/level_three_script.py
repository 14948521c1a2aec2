#!/usr/bin/env python3
"""Writes app/demo/level_three.script and level_three_start.script: level three on the 768 x 1280 frame.

level_three.script starts from a stored progress with enough hearts (app/demo/level_three_settings.json,
copied into the writable folder first): home screen, level selection, level three unlocked on screen with
hearts, then the level. level_three_start.script is the level alone (--start-level 3). The level: a nail
shape chosen, every nail opened in the close-up and given a polish colour rubbed on, a pattern, a sticker
and two ornaments, the nails dried under the lamp, finish, OK, the camera button and a saved photo. A shot
and a dump at each stage.

The geometry is the level's (design units, y up): a 580 x 760 hand centred at (384, 524.8), the tray
buttons at y 94, the top bar's buttons at y 1219; in the close-up the nail (260 x 340) is centred at
(384, 823) and an open panel's cards lie at y 276, 148 apart, the middle card at x 384.
"""
import sys

from level_one_script import FPS, Script

HAND_X, HAND_Y, HAND_W, HAND_H = 384.0, 0.41 * 1280, 580.0, 760.0
NAILS = [(0.0641, 0.7409), (0.312, 0.9144), (0.51, 0.9612), (0.7223, 0.8878), (0.9361, 0.5502)]
SHAPES = [(fx * 768.0, 94.0) for fx in (0.22, 0.36, 0.5, 0.64, 0.78)]
TOOLS = [(fx * 768.0, 94.0) for fx in (0.2, 0.4, 0.6, 0.8)]  # polish, pattern, sticker, ornament
POLISH, PATTERN, STICKER, ORNAMENT = range(4)
CARDS = [12, 8, 9, 8]
CARD_Y = 276.0
CARD_STEP = 148.0
MIDDLE_X = 384.0
START_MIDDLE = 2
NAIL_X, NAIL_Y, NAIL_W, NAIL_H = 384.0, 823.0, 221.0, 292.0

# The top bar: level home / close-up back at 0.18, apply to all 0.32, next / wipe / finish 0.82.
BACK = (0.18 * 768.0, 1219.0)
NEXT = (0.82 * 768.0, 1219.0)
LAMP = (384.0, 100.0)

# Screens before and after the level (design units).
START = (384.0, 230.0)
LEVEL_THREE = (549.0, 650.0)
UNLOCK_OK = (512.0, 450.0)
FINISH_OK = (384.0, 94.0)
CAMERA = (384.0, 94.0)
# The photo screen's shoot button, below the right corner of its frame centred on the window.
SHOOT = (597.0, 156.2)

# What each finger gets: polish colour, pattern, sticker, ornament (card indices).
LOOKS = [(6, 3, 0, 0), (7, 4, 4, 1), (9, 2, 3, 5), (0, 6, 6, 2), (3, 5, 1, 6)]
ROUND_SQUARE = 2  # the shape picked: "fangyuan"


def hand(fx, fy):
    return (HAND_X + (fx - 0.5) * HAND_W, HAND_Y + (fy - 0.5) * HAND_H)


def on_nail(fx, fy):
    """A point of the close-up nail as fractions of it (0, 0 bottom left)."""
    return (NAIL_X + (fx - 0.5) * NAIL_W, NAIL_Y + (fy - 0.5) * NAIL_H)


def tap(s, point, settle=0.5):
    s.at("down", point)
    s.wait(0.1)
    s.at("up", point)
    s.wait(settle)


def rub(s, rows, x0=0.02, x1=0.98, y0=0.04, y1=0.96, step=20.0):
    """One stroke in rows across the nail, a move every frame."""
    points = []
    for i in range(rows):
        fy = y0 + (y1 - y0) * i / max(rows - 1, 1)
        row = [on_nail(x0, fy), on_nail(x1, fy)]
        points += row if i % 2 == 0 else row[::-1]
    here = points[0]
    s.at("down", here)
    s.wait(1.0 / FPS)
    for target in points[1:]:
        dx, dy = target[0] - here[0], target[1] - here[1]
        n = max(1, int((dx * dx + dy * dy) ** 0.5 / step))
        for i in range(1, n + 1):
            s.at("move", (here[0] + dx * i / n, here[1] + dy * i / n))
            s.wait(1.0 / FPS)
        here = target
    s.at("up", here)
    s.wait(0.2)


class CloseUp:
    """The close-up's panels keep their carousels between openings: remember where each row rests."""

    def __init__(self):
        self.middle = [START_MIDDLE] * 4
        self.panel = None

    def open_panel(self, s, category):
        if self.panel != category:
            tap(s, TOOLS[category], 0.35)
            self.panel = category

    def pick(self, s, category, card):
        """Tap cards beside the middle one until `card` rests there (a tap on the middle card also
        reports it)."""
        self.open_panel(s, category)
        while True:
            step = max(-2, min(2, card - self.middle[category]))
            tap(s, (MIDDLE_X + step * CARD_STEP, CARD_Y), 0.35)
            self.middle[category] += step
            if self.middle[category] == card:
                return


def decorate(s, closeup, finger, look, prefix, shots=False):
    colour, pattern, sticker, ornament = look
    tap(s, hand(*NAILS[finger - 1]), 0.4)
    if shots:
        s.stage(prefix + "close_up")
    closeup.pick(s, POLISH, colour)
    rub(s, 4, y1=0.5)
    if shots:
        s.stage(prefix + "mid_polish")
    rub(s, 4, y0=0.5)
    closeup.pick(s, PATTERN, pattern)
    closeup.pick(s, STICKER, sticker)
    closeup.pick(s, ORNAMENT, ornament)
    tap(s, on_nail(0.3, 0.75), 0.15)
    tap(s, on_nail(0.68, 0.4), 0.15)
    if shots:
        s.stage(prefix + "decorated")
    tap(s, BACK, 0.4)


def play_level_three(s, prefix=""):
    """The level from its first frame to the photo stage; stages are named with `prefix`."""
    s.stage(prefix + "01_start")
    tap(s, SHAPES[ROUND_SQUARE - 1], 0.8)
    s.stage(prefix + "02_shape")
    closeup = CloseUp()
    for finger in range(1, 6):
        decorate(s, closeup, finger, LOOKS[finger - 1], prefix + "03_nail_%d_" % finger, shots=finger == 1)
    s.stage(prefix + "04_five_nails")
    tap(s, NEXT, 0.8)
    tap(s, LAMP, 0.6)
    s.stage(prefix + "05_lamp")
    s.wait(4.2)
    s.stage(prefix + "06_dried")
    tap(s, NEXT, 3.0)
    s.stage(prefix + "07_finish")
    tap(s, FINISH_OK, 2.0)
    s.stage(prefix + "08_photo_stage")
    tap(s, CAMERA, 1.0)
    s.stage(prefix + "09_photo_screen")
    tap(s, SHOOT, 2.0)
    s.stage(prefix + "10_photo_saved")


def write(s, path):
    with open(path, "w") as f:
        f.write("\n".join(s.lines) + "\n")


def main():
    demo = "app/demo/level_three.script"
    start = "app/demo/level_three_start.script"
    if len(sys.argv) > 2:
        demo, start = sys.argv[1], sys.argv[2]

    s = Script()
    s.lines[0] = ("# Level three from a stored progress (level_three_settings.json in the writable folder): "
                  "nailspa --headless --script this")
    s.lines[1] = "# Written by scripts/level_three_script.py; frame pixels, origin top-left."
    s.stage("01_home")
    tap(s, START, 1.0)
    s.stage("02_levels")
    tap(s, LEVEL_THREE, 1.0)
    s.stage("03_unlock")
    tap(s, UNLOCK_OK, 1.5)
    play_level_three(s, "04_level_three_")
    s.emit("quit")
    write(s, demo)

    s = Script()
    s.lines[0] = "# Level three decorated, dried and photographed: nailspa --headless --start-level 3 --script this"
    s.lines[1] = "# Written by scripts/level_three_script.py; frame pixels, origin top-left."
    play_level_three(s)
    s.emit("quit")
    write(s, start)


if __name__ == "__main__":
    main()
