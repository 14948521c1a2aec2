"""Home screen, level selection, talk dialog and the backdrops."""
import math
import random

import cairo

from . import draw as D
from . import icons as I
from . import scenery as S
from .art_ui import candy_button
from .registry import paints


# ---------- backdrops ----------

def _salon_front(ctx, w, h):
    S.vgrad(ctx, w, h, [(0, "#8fd3ff"), (0.55, "#d0f0ff"), (1, "#fff0f6")])
    for x, y, s in ((150, 160, 110), (760, 110, 90), (520, 260, 70)):
        S.cloud(ctx, x, y, s)
    # the salon: pink walls, striped awning, big window with polish shelves
    bx, by, bw, bh = w * 0.12, h * 0.42, w * 0.76, h * 0.5
    D.shape(ctx, lambda c: D.rounded_rect(c, bx, by, bw, bh, 30), "#ffd6e7", lw=7, shine=0.15)
    D.shape(ctx, lambda c: D.rounded_rect(c, bx + bw * 0.1, by + bh * 0.18, bw * 0.8, bh * 0.4, 24), "#bde0fe", lw=6,
            shine=0.5, shine_box=(bx + bw * 0.15, by + bh * 0.2, bw * 0.2, bh * 0.3))
    S.shelf(ctx, bx + bw * 0.14, by + bh * 0.38, bw * 0.72, seed=3)
    S.shelf(ctx, bx + bw * 0.14, by + bh * 0.55, bw * 0.72, seed=4)
    # awning scallops
    n = 9
    step = bw * 1.08 / n
    x0 = bx - bw * 0.04
    D.shape(ctx, lambda c: c.rectangle(x0, by - 60, bw * 1.08, 70), D.HOT_PINK, lw=6, shine=0.2)
    for k in range(n):
        col = "#ffffff" if k % 2 else D.HOT_PINK
        cx = x0 + step * (k + 0.5)
        D.shape(ctx, lambda c, cx=cx: (c.move_to(cx - step / 2, by + 8), c.arc_negative(cx, by + 8, step / 2, math.pi, 0),
                                       c.close_path()), col, lw=5, shine=0)
    # pavement and flowers
    D.shape(ctx, lambda c: c.rectangle(-10, by + bh, w + 20, h - by - bh + 10), "#ffe8cc", lw=6, shine=0)
    for k in range(0, int(w), 80):
        D.stroke_line(ctx, [(k, by + bh + 10), (k + 40, h)], "#f5d0a9", 4)
    rnd = random.Random(9)
    for x in list(range(30, int(bx), 40)) + list(range(int(bx + bw) + 20, int(w), 40)):
        y = by + bh - rnd.uniform(10, 60)
        D.stroke_line(ctx, [(x, by + bh), (x, y)], D.GREEN, 5)
        col = rnd.choice([D.PINK, D.LEMON, D.LAVENDER, D.CORAL])
        for a in range(5):
            D.shape(ctx, lambda c, x=x, y=y, a=a: D.circle(c, x + 10 * math.cos(a * 1.257), y + 10 * math.sin(a * 1.257), 8),
                    col, lw=3, shade=0, shine=0)
        D.shape(ctx, lambda c, x=x, y=y: D.circle(c, x, y, 6), D.LEMON, lw=2.5, shade=0, shine=0)
    S.sparkle_field(ctx, w, h * 0.35, 14, 5)


