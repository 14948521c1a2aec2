"""Care tools of levels one and two, the pointing hand and the target circle."""
import math
import random

import cairo

from . import draw as D


def _fit(ctx, w, h, bw, bh):
    """Scale the drawing box (bw x bh) into the picture, centred."""
    s = min(w / bw, h / bh)
    ctx.translate((w - bw * s) / 2, (h - bh * s) / 2)
    ctx.scale(s, s)


def soap(ctx, w, h, in_use=False):
    """Soap bar; in use it is wet and foaming, and its opaque area is the foam footprint."""
    _fit(ctx, w, h, 130, 100)
    if in_use:
        for x, y, r in ((14, 60, 14), (116, 64, 13), (30, 86, 12), (100, 88, 12), (65, 94, 10)):
            D.shape(ctx, lambda c, x=x, y=y, r=r: D.circle(c, x, y, r), "#f8f9ff", lw=2.5, outline=D.SKY, shade=0.1,
                    shine=0.9)
    D.shape(ctx, lambda c: D.rounded_rect(c, 10, 18, 110, 70, 30), D.PINK, lw=4)
    ctx.new_path()
    D.rounded_rect(ctx, 30, 34, 70, 34, 16)
    D.src(ctx, "#ffffff", 0.35)
    ctx.fill()
    for x, y, r in ((28, 18, 12), (46, 8, 8), (102, 16, 10), (118, 8, 6)):
        D.shape(ctx, lambda c, x=x, y=y, r=r: D.circle(c, x, y + 4, r), "#e7f5ff", lw=2.5, outline=D.SKY,
                shade=0.1, shine=0.9)


# The in-use shower (170 x 170) is held at (48, 48) from its top left, where the game also puts the
# water particles; the game hangs the jet picture (120 x 160) under its right end, so the jet's top edge
# continues the picture's bottom edge from x = 50 to 170. The head sits at the grip and sprays down and
# to the right, across the picture's lower right and on through the jet.
SHOWER_HEAD = (50, 50)
SPRAY = [(60 + 8 * k, 170) for k in range(10)]  # where the streams leave the picture's bottom edge


def _spray_from(k):
    """Start of stream k on the head's face."""
    return 52 + 5 * k, 74 - 1.5 * k


def shower(ctx, w, h, in_use=False):
    """Hand shower: a round head with its face turned down and to the right, the handle rising to the
    upper right. In use, streams fall from the face to the picture's lower edge."""
    _fit(ctx, w, h, 170, 170)
    hx, hy = SHOWER_HEAD
    if not in_use:
        ctx.translate(0, 40)  # the tray picture has no streams: centre the head and handle
    if in_use:
        for k, end in enumerate(SPRAY):
            start = _spray_from(k)
            for lw, col, alpha in ((7, D.BLUE, 0.3), (4, D.SKY, 0.65), (1.6, "#ffffff", 0.9)):
                D.stroke_line(ctx, [start, end], col, lw, alpha=alpha)
    # handle, rising to the upper right
    D.shape(ctx, lambda c: (c.move_to(hx + 14, hy - 22), c.line_to(160, 12), c.line_to(166, 26), c.line_to(hx + 24, hy - 6),
                            c.close_path()), D.SILVER, lw=4)
    D.shape(ctx, lambda c: (c.move_to(126, 20), c.line_to(160, 8), c.line_to(167, 28), c.line_to(132, 38),
                            c.close_path()), D.SKY, lw=4)
    ctx.save()
    ctx.translate(hx, hy)
    ctx.rotate(-0.45)
    D.shape(ctx, lambda c: D.ellipse(c, 0, 0, 44, 32), D.SKY, lw=4)
    D.shape(ctx, lambda c: D.ellipse(c, 2, 12, 34, 16), "#e7f5ff", lw=3, shade=0, shine=0)
    for k in range(-3, 4):
        ctx.new_path()
        D.circle(ctx, 2 + k * 8, 12 + (abs(k) % 2) * 3, 2.4)
        D.src(ctx, D.BLUE)
        ctx.fill()
    ctx.restore()


