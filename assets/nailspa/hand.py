"""The client's hand (left hand, back view, fingers up) and everything that must line up with it.

Geometry is in picture pixels with y down. Nail centres, ring places and the overlay points are the
places the game puts things on the hand, given there as fractions of the picture with y up.
"""
import math
import random

import cairo

from . import draw as D

HAND_W, HAND_H = 580, 760
# Close-up nail canvas (all five shapes) and thumb nail canvas.
NAIL_W, NAIL_H = 260, 340
THUMB_W, THUMB_H = 64, 72
SHAPES = ["yuan", "fangyuan", "fang", "tuoyuan", "jian"]


def at(fx, fy, w=HAND_W, h=HAND_H):
    """Fraction of the picture (y up) -> pixel (y down)."""
    return (fx * w, (1.0 - fy) * h)


# Where the game puts each finger's nail sprites (fractions, y up). The shape set (level three) sits a
# little nearer the fingertips than the plain set, and its nails are the big ones, so the shape places
# are the true nail centres; the other sets' frames carry their nail drawn off-centre to meet them.
SHAPE_POS = [(0.0641, 0.7409), (0.312, 0.9144), (0.51, 0.9612), (0.7223, 0.8878), (0.9361, 0.5502)]
PLAIN_POS = [(0.0684, 0.7325), (0.312, 0.9037), (0.5127, 0.9489), (0.7206, 0.8765), (0.9341, 0.5506)]
LONG_POS = [(0.0672, 0.738), (0.3131, 0.9103), (0.5113, 0.9573), (0.7216, 0.8841), (0.9399, 0.5563)]
STAIN_POS = [(0.0684, 0.7225), (0.3165, 0.8999), (0.5102, 0.935), (0.7219, 0.8651), (0.9337, 0.5416)]
# True nail centres (pixels, y down) and the tilt of each finger (degrees, clockwise positive).
NAILS = [at(*p) for p in SHAPE_POS]
TILT = [-20.68, -3.67, 0.0, 5.81, 23.4]
PLAIN_ROT = [0.0, -1.76, 0.47, -1.2, 0.0]
RINGS = [at(*p) for p in [(0.2061, 0.4962), (0.1677, 0.5583), (0.3518, 0.5596), (0.3406, 0.6325),
                          (0.4991, 0.5886), (0.4984, 0.6597), (0.6579, 0.5569), (0.6755, 0.6312),
                          (0.8129, 0.3766), (0.85, 0.4455)]]
FINGER_W = [54, 64, 66, 62, 64]
# Plain nail size (w, h) per finger: the shape nails at the hand's scales cover these.
PLAIN = [(27, 37), (36, 48), (37, 50), (35, 47), (32, 43)]
SHAPE_SCALE = [0.1418, 0.1786, 0.18, 0.1734, 0.18]


def unit(deg):
    a = math.radians(deg)
    return (math.sin(a), -math.cos(a))


def finger_axis(i):
    """Polyline from the fingertip down into the palm."""
    n = NAILS[i]
    u = unit(TILT[i])
    lo, hi = RINGS[2 * i], RINGS[2 * i + 1]
    tip = (n[0] + u[0] * 2, n[1] + u[1] * 2)
    # the middle nail nearly touches the picture's top: pull the round fingertip in so it stays whole
    room = tip[1] - FINGER_W[i] / 2 - 5
    if room < 0:
        tip = (tip[0] - u[0] * room / u[1], tip[1] - room)
    joint = (n[0] - u[0] * 55, n[1] - u[1] * 55)
    dx, dy = lo[0] - hi[0], lo[1] - hi[1]
    d = math.hypot(dx, dy)
    base = (lo[0] + dx / d * 90, lo[1] + dy / d * 90)
    if i == 4:
        base = (lo[0] - 55, lo[1] + 95)
    return [tip, joint, hi, lo, base]


PALM = [(105, 420), (150, 350), (240, 318), (340, 316), (425, 336), (468, 420), (478, 500),
        (452, 575), (428, 650), (432, 744), (172, 744), (166, 650), (128, 565), (98, 485)]


def _palm(ctx):
    D.smooth_closed(ctx, PALM)


def _polyline(ctx, pts):
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)