def _village(ctx, w, h):
    """Level selection: a sunny meadow with a path linking the four houses."""
    S.vgrad(ctx, w, h, [(0, "#a5d8ff"), (0.3, "#e7f5ff"), (0.34, "#c3fae8"), (1, "#8ce99a")])
    # below the top bar: clouds peeking out under its valance look stuck to it
    for x, y, s in ((250, 215, 70), (760, 190, 60), (470, 170, 50)):
        S.cloud(ctx, x, y, s)
    # rolling hills
    for k, (yy, col) in enumerate(((0.3, "#b2f2bb"), (0.42, "#8ce99a"))):
        ctx.new_path()
        ctx.move_to(0, h * yy + 40)
        for x in range(0, int(w) + 60, 60):
            ctx.line_to(x, h * yy + 30 * math.sin(x / 110 + k * 2))
        ctx.line_to(w, h)
        ctx.line_to(0, h)
        ctx.close_path()
        D.src(ctx, col)
        ctx.fill()
    # winding path from the bottom edge through the four house places (fractions with y up)
    pts = [(0.5, -0.05), (0.6195, 0.1207), (0.3043, 0.2464), (0.6723, 0.39), (0.3342, 0.5583), (0.7, 0.66), (1.1, 0.7)]
    pts = [(x * w, (1 - y) * h) for x, y in pts]
    ctx.new_path()
    ctx.move_to(*pts[0])
    for i in range(len(pts) - 1):
        p0, p1 = pts[max(i - 1, 0)], pts[i]
        p2, p3 = pts[i + 1], pts[min(i + 2, len(pts) - 1)]
        ctx.curve_to(p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6,
                     p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6, p2[0], p2[1])
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    D.src(ctx, D.OUTLINE)
    ctx.set_line_width(78)
    ctx.stroke_preserve()
    D.src(ctx, "#ffe8cc")
    ctx.set_line_width(68)
    ctx.stroke_preserve()
    D.src(ctx, "#ffffff", 0.8)
    ctx.set_dash([18, 34])
    ctx.set_line_width(12)
    ctx.stroke()
    ctx.set_dash([])
    rnd = random.Random(4)
    for _ in range(60):
        x, y = rnd.uniform(0, w), rnd.uniform(h * 0.36, h)
        col = rnd.choice([D.PINK, D.LEMON, "#ffffff", D.LAVENDER])
        ctx.new_path()
        D.circle(ctx, x, y, rnd.uniform(4, 8))
        D.src(ctx, col)
        ctx.fill()
    # inside the 768-wide middle the game shows, clear of the houses
    for x, y in ((120, 0.47), (850, 0.45), (140, 0.93), (830, 0.95)):
        _tree(ctx, x, h * y, 70)


def _tree(ctx, x, y, s):
    D.shape(ctx, lambda c: D.rounded_rect(c, x - s * 0.12, y - s * 0.6, s * 0.24, s * 0.7, 6), D.WOOD, lw=4, shine=0)
    D.shape(ctx, lambda c: (D.circle(c, x, y - s * 0.95, s * 0.5), D.circle(c, x - s * 0.35, y - s * 0.7, s * 0.35),
                            D.circle(c, x + s * 0.35, y - s * 0.7, s * 0.35)), D.GREEN, lw=4, shine=0.4)