def water_jet(ctx, w, h):
    """The shower's streams below the picture: they enter at the top where the picture's streams leave
    its bottom edge, keep their direction, and break into drops."""
    rnd = random.Random(2)
    for k, (ex, _) in enumerate(SPRAY):
        sx, sy = _spray_from(k)
        dx, dy = ex - sx, 170 - sy
        top = (ex - 50, 0)
        length = h * (0.45 + 0.25 * ((k * 7) % 5) / 4)
        end = (top[0] + dx / dy * length, length)
        for lw, col, alpha in ((7, D.BLUE, 0.3), (4, D.SKY, 0.65), (1.6, "#ffffff", 0.9)):
            D.stroke_line(ctx, [top, end], col, lw, alpha=alpha)
        if end[0] < w - 6:
            D.shape(ctx, lambda c, end=end: D.circle(c, end[0], end[1] + 8, 4.5), "#d0ebff", lw=1.5, outline=D.BLUE,
                    shade=0, shine=0.8)
    for _ in range(12):
        x, y = rnd.uniform(w * 0.1, w * 0.95), rnd.uniform(h * 0.5, h * 0.95)
        D.shape(ctx, lambda c, x=x, y=y: D.circle(c, x, y, 2.5), "#e7f5ff", lw=1, outline=D.SKY, shade=0, shine=0)


def soft_blot(ctx, w, h, color=D.WHITE):
    D.soft_dot(ctx, w / 2, h / 2, min(w, h) / 2 - 1, color, 1.0, 0.0, 0.55)


def towel(ctx, w, h, in_use=False):
    """Folded towel; in use a corner hangs loose, as when wiping."""
    _fit(ctx, w, h, 140, 110)
    if in_use:
        D.shape(ctx, lambda c: (c.move_to(100, 60), c.line_to(134, 70), c.curve_to(138, 92, 126, 104, 114, 106),
                                c.line_to(100, 96), c.close_path()), D.dark(D.MINT, 0.1), lw=4, shine=0)
    col = D.MINT
    D.shape(ctx, lambda c: D.rounded_rect(c, 10, 50, 120, 50, 14), col, lw=4)
    D.shape(ctx, lambda c: D.rounded_rect(c, 14, 26, 112, 34, 14), col, lw=4)
    D.shape(ctx, lambda c: D.rounded_rect(c, 18, 6, 104, 30, 14), col, lw=4)
    for y in (20, 42, 76):
        D.stroke_line(ctx, [(30, y), (110, y)], "#ffffff", 4, alpha=0.7)
    for x in range(26, 118, 12):
        D.stroke_line(ctx, [(x, 92), (x, 98)], D.dark(col, 0.2), 2)


def lotion(ctx, w, h, in_use=False):
    """Pump bottle; the nozzle is at the top centre. In use a dollop of lotion sits on the nozzle."""
    _fit(ctx, w, h, 90, 150)
    D.shape(ctx, lambda c: D.rounded_rect(c, 41, 2, 8, 24, 3), D.SILVER, lw=2.5)
    D.shape(ctx, lambda c: D.rounded_rect(c, 28, 20, 34, 16, 5), D.LAVENDER, lw=3)
    D.shape(ctx, lambda c: D.rounded_rect(c, 34, 34, 22, 14, 3), D.PURPLE, lw=3)
    D.shape(ctx, lambda c: D.rounded_rect(c, 10, 46, 70, 100, 22), "#fff0f6", lw=4, shine=0.8)
    D.shape(ctx, lambda c: D.rounded_rect(c, 20, 76, 50, 40, 10), D.PINK, lw=3, shine=0.3)
    D.heart(ctx, 45, 96, 11)
    D.src(ctx, "#ffffff")
    ctx.fill()
    if in_use:
        D.shape(ctx, lambda c: D.ellipse(c, 45, 8, 12, 7), "#fff9fb", lw=2.5, outline="#f5b5cf", shade=0, shine=0.9)


def drop(ctx, w, h, color=D.SKY):
    def p(c):
        c.move_to(w / 2, 3)
        c.curve_to(w / 2 + w * 0.1, h * 0.25, w - 3, h * 0.5, w - 3, h * 0.66)
        c.arc(w / 2, h * 0.66, w / 2 - 3, 0, math.pi)
        c.curve_to(3, h * 0.5, w / 2 - w * 0.1, h * 0.25, w / 2, 3)
        c.close_path()
    D.shape(ctx, p, color, lw=2.5, outline=D.BLUE, shine=0.9, alpha=0.9,
            shine_box=(w * 0.25, h * 0.45, w * 0.22, h * 0.25))


