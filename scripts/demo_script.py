#!/usr/bin/env python3
"""Writes app/demo/demo.script: the road of levels one and two on the 768 x 1280 headless frame.

Home screen, start, level selection, level one played to a full heart bar, next, the finish screen with
its hearts, OK back to the level selection, then the earned hearts unlock level two, which is played to
a full bar and finished the same way. A shot and a dump at each step. Positions are the screens' own
(frame pixels, origin top-left).
"""
import sys

from level_one_script import Script, play_level_one
from level_two_script import play_level_two

START = (384, 1050)       # home: start button
LEVEL_ONE = (499, 976)    # level selection: house 1
LEVEL_TWO = (196, 815)    # level selection: house 2 (locked at first)
NEXT = (630, 61)          # level top bar: next button
FINISH_OK = (384, 1186)   # finish screen: OK
UNLOCK_OK = (512, 830)    # unlock dialog: confirm


def tap(s, point, settle):
    x, y = point
    # Script positions are frame pixels already: no flip.
    s.emit("down %.1f %.1f" % (x, y))
    s.wait(0.1)
    s.emit("up %.1f %.1f" % (x, y))
    s.wait(settle)


def main():
    s = Script()
    s.lines[0] = "# The bundled demo: the road of levels one and two. nailspa --headless --script this"
    s.lines[1] = "# Written by scripts/demo_script.py; frame pixels, origin top-left."
    s.stage("01_home")
    tap(s, START, 1.0)
    s.stage("02_levels")
    tap(s, LEVEL_ONE, 1.0)
    play_level_one(s, "03_level_one_")
    tap(s, NEXT, 3.0)
    s.stage("04_finish")
    tap(s, FINISH_OK, 2.0)
    s.stage("05_levels_again")
    tap(s, LEVEL_TWO, 1.0)
    s.stage("06_unlock")
    tap(s, UNLOCK_OK, 1.5)
    play_level_two(s, "07_level_two_")
    tap(s, NEXT, 3.0)
    s.stage("08_finish_two")
    tap(s, FINISH_OK, 2.0)
    s.stage("09_levels_after_two")
    s.emit("quit")
    out = sys.argv[1] if len(sys.argv) > 1 else "app/demo/demo.script"
    with open(out, "w") as f:
        f.write("\n".join(s.lines) + "\n")


if __name__ == "__main__":
    main()