def _salon_room(ctx, w, h, i):
    """Backdrops 1..7; 3 is the default behind every level: calm in the middle where the hand lies."""
    themes = {
        1: ([(0, "#ffdeeb"), (1, "#fcc2d7")], "#ffffff", "heart", "#ffc9de"),
        2: ([(0, "#c3fae8"), (1, "#96f2d7")], "#e6fcf5", "flower", "#63e6be"),
        3: ([(0, "#f3f0ff"), (1, "#e5dbff")], "#ffffff", "dot", "#d0bfff"),
        4: ([(0, "#fff3bf"), (1, "#ffe066")], "#fff9db", "flower", "#ffd43b"),
        5: ([(0, "#d0ebff"), (1, "#a5d8ff")], "#e7f5ff", "dot", "#74c0fc"),
        6: ([(0, "#4c3a8c"), (1, "#7048e8")], "#ffe066", "star", "#5f3dc4"),
        7: ([(0, "#ffe3e3"), (1, "#ffc9c9")], "#ffffff", "heart", "#ffa8a8"),
    }
    stops, deco, kind, accent = themes[i]
    S.vgrad(ctx, w, h, stops)
    if kind == "star":
        S.sparkle_field(ctx, w, h * 0.8, 80, 6, deco, 4, 12, 0.9)
        ctx.new_path()
        D.circle(ctx, w * 0.8, h * 0.12, 60)
        D.src(ctx, "#fff3bf")
        ctx.fill()
    else:
        S.stripes(ctx, w, 0, h * 0.82, deco, 36, 0.35)
        S.wallpaper_dots(ctx, w, h, 40, int(h * 0.8), accent, 9, 90, kind)
    # Decoration keeps to the edges and below the heart bar: the hand covers the middle.
    if i in (1, 3, 7):
        # Level three's stopwatch stands at (0.09, 0.74) of a 591- to 768-wide screen centred on this
        # picture: no bottle stands behind it.
        watch = (w / 2 - 384 + 0.09 * 768 - 56, w / 2 - 295.5 + 0.09 * 591 + 56) if i == 3 else None
        S.shelf(ctx, w * 0.08, h * 0.24, w * 0.34, seed=10 + i, clear=watch)
        S.shelf(ctx, w * 0.58, h * 0.24, w * 0.34, seed=20 + i)
        for x in (w * 0.15, w * 0.85):  # inside a 768-wide window
            S.plant(ctx, x, h * 0.82, 110, D.PINK if i != 3 else D.LAVENDER)
    elif i == 2:  # spa: rolled towels and candles
        for x in (w * 0.17, w * 0.83):
            for k in range(3):
                D.shape(ctx, lambda c, x=x, k=k: D.circle(c, x + (k - 1) * 50, h * 0.79 - (34 if k == 1 else 0), 30),
                        [D.WHITE, D.MINT, D.SKY][k], lw=4, shine=0.3)
        for x in (w * 0.3, w * 0.7):
            D.shape(ctx, lambda c, x=x: D.rounded_rect(c, x - 14, h * 0.77, 28, 40, 6), D.CREAM, lw=4, shine=0.3)
            D.shape(ctx, lambda c, x=x: D.ellipse(c, x, h * 0.76, 6, 12), D.ORANGE, lw=2.5, shine=0.8)
        S.plant(ctx, w * 0.5, h * 0.2, 90, D.SKY)
    elif i == 4:  # garden: a white fence with flowers
        for x in range(10, int(w), 52):
            D.shape(ctx, lambda c, x=x: (c.move_to(x, h * 0.82), c.line_to(x, h * 0.7), c.line_to(x + 18, h * 0.68),
                                          c.line_to(x + 36, h * 0.7), c.line_to(x + 36, h * 0.82), c.close_path()), D.WHITE, lw=4, shine=0)
        for k, x in enumerate(range(30, int(w), 90)):
            col = [D.PINK, D.CORAL, D.LAVENDER][k % 3]
            for a in range(5):
                D.shape(ctx, lambda c, x=x, a=a: D.circle(c, x + 12 * math.cos(a * 1.257), h * 0.8 + 12 * math.sin(a * 1.257), 10),
                        col, lw=3, shade=0, shine=0)
            D.shape(ctx, lambda c, x=x: D.circle(c, x, h * 0.8, 7), D.LEMON, lw=2.5, shade=0, shine=0)
        ctx.new_path()
        D.circle(ctx, w * 0.84, h * 0.12, 70)
        D.src(ctx, D.LEMON)
        ctx.fill()
    elif i == 5:  # seaside: sun, clouds and waves
        ctx.new_path()
        D.circle(ctx, w * 0.18, h * 0.14, 70)
        D.src(ctx, D.LEMON)
        ctx.fill()
        for x, y, sc in ((560, 150, 80), (820, 260, 60)):
            S.cloud(ctx, x, y, sc)
        for k in range(3):
            y = h * (0.7 + 0.04 * k)
            ctx.new_path()
            ctx.move_to(0, h)
            for x in range(0, int(w) + 40, 40):
                ctx.line_to(x, y + 10 * math.sin(x / 40 + k))
            ctx.line_to(w, h)
            ctx.close_path()
            D.src(ctx, [D.SKY, D.BLUE, "#a5d8ff"][k], 0.8)
            ctx.fill()
    S.table_top(ctx, w, h, h * 0.82, {1: "#fcc2d7", 2: "#96f2d7", 3: "#d0bfff", 4: "#ffd8a8", 5: "#ffe8cc",
                                      6: "#b197fc", 7: "#ffa8a8"}[i])