def cream_blob(ctx, w, h, color="#fff9fb", edge="#f5b5cf"):
    pts = []
    for k in range(12):
        a = k * math.pi / 6
        r = 0.42 + 0.06 * math.sin(3 * a) + 0.03 * math.cos(5 * a)
        pts.append((w / 2 + r * w * math.cos(a), h / 2 + r * h * math.sin(a)))
    D.shape(ctx, lambda c: D.smooth_closed(c, pts), color, lw=3, outline=edge, shine=0.9)
    ctx.new_path()
    ctx.arc(w / 2, h / 2, min(w, h) * 0.18, 0.3, 4.8)
    D.src(ctx, "#ffffff", 0.9)
    ctx.set_line_width(4)
    ctx.stroke()


def wrinkles(ctx, w, h):
    """Tired, wrinkly skin on the back of the hand: a dull dry patch with bunches of little wavy lines,
    so the hand looks visibly fresher once the lotion takes them away. One picture for every skin."""
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.scale(1, h / w)  # an elliptic patch that fades out all round
    g = cairo.RadialGradient(0, 0, 0, 0, 0, w / 2)
    g.add_color_stop_rgba(0, *D.rgb("#d9b08c"), 0.3)
    g.add_color_stop_rgba(0.55, *D.rgb("#d9b08c"), 0.18)
    g.add_color_stop_rgba(1, *D.rgb("#d9b08c"), 0)
    ctx.arc(0, 0, w / 2, 0, 2 * math.pi)
    ctx.set_source(g)
    ctx.fill()
    ctx.restore()
    for gx, gy, tilt in ((0.27, 0.32, -0.12), (0.7, 0.3, 0.1), (0.48, 0.68, 0.0)):
        for k in range(3):
            cx, cy = w * gx, h * gy + (k - 1) * 13
            half = w * (0.13 - 0.025 * abs(k - 1))
            ctx.new_path()
            steps = 16
            for i in range(steps + 1):
                t = i / steps
                x = cx - half + 2 * half * t
                y = cy + math.sin(t * math.pi * 2) * 2.2 + tilt * (x - cx)
                (ctx.move_to if i == 0 else ctx.line_to)(x, y)
            D.src(ctx, "#9c6644", 0.5)
            ctx.set_line_width(2.6)
            ctx.set_line_cap(cairo.LINE_CAP_ROUND)
            ctx.set_line_join(cairo.LINE_JOIN_ROUND)
            ctx.stroke()


# ---------- level two ----------

def mask_tube(ctx, w, h, in_use=False):
    """Squeeze tube, opening up; in use the cap is off and the opening sits at 0.8 of the height (y up),
    the tube's anchor, where the game hangs the drop of mask."""
    if in_use:
        _fit(ctx, w, h, 100, 166)
        ctx.translate(0, 7)
    else:
        _fit(ctx, w, h, 100, 160)
    D.shape(ctx, lambda c: (c.move_to(14, 150), c.line_to(86, 150), c.line_to(72, 46), c.line_to(28, 46),
                            c.close_path()), D.MINT, lw=4)
    D.shape(ctx, lambda c: D.rounded_rect(c, 8, 142, 84, 14, 4), D.dark(D.MINT, 0.1), lw=3)
    D.shape(ctx, lambda c: D.rounded_rect(c, 38, 26, 24, 22, 4), "#ffffff", lw=3)
    if not in_use:
        D.shape(ctx, lambda c: D.rounded_rect(c, 34, 6, 32, 24, 6), D.HOT_PINK, lw=3)
    D.shape(ctx, lambda c: D.circle(c, 50, 98, 16), "#ffffff", lw=2.5, shade=0, shine=0)
    ctx.new_path()
    D.ellipse(ctx, 50, 98, 9, 12)
    D.src(ctx, D.GREEN)
    ctx.fill()


def _pen(ctx, length):
    """Nail cleaner pen pointing up, its brush tip at (0, 0) and its end at (0, length)."""
    D.shape(ctx, lambda c: D.rounded_rect(c, -15, 36, 30, length - 36, 13), D.LAVENDER, lw=3.5, shine=0.8)
    D.shape(ctx, lambda c: D.rounded_rect(c, -15, length - 22, 30, 22, 11), D.PURPLE, lw=3.5, shine=0.5)
    # the label: a white band with the sparkle that means "clean"
    D.shape(ctx, lambda c: D.rounded_rect(c, -11, 50, 22, 26, 6), "#ffffff", lw=2.5, shade=0, shine=0)
    D.sparkle(ctx, 0, 63, 9, D.PURPLE)
    D.shape(ctx, lambda c: D.rounded_rect(c, -13, 22, 26, 16, 5), D.SILVER, lw=3, shine=0.9)
    # soft brush, wet with cleaner
    D.shape(ctx, lambda c: (c.move_to(-10, 24), c.curve_to(-12, 12, -5, 1, 0, 0), c.curve_to(5, 1, 12, 12, 10, 24),
                            c.close_path()), "#e7f5ff", lw=3, outline=D.BLUE, shade=0.1, shine=0.9)
    D.stroke_line(ctx, [(-4, 20), (-2, 8)], D.SKY, 2, alpha=0.8)
    D.stroke_line(ctx, [(4, 20), (2, 8)], D.SKY, 2, alpha=0.8)