def silhouette(ctx, color, grow=0.0):
    """Fill the hand's silhouette (fingers + palm + wrist), grown by grow pixels."""
    ctx.save()
    D.src(ctx, color)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    for i in range(5):
        ctx.new_path()
        _polyline(ctx, finger_axis(i))
        ctx.set_line_width(FINGER_W[i] + 2 * grow)
        ctx.stroke()
    ctx.new_path()
    _palm(ctx)
    if grow > 0:
        ctx.set_line_width(2 * grow)
        ctx.stroke_preserve()
    ctx.fill()
    ctx.restore()


def mask_surface(grow=0.0):
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, HAND_W, HAND_H)
    silhouette(cairo.Context(s), "#ffffff", grow)
    return s


def clip_to_hand(ctx, paint_fn):
    """Run paint_fn inside the hand's silhouette."""
    ctx.push_group()
    paint_fn(ctx)
    ctx.pop_group_to_source()
    ctx.mask_surface(mask_surface(-1.0), 0, 0)


def hand_picture(ctx, w, h, role=1):
    skin = D.SKINS[role]
    line = D.dark(skin, 0.55)
    silhouette(ctx, line, grow=3.0)
    # body with a soft top-light gradient
    ctx.push_group()
    silhouette(ctx, skin)
    ctx.pop_group_to_source()
    ctx.paint()

    def shading(c):
        g = cairo.LinearGradient(0, 0, HAND_W, 0)
        g.add_color_stop_rgba(0, *D.rgb(D.dark(skin, 0.18)), 0.55)
        g.add_color_stop_rgba(0.35, *D.rgb(skin), 0)
        g.add_color_stop_rgba(0.7, *D.rgb(skin), 0)
        g.add_color_stop_rgba(1, *D.rgb(D.dark(skin, 0.18)), 0.5)
        c.set_source(g)
        c.paint()
        # rosy knuckles and a light on the back of the hand
        for i in range(4):
            x, y = RINGS[2 * i]
            D.soft_dot(c, x, y + 30, 26, D.mix(skin, "#ff8fa3", 0.45), 0.35, 0, 0.2)
        D.soft_dot(c, 300, 470, 150, "#ffffff", 0.22, 0, 0.1)
        # finger creases
        for i in range(5):
            x, y = RINGS[2 * i + 1]
            u = unit(TILT[i])
            px, py = -u[1], u[0]
            half = FINGER_W[i] * 0.22
            D.stroke_line(c, [(x - px * half, y - py * half + 6), (x + px * half, y + py * half + 6)],
                          D.dark(skin, 0.3), 2.5, alpha=0.6)
        # line between thumb and palm
        D.stroke_line(c, [(455, 470), (430, 520), (420, 570)], D.dark(skin, 0.3), 3, alpha=0.45)
    clip_to_hand(ctx, shading)
    # nail beds under the plain nails
    for i in range(5):
        nw, nh = PLAIN[i]
        ctx.save()
        ctx.translate(*NAILS[i])
        ctx.rotate(math.radians(TILT[i]))
        D.shape(ctx, lambda c, nw=nw, nh=nh: nail_path(c, "yuan", 0, 0, nw, nh),
                D.mix(skin, "#ff9eb5", 0.45), lw=2.0, outline=D.dark(skin, 0.45), shine=0.5)
        ctx.restore()
    sleeve_cuff(ctx, role)


# The client's sleeve, in the colour of her dress in the talk dialog; the wrist (PALM) ends under it.
CUFF_COLOURS = {1: D.PINK, 2: D.MINT, 3: D.LAVENDER}
CUFF_TOP, CUFF_BOTTOM = 690, 748


def sleeve_cuff(ctx, role):
    """A frilled cuff round the wrist, so the arm goes into a sleeve instead of ending in a straight cut
    wherever the picture's bottom edge lies over the desk (the photo and the finish screen show it
    whole)."""
    col = CUFF_COLOURS.get(role, D.PINK)
    left, right = 138, 466
    for k in range(10):
        cx = left + 12 + k * (right - left - 24) / 9
        D.shape(ctx, lambda c, cx=cx: D.circle(c, cx, CUFF_TOP + 2, 15), "#ffffff", lw=3, shade=0, shine=0)
    D.shape(ctx, lambda c: D.rounded_rect(c, left, CUFF_TOP, right - left, CUFF_BOTTOM - CUFF_TOP, 26), col, lw=5,
            shine=0.35)
    for k in range(4):
        D.shape(ctx, lambda c, k=k: D.circle(c, left + 60 + k * 70, (CUFF_TOP + CUFF_BOTTOM) / 2, 7), "#ffffff",
                lw=2.5, shade=0, shine=0)