@paints(r"kaishi_\.jpg")
def _home_bg(ctx, w, h, lang, m):
    _salon_front(ctx, w, h)


@paints(r"xuanze_1\.jpg")
def _select_bg(ctx, w, h, lang, m):
    _village(ctx, w, h)


@paints(r"beijing_sp_([1-7])\.jpg")
def _level_bg(ctx, w, h, lang, m):
    _salon_room(ctx, w, h, int(m.group(1)))


# ---------- home ----------

@paints(r"kaishi_1\.png")
def _title(ctx, w, h, lang, m):
    """Word-free logo: a scalloped badge holding a polish bottle and a painted nail, a ribbon of hearts
    across its foot and sparkles around it."""
    cx, cy = w / 2, h * 0.46
    rx, ry = w * 0.38, h * 0.36
    bumps = 18

    def badge(c, grow=0.0):
        pts = []
        for k in range(bumps * 2):
            a = k * math.pi / bumps
            r = 1.0 if k % 2 == 0 else 0.93
            pts.append((cx + (rx + grow) * r * math.cos(a), cy + (ry + grow) * r * math.sin(a)))
        D.smooth_closed(c, pts, 0.8)
    D.shape(ctx, lambda c: badge(c, 22), D.PINK, lw=7, shine=0.3, shine_box=(cx - rx * 0.7, cy - ry, rx * 0.8, ry * 0.4))
    D.shape(ctx, badge, "#fff0f6", lw=5, shade=0.06, shine=0)
    ctx.save()
    ctx.translate(cx - 80, cy + 4)
    ctx.rotate(-0.25)
    I.bottle(ctx, 0, 0, 190, D.HOT_PINK)
    ctx.restore()
    ctx.save()
    ctx.translate(cx + 90, cy + 10)
    ctx.rotate(0.2)
    D.shape(ctx, lambda c: D.rounded_rect(c, -52, -40, 104, 170, 52), "#ffdcc4", lw=6, outline=D.dark("#ffdcc4", 0.55),
            shine=0.3)
    D.shape(ctx, lambda c: (c.move_to(-36, 40), c.line_to(-36, -28), c.arc(0, -28, 36, math.pi, 0), c.line_to(36, 40),
                            c.curve_to(36, 58, -36, 58, -36, 40), c.close_path()), D.PURPLE, lw=5, shine=0.8)
    D.shape(ctx, lambda c: D.heart(c, 0, 6, 13), "#ffffff", lw=2.5, shade=0, shine=0)
    ctx.restore()
    # ribbon across the foot of the badge
    rw, rh, ry0 = w * 0.86, h * 0.2, h * 0.74
    for d in (-1, 1):
        ex = cx + d * rw / 2
        D.shape(ctx, lambda c, ex=ex, d=d: (c.move_to(ex - d * rw * 0.12, ry0 + rh * 0.25), c.line_to(ex + d * rw * 0.03, ry0 + rh * 0.25),
                                            c.line_to(ex - d * rw * 0.03, ry0 + rh * 0.7), c.line_to(ex + d * rw * 0.03, ry0 + rh * 1.15),
                                            c.line_to(ex - d * rw * 0.12, ry0 + rh * 1.15), c.close_path()), D.dark(D.HOT_PINK, 0.2), lw=5,
                shine=0)
    D.shape(ctx, lambda c: D.rounded_rect(c, cx - rw * 0.4, ry0, rw * 0.8, rh, rh * 0.3), D.HOT_PINK, lw=5, shine=0.5,
            shine_box=(cx - rw * 0.35, ry0 + 4, rw * 0.7, rh * 0.3))
    for k in range(5):
        x = cx + (k - 2) * rw * 0.14
        if k % 2 == 0:
            D.shape(ctx, lambda c, x=x: D.heart(c, x, ry0 + rh * 0.52, rh * 0.3), "#ffffff", lw=3, shade=0, shine=0)
        else:
            D.sparkle(ctx, x, ry0 + rh * 0.5, rh * 0.3, D.LEMON)
    for x, y, r in ((cx - rx - 10, cy - ry * 0.7, 22), (cx + rx + 6, cy - ry * 0.8, 18), (cx + rx + 14, cy + ry * 0.1, 14),
                    (cx - rx - 16, cy + ry * 0.05, 15), (cx, 16, 16)):
        D.sparkle(ctx, x, y, r, D.LEMON)