def cleaner_pen(ctx, w, h, in_use=False):
    """The nail cleaner pen. In use its brush tip sits at the picture's centre, the point the game rubs
    the stains with, and the barrel runs down to the bottom edge, towards the finger holding it; on the
    tray it lies across the slot, tip up to the left, with a bubble and a sparkle at the tip."""
    ctx.save()
    if in_use:
        ctx.translate(w / 2, h / 2)
        ctx.scale(w / 100.0, w / 100.0)
        _pen(ctx, h / 2 / (w / 100.0) - 4)
    else:
        _fit(ctx, w, h, 130, 130)
        D.shape(ctx, lambda c: D.circle(c, 24, 30, 9), "#e7f5ff", lw=2.5, outline=D.SKY, shade=0, shine=0.9)
        D.sparkle(ctx, 42, 14, 9, D.GOLD)
        ctx.translate(30, 36)
        ctx.rotate(math.radians(-45))
        _pen(ctx, 118)
    ctx.restore()


def pusher(ctx, w, h):
    """Cuticle pusher pointing up: working tip at the very top."""
    _fit(ctx, w, h, 50, 170)
    D.shape(ctx, lambda c: D.rounded_rect(c, 15, 60, 20, 104, 8), D.PINK, lw=3.5)
    for y in range(80, 150, 12):
        D.stroke_line(ctx, [(18, y), (32, y + 4)], D.dark(D.PINK, 0.2), 2)
    D.shape(ctx, lambda c: (c.move_to(20, 62), c.line_to(22, 20), c.curve_to(14, 14, 14, 4, 25, 3),
                            c.curve_to(36, 4, 36, 14, 28, 20), c.line_to(30, 62), c.close_path()), D.SILVER, lw=3)


def clipper(ctx, w, h, jaws_up=True):
    """Nail clipper, jaws at the top: the cutting edge lies at 0.957 of the height (y up), where the game
    puts the nail tip."""
    _fit(ctx, w, h, 80, 180)
    ctx.translate(0, -4)
    D.shape(ctx, lambda c: (c.move_to(22, 34), c.line_to(58, 34), c.line_to(62, 160), c.curve_to(62, 176, 18, 176,
                                                                                               18, 160),
                            c.close_path()), D.SILVER, lw=4)
    D.shape(ctx, lambda c: (c.move_to(26, 26), c.curve_to(30, 6, 50, 6, 54, 26), c.line_to(58, 36),
                            c.line_to(22, 36), c.close_path()), "#adb5bd", lw=4)
    D.stroke_line(ctx, [(24, 24), (56, 24)], D.OUTLINE, 3)
    D.shape(ctx, lambda c: (c.move_to(30, 60), c.line_to(70, 150), c.curve_to(74, 162, 62, 166, 58, 156),
                            c.line_to(26, 66), c.close_path()), D.HOT_PINK, lw=3.5)
    D.shape(ctx, lambda c: D.circle(c, 40, 60, 8), D.GOLD, lw=3)


def clipper_tray(ctx, w, h):
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.rotate(math.radians(35))
    ctx.translate(-w * 0.35, -h * 0.5)
    clipper(ctx, w * 0.7, h)
    ctx.restore()


def nail_tip(ctx, w, h, cut=False):
    """The white free edge of an overgrown nail: a crescent, rounded end up, as wide as the nail. The cut
    one (which falls away) has a ragged, freshly cut inner edge and a sparkle."""
    def p(c):
        c.move_to(3, h * 0.62)
        c.curve_to(w * 0.12, 2, w * 0.88, 2, w - 3, h * 0.62)
        if cut:
            steps = 6
            for k in range(steps, -1, -1):
                x = 3 + (w - 6) * k / steps
                c.line_to(x, h - 3 - (3 if k % 2 else 0))
        else:
            c.curve_to(w * 0.8, h - 3, w * 0.2, h - 3, 3, h * 0.62)
        c.close_path()
    D.shape(ctx, p, "#fff1d6", lw=2.5, outline="#b07d4f", shade=0.15, shine=0.7)
    if cut:
        D.sparkle(ctx, w * 0.78, h * 0.3, 6, D.GOLD)