# ---------- nails ----------

def nail_path(ctx, shape, cx, cy, w, h):
    """Nail outline centred at (cx, cy), free edge up, cuticle end rounded."""
    x0, x1, y0, y1 = cx - w / 2, cx + w / 2, cy - h / 2, cy + h / 2
    base_r = w / 2
    ctx.new_sub_path()
    # cuticle end: half ellipse
    ctx.move_to(x1, y1 - base_r * 0.7)
    ctx.curve_to(x1, y1 - base_r * 0.05, x1 - w * 0.2, y1, cx, y1)
    ctx.curve_to(x0 + w * 0.2, y1, x0, y1 - base_r * 0.05, x0, y1 - base_r * 0.7)
    if shape == "yuan":
        ctx.line_to(x0, y0 + w / 2)
        ctx.arc(cx, y0 + w / 2, w / 2, math.pi, 2 * math.pi)
    elif shape == "fangyuan":
        r = w * 0.28
        ctx.line_to(x0, y0 + r)
        ctx.curve_to(x0, y0, x0, y0, x0 + r, y0)
        ctx.line_to(x1 - r, y0)
        ctx.curve_to(x1, y0, x1, y0, x1, y0 + r)
    elif shape == "fang":
        r = w * 0.08
        ctx.line_to(x0, y0 + r)
        ctx.line_to(x0 + r, y0)
        ctx.line_to(x1 - r, y0)
        ctx.line_to(x1, y0 + r)
    elif shape == "tuoyuan":
        ctx.line_to(x0, y0 + h * 0.42)
        ctx.curve_to(x0, y0 + h * 0.05, x0 + w * 0.22, y0, cx, y0)
        ctx.curve_to(x1 - w * 0.22, y0, x1, y0 + h * 0.05, x1, y0 + h * 0.42)
    elif shape == "jian":
        ctx.line_to(x0, y0 + h * 0.45)
        ctx.curve_to(x0, y0 + h * 0.2, cx - w * 0.12, y0 + h * 0.05, cx, y0)
        ctx.curve_to(cx + w * 0.12, y0 + h * 0.05, x1, y0 + h * 0.2, x1, y0 + h * 0.45)
    ctx.close_path()


def _nail_size(shape, w, h):
    """Nail size inside a canvas: the pointed and oval shapes are a bit longer."""
    k = {"jian": 0.9, "tuoyuan": 0.88}.get(shape, 0.86)
    return w * 0.85, h * k


NAIL_PINK = "#ffc9d6"


def bare_nail(ctx, w, h, shape="yuan", rot=0.0, scale=1.0, cx=None, cy=None):
    nw, nh = _nail_size(shape, NAIL_W, NAIL_H)
    ctx.save()
    ctx.translate(w / 2 if cx is None else cx, h / 2 if cy is None else cy)
    ctx.rotate(math.radians(rot))
    ctx.scale(scale, scale)
    D.shape(ctx, lambda c: nail_path(c, shape, 0, 0, nw, nh), NAIL_PINK, lw=9, outline="#e07a95",
            shine=0.0)
    # lunula and free edge
    ctx.save()
    nail_path(ctx, shape, 0, 0, nw, nh)
    ctx.clip()
    D.src(ctx, "#ffffff", 0.55)
    ctx.new_path()
    D.ellipse(ctx, 0, nh / 2, nw * 0.32, nh * 0.14)
    ctx.fill()
    D.src(ctx, "#fff5f8", 0.85)
    ctx.new_path()
    ctx.rectangle(-nw, -nh / 2 - 5, 2 * nw, nh * 0.16)
    ctx.fill()
    ctx.restore()
    ctx.restore()


