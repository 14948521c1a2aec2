"""Backdrop building blocks: skies, clouds, wallpaper, shelves, plants."""
import math
import random

import cairo

from . import draw as D
from . import icons as I


def vgrad(ctx, w, h, stops):
    g = cairo.LinearGradient(0, 0, 0, h)
    for t, col in stops:
        g.add_color_stop_rgb(t, *D.rgb(col))
    ctx.set_source(g)
    ctx.paint()


def cloud(ctx, cx, cy, s, alpha=1.0):
    def p(c):
        for dx, dy, r in ((-0.5, 0.1, 0.35), (-0.15, -0.15, 0.45), (0.3, -0.05, 0.4), (0.6, 0.15, 0.28)):
            D.circle(c, cx + dx * s, cy + dy * s, r * s)
    ctx.save()
    ctx.push_group()
    D.src(ctx, D.OUTLINE)
    ctx.new_path()
    p(ctx)
    ctx.set_line_width(8)
    ctx.stroke()
    D.src(ctx, "#ffffff")
    ctx.new_path()
    p(ctx)
    ctx.fill()
    ctx.pop_group_to_source()
    ctx.paint_with_alpha(alpha)
    ctx.restore()


def wallpaper_dots(ctx, w, h, y0, y1, color, r=6, step=60, shape="dot"):
    for j, y in enumerate(range(int(y0), int(y1), step)):
        for i, x in enumerate(range(-step, int(w) + step, step)):
            xx = x + (step / 2 if j % 2 else 0)
            if shape == "heart":
                ctx.new_path()
                D.heart(ctx, xx, y, r)
                D.src(ctx, color)
                ctx.fill()
            elif shape == "flower":
                for k in range(5):
                    a = k * 2 * math.pi / 5
                    ctx.new_path()
                    D.circle(ctx, xx + r * math.cos(a), y + r * math.sin(a), r * 0.6)
                    D.src(ctx, color)
                    ctx.fill()
            else:
                ctx.new_path()
                D.circle(ctx, xx, y, r)
                D.src(ctx, color)
                ctx.fill()


def stripes(ctx, w, y0, y1, color, width=40, alpha=0.35):
    for x in range(0, int(w) + width * 2, width * 2):
        ctx.new_path()
        ctx.rectangle(x, y0, width, y1 - y0)
        D.src(ctx, color, alpha)
        ctx.fill()


def shelf(ctx, x, y, w, seed=1, clear=None):
    """A wooden shelf with polish bottles and jars on it; nothing stands between clear = (x0, x1)."""
    rnd = random.Random(seed)
    cx = x + 24
    while cx < x + w - 30:
        col = rnd.choice(D.POLISH)
        s = rnd.uniform(46, 64)
        if clear and cx - s * 0.45 < clear[1] and cx + s * 0.45 > clear[0]:
            cx = clear[1] + s * 0.45
            if cx >= x + w - 30:
                break
        if rnd.random() < 0.7:
            I.bottle(ctx, cx, y - s * 0.48, s, col)
        else:
            D.shape(ctx, lambda c, cx=cx, s=s: D.rounded_rect(c, cx - s * 0.35, y - s * 0.7, s * 0.7, s * 0.7, s * 0.15), col,
                    lw=4, shine=0.7)
            D.shape(ctx, lambda c, cx=cx, s=s: D.rounded_rect(c, cx - s * 0.4, y - s * 0.85, s * 0.8, s * 0.2, s * 0.08),
                    D.light(col, 0.5), lw=4, shine=0)
        cx += s * 0.9 + rnd.uniform(6, 16)
    D.shape(ctx, lambda c: D.rounded_rect(c, x, y, w, 22, 8), D.WOOD, lw=5, shine=0.3)


def plant(ctx, cx, base, s, pot=D.CORAL):
    for k in range(7):
        a = math.radians(-150 + k * 20)
        tipx, tipy = cx + math.cos(a) * s * 0.9, base - s * 0.55 + math.sin(a) * s * 0.8
        D.shape(ctx, lambda c, tipx=tipx, tipy=tipy: (c.move_to(cx - 6, base - s * 0.5),
                                                        c.curve_to(cx - 6, tipy, tipx - 10, tipy, tipx, tipy),
                                                        c.curve_to(tipx + 10, tipy + 10, cx + 6, base - s * 0.3, cx + 6, base - s * 0.5),
                                                        c.close_path()), D.GREEN, lw=4, shine=0.3)
    D.shape(ctx, lambda c: (c.move_to(cx - s * 0.35, base - s * 0.55), c.line_to(cx + s * 0.35, base - s * 0.55),
                            c.line_to(cx + s * 0.26, base), c.line_to(cx - s * 0.26, base), c.close_path()), pot, lw=5)


def table_top(ctx, w, h, y, color="#fcc2d7"):
    """The counter the hand rests on: a soft towel over a table, filling the picture below y."""
    D.shape(ctx, lambda c: c.rectangle(-10, y, w + 20, h - y + 10), color, lw=6, shine=0)
    for x in range(-20, int(w) + 40, 60):
        ctx.new_path()
        ctx.rectangle(x, y + 6, 26, h - y)
        D.src(ctx, "#ffffff", 0.25)
        ctx.fill()
    D.stroke_line(ctx, [(0, y + 24), (w, y + 24)], "#ffffff", 6, alpha=0.6)


def sparkle_field(ctx, w, h, n, seed, color="#ffffff", rmin=6, rmax=16, alpha=0.8):
    rnd = random.Random(seed)
    for _ in range(n):
        D.sparkle(ctx, rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(rmin, rmax), color, alpha)