def mask_blob(ctx, w, h):
    cream_blob(ctx, w, h, "#b2f2bb", "#37b24d")


# ---------- shared level frames ----------

def pointing_hand(ctx, w, h, pressed=False):
    """Cartoon hand pointing up-left: the fingertip sits at (0.15, 0.89) of the picture (y up), the same
    place in both frames so the tap animation does not jump; the pressed frame bends the finger in."""
    skin = "#ffe3cf"
    sx, sy = w / 110.0, h / 120.0
    tip = (16.5, 13.2)
    fist = (60.0, 68.0)
    dx, dy = tip[0] - fist[0], tip[1] - fist[1]
    reach = math.hypot(dx, dy) * (0.9 if pressed else 1.0)
    ctx.save()
    ctx.scale(sx, sy)
    ctx.translate(tip[0], tip[1])
    ctx.rotate(math.atan2(dx, -dy))  # local up = towards the tip
    ctx.translate(0, reach)  # origin at the fist centre, tip at (0, -reach)
    line = D.OUTLINE
    # sleeve cuff
    D.shape(ctx, lambda c: D.rounded_rect(c, -25, 28, 50, 16, 7), D.SKY, lw=3.5, shine=0.4)
    # fist with three folded fingers
    D.shape(ctx, lambda c: D.rounded_rect(c, -24, -22, 48, 56, 20), skin, lw=3.5, outline=line, shine=0.35)
    for k in range(3):
        D.shape(ctx, lambda c, k=k: D.rounded_rect(c, 8, -16 + k * 15, 22, 15, 7.5), skin, lw=3, outline=line, shade=0.1,
                shine=0)
    # index finger
    D.shape(ctx, lambda c: D.rounded_rect(c, -9, -reach - 2, 18, reach - 8, 9), skin, lw=3.5, outline=line, shine=0.5,
            shine_box=(-6, -reach + 6, 6, reach * 0.4))
    D.shape(ctx, lambda c: D.ellipse(c, 0, -reach + 8, 5.5, 6), "#ffc9d6", lw=1.5, outline=D.dark("#ffc9d6", 0.3), shade=0,
            shine=0.8)
    # thumb across the front
    D.shape(ctx, lambda c: D.rounded_rect(c, -28, -4, 30, 14, 7), skin, lw=3, outline=line, shade=0.1, shine=0)
    ctx.restore()
    if pressed:
        for k in range(3):
            a = math.radians(150 + k * 45)
            x0, y0 = tip[0] * sx, tip[1] * sy
            D.stroke_line(ctx, [(x0 + 11 * math.cos(a) + 12, y0 - 11 * math.sin(a) + 8),
                                (x0 + 17 * math.cos(a) + 12, y0 - 17 * math.sin(a) + 8)], D.GOLD, 3)


def target_ring(ctx, w, h):
    cx, cy, r = w / 2, h / 2, min(w, h) / 2 - 4
    D.soft_dot(ctx, cx, cy, r, D.LEMON, 0.25, 0.6, 0.55)
    ctx.new_path()
    D.circle(ctx, cx, cy, r - 3)
    D.src(ctx, "#ffffff")
    ctx.set_line_width(6)
    ctx.stroke()
    ctx.new_path()
    D.circle(ctx, cx, cy, r - 3)
    D.src(ctx, D.HOT_PINK)
    ctx.set_line_width(3)
    ctx.set_dash([10, 7])
    ctx.stroke()
    ctx.set_dash([])
    D.sparkle(ctx, cx + r * 0.6, cy - r * 0.6, r * 0.25, "#ffffff")


def shape_button(ctx, w, h, shape):
    """Tray button of a nail shape: a candy disc with the nail outline of that shape."""
    from . import hand as H
    lw = D.thin(min(w, h))
    D.shape(ctx, lambda c: D.circle(c, w / 2, h / 2, min(w, h) / 2 - lw), D.LAVENDER, lw=lw, shine=0.5)
    nh = h * 0.62
    nw = nh * H.NAIL_W / H.NAIL_H * 0.85
    D.shape(ctx, lambda c: H.nail_path(c, shape, w / 2, h / 2, nw, nh * 0.9), "#ffd3df", lw=3, outline=D.OUTLINE, shine=0.8)