def nail_gloss(ctx, w, h, shape="yuan", rot=0.0, scale=1.0, cx=None, cy=None):
    """Rim and highlights only: drawn over polish and patterns."""
    nw, nh = _nail_size(shape, NAIL_W, NAIL_H)
    ctx.save()
    ctx.translate(w / 2 if cx is None else cx, h / 2 if cy is None else cy)
    ctx.rotate(math.radians(rot))
    ctx.scale(scale, scale)
    ctx.new_path()
    nail_path(ctx, shape, 0, 0, nw, nh)
    D.src(ctx, D.OUTLINE, 0.75)
    ctx.set_line_width(8)
    ctx.stroke()
    ctx.save()
    nail_path(ctx, shape, 0, 0, nw, nh)
    ctx.clip()
    g = cairo.LinearGradient(-nw / 2, 0, nw / 2, 0)
    g.add_color_stop_rgba(0, 1, 1, 1, 0)
    g.add_color_stop_rgba(0.2, 1, 1, 1, 0.55)
    g.add_color_stop_rgba(0.34, 1, 1, 1, 0)
    ctx.set_source(g)
    ctx.new_path()
    D.rounded_rect(ctx, -nw * 0.34, -nh * 0.36, nw * 0.16, nh * 0.62, nw * 0.08)
    ctx.fill()
    D.soft_dot(ctx, nw * 0.22, -nh * 0.3, nw * 0.09, "#ffffff", 0.8, 0, 0.4)
    D.src(ctx, "#ffffff", 0.35)
    ctx.new_path()
    D.ellipse(ctx, 0, nh * 0.45, nw * 0.3, nh * 0.05)
    ctx.fill()
    ctx.restore()
    ctx.restore()


def nail_mask(ctx, w, h, shape="yuan", rot=0.0, scale=1.0, cx=None, cy=None):
    """Stencil: opaque inside, alpha exactly zero outside (no anti-aliasing)."""
    nw, nh = _nail_size(shape, NAIL_W, NAIL_H)
    ctx.save()
    ctx.set_antialias(cairo.ANTIALIAS_NONE)
    ctx.translate(w / 2 if cx is None else cx, h / 2 if cy is None else cy)
    ctx.rotate(math.radians(rot))
    ctx.scale(scale, scale)
    ctx.new_path()
    nail_path(ctx, shape, 0, 0, nw, nh)
    D.src(ctx, "#ffffff")
    ctx.fill()
    ctx.restore()


# Thumb nail: the close-up nail at the hidden sixth nail's scale, so the copy of that nail fits it exactly.
THUMB_SCALE = SHAPE_SCALE[4]
THUMB_C = (0.508 * THUMB_W, (1 - 0.5183) * THUMB_H)


def thumb_bare(ctx, w, h, shape="yuan"):
    bare_nail(ctx, w, h, shape, TILT[4], THUMB_SCALE, *THUMB_C)


def thumb_gloss(ctx, w, h, shape="yuan"):
    nail_gloss(ctx, w, h, shape, TILT[4], THUMB_SCALE, *THUMB_C)


def thumb_mask(ctx, w, h, shape="yuan"):
    nail_mask(ctx, w, h, shape, TILT[4], THUMB_SCALE, *THUMB_C)


def _local(point, pos, rot):
    """Offset from a frame's centre (placed at hand fraction pos, turned rot degrees) to point (hand
    pixels), in the frame's own unturned coordinates."""
    px, py = at(*pos)
    dx, dy = point[0] - px, point[1] - py
    a = math.radians(-rot)
    return (dx * math.cos(a) - dy * math.sin(a), dx * math.sin(a) + dy * math.cos(a))


def _box(nw, nh, deg):
    a = math.radians(deg)
    return abs(nw * math.cos(a)) + abs(nh * math.sin(a)), abs(nw * math.sin(a)) + abs(nh * math.cos(a))


def _canvas(nw, nh, deg, off, margin=8):
    bw, bh = _box(nw, nh, deg)
    return int(math.ceil(bw + 2 * abs(off[0]) + margin)), int(math.ceil(bh + 2 * abs(off[1]) + margin))


def _plain_offset(i):
    return _local(NAILS[i], PLAIN_POS[i], PLAIN_ROT[i])


def plain_size(i):
    """Canvas of the plain nail frame of finger i (0-based): the tilted nail, off-centre, plus a margin."""
    nw, nh = PLAIN[i]
    return _canvas(nw, nh, TILT[i] - PLAIN_ROT[i], _plain_offset(i))