@paints(r"kaishi_5\.png")
def _start(ctx, w, h, lang, m):
    x, y, bw, bh = candy_button(ctx, w, h, D.GREEN)
    cx, cy, s = x + bw / 2, y + bh / 2, bh * 0.55
    D.shape(ctx, lambda c: (c.move_to(cx - s * 0.4, cy - s * 0.55), c.line_to(cx + s * 0.6, cy), c.line_to(cx - s * 0.4, cy + s * 0.55),
                            c.close_path()), D.WHITE, lw=5, shade=0, shine=0)
    for dx in (-1, 1):
        D.sparkle(ctx, cx + dx * bw * 0.33, cy - bh * 0.1, bh * 0.14)


# ---------- level selection ----------

HOUSE_COLOURS = {2: (D.PINK, D.SKY), 3: (D.MINT, D.HOT_PINK), 4: (D.LAVENDER, D.LEMON), 5: (D.PEACH, D.PURPLE)}


@paints(r"xuanze_([2-5])\.png")
def _house(ctx, w, h, lang, m):
    k = int(m.group(1))
    wall, roof = HOUSE_COLOURS[k]
    lw = 5
    D.shape(ctx, lambda c: D.ellipse(c, w / 2, h - 14, w * 0.46, 12), "#000000", lw=0, outline=None, shade=0, shine=0,
            alpha=0.12)
    D.shape(ctx, lambda c: D.rounded_rect(c, w * 0.12, h * 0.4, w * 0.76, h * 0.55, 16), wall, lw=lw, shine=0.3)
    D.shape(ctx, lambda c: (c.move_to(w * 0.02, h * 0.44), c.line_to(w / 2, h * 0.06), c.line_to(w * 0.98, h * 0.44),
                            c.close_path()), roof, lw=lw, shine=0.4)
    D.shape(ctx, lambda c: D.rounded_rect(c, w * 0.4, h * 0.66, w * 0.2, h * 0.29, 20), D.WOOD, lw=lw, shine=0.2)
    ctx.new_path()
    D.circle(ctx, w * 0.56, h * 0.82, 4)
    D.src(ctx, D.GOLD)
    ctx.fill()
    for x in (w * 0.2, w * 0.64):
        D.shape(ctx, lambda c, x=x: D.rounded_rect(c, x, h * 0.52, w * 0.16, h * 0.13, 8), "#d0ebff", lw=4, shine=0.8)
    # shop sign with the level's pictogram in the gable, kept clear of where the game hangs the level sign
    fx, fy = {2: (0.56, 0.3), 3: (0.38, 0.33), 4: (0.56, 0.26), 5: (0.5, 0.3)}[k]
    cx, cy = w * fx, h * fy
    D.shape(ctx, lambda c: D.circle(c, cx, cy, w * 0.12), "#ffffff", lw=4, shine=0)
    if k == 2:
        for dx, dy, r in ((-8, 4, 12), (8, -6, 9), (10, 10, 6)):
            D.shape(ctx, lambda c, dx=dx, dy=dy, r=r: D.circle(c, cx + dx, cy + dy, r), "#d0ebff", lw=2.5, outline=D.BLUE,
                    shade=0, shine=0.9)
    elif k == 3:
        D.shape(ctx, lambda c: D.rounded_rect(c, cx - 10, cy - 16, 20, 32, 10), "#ffc9d6", lw=3, outline="#d9738f")
    elif k == 4:
        I.bottle(ctx, cx, cy + 2, 34, D.HOT_PINK)
    else:
        D.shape(ctx, lambda c: D.circle(c, cx, cy + 4, 11), D.GOLD, lw=3, shade=0, shine=0)
        ctx.new_path()
        D.circle(ctx, cx, cy + 4, 6)
        D.src(ctx, "#ffffff")
        ctx.fill()
        D.shape(ctx, lambda c: (c.move_to(cx, cy - 16), c.line_to(cx + 8, cy - 8), c.line_to(cx, cy - 2),
                                c.line_to(cx - 8, cy - 8), c.close_path()), D.SKY, lw=2.5, shine=0.9)
    # flower boxes
    for x in (w * 0.2, w * 0.64):
        D.shape(ctx, lambda c, x=x: D.rounded_rect(c, x - 4, h * 0.65, w * 0.16 + 8, 10, 4), D.WOOD, lw=3, shine=0)
        for j in range(3):
            D.shape(ctx, lambda c, x=x, j=j: D.circle(c, x + 6 + j * w * 0.055, h * 0.645, 6), D.HOT_PINK, lw=2, shade=0,
                    shine=0)


