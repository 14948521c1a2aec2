#!/usr/bin/env python3
"""Writes app/demo/level_four.script and level_four_start.script: level four on the 768 x 1280 frame.

level_four.script starts from a stored progress with enough hearts (app/demo/level_four_settings.json,
copied into the writable folder first): home screen, level selection, level four unlocked on screen with
hearts, then the level. level_four_start.script is the level alone (--start-level 4). The level: the hand dressed in every category -- rings chosen and dragged onto other fingers, a bracelet,
two tattoos (one dragged), a backdrop chosen by tap and changed by a flick -- next, the finish screen, OK,
the camera button and a saved photo. A shot and a dump at each stage.

The geometry is the level's (design units, y up): a 580 x 760 hand centred at (384, 524.8), the tray
buttons at y 94, an open panel's cards at y 276, 148 apart, the middle card at x 384.
"""
import sys

from level_one_script import FPS, Script

HAND_X, HAND_Y, HAND_W, HAND_H = 384.0, 0.41 * 1280, 580.0, 760.0
TRAY = [(153.6, 94.0), (307.2, 94.0), (460.8, 94.0), (614.4, 94.0)]  # rings, bracelets, tattoos, backdrops
RINGS, BRACELETS, TATTOOS, BACKDROPS = range(4)
CARD_Y = 276.0
CARD_STEP = 148.0
MIDDLE_X = 384.0
START_MIDDLE = 2
PLACES = [(0.2061, 0.4962), (0.1677, 0.5583), (0.3518, 0.5596), (0.3406, 0.6325), (0.4991, 0.5886),
          (0.4984, 0.6597), (0.6579, 0.5569), (0.6755, 0.6312), (0.8129, 0.3766), (0.85, 0.4455)]
TATTOO_SPOT = (0.5, 0.4)
EMPTY = (40.0, 700.0)  # beside the hand: closes an open panel

# Screens before and after the level (design units).
START = (384.0, 230.0)
LEVEL_FOUR = (225.0, 805.0)
UNLOCK_OK = (512.0, 450.0)
NEXT = (630.0, 1219.0)
FINISH_OK = (384.0, 94.0)
CAMERA = (384.0, 94.0)
SHOOT = (597.0, 156.2)


def hand(fx, fy):
    return (HAND_X + (fx - 0.5) * HAND_W, HAND_Y + (fy - 0.5) * HAND_H)


def tap(s, point, settle=0.5):
    s.at("down", point)
    s.wait(0.1)
    s.at("up", point)
    s.wait(settle)


def drag(s, start, end, step=10.0, hold=0.2):
    """Touch, follow a straight line at `step` units a frame, rest, lift."""
    s.at("down", start)
    s.wait(1.0 / FPS)
    dx, dy = end[0] - start[0], end[1] - start[1]
    n = max(1, int((dx * dx + dy * dy) ** 0.5 / step))
    for i in range(1, n + 1):
        s.at("move", (start[0] + dx * i / n, start[1] + dy * i / n))
        s.wait(1.0 / FPS)
    s.wait(hold)
    s.at("up", end)
    s.wait(1.0)


class Panels:
    """Which panel is open and which card each carousel has in the middle."""

    def __init__(self, s):
        self.s = s
        self.open = None
        self.middle = [START_MIDDLE] * 4

    def show(self, category):
        if self.open != category:
            tap(self.s, TRAY[category], 0.6)
            self.open = category

    def choose(self, category, card):
        """Taps the card where it is drawn; only the two cards either side of the middle show."""
        self.show(category)
        offset = card - self.middle[category]
        assert abs(offset) <= 2, (category, card, self.middle[category])
        tap(self.s, (MIDDLE_X + offset * CARD_STEP, CARD_Y), 0.6)
        self.middle[category] = card

    def flick(self, category):
        """A quick flick towards the later cards; the row glides on and rests on a card of its own choosing."""
        self.show(category)
        start = (MIDDLE_X + CARD_STEP, CARD_Y)
        self.s.at("down", start)
        self.s.wait(1.0 / FPS)
        for i in range(1, 4):
            self.s.at("move", (start[0] - 45.0 * i, CARD_Y))
            self.s.wait(1.0 / FPS)
        self.s.at("up", (start[0] - 135.0, CARD_Y))
        self.s.wait(1.0)
        self.middle[category] = None  # wherever it rested

    def close(self):
        tap(self.s, EMPTY, 0.6)
        self.open = None


def place(i):
    return hand(*PLACES[i])


def play_level_four(s, prefix=""):
    """The level from its first frame to a full heart bar; stages are named with `prefix`."""
    panels = Panels(s)
    s.stage(prefix + "01_start")
    # Rings: each choice puts a ring on the middle finger; three are moved on to other fingers.
    for card, finger_place in ((3, 2), (5, 6), (4, 8)):
        panels.choose(RINGS, card)
        drag(s, place(4), place(finger_place))
    panels.choose(RINGS, 2)
    s.stage(prefix + "02_rings")
    panels.choose(BRACELETS, 3)
    s.stage(prefix + "03_bracelet")
    panels.choose(TATTOOS, 2)
    panels.choose(TATTOOS, 4)
    panels.close()
    # The newest tattoo lies on top: move it towards the thumb side.
    drag(s, hand(*TATTOO_SPOT), hand(0.64, 0.3), step=6.0)
    s.stage(prefix + "04_tattoos")
    panels.choose(BACKDROPS, 3)
    panels.flick(BACKDROPS)
    panels.close()
    s.stage(prefix + "05_dressed")


def finish_and_photograph(s, prefix=""):
    tap(s, NEXT, 3.0)
    s.stage(prefix + "06_finish")
    tap(s, FINISH_OK, 1.5)
    s.stage(prefix + "07_camera_button")
    tap(s, CAMERA, 1.0)
    s.stage(prefix + "08_photo_screen")
    tap(s, SHOOT, 2.0)
    s.stage(prefix + "09_photo_saved")


def road_script():
    """From the home screen, with the stored progress of app/demo/level_four_settings.json."""
    s = Script()
    s.lines[0] = ("# Level four from a stored progress: nailspa --headless --writable DIR --script this, "
                  "with app/demo/level_four_settings.json as DIR/settings.json")
    s.lines[1] = "# Written by scripts/level_four_script.py; frame pixels, origin top-left."
    s.stage("01_home")
    tap(s, START, 1.0)
    s.stage("02_levels")
    tap(s, LEVEL_FOUR, 1.0)
    s.stage("03_unlock")
    tap(s, UNLOCK_OK, 1.5)
    play_level_four(s, "04_level_four_")
    finish_and_photograph(s, "05_")
    s.emit("quit")
    return s


def start_script():
    """The level alone: nailspa --headless --start-level 4."""
    s = Script()
    s.lines[0] = "# Level four dressed and photographed: nailspa --headless --start-level 4 --script this"
    s.lines[1] = "# Written by scripts/level_four_script.py; frame pixels, origin top-left."
    play_level_four(s)
    finish_and_photograph(s)
    s.emit("quit")
    return s


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "app/demo"
    for name, script in (("level_four.script", road_script()), ("level_four_start.script", start_script())):
        with open("%s/%s" % (folder, name), "w") as f:
            f.write("\n".join(script.lines) + "\n")


if __name__ == "__main__":
    main()