def _at_nail(ctx, w, h, off, deg, fn):
    ctx.save()
    ctx.translate(w / 2 + off[0], h / 2 + off[1])
    ctx.rotate(math.radians(deg))
    fn(ctx)
    ctx.restore()


def plain_nail(ctx, w, h, finger=1):
    i = finger - 1
    nw, nh = PLAIN[i]

    def paint(c):
        D.shape(c, lambda c2: nail_path(c2, "yuan", 0, 0, nw, nh), "#ffd3df", lw=2.2, outline="#d9738f",
                shine=0.8)
        D.src(c, "#ffffff", 0.8)
        c.new_path()
        D.ellipse(c, -nw * 0.18, -nh * 0.18, nw * 0.1, nh * 0.2)
        c.fill()
    _at_nail(ctx, w, h, _plain_offset(i), TILT[i] - PLAIN_ROT[i], paint)


LONG_EXT = 0.55  # the overgrown free edge, as a share of the nail's length


def _long_offset(i):
    nw, nh = PLAIN[i]
    u = unit(TILT[i])
    ext = nh * LONG_EXT
    # same cuticle end as the true nail: the longer outline's centre moves up the finger by ext / 2
    centre = (NAILS[i][0] + u[0] * ext / 2, NAILS[i][1] + u[1] * ext / 2)
    return _local(centre, LONG_POS[i], 0.0)


def long_nail_size(i):
    nw, nh = PLAIN[i]
    return _canvas(nw, nh * (1 + LONG_EXT), TILT[i], _long_offset(i))


def long_nail(ctx, w, h, finger=1):
    """Overgrown nail: the plain nail with a long, slightly yellow free edge."""
    i = finger - 1
    nw, nh = PLAIN[i]
    ext = nh * LONG_EXT

    def paint(c):
        D.shape(c, lambda c2: nail_path(c2, "tuoyuan", 0, 0, nw, nh + ext), "#fff1d6", lw=2.2,
                outline="#c99a6b", shine=0.6)
        c.save()
        nail_path(c, "tuoyuan", 0, 0, nw, nh + ext)
        c.clip()
        D.src(c, "#ffc9d6")
        c.new_path()
        D.rounded_rect(c, -nw / 2, -(nh + ext) / 2 + ext, nw, nh, nw * 0.4)
        c.fill()
        D.stroke_line(c, [(-nw / 2, -(nh + ext) / 2 + ext + 2), (nw / 2, -(nh + ext) / 2 + ext + 2)],
                      "#e8b98d", 2.0)
        c.restore()
    _at_nail(ctx, w, h, _long_offset(i), TILT[i], paint)


def stain_size(i):
    nw, nh = PLAIN[i]
    return _canvas(nw + 2, nh + 2, TILT[i], _local(NAILS[i], STAIN_POS[i], 0.0))


def hangnail(ctx, w, h, finger=1):
    """A sore hangnail at the foot of the nail: a rosy patch with three torn flaps of dry skin sticking
    up towards the nail, outlined in a darker red so they read at hand size."""
    i = finger - 1
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.rotate(math.radians(TILT[i]))
    s = w / 48.0
    ctx.scale(s, s)
    ctx.save()
    ctx.scale(1.0, 0.5)
    D.soft_dot(ctx, 0, 8, 22, "#ff8fa3", 0.6, 0, 0.45)
    ctx.restore()
    D.stroke_line(ctx, [(-13, 7), (-4, 9), (5, 7), (13, 9)], "#e8596b", 2.2)
    for x, lean, tall in ((-11, -5, 11), (0, 1, 15), (11, 6, 10)):
        def flap(c, x=x, lean=lean, tall=tall):
            c.move_to(x - 4, 7)
            c.curve_to(x - 3, 2, x + lean - 2, 7 - tall + 3, x + lean, 7 - tall)
            c.curve_to(x + lean + 1, 7 - tall + 5, x + 3, 3, x + 4, 7)
            c.close_path()
        D.shape(ctx, flap, "#fff3ea", lw=2.2, outline="#b4534b", shade=0.15, shine=0)
    ctx.restore()