def _sign(ctx, w, h, locked, mirrored):
    """Round plaque centred in the picture (the level number sits on its centre). A locked level wears a
    big gold padlock on its lower outer edge; an open one a gold star there. The mirrored variant puts
    the badge on the other side, away from the house's pictogram."""
    cx, cy = w / 2, h / 2
    r = h / 2 - 5
    col = D.CORAL if locked else D.GREEN
    D.shape(ctx, lambda c: D.circle(c, cx, cy, r), col, lw=4, shine=0.6)
    ctx.new_path()
    D.circle(ctx, cx, cy, r * 0.74)
    D.src(ctx, "#ffffff", 0.35)
    ctx.set_line_width(3)
    ctx.stroke()
    side = -1 if mirrored else 1
    bx, by = cx + side * (w / 2 - 16), h - 22
    if locked:
        # shackle first, so the body hides its feet
        ctx.new_path()
        ctx.arc(bx, by - 4, 8, math.pi, 0)
        ctx.line_to(bx + 8, by + 2)
        ctx.move_to(bx - 8, by + 2)
        ctx.line_to(bx - 8, by - 4)
        D.src(ctx, D.OUTLINE)
        ctx.set_line_width(8)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ctx.stroke_preserve()
        D.src(ctx, D.SILVER)
        ctx.set_line_width(3.5)
        ctx.stroke()
        D.shape(ctx, lambda c: D.rounded_rect(c, bx - 13, by - 1, 26, 20, 5), D.GOLD, lw=3, shade=0.15, shine=0.7)
        ctx.new_path()
        D.circle(ctx, bx, by + 7, 3)
        ctx.rectangle(bx - 1.2, by + 7, 2.4, 6)
        D.src(ctx, D.OUTLINE)
        ctx.fill()
    else:
        D.shape(ctx, lambda c: D.star(c, bx, by + 4, 15), D.GOLD, lw=3, shade=0.15, shine=0.7)


@paints(r"fangzixuanze_([12])(_1)?\.png")
def _house_sign(ctx, w, h, lang, m):
    _sign(ctx, w, h, locked=m.group(1) == "1", mirrored=bool(m.group(2)))


@paints(r"xuanze_jiantou\.png")
def _pointing_arrow(ctx, w, h, lang, m):
    """A fat candy arrow pointing right: "this house first, then that one" in the unlock dialog."""
    lw = D.thin(h)
    t = h * 0.2
    D.shape(ctx, lambda c: (c.move_to(lw, h / 2 - t), c.line_to(w * 0.55, h / 2 - t), c.line_to(w * 0.55, lw),
                            c.line_to(w - lw, h / 2), c.line_to(w * 0.55, h - lw), c.line_to(w * 0.55, h / 2 + t),
                            c.line_to(lw, h / 2 + t), c.close_path()), D.ORANGE, lw=lw, shine=0.6)


@paints(r"xuanze_7_([1-4])\.png")
def _level_number(ctx, w, h, lang, m):
    D.text(ctx, m.group(1), w / 2, h / 2, h * 0.78, color="#ffffff", outline=D.OUTLINE, lw=h * 0.13, font="DejaVu Sans")


