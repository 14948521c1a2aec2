"""Level three and four: close-up tools, card panels, patterns, stickers, ornaments, the lamp,
the stopwatch, rings, bracelets, tattoos and backdrop cards."""
import math
import random

import cairo

from . import draw as D
from . import hand as H
from . import icons as I
from .art_menus import _salon_room
from .art_ui import candy_button
from .registry import paints

PATTERN_COLOURS = [None, D.HOT_PINK, D.SKY, D.LEMON, D.PURPLE, D.MINT, D.CORAL, D.WHITE]


# ---------- patterns (nail-size, cut to the nail by the game) ----------

def pattern(ctx, w, h, i):
    if i == 0:
        return  # the plain choice: fully transparent
    rnd = random.Random(100 + i)
    col = PATTERN_COLOURS[i]
    if i == 1:  # stripes
        ctx.save()
        ctx.translate(w / 2, h / 2)
        ctx.rotate(-0.6)
        for k in range(-8, 9):
            ctx.new_path()
            ctx.rectangle(k * 44, -h, 18, 2 * h)
            D.src(ctx, col, 0.9)
            ctx.fill()
        ctx.restore()
    elif i == 2:  # polka dots
        for j, y in enumerate(range(20, h, 52)):
            for x in range(20 + (26 if j % 2 else 0), w, 52):
                D.shape(ctx, lambda c, x=x, y=y: D.circle(c, x, y, 13), col, lw=2, shade=0, shine=0.7)
    elif i == 3:  # stars
        for _ in range(14):
            x, y, r = rnd.uniform(10, w - 10), rnd.uniform(10, h - 10), rnd.uniform(14, 26)
            D.shape(ctx, lambda c, x=x, y=y, r=r: D.star(c, x, y, r), col, lw=2.5, shine=0.5)
    elif i == 4:  # hearts
        for j, y in enumerate(range(30, h, 70)):
            for x in range(30 + (35 if j % 2 else 0), w, 70):
                D.shape(ctx, lambda c, x=x, y=y: D.heart(c, x, y, 18), col, lw=2.5, shine=0.6)
    elif i == 5:  # flowers
        for _ in range(8):
            x, y, r = rnd.uniform(20, w - 20), rnd.uniform(20, h - 20), rnd.uniform(22, 34)
            _flower(ctx, x, y, r, rnd.choice([D.MINT, D.PINK, D.LAVENDER]))
    elif i == 6:  # zigzag
        for y in range(10, h + 40, 40):
            pts = [(x, y + (12 if (x // 30) % 2 else -12)) for x in range(-30, w + 60, 30)]
            D.stroke_line(ctx, pts, col, 9)
    elif i == 7:  # glitter tips: a french tip with sparkles
        ctx.new_path()
        ctx.rectangle(0, 0, w, h * 0.3)
        D.src(ctx, "#ffffff", 0.95)
        ctx.fill()
        D.stroke_line(ctx, [(0, h * 0.3), (w, h * 0.3)], D.GOLD, 6)
        for _ in range(30):
            D.sparkle(ctx, rnd.uniform(0, w), rnd.uniform(h * 0.32, h), rnd.uniform(4, 10), D.GOLD)


def _flower(ctx, x, y, r, col):
    for k in range(5):
        a = k * 2 * math.pi / 5
        D.shape(ctx, lambda c, a=a: D.circle(c, x + r * 0.55 * math.cos(a), y + r * 0.55 * math.sin(a), r * 0.45), col, lw=2.5,
                shade=0.1, shine=0.4)
    D.shape(ctx, lambda c: D.circle(c, x, y, r * 0.3), D.LEMON, lw=2.5, shade=0, shine=0.5)


@paints(r"meijia_bhw_2_([0-7])\.png")
def _pattern(ctx, w, h, lang, m):
    pattern(ctx, w, h, int(m.group(1)))


# ---------- stickers (decals) ----------

def sticker(ctx, w, h, i):
    cx, cy, s = w / 2, h / 2, min(w, h) * 0.42
    if i == 1:
        I.heart(ctx, cx, cy, s * 2, D.HOT_PINK)
    elif i == 2:
        I.star(ctx, cx, cy, s * 2, D.GOLD)
    elif i == 3:
        _flower(ctx, cx, cy, s, D.PINK)
    elif i == 4:  # butterfly
        for d in (-1, 1):
            D.shape(ctx, lambda c, d=d: D.ellipse(c, cx + d * s * 0.45, cy - s * 0.25, s * 0.45, s * 0.5), D.SKY, lw=3, shine=0.6)
            D.shape(ctx, lambda c, d=d: D.ellipse(c, cx + d * s * 0.35, cy + s * 0.4, s * 0.3, s * 0.32), D.LAVENDER, lw=3,
                    shine=0.5)
        D.shape(ctx, lambda c: D.ellipse(c, cx, cy, s * 0.1, s * 0.6), D.OUTLINE, lw=2, shine=0)
    elif i == 5:  # cherries
        D.stroke_line(ctx, [(cx - s * 0.4, cy + s * 0.2), (cx, cy - s * 0.7), (cx + s * 0.4, cy + s * 0.2)], D.GREEN, 5)
        for d in (-1, 1):
            D.shape(ctx, lambda c, d=d: D.circle(c, cx + d * s * 0.42, cy + s * 0.45, s * 0.35), D.CORAL, lw=3, shine=0.8)
    elif i == 6:  # rainbow
        for k, col in enumerate((D.CORAL, D.ORANGE, D.LEMON, D.GREEN, D.SKY)):
            ctx.new_path()
            ctx.arc(cx, cy + s * 0.4, s * (1.0 - k * 0.14), math.pi, 0)
            D.src(ctx, D.OUTLINE)
            ctx.set_line_width(s * 0.16)
            ctx.stroke_preserve()
            D.src(ctx, col)
            ctx.set_line_width(s * 0.11)
            ctx.stroke()
    elif i == 7:  # smiling moon
        D.shape(ctx, lambda c: (c.arc(cx, cy, s, 0.6, 2 * math.pi - 0.6), c.arc_negative(cx + s * 0.5, cy, s * 0.7, 2 * math.pi - 0.9, 0.9),
                                c.close_path()), D.LEMON, lw=3, shine=0.5)
    elif i == 8:  # bow
        for d in (-1, 1):
            D.shape(ctx, lambda c, d=d: (c.move_to(cx, cy), c.line_to(cx + d * s, cy - s * 0.6), c.line_to(cx + d * s, cy + s * 0.6),
                                          c.close_path()), D.PINK, lw=3, shine=0.5)
        D.shape(ctx, lambda c: D.circle(c, cx, cy, s * 0.22), D.HOT_PINK, lw=3, shine=0.5)
    elif i == 9:  # crown
        D.shape(ctx, lambda c: (c.move_to(cx - s, cy + s * 0.5), c.line_to(cx - s, cy - s * 0.4), c.line_to(cx - s * 0.5, cy),
                                c.line_to(cx, cy - s * 0.7), c.line_to(cx + s * 0.5, cy), c.line_to(cx + s, cy - s * 0.4),
                                c.line_to(cx + s, cy + s * 0.5), c.close_path()), D.GOLD, lw=3, shine=0.6)
        for x in (-0.5, 0, 0.5):
            D.shape(ctx, lambda c, x=x: D.circle(c, cx + x * s, cy + s * 0.25, s * 0.12), D.HOT_PINK, lw=2, shade=0, shine=0.8)


@paints(r"meijia_qhw_2_([1-9])\.png")
def _sticker(ctx, w, h, lang, m):
    sticker(ctx, w, h, int(m.group(1)))


# ---------- ornaments (gems, pearls, bows...) ----------

GEM_COLOURS = [D.HOT_PINK, D.SKY, D.LAVENDER, D.MINT, D.GOLD, D.CORAL, "#ffffff", D.PURPLE]


def ornament(ctx, w, h, i):
    cx, cy, r = w / 2, h / 2, min(w, h) / 2 - 4
    col = GEM_COLOURS[i - 1]
    if i in (1, 5):  # round cut gem
        D.shape(ctx, lambda c: D.circle(c, cx, cy, r), col, lw=3, shine=0.4)
        for k in range(8):
            a = k * math.pi / 4
            D.stroke_line(ctx, [(cx + r * 0.45 * math.cos(a), cy + r * 0.45 * math.sin(a)), (cx + r * math.cos(a), cy + r * math.sin(a))],
                          D.light(col, 0.5), 2)
        D.shape(ctx, lambda c: D.star(c, cx, cy, r * 0.5, 8, 0.9), D.light(col, 0.4), lw=2, shade=0, shine=0.9)
    elif i in (2, 6):  # heart gem
        D.shape(ctx, lambda c: D.heart(c, cx, cy + r * 0.05, r * 0.95), col, lw=3, shine=0.9)
    elif i == 3:  # star gem
        D.shape(ctx, lambda c: D.star(c, cx, cy, r), col, lw=3, shine=0.8)
    elif i == 4:  # drop gem
        D.shape(ctx, lambda c: (c.move_to(cx, cy - r), c.curve_to(cx + r * 0.9, cy, cx + r * 0.7, cy + r, cx, cy + r),
                                c.curve_to(cx - r * 0.7, cy + r, cx - r * 0.9, cy, cx, cy - r), c.close_path()), col, lw=3, shine=0.9)
    elif i == 7:  # pearl
        D.shape(ctx, lambda c: D.circle(c, cx, cy, r * 0.85), "#fff9f0", lw=3, outline="#c9a88a", shine=1.0)
    elif i == 8:  # bow
        for d in (-1, 1):
            D.shape(ctx, lambda c, d=d: (c.move_to(cx, cy), c.line_to(cx + d * r, cy - r * 0.6), c.line_to(cx + d * r, cy + r * 0.6),
                                          c.close_path()), col, lw=3, shine=0.6)
        D.shape(ctx, lambda c: D.circle(c, cx, cy, r * 0.25), D.light(col, 0.3), lw=3, shine=0.5)
    D.sparkle(ctx, cx - r * 0.4, cy - r * 0.4, r * 0.3)


@paints(r"meijia_zs_2_([1-8])\.png")
def _ornament(ctx, w, h, lang, m):
    ornament(ctx, w, h, int(m.group(1)))


# ---------- cards and panels ----------

def card_base(ctx, w, h, color="#ffffff", rim=D.PINK):
    D.shape(ctx, lambda c: D.rounded_rect(c, 4, 4, w - 8, h - 8, 18), rim, lw=4, shine=0)
    D.shape(ctx, lambda c: D.rounded_rect(c, 12, 12, w - 24, h - 24, 12), color, lw=3, shade=0.06, shine=0)


def card_with(ctx, w, h, draw_fn, inner_w, inner_h, rim=D.PINK):
    card_base(ctx, w, h, rim=rim)
    s = min((w - 34) / inner_w, (h - 34) / inner_h)
    ctx.save()
    ctx.translate((w - inner_w * s) / 2, (h - inner_h * s) / 2)
    ctx.scale(s, s)
    draw_fn(ctx, inner_w, inner_h)
    ctx.restore()


def _nail_preview(fill):
    """A nail shape with something painted inside, as the pattern and sticker cards show it."""
    def draw(ctx, w, h):
        ctx.save()
        H.nail_path(ctx, "tuoyuan", w / 2, h / 2, w * 0.85, h * 0.86)
        ctx.clip()
        D.src(ctx, "#ffe3ec")
        ctx.paint()
        fill(ctx, w, h)
        ctx.restore()
        ctx.new_path()
        H.nail_path(ctx, "tuoyuan", w / 2, h / 2, w * 0.85, h * 0.86)
        D.src(ctx, D.OUTLINE)
        ctx.set_line_width(8)
        ctx.stroke()
    return draw


@paints(r"meijia_bhw_1_([0-7])\.png")
def _pattern_card(ctx, w, h, lang, m):
    i = int(m.group(1))
    if i == 0:  # "no pattern": a bare nail with a cross
        card_with(ctx, w, h, _nail_preview(lambda c, w2, h2: None), H.NAIL_W, H.NAIL_H)
        I.cross(ctx, w / 2, h / 2, min(w, h) * 0.4, D.CORAL)
        return
    card_with(ctx, w, h, _nail_preview(lambda c, w2, h2: pattern(c, w2, h2, i)), H.NAIL_W, H.NAIL_H)


@paints(r"meijia_qhw_1_([1-9])\.png")
def _sticker_card(ctx, w, h, lang, m):
    card_with(ctx, w, h, lambda c, w2, h2: sticker(c, w2, h2, int(m.group(1))), 200, 200, rim=D.SKY)


@paints(r"meijia_zs_1_([1-8])\.png")
def _ornament_card(ctx, w, h, lang, m):
    card_with(ctx, w, h, lambda c, w2, h2: ornament(c, w2, h2, int(m.group(1))), 70, 70, rim=D.LAVENDER)


@paints(r"meijia_xuankuang_2_6\.png")
def _polish_card(ctx, w, h, lang, m):
    card_base(ctx, w, h, rim=D.HOT_PINK)


@paints(r"meijia_xuankuang_2_4\.png")
def _swatch(ctx, w, h, lang, m):
    """White blob of polish: the game tints it with each of the polish colours."""
    def p(c):
        c.move_to(w * 0.5, 6)
        c.curve_to(w * 0.95, 6, w - 6, h * 0.45, w - 8, h * 0.62)
        c.curve_to(w - 10, h - 6, w * 0.2, h - 6, 8, h * 0.62)
        c.curve_to(6, h * 0.3, w * 0.2, 6, w * 0.5, 6)
        c.close_path()
    D.shape(ctx, p, "#ffffff", lw=0, outline=None, shade=0.12, shine=0)


@paints(r"meijia_xuankuang_2_2\.png")
def _swatch_gloss(ctx, w, h, lang, m):
    D.soft_dot(ctx, w * 0.36, h * 0.32, w * 0.18, "#ffffff", 0.9, 0, 0.4)
    ctx.new_path()
    ctx.arc(w / 2, h * 0.55, w * 0.36, 0.3, 1.3)
    D.src(ctx, "#ffffff", 0.7)
    ctx.set_line_width(5)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.stroke()


@paints(r"meijia_xuankuang_2_8(_4)?\.png")
def _card_highlight(ctx, w, h, lang, m):
    ctx.new_path()
    D.rounded_rect(ctx, 5, 5, w - 10, h - 10, 22)
    D.src(ctx, D.LEMON)
    ctx.set_line_width(8)
    ctx.stroke_preserve()
    D.src(ctx, "#ffffff", 0.18)
    ctx.fill()
    for x, y in ((14, 14), (w - 14, 14), (14, h - 14), (w - 14, h - 14)):
        D.sparkle(ctx, x, y, 14, D.GOLD)


@paints(r"meijia_xuankuang_3(_4)?\.png")
def _card_panel(ctx, w, h, lang, m):
    col = D.LAVENDER if m.group(1) else D.PINK
    D.shape(ctx, lambda c: D.rounded_rect(c, 4, 4, w - 8, h - 8, 30), col, lw=5, shine=0.2)
    D.shape(ctx, lambda c: D.rounded_rect(c, 16, 16, w - 32, h - 32, 22), "#fff5f9", lw=3, shade=0.05, shine=0)


@paints(r"meijia_xuankuang_1(_4)?\.png")
def _panel_header(ctx, w, h, lang, m):
    col = D.PURPLE if m.group(1) else D.HOT_PINK
    D.shape(ctx, lambda c: D.rounded_rect(c, 30, 6, w - 60, h - 12, (h - 12) / 2), col, lw=4, shine=0.4)
    for k in range(7):
        x = w * (0.2 + 0.1 * k)
        I.heart(ctx, x, h / 2, h * 0.5, "#ffffff") if k % 2 == 0 else D.sparkle(ctx, x, h / 2, h * 0.2)


# ---------- close-up tool buttons ----------

@paints(r"meijia_zjy\.png")
def _polish_tool(ctx, w, h, lang, m):
    x, y, bw, bh = candy_button(ctx, w, h, D.PINK)
    I.bottle(ctx, x + bw / 2, y + bh / 2, bh * 0.62, D.HOT_PINK)


@paints(r"meijia_bhw\.png")
def _pattern_tool(ctx, w, h, lang, m):
    x, y, bw, bh = candy_button(ctx, w, h, D.SKY)
    ctx.save()
    ctx.translate(x + bw * 0.28, y + bh * 0.18)
    s = bh * 0.64 / H.NAIL_H
    ctx.scale(s, s)
    _nail_preview(lambda c, w2, h2: pattern(c, w2, h2, 2))(ctx, H.NAIL_W, H.NAIL_H)
    ctx.restore()


@paints(r"meijia_qhw\.png")
def _sticker_tool(ctx, w, h, lang, m):
    x, y, bw, bh = candy_button(ctx, w, h, D.LEMON)
    I.heart(ctx, x + bw * 0.42, y + bh * 0.55, bh * 0.5)
    I.star(ctx, x + bw * 0.66, y + bh * 0.36, bh * 0.4)


@paints(r"meijia_zs\.png")
def _ornament_tool(ctx, w, h, lang, m):
    x, y, bw, bh = candy_button(ctx, w, h, D.LAVENDER)
    ctx.save()
    ctx.translate(x + bw * 0.2, y + bh * 0.18)
    ornament(ctx, bw * 0.6, bh * 0.64, 1)
    ctx.restore()


@paints(r"meijia_quanbu\.png")
def _apply_all(ctx, w, h, lang, m):
    """Five little painted nails: 'the same on every nail'."""
    x, y, bw, bh = candy_button(ctx, w, h, D.MINT)
    for k in range(5):
        nx = x + bw * (0.18 + 0.16 * k)
        ny = y + bh * (0.55 - 0.12 * math.sin(math.pi * k / 4))
        D.shape(ctx, lambda c, nx=nx, ny=ny: D.rounded_rect(c, nx - 7, ny - 14, 14, 26, 7), D.POLISH[k * 2], lw=2.5, shine=0.6)


@paints(r"meijia_huanyuan\.png")
def _wipe(ctx, w, h, lang, m):
    """'Wipe the nail clean': a bare nail with a round undo arrow curling over it."""
    x, y, bw, bh = candy_button(ctx, w, h, D.CORAL)
    cx, cy, s = x + bw / 2, y + bh / 2, bh * 0.62
    D.shape(ctx, lambda c: H.nail_path(c, "yuan", cx, cy + s * 0.08, s * 0.42, s * 0.56), "#ffd3df", lw=2.5,
            outline=D.OUTLINE, shine=0.8)
    ctx.new_path()
    ctx.arc(cx, cy, s * 0.46, math.radians(200), math.radians(340))
    for lw, col in ((s * 0.2, D.OUTLINE), (s * 0.11, D.WHITE)):
        ctx.save()
        D.src(ctx, col)
        ctx.set_line_width(lw)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ctx.stroke_preserve()
        ctx.restore()
    ctx.new_path()
    ax, ay = cx + s * 0.46 * math.cos(math.radians(200)), cy + s * 0.46 * math.sin(math.radians(200))
    D.shape(ctx, lambda c: (c.move_to(ax - s * 0.2, ay - s * 0.02), c.line_to(ax + s * 0.14, ay - s * 0.06),
                            c.line_to(ax - s * 0.02, ay + s * 0.24), c.close_path()), D.WHITE, lw=2.5, shade=0, shine=0)


# ---------- lamp and stopwatch ----------

@paints(r"zhuangshi_anniu_zwx\.png")
def _lamp_button(ctx, w, h, lang, m):
    x, y, bw, bh = candy_button(ctx, w, h, D.PURPLE)
    I.lamp(ctx, x + bw / 2, y + bh / 2, bh * 0.7)


def _bezier(p0, p1, p2, p3, t):
    u = 1 - t
    return tuple(u ** 3 * a + 3 * u * u * t * b + 3 * u * t * t * c + t ** 3 * d for a, b, c, d in zip(p0, p1, p2, p3))


def _lamp_hood(ctx, w, h, front):
    """An arched hood. The front part is only the arch rim and feet, open in the middle so the nails show;
    its pill (the lamp's switch) sits on the rim's crown."""
    lw = 7
    top, foot = 30, h - 10
    if not front:
        crown = _bezier((0, foot), (0, top - 30), (0, top - 30), (0, foot), 0.5)[1]
        D.shape(ctx, lambda c: (c.move_to(20, foot), c.curve_to(20, top - 30, w - 20, top - 30, w - 20, foot), c.close_path()),
                "#f3d9fa", lw=lw, shine=0.2)
        ctx.save()
        ctx.new_path()
        ctx.move_to(20, foot)
        ctx.curve_to(20, top - 30, w - 20, top - 30, w - 20, foot)
        ctx.close_path()
        ctx.clip()
        for k in range(6):
            D.stroke_line(ctx, [(w * (0.2 + 0.12 * k), crown + 70), (w * (0.2 + 0.12 * k), crown + 100)], D.LAVENDER, 10)
        ctx.restore()
        D.shape(ctx, lambda c: D.rounded_rect(c, 0, foot - 26, w, 30, 14), D.PINK, lw=lw, shine=0.3)
        return

    outer = ((6, foot), (6, top - 40), (w - 6, top - 40), (w - 6, foot))
    inner = ((50, foot), (50, top + 30), (w - 50, top + 30), (w - 50, foot))
    crown = _bezier(*outer, 0.5)[1]

    def rim(c):
        c.move_to(*outer[0])
        c.curve_to(*outer[1], *outer[2], *outer[3])
        c.line_to(*inner[3])
        c.curve_to(*inner[2], *inner[1], *inner[0])
        c.close_path()
    D.shape(ctx, rim, D.PINK, lw=lw, shine=0.5, shine_box=(w * 0.2, crown, w * 0.3, 40))
    # twinkles along the middle of the rim band
    for t in (0.2, 0.32, 0.68, 0.8):
        (ox, oy), (ix, iy) = _bezier(*outer, t), _bezier(*inner, t)
        D.sparkle(ctx, (ox + ix) / 2, (oy + iy) / 2, 9)
    D.shape(ctx, lambda c: D.rounded_rect(c, w / 2 - 60, crown - 19, 120, 38, 18), D.PURPLE, lw=5, shine=0.5)
    I.lamp(ctx, w / 2, crown, 30)


@paints(r"jiguang_1\.png")
def _lamp_front(ctx, w, h, lang, m):
    _lamp_hood(ctx, w, h, True)


@paints(r"jiguang_3\.png")
def _lamp_back(ctx, w, h, lang, m):
    _lamp_hood(ctx, w, h, False)


@paints(r"jiguang_2\.png")
def _lamp_glow(ctx, w, h, lang, m):
    """The lamp's light: a soft violet glow, brightest at the middle and gone well before the picture's
    edges, so it never shows a box; a few twinkles say it is working."""
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.scale(w / 2 * 0.96, h / 2 * 0.96)
    g = cairo.RadialGradient(0, 0, 0, 0, 0, 1)
    g.add_color_stop_rgba(0, *D.rgb("#f8f0ff"), 0.7)
    g.add_color_stop_rgba(0.3, *D.rgb("#d0bfff"), 0.5)
    g.add_color_stop_rgba(0.65, *D.rgb(D.PURPLE), 0.2)
    g.add_color_stop_rgba(1, *D.rgb(D.PURPLE), 0)
    ctx.set_source(g)
    ctx.new_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.fill()
    ctx.restore()
    for fx, fy, r in ((0.3, 0.35, 14), (0.68, 0.3, 11), (0.55, 0.62, 9), (0.4, 0.7, 7)):
        D.sparkle(ctx, w * fx, h * fy, r, "#ffffff", 0.8)


@paints(r"zhuangshi_biao\.png")
def _watch(ctx, w, h, lang, m):
    cx, cy = w / 2, h * 0.58
    r = min(w, h) * 0.4
    D.shape(ctx, lambda c: D.rounded_rect(c, cx - 12, 6, 24, 18, 5), D.SILVER, lw=3, shine=0)
    D.shape(ctx, lambda c: D.rounded_rect(c, cx - 20, 2, 40, 10, 5), D.HOT_PINK, lw=3, shine=0)
    D.shape(ctx, lambda c: D.circle(c, cx, cy, r), D.HOT_PINK, lw=4, shine=0.6)


@paints(r"zhuangshi_biao_1\.png")
def _watch_face(ctx, w, h, lang, m):
    cx, cy, r = w / 2, h / 2, min(w, h) / 2 - 3
    D.shape(ctx, lambda c: D.circle(c, cx, cy, r), "#ffffff", lw=3, shade=0.1, shine=0)
    for k in range(12):
        a = k * math.pi / 6
        D.stroke_line(ctx, [(cx + r * 0.72 * math.cos(a), cy + r * 0.72 * math.sin(a)), (cx + r * 0.86 * math.cos(a), cy + r * 0.86 * math.sin(a))],
                      D.PURPLE if k % 3 == 0 else D.LAVENDER, 4 if k % 3 == 0 else 2.5)


@paints(r"zhuangshi_biao_2\.png")
def _watch_hand(ctx, w, h, lang, m):
    # anchor (0.5, 0) is the watch centre, so the hand points up from the bottom edge
    D.shape(ctx, lambda c: (c.move_to(w / 2, 1), c.line_to(w - 1, h - 4), c.line_to(1, h - 4), c.close_path()), D.OUTLINE, lw=0,
            outline=None, shade=0, shine=0)
    ctx.new_path()
    D.circle(ctx, w / 2, h - 4, 3.5)
    D.src(ctx, D.HOT_PINK)
    ctx.fill()


# ---------- level four ----------

RING_METAL = [D.GOLD, D.SILVER, D.GOLD, "#ffc9d6", D.SILVER, D.GOLD, "#ffc9d6"]
RING_GEM = [D.HOT_PINK, D.SKY, D.MINT, D.PURPLE, D.CORAL, "#ffffff", D.LEMON]


def ring(ctx, w, h, i):
    """A ring band seen on the finger (drawn upright), with its stone on top."""
    metal, gem = RING_METAL[i - 1], RING_GEM[i - 1]
    D.shape(ctx, lambda c: D.rounded_rect(c, 3, h * 0.38, w - 6, h * 0.42, h * 0.2), metal, lw=3, shine=0.8)
    cx, cy, r = w / 2, h * 0.36, h * 0.3
    if i in (1, 4):
        D.shape(ctx, lambda c: D.heart(c, cx, cy, r), gem, lw=2.5, shine=0.9)
    elif i in (2, 5):
        D.shape(ctx, lambda c: D.circle(c, cx, cy, r * 0.9), gem, lw=2.5, shine=0.9)
    elif i == 6:
        D.shape(ctx, lambda c: D.circle(c, cx, cy, r * 0.85), "#fff9f0", lw=2.5, outline="#c9a88a", shine=1.0)
    else:
        D.shape(ctx, lambda c: D.star(c, cx, cy, r), gem, lw=2.5, shine=0.9)


@paints(r"jiezhi_sp_([1-7])\.png")
def _ring(ctx, w, h, lang, m):
    ring(ctx, w, h, int(m.group(1)))


@paints(r"jiezhi_zn_([1-7])\.png")
def _ring_card(ctx, w, h, lang, m):
    card_with(ctx, w, h, lambda c, w2, h2: ring(c, w2, h2, int(m.group(1))), 72, 44, rim=D.GOLD)


BRACELET = [(D.HOT_PINK, "bead"), (D.GOLD, "chain"), (D.SKY, "bead"), (D.MINT, "charm"), (D.LAVENDER, "bead"),
            (D.CORAL, "charm")]


def bracelet(ctx, w, h, i):
    col, kind = BRACELET[i - 1]
    # the band wraps the wrist: an arc of beads or links across the picture
    n = 11
    for k in range(n):
        t = k / (n - 1)
        x = 18 + t * (w - 36)
        y = h * 0.42 + math.sin(t * math.pi) * h * 0.22
        if kind == "chain":
            D.shape(ctx, lambda c, x=x, y=y: D.ellipse(c, x, y, 16, 11), col, lw=3, shine=0.8)
            ctx.new_path()
            D.ellipse(ctx, x, y, 7, 4)
            D.src(ctx, D.OUTLINE)
            ctx.fill()
        else:
            c2 = col if k % 2 == 0 else "#ffffff"
            D.shape(ctx, lambda c, x=x, y=y, c2=c2: D.circle(c, x, y, 14), c2, lw=3, shine=0.9)
    if kind == "charm":
        cx, cy = w / 2, h * 0.64 + 20
        D.stroke_line(ctx, [(cx, h * 0.64), (cx, cy - 14)], D.OUTLINE, 3)
        D.shape(ctx, lambda c: D.heart(c, cx, cy, 18), D.GOLD, lw=3, shine=0.9)


@paints(r"shoulian_sp_([1-6])\.png")
def _bracelet(ctx, w, h, lang, m):
    bracelet(ctx, w, h, int(m.group(1)))


@paints(r"shoulian_zn_([0-6])\.png")
def _bracelet_card(ctx, w, h, lang, m):
    i = int(m.group(1))
    if i == 0:  # "no bracelet": a bare wrist band outline with a cross
        card_base(ctx, w, h, rim=D.SKY)
        I.cross(ctx, w / 2, h / 2, min(w, h) * 0.45, D.CORAL)
        return
    card_with(ctx, w, h, lambda c, w2, h2: bracelet(c, w2, h2, i), 300, 110, rim=D.SKY)


def tattoo(ctx, w, h, i):
    """Temporary tattoos: soft, bright, child-friendly motifs with a thin dark line."""
    cx, cy, s = w / 2, h / 2, min(w, h) * 0.4
    if i == 1:  # a heart with an arrow through it, every part outlined
        tail, head = (cx - s * 1.1, cy + s * 0.55), (cx + s * 0.98, cy - s * 0.47)
        _arrow_shaft(ctx, tail, (cx, cy + s * 0.01))
        _arrow_fletching(ctx, tail, s)
        I.heart(ctx, cx, cy, s * 1.7, D.HOT_PINK)
        _arrow_shaft(ctx, (cx + s * 0.5, cy - s * 0.23), head)
        _arrow_head(ctx, head, s)
    elif i == 2:
        sticker(ctx, w, h, 4)  # butterfly
    elif i == 3:
        _flower(ctx, cx - s * 0.4, cy, s * 0.7, D.PINK)
        _flower(ctx, cx + s * 0.5, cy - s * 0.4, s * 0.5, D.LAVENDER)
        _flower(ctx, cx + s * 0.4, cy + s * 0.5, s * 0.4, D.SKY)
    elif i == 4:
        for k, r in enumerate((1.0, 0.55)):
            D.shape(ctx, lambda c, r=r: D.star(c, cx + (k * 0.7 - 0.2) * s, cy + (k * 0.6 - 0.2) * s, s * r), [D.GOLD, D.SKY][k], lw=3,
                    shine=0.6)
    elif i == 5:  # cat face
        for d in (-1, 1):
            D.shape(ctx, lambda c, d=d: (c.move_to(cx + d * s * 0.9, cy - s * 0.2), c.line_to(cx + d * s * 0.8, cy - s * 1.0),
                                          c.line_to(cx + d * s * 0.3, cy - s * 0.6), c.close_path()), D.ORANGE, lw=3, shine=0)
        D.shape(ctx, lambda c: D.ellipse(c, cx, cy, s, s * 0.8), D.ORANGE, lw=3, shine=0.4)
        for d in (-1, 1):
            ctx.new_path()
            D.circle(ctx, cx + d * s * 0.35, cy - s * 0.1, s * 0.1)
            D.src(ctx, D.OUTLINE)
            ctx.fill()
        D.shape(ctx, lambda c: D.heart(c, cx, cy + s * 0.2, s * 0.12), D.PINK, lw=2, shade=0, shine=0)
    elif i == 6:
        sticker(ctx, w, h, 6)  # rainbow
    elif i == 7:  # a princess crown with gems
        points = [(cx - s * 0.85, cy + s * 0.35), (cx - s * 0.95, cy - s * 0.5), (cx - s * 0.45, cy - s * 0.05),
                  (cx, cy - s * 0.75), (cx + s * 0.45, cy - s * 0.05), (cx + s * 0.95, cy - s * 0.5),
                  (cx + s * 0.85, cy + s * 0.35)]
        D.shape(ctx, lambda c: _closed_path(c, points), D.GOLD, lw=3.5, shine=0.6)
        for (x, y), color in zip((points[1], points[3], points[5]), (D.PINK, D.LAVENDER, D.PINK)):
            D.shape(ctx, lambda c, x=x, y=y: D.circle(c, x, y, s * 0.14), color, lw=3, shade=0, shine=0.8)
        D.shape(ctx, lambda c: D.rounded_rect(c, cx - s * 0.92, cy + s * 0.2, s * 1.84, s * 0.42, s * 0.14),
                D.ORANGE, lw=3.5, shine=0.4)
        for k, color in zip((-1, 0, 1), (D.SKY, D.HOT_PINK, D.MINT)):
            D.shape(ctx, lambda c, k=k: D.circle(c, cx + k * s * 0.55, cy + s * 0.41, s * (0.16 if k == 0 else 0.12)),
                    color, lw=2.5, shade=0, shine=0.9)
        D.sparkle(ctx, cx + s * 0.62, cy - s * 0.78, s * 0.22, D.WHITE)


def _closed_path(ctx, points):
    ctx.move_to(*points[0])
    for p in points[1:]:
        ctx.line_to(*p)
    ctx.close_path()


# The tattoo arrow runs from lower left to upper right.
_ARROW = (0.899, -0.439)


def _arrow_shaft(ctx, a, b):
    D.stroke_line(ctx, [a, b], D.OUTLINE, 12)
    D.stroke_line(ctx, [a, b], D.GOLD, 6)


def _arrow_head(ctx, tip, s):
    ux, uy = _ARROW
    px, py = -uy, ux
    back = (tip[0] - ux * s * 0.3, tip[1] - uy * s * 0.3)
    pts = [(tip[0] + ux * s * 0.1, tip[1] + uy * s * 0.1), (back[0] + px * s * 0.22, back[1] + py * s * 0.22),
           (back[0] - px * s * 0.22, back[1] - py * s * 0.22)]
    D.shape(ctx, lambda c: _closed_path(c, pts), D.GOLD, lw=3, shade=0, shine=0.5)


def _arrow_fletching(ctx, tail, s):
    ux, uy = _ARROW
    px, py = -uy, ux
    for d in (-1, 1):
        root = (tail[0] + ux * s * 0.36, tail[1] + uy * s * 0.36)
        pts = [root, (tail[0] + ux * s * 0.12 + px * d * s * 0.24, tail[1] + uy * s * 0.12 + py * d * s * 0.24),
               (tail[0] + px * d * s * 0.24, tail[1] + py * d * s * 0.24), tail]
        D.shape(ctx, lambda c, pts=pts: _closed_path(c, pts), D.PINK, lw=2.5, shade=0, shine=0)


@paints(r"wensheng_sp_([1-7])\.png")
def _tattoo(ctx, w, h, lang, m):
    tattoo(ctx, w, h, int(m.group(1)))


@paints(r"wensheng_zn_([1-7])\.png")
def _tattoo_card(ctx, w, h, lang, m):
    card_with(ctx, w, h, lambda c, w2, h2: tattoo(c, w2, h2, int(m.group(1))), 180, 180, rim=D.MINT)


@paints(r"beijing_zn_([1-7])\.png")
def _backdrop_card(ctx, w, h, lang, m):
    card_base(ctx, w, h, rim=D.ORANGE)
    ctx.save()
    ctx.new_path()
    D.rounded_rect(ctx, 14, 14, w - 28, h - 28, 10)
    ctx.clip()
    ctx.translate(14, 14)
    ctx.scale((w - 28) / 960, (h - 28) / 1280)
    _salon_room(ctx, 960, 1280, int(m.group(1)))
    ctx.restore()


@paints(r"jiezhi_1\.png")
def _rings_tool(ctx, w, h, lang, m):
    x, y, bw, bh = candy_button(ctx, w, h, D.PINK)
    ctx.save()
    ctx.translate(x + bw * 0.18, y + bh * 0.22)
    ring(ctx, bw * 0.64, bh * 0.5, 1)
    ctx.restore()


@paints(r"shoulian_1\.png")
def _bracelets_tool(ctx, w, h, lang, m):
    x, y, bw, bh = candy_button(ctx, w, h, D.SKY)
    ctx.save()
    ctx.translate(x + bw * 0.1, y + bh * 0.25)
    ctx.scale(bw * 0.8 / 300, bh * 0.5 / 110)
    bracelet(ctx, 300, 110, 1)
    ctx.restore()


@paints(r"wensheng_1\.png")
def _tattoos_tool(ctx, w, h, lang, m):
    x, y, bw, bh = candy_button(ctx, w, h, D.MINT)
    ctx.save()
    ctx.translate(x + bw * 0.15, y + bh * 0.12)
    tattoo(ctx, bw * 0.7, bh * 0.7, 2)
    ctx.restore()


@paints(r"beijing_1\.png")
def _backdrops_tool(ctx, w, h, lang, m):
    x, y, bw, bh = candy_button(ctx, w, h, D.ORANGE)
    ctx.save()
    ctx.new_path()
    D.rounded_rect(ctx, x + bw * 0.2, y + bh * 0.18, bw * 0.6, bh * 0.6, 10)
    ctx.clip()
    ctx.translate(x + bw * 0.2, y + bh * 0.18)
    ctx.scale(bw * 0.6 / 960, bh * 0.6 / 960)
    _salon_room(ctx, 960, 1280, 1)
    ctx.restore()
    ctx.new_path()
    D.rounded_rect(ctx, x + bw * 0.2, y + bh * 0.18, bw * 0.6, bh * 0.6, 10)
    D.src(ctx, D.OUTLINE)
    ctx.set_line_width(4)
    ctx.stroke()