def stain(ctx, w, h, finger=1):
    """Old chipped polish and grime over the nail."""
    i = finger - 1
    nw, nh = PLAIN[i]
    off = _local(NAILS[i], STAIN_POS[i], 0.0)
    ctx.save()
    ctx.translate(w / 2 + off[0], h / 2 + off[1])
    ctx.rotate(math.radians(TILT[i]))
    ctx.save()
    nail_path(ctx, "yuan", 0, 0, nw + 2, nh + 2)
    ctx.clip()
    pts = [(-nw * 0.5, -nh * 0.1), (-nw * 0.2, -nh * 0.35), (nw * 0.25, -nh * 0.25), (nw * 0.5, nh * 0.05),
           (nw * 0.3, nh * 0.4), (-nw * 0.1, nh * 0.3), (-nw * 0.45, nh * 0.35)]
    ctx.new_path()
    D.smooth_closed(ctx, pts)
    D.src(ctx, "#8d6e63", 0.85)
    ctx.fill()
    for k, (x, y) in enumerate(((-0.2, -0.1), (0.15, 0.1), (0.0, 0.3))):
        ctx.new_path()
        D.circle(ctx, x * nw, y * nh, nw * (0.09 + 0.03 * k))
        D.src(ctx, "#6d4c41", 0.9)
        ctx.fill()
    ctx.restore()
    ctx.restore()


# ---------- hand-size overlays ----------

def foam_overlay(ctx, w, h):
    def paint(c):
        D.src(c, "#ffffff", 0.8)
        c.paint()
        rnd = random.Random(7)
        for _ in range(260):
            x, y, r = rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(8, 26)
            c.new_path()
            D.circle(c, x, y, r)
            D.src(c, rnd.choice(["#ffffff", "#e7f5ff", "#fff0f6", "#f3f0ff"]), 0.95)
            c.fill_preserve()
            D.src(c, "#a5d8ff", 0.8)
            c.set_line_width(2)
            c.stroke()
            D.soft_dot(c, x - r * 0.35, y - r * 0.35, r * 0.3, "#ffffff", 1, 0, 0.4)
    clip_to_hand(ctx, paint)


def dirt_overlay(ctx, w, h):
    def paint(c):
        rnd = random.Random(11)
        # soft smudges of mud and a sprinkle of specks: dirty, but still a friendly picture
        for _ in range(55):
            x, y, r = rnd.uniform(0, w), rnd.uniform(0, h * 0.92), rnd.uniform(14, 36)
            D.soft_dot(c, x, y, r, rnd.choice(["#a47551", "#b08968", "#9c6644"]), 0.6, 0, 0.45)
        for _ in range(40):
            x, y = rnd.uniform(0, w), rnd.uniform(0, h * 0.92)
            c.new_path()
            D.circle(c, x, y, rnd.uniform(2, 4.5))
            D.src(c, "#7f5539", 0.7)
            c.fill()
    clip_to_hand(ctx, paint)


def mask_overlay(ctx, w, h):
    """Mint hand-mask paste covering the hand."""
    def paint(c):
        D.src(c, "#b2f2bb", 0.96)
        c.paint()
        rnd = random.Random(5)
        for _ in range(50):
            x, y = rnd.uniform(0, w), rnd.uniform(0, h)
            c.new_path()
            D.ellipse(c, x, y, rnd.uniform(10, 30), rnd.uniform(4, 9))
            D.src(c, "#ffffff", 0.45)
            c.fill()
        for _ in range(40):
            x, y = rnd.uniform(0, w), rnd.uniform(0, h)
            D.soft_dot(c, x, y, rnd.uniform(8, 20), "#8ce99a", 0.6, 0, 0.3)
    clip_to_hand(ctx, paint)


def cracks_overlay(ctx, w, h):
    """Dry, flaky skin: pale patches with fine cracks."""
    def paint(c):
        rnd = random.Random(3)
        for _ in range(45):
            x, y = rnd.uniform(0, w), rnd.uniform(0, h * 0.95)
            D.soft_dot(c, x, y, rnd.uniform(20, 45), "#fff8f0", 0.55, 0, 0.3)
        for _ in range(70):
            x, y = rnd.uniform(0, w), rnd.uniform(0, h * 0.95)
            pts = [(x, y)]
            a = rnd.uniform(0, math.pi * 2)
            for _ in range(3):
                a += rnd.uniform(-0.8, 0.8)
                l = rnd.uniform(6, 14)
                x, y = x + l * math.cos(a), y + l * math.sin(a)
                pts.append((x, y))
            D.stroke_line(c, pts, "#b08968", 1.6, alpha=0.75)
    clip_to_hand(ctx, paint)