@paints(r"xuanze_6_1\.png")
def _bubble_half(ctx, w, h, lang, m):
    """Right half of the speech bubble. The game puts this picture on the right and its mirror image on
    the left, so the seam is the left edge (the path runs past it, no outline there) and the rounded
    outer end is the right edge. The bubble stands on the bottom of the screen."""
    lw, r = 6, 64
    x1, y0, y1 = w - lw / 2, lw / 2, h - lw / 2

    def outer(c, inset=0.0):
        rr = r - inset
        c.move_to(-10, y0 + inset)
        c.line_to(x1 - inset - rr, y0 + inset)
        c.arc(x1 - inset - rr, y0 + inset + rr, rr, -math.pi / 2, 0)
        c.line_to(x1 - inset, y1 - inset - rr)
        c.arc(x1 - inset - rr, y1 - inset - rr, rr, 0, math.pi / 2)
        c.line_to(-10, y1 - inset)
        c.close_path()
    D.shape(ctx, outer, "#fff4fa", lw=lw, shade=0, shine=0)  # no shade: it would flip light at the seam
    # stitched pink seam inside the rim, open at the middle like the rim itself
    ctx.save()
    ctx.new_path()
    inset = 16
    rr = r - inset
    ctx.move_to(-10, y0 + inset)
    ctx.line_to(x1 - inset - rr, y0 + inset)
    ctx.arc(x1 - inset - rr, y0 + inset + rr, rr, -math.pi / 2, 0)
    ctx.line_to(x1 - inset, y1 - inset - rr)
    ctx.arc(x1 - inset - rr, y1 - inset - rr, rr, 0, math.pi / 2)
    ctx.line_to(-10, y1 - inset)
    D.src(ctx, D.PINK, 0.7)
    ctx.set_line_width(4)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_dash([12, 12], 6)
    ctx.stroke()
    ctx.restore()
    for x, y, s in ((w - 46, 44, 13), (w - 40, h - 44, 10), (24, 40, 9)):
        D.sparkle(ctx, x, y, s, D.PINK)
    D.shape(ctx, lambda c: D.heart(c, w - 44, h * 0.56, 15), D.PINK, lw=3, shade=0, shine=0.6)


# ---------- clients ----------

HAIR = {1: "#8d5524", 2: "#f08c00", 3: "#2b1d0e"}
DRESS = {1: D.PINK, 2: D.SKY, 3: D.LAVENDER}


