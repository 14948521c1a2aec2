#!/usr/bin/env python3
"""Composes a few screens from a generated resource tree at the places the game puts things, so the
pictures can be reviewed together (home, level selection with the talk dialog, level one, the nail
close-up, the finish screen). A review aid only: the game does its own layout.

usage: screens_preview.py --root DIR --key KEY --out FILE
"""
import argparse
import math
import os
import sys

import cairo

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import contact_sheet as CS  # noqa: E402
from nailspa import manifest  # noqa: E402

W, H = 768, 1280  # design window
BAR = 200  # height of the top and bottom bar pictures


class Tree:
    def __init__(self, root, key):
        self.root, self.key = root, key
        self.frames = {}
        for sheet in manifest.load().sheets:
            if "low_platform" in sheet.path or sheet.path.startswith("chinese/"):
                continue
            for name, surf in CS.frames_of(os.path.join(root, sheet.path), key):
                self.frames.setdefault(name, surf)

    def file(self, path):
        load = CS.load_jpg if path.endswith(".jpg") else CS.load_png
        return load(os.path.join(self.root, path), self.key)


def put(ctx, surf, x, y, ax=0.5, ay=0.5, scale=1.0, rot=0.0, flip=False):
    """Draw like a sprite: (x, y) in window units with y up, anchor (ax, ay), clockwise rotation."""
    ctx.save()
    ctx.translate(x, H - y)
    ctx.rotate(math.radians(rot))
    ctx.scale(-scale if flip else scale, scale)
    ctx.translate(-ax * surf.get_width(), -(1 - ay) * surf.get_height())
    ctx.set_source_surface(surf, 0, 0)
    ctx.paint()
    ctx.restore()


def bars(ctx, t, tray=True):
    top = t.frames["youxijiemian_2.png"]
    put(ctx, top, W / 2, H + 75, 1, 1)
    put(ctx, top, W / 2 - 1, H + 75, 1, 1, flip=True)
    if tray:
        bottom = t.frames["youxijiemian_3.png"]
        put(ctx, bottom, W / 2, 0, 1, 0)
        put(ctx, bottom, W / 2 - 1, 0, 1, 0, flip=True)
    bar_y = H + 75 - BAR + 0.32 * BAR  # y of the buttons in the top bar
    put(ctx, t.frames["youxijiemian_4.png"], W / 2, bar_y)
    return bar_y


def tray(ctx, t, names, x0=0.2, step=0.2):
    for i, n in enumerate(names):
        put(ctx, t.frames[n], W / 2 - 384 + (x0 + step * i) * 768, 0.47 * BAR)


def home(ctx, t):
    put(ctx, t.file("img/bg/kaishi_.jpg"), W / 2, H / 2)
    put(ctx, t.frames["kaishi_1.png"], W / 2, 0.8 * H - 30)
    put(ctx, t.frames["kaishi_5.png"], W / 2, 0.18 * H)
    put(ctx, t.frames["kaishi_2_1.png"], 0.106 * W, 0.056 * H)
    put(ctx, t.frames["kaishi_4.png"], 0.897 * W, 0.056 * H, 0.5, 0)


def level_selection(ctx, t):
    bg = t.file("img/bg/xuanze_1.jpg")
    put(ctx, bg, W / 2, H / 2)
    bw, bh, ox = bg.get_width(), bg.get_height(), W / 2 - bg.get_width() / 2
    houses = [(0.6195, 0.1207, 0.5, 0, (0.2517, 0.7848), "fangzixuanze_2.png"),
              (0.3043, 0.2464, 0.5, 0, (0.64, 0.8036), "fangzixuanze_1_1.png"),
              (0.6723, 0.39, 0.48, 0.05, (0.3373, 0.5764), "fangzixuanze_1.png"),
              (0.3342, 0.5583, 0.5, 0.2, (0.3577, 1.0103), "fangzixuanze_1_1.png")]
    for k, (fx, fy, ax, ay, sign_at, sign) in enumerate(houses):
        house = t.frames["xuanze_%d.png" % (k + 2)]
        hx, hy = ox + fx * bw, fy * bh
        put(ctx, house, hx, hy, ax, ay)
        sx = hx - ax * house.get_width() + sign_at[0] * house.get_width()
        sy = hy - ay * house.get_height() + sign_at[1] * house.get_height()
        put(ctx, t.frames[sign], sx, sy)
        put(ctx, t.frames["xuanze_7_%d.png" % (k + 1)], sx, sy)
    bar_y = bars(ctx, t, tray=False)
    put(ctx, t.frames["meijia_fanhui.png"], W / 2 - 384 + 0.18 * 768, bar_y)
    half = t.frames["xuanze_6_1.png"]
    bub_w, bub_x, bub_h = 2 * half.get_width(), 0.6 * W - half.get_width(), half.get_height()
    # like the game: the picture is the right half, its mirror image the left one, one unit of overlap
    put(ctx, half, bub_x + bub_w, 0, 1, 0)
    put(ctx, half, bub_x + 1, 0, 1, 0, flip=True)
    put(ctx, t.frames["wenzi_1.png"], bub_x + 0.5315 * bub_w, 0.6378 * bub_h)
    put(ctx, t.frames["wenzi_2.png"], bub_x + 0.6159 * bub_w, 0.5334 * bub_h, 1, 0.5)
    put(ctx, t.frames["xuanze_6_3.png"], bub_x + 0.4 * bub_w, 0.28 * bub_h)
    put(ctx, t.frames["xuanze_6_4.png"], bub_x + 0.75 * bub_w, 0.28 * bub_h)
    put(ctx, t.file("img/roles/xuanze_6_2_1.png"), 0.145 * W, 0, 0.5, 0)