# ---------- close-up finger ----------

# The nail goes at (0.5, 0.87) of the picture (y up), which puts it between the heart bar and the tool
# panel; a little of its free edge stands past the fingertip, as a grown nail does.
SHOUZHI_W, SHOUZHI_H = 400, 1100
SHOUZHI_NAIL = (SHOUZHI_W / 2, (1 - 0.87) * SHOUZHI_H)


def _finger_outline(c, w, h, tip_y, half_top, half_bottom):
    """Fingertip arc at tip_y, sides widening slightly down to the knuckles, open below the picture."""
    cx = w / 2
    r = half_top
    c.move_to(cx - half_bottom, h + 10)
    c.curve_to(cx - half_bottom, h * 0.6, cx - half_top, h * 0.45, cx - half_top, tip_y + r)
    c.curve_to(cx - half_top, tip_y + r * 0.1, cx - r * 0.55, tip_y, cx, tip_y)
    c.curve_to(cx + r * 0.55, tip_y, cx + half_top, tip_y + r * 0.1, cx + half_top, tip_y + r)
    c.curve_to(cx + half_top, h * 0.45, cx + half_bottom, h * 0.6, cx + half_bottom, h + 10)
    c.close_path()


def closeup_finger(ctx, w, h, role=1):
    """The big finger of the nail close-up: fingertip, nail folds, two joints. The nail sprite lies at
    SHOUZHI_NAIL; the folds hug the widest nail shape."""
    skin = D.SKINS[role]
    line = D.dark(skin, 0.55)
    crease = D.dark(skin, 0.32)
    nx, ny = SHOUZHI_NAIL
    nw, nh = NAIL_W * 0.85, NAIL_H * 0.9
    tip_y = ny - nh / 2 + 46
    half_top, half_bottom = 148, 168

    def body(c):
        _finger_outline(c, w, h, tip_y, half_top, half_bottom)
    D.shape(ctx, body, skin, lw=7, outline=line, shade=0.16, shine=0.3,
            shine_box=(w / 2 - half_top * 0.82, ny + 120, half_top * 0.3, 560))

    ctx.save()
    ctx.new_path()
    body(ctx)
    ctx.clip()
    # rosy fingertip pad and knuckles, a soft light down the middle
    D.soft_dot(ctx, nx, tip_y + 40, 170, D.mix(skin, "#ff8fa3", 0.5), 0.5, 0, 0.15)
    for y in (ny + 470, ny + 860):
        D.soft_dot(ctx, w / 2, y, 120, D.mix(skin, "#ff8fa3", 0.35), 0.35, 0, 0.1)
    # side folds of skin along the nail and the cuticle fold below it
    for side in (-1, 1):
        x = nx + side * (nw / 2 + 14)
        D.stroke_line(ctx, [(x, ny - nh * 0.18), (x + side * 4, ny + nh * 0.2), (x - side * 10, ny + nh / 2 + 2)],
                      crease, 5, alpha=0.55)
    ctx.new_path()
    ctx.arc(nx, ny + nh / 2 - 70, nw / 2 + 22, 0.12 * math.pi, 0.88 * math.pi)
    D.src(ctx, crease, 0.6)
    ctx.set_line_width(6)
    ctx.stroke()
    ctx.new_path()
    ctx.arc(nx, ny + nh / 2 - 64, nw / 2 + 40, 0.2 * math.pi, 0.8 * math.pi)
    D.src(ctx, crease, 0.25)
    ctx.set_line_width(4)
    ctx.stroke()
    # the two joints: a few curved creases each
    for y, n in ((ny + 470, 3), (ny + 860, 4)):
        for k in range(n):
            yy = y + (k - (n - 1) / 2) * 15
            half = 64 - abs(k - (n - 1) / 2) * 12
            ctx.new_path()
            ctx.move_to(w / 2 - half, yy)
            ctx.curve_to(w / 2 - half / 2, yy + 7, w / 2 + half / 2, yy + 7, w / 2 + half, yy - 2)
            D.src(ctx, crease, 0.5)
            ctx.set_line_width(3.5)
            ctx.set_line_cap(cairo.LINE_CAP_ROUND)
            ctx.stroke()
    ctx.restore()