@paints(r"xuanze_6_2_([123])\.png")
def _client(ctx, w, h, lang, m):
    role = int(m.group(1))
    skin, hair, dress = D.SKINS[role], HAIR[role], DRESS[role]
    line = D.OUTLINE
    cx = w / 2
    head_r = w * 0.3
    hy = head_r + 14
    # hair behind
    D.shape(ctx, lambda c: D.rounded_rect(c, cx - head_r * 1.15, hy - head_r * 0.9, head_r * 2.3, head_r * 2.6, head_r),
            hair, lw=5, shine=0.2)
    # legs and arms
    for dx in (-0.14, 0.14):
        D.shape(ctx, lambda c, dx=dx: D.rounded_rect(c, cx + dx * w - 12, h * 0.72, 24, h * 0.24, 10), skin, lw=4, shine=0)
        D.shape(ctx, lambda c, dx=dx: D.ellipse(c, cx + dx * w * 1.2, h - 14, 22, 11), dress, lw=4, shine=0.5)
    for d in (-1, 1):
        D.shape(ctx, lambda c, d=d: (c.move_to(cx + d * w * 0.18, h * 0.4), c.line_to(cx + d * w * 0.42, h * 0.6),
                                      c.line_to(cx + d * w * 0.34, h * 0.64), c.line_to(cx + d * w * 0.14, h * 0.48),
                                      c.close_path()), skin, lw=4, shine=0)
        D.shape(ctx, lambda c, d=d: D.circle(c, cx + d * w * 0.39, h * 0.63, 13), skin, lw=4, shine=0)
    # dress
    D.shape(ctx, lambda c: (c.move_to(cx - w * 0.16, h * 0.38), c.line_to(cx + w * 0.16, h * 0.38),
                            c.line_to(cx + w * 0.36, h * 0.76), c.curve_to(cx, h * 0.8, cx, h * 0.8, cx - w * 0.36, h * 0.76),
                            c.close_path()), dress, lw=5, shine=0.4)
    for k in range(3):
        ctx.new_path()
        D.circle(ctx, cx - w * 0.15 + k * w * 0.15, h * 0.66, 6)
        D.src(ctx, "#ffffff", 0.8)
        ctx.fill()
    # neck, head, face
    D.shape(ctx, lambda c: D.rounded_rect(c, cx - 12, hy + head_r * 0.8, 24, 30, 8), skin, lw=4, shine=0)
    D.shape(ctx, lambda c: D.circle(c, cx, hy, head_r), skin, lw=5, shine=0.3)
    D.shape(ctx, lambda c: (c.move_to(cx - head_r, hy), c.curve_to(cx - head_r, hy - head_r * 1.3, cx + head_r, hy - head_r * 1.3,
                                                                    cx + head_r, hy),
                            c.curve_to(cx + head_r * 0.5, hy - head_r * 0.5, cx - head_r * 0.2, hy - head_r * 0.6, cx - head_r, hy),
                            c.close_path()), hair, lw=5, shine=0.3)
    for d in (-1, 1):
        ex, ey = cx + d * head_r * 0.38, hy + head_r * 0.12
        ctx.new_path()
        D.ellipse(ctx, ex, ey, 7, 10)
        D.src(ctx, line)
        ctx.fill()
        ctx.new_path()
        D.circle(ctx, ex + 2, ey - 4, 3)
        D.src(ctx, "#ffffff")
        ctx.fill()
        D.soft_dot(ctx, cx + d * head_r * 0.6, hy + head_r * 0.45, 14, "#ff8fa3", 0.6, 0, 0.3)
    ctx.new_path()
    ctx.arc(cx, hy + head_r * 0.35, head_r * 0.25, 0.2, math.pi - 0.2)
    D.src(ctx, line)
    ctx.set_line_width(4)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.stroke()
    # bow in the hair
    bx, by = cx + head_r * 0.6, hy - head_r * 0.75
    for d in (-1, 1):
        D.shape(ctx, lambda c, d=d: (c.move_to(bx, by), c.line_to(bx + d * 22, by - 14), c.line_to(bx + d * 22, by + 14),
                                      c.close_path()), D.HOT_PINK, lw=3, shine=0.4)
    D.shape(ctx, lambda c: D.circle(c, bx, by, 7), D.HOT_PINK, lw=3, shine=0)


@paints(r"tubiao\.png")
def _app_icon(ctx, w, h, lang, m):
    """The game's icon (window, desktop menu): a painted nail and a polish bottle on a pink tile, in the
    title's colours; still readable at 16 px."""
    s = min(w, h)
    lw = max(1.0, s * 0.025)
    D.shape(ctx, lambda c: D.rounded_rect(c, lw, lw, s - 2 * lw, s - 2 * lw, s * 0.22), D.PINK, lw=lw, shine=0.4,
            shine_box=(s * 0.12, s * 0.06, s * 0.6, s * 0.18))
    ctx.save()
    ctx.translate(s * 0.34, s * 0.56)
    ctx.rotate(-0.25)
    I.bottle(ctx, 0, 0, s * 0.52, D.HOT_PINK)
    ctx.restore()
    ctx.save()
    ctx.translate(s * 0.66, s * 0.54)
    ctx.rotate(0.2)
    fw, fh = s * 0.28, s * 0.5
    D.shape(ctx, lambda c: D.rounded_rect(c, -fw / 2, -fh * 0.45, fw, fh, fw / 2), "#ffdcc4", lw=lw,
            outline=D.dark("#ffdcc4", 0.55), shine=0.3)
    D.shape(ctx, lambda c: D.rounded_rect(c, -fw * 0.36, -fh * 0.38, fw * 0.72, fh * 0.5, fw * 0.36), D.PURPLE,
            lw=lw, shine=0.8)
    ctx.restore()
    if s >= 32:
        D.sparkle(ctx, s * 0.8, s * 0.18, s * 0.08, D.LEMON)