def level_one(ctx, t):
    put(ctx, t.file("img/bg/beijing_sp_3.jpg"), W / 2, H / 2)
    hand = t.file("img/hand/shou_1.png")
    put(ctx, hand, W / 2, 0.41 * H)
    hx, hy = W / 2 - hand.get_width() / 2, 0.41 * H - hand.get_height() / 2
    plain = [(0.0684, 0.7325, 0), (0.312, 0.9037, -1.76), (0.5127, 0.9489, 0.47), (0.7206, 0.8765, -1.2),
             (0.9341, 0.5506, 0)]
    for i, (fx, fy, rot) in enumerate(plain):
        put(ctx, t.frames["youxijiemian_5_%d.png" % (i + 1)], hx + fx * hand.get_width(), hy + fy * hand.get_height(), rot=rot)
    put(ctx, t.file("img/bg/xiangzao_2.png"), W / 2, 0.41 * H)
    bar_y = bars(ctx, t)
    put(ctx, t.frames["anniu_zhuye.png"], W / 2 - 384 + 0.18 * 768, bar_y)
    put(ctx, t.frames["anniu_xiayiye.png"], W / 2 - 384 + 0.82 * 768, bar_y)
    put(ctx, t.frames["xin_jdt_2.png"], 0.04 * W, H - 1.1 * BAR, 0, 0.5)
    tray(ctx, t, ["xiangzao.png", "pengtou.png", "maojing.png", "hushouye.png"])
    shower = t.frames["pengtou_3.png"]
    sx, sy = hx + 0.55 * hand.get_width(), hy + 0.5 * hand.get_height()
    put(ctx, shower, sx, sy, 0.28, 0.72)
    # the jet hangs from the shower's bottom right corner, as the game attaches it
    put(ctx, t.frames["pengtou_3_1.png"], sx + 0.72 * shower.get_width(), sy - 0.72 * shower.get_height(), 1, 1)
    put(ctx, t.frames["shou_dh_1.png"], hx + 0.5 * hand.get_width(), hy + 0.3 * hand.get_height(), 0.15, 0.89, 0.9)


def close_up(ctx, t):
    put(ctx, t.file("img/bg/beijing_sp_3.jpg"), W / 2, H / 2)
    finger = t.file("img/bg/meijia_shouzhi_1.png")
    put(ctx, finger, W / 2, 0.325 * H)
    nx, ny = W / 2, 0.325 * H + (0.87 - 0.5) * finger.get_height()
    put(ctx, t.frames["meijia_fangyuan_3.png"], nx, ny)
    put(ctx, t.frames["meijia_fangyuan_1.png"], nx, ny)
    put(ctx, t.frames["meijia_zs_2_2.png"], nx + 30, ny + 40)
    bars(ctx, t)
    py = 1.38 * BAR
    put(ctx, t.frames["meijia_xuankuang_3.png"], W / 2, py)
    put(ctx, t.frames["meijia_xuankuang_1.png"], W / 2, py + 1.15 * BAR / 2)
    for k in range(5):
        put(ctx, t.frames["meijia_bhw_1_%d.png" % k], W / 2 + (k - 2) * 148, py, scale=1 if k == 2 else 0.85)
    put(ctx, t.frames["meijia_xuankuang_2_8.png"], W / 2, py)
    tray(ctx, t, ["meijia_zjy.png", "meijia_bhw.png", "meijia_qhw.png", "meijia_zs.png"])


def finish(ctx, t):
    put(ctx, t.file("img/bg/beijing_sp_3.jpg"), W / 2, H / 2)
    ctx.rectangle(0, 0, W, H)
    ctx.set_source_rgba(0, 0, 0, 0.4)
    ctx.fill()
    panel = t.frames["tankuang_1.png"]
    pw, ph = panel.get_width(), panel.get_height()
    px, py = W / 2 - pw / 2, 0.45 * H - ph / 2
    put(ctx, panel, W / 2, 0.45 * H)

    def at(fx, fy, name):
        put(ctx, t.frames[name], px + fx * pw, py + fy * ph)
    for fx, fy, n in ((0.5, 0.87, "tankuang_7.png"), (0.29, 0.55, "tankuang_2.png"), (0.71, 0.55, "tankuang_2.png"),
                      (0.225, 0.288, "tankuang_3.png"), (0.225, 0.171, "tankuang_4.png"), (0.62, 0.28, "tankuang_5_2.png"),
                      (0.47, 0.171, "tankuang_6_1.png"), (0.62, 0.171, "tankuang_6_1.png"), (0.77, 0.171, "tankuang_6_2.png"),
                      (0.5, 0.018, "tankuang_8.png")):
        at(fx, fy, n)


SCREENS = [home, level_selection, level_one, close_up, finish]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    ap.add_argument("--key", default="0x5A")
    ap.add_argument("--out", required=True)
    args = ap.parse_args()
    t = Tree(args.root, int(args.key, 0))
    gap = 16
    out = cairo.ImageSurface(cairo.FORMAT_ARGB32, len(SCREENS) * (W + gap) - gap, H)
    ctx = cairo.Context(out)
    for k, screen in enumerate(SCREENS):
        ctx.save()
        ctx.translate(k * (W + gap), 0)
        ctx.rectangle(0, 0, W, H)
        ctx.clip()
        screen(ctx, t)
        ctx.restore()
    out.write_to_png(args.out)
    print("screens preview: %d screens -> %s" % (len(SCREENS), args.out))


if __name__ == "__main__":
    main()
