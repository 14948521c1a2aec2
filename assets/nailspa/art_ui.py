"""Buttons, bars, badges, panels and digit strips shared by the screens."""
import math

import cairo

from . import draw as D
from . import icons as I
from .registry import paints


def candy_button(ctx, w, h, color, round_=None):
    """A round-cornered button with a darker base below it (pressed-in look) and the shine on top.
    Returns the face rectangle (x, y, w, h)."""
    lw = D.thin(min(w, h))
    r = min(w, h) / 2 - lw if round_ is None else round_
    x, y, bw, bh = lw, lw, w - 2 * lw, h - 2 * lw - h * 0.06
    D.shape(ctx, lambda c: D.rounded_rect(c, x, y + h * 0.06, bw, bh, r), D.dark(color, 0.35), lw=lw, shade=0, shine=0)
    D.shape(ctx, lambda c: D.rounded_rect(c, x, y, bw, bh, r), color, lw=lw, shine=0.65,
            shine_box=(x + bw * 0.12, y + bh * 0.08, bw * 0.5, bh * 0.22))
    return x, y, bw, bh


def round_icon_button(ctx, w, h, color, icon, **kw):
    x, y, bw, bh = candy_button(ctx, w, h, color)
    icon(ctx, x + bw / 2, y + bh / 2, min(bw, bh) * 0.62, **kw)


def _btn(pattern, color, icon, **kw):
    @paints(pattern)
    def _p(ctx, w, h, lang, m):
        round_icon_button(ctx, w, h, color, icon, **kw)


_btn(r"anniu_zhuye\.png", D.SKY, I.house)
_btn(r"anniu_xiayiye\.png", D.GREEN, I.arrow, direction=1)
_btn(r"meijia_fanhui\.png", D.ORANGE, I.arrow, direction=-1)
_btn(r"paizhao_4\.png", D.ORANGE, I.arrow, direction=-1)
_btn(r"kaishi_2_1\.png", D.LAVENDER, I.speaker, on=True)
_btn(r"kaishi_2_2\.png", D.SILVER, I.speaker, on=False)
_btn(r"kaishi_4\.png", D.PINK, I.star)
_btn(r"kaishi_3\.png", D.LEMON, I.gift)
_btn(r"pingfen2\.png", D.PINK, I.star)
_btn(r"xuanze_6_3\.png", D.GREEN, I.tick)
_btn(r"xuanze_6_4\.png", D.CORAL, I.cross)


@paints(r"paizhao_1\.png")
def _camera_button(ctx, w, h, lang, m):
    x, y, bw, bh = candy_button(ctx, w, h, D.LEMON)
    I.camera(ctx, x + bw / 2, y + bh / 2, bw * 0.66)


@paints(r"paizhao_3\.png")
def _shoot_button(ctx, w, h, lang, m):
    x, y, bw, bh = candy_button(ctx, w, h, D.HOT_PINK)
    I.camera(ctx, x + bw / 2, y + bh / 2, bh * 0.7, color=D.LEMON)


# ---------- top and bottom bars (left halves; the game mirrors them) ----------

def _scallops(ctx, x0, x1, y, r, color, down=True):
    n = max(1, int((x1 - x0) / (2 * r)))
    step = (x1 - x0) / n
    for k in range(n):
        ctx.new_path()
        ctx.arc(x0 + step * (k + 0.5), y, step / 2, 0 if down else math.pi, math.pi if down else 2 * math.pi)
        D.src(ctx, color)
        ctx.fill()


@paints(r"youxijiemian_2\.png")
def _top_bar(ctx, w, h, lang, m):
    """Pink awning: the top 75 units sit off screen; the seam at the right edge meets its mirror."""
    body = h - 34
    D.shape(ctx, lambda c: c.rectangle(-10, -10, w + 20, body + 10), D.PINK, lw=5, shine=0)
    for k in range(0, int(w / 48) + 2):  # candy stripes
        x = k * 48 - 12
        ctx.new_path()
        ctx.rectangle(x, 0, 24, body)
        D.src(ctx, "#ffffff", 0.28)
        ctx.fill()
    # scalloped valance
    n = 8
    step = w / n
    for k in range(n):
        cx = step * (k + 0.5)
        D.shape(ctx, lambda c, cx=cx: (c.move_to(cx - step / 2, body - 2), c.arc_negative(cx, body - 2, step / 2, math.pi, 0),
                                       c.close_path()), D.HOT_PINK if k % 2 else D.PINK, lw=4, shine=0.3)
    D.stroke_line(ctx, [(0, body - 2), (w, body - 2)], D.OUTLINE, 4)


@paints(r"youxijiemian_3\.png")
def _bottom_bar(ctx, w, h, lang, m):
    """Wooden tool shelf with a soft mint cloth."""
    D.shape(ctx, lambda c: D.rounded_rect(c, 4, 22, w + 40, h - 26, 26), D.WOOD, lw=5, shine=0.3)
    for y in (70, 120, 170):
        D.stroke_line(ctx, [(30, y), (w, y)], D.dark(D.WOOD, 0.15), 3, alpha=0.5)
    D.shape(ctx, lambda c: D.rounded_rect(c, 16, 34, w + 40, h - 60, 20), D.CREAM, lw=3, shine=0.2)
    for x in range(34, int(w), 40):
        ctx.new_path()
        D.circle(ctx, x, h - 40, 4)
        D.src(ctx, D.PINK, 0.5)
        ctx.fill()


@paints(r"youxijiemian_4\.png")
def _heart_badge(ctx, w, h, lang, m):
    """Heart on the left; the counter digits sit at (0.68, 0.45)."""
    D.shape(ctx, lambda c: D.rounded_rect(c, h * 0.35, h * 0.16, w - h * 0.35 - 4, h * 0.68, h * 0.34), "#ffffff", lw=4,
            shine=0.2, outline=D.OUTLINE)
    I.heart(ctx, h * 0.48, h * 0.5, h * 0.9)


# The game puts the fill (xin_jdt_1.png, this wide) at 0.2236 of the heart bar's width; the track wraps
# it exactly, so a full bar reaches the track's end.
HEART_FILL_W = 310


@paints(r"xin_jdt_2\.png")
def _heart_bar_bg(ctx, w, h, lang, m):
    f0 = w * 0.2236
    x0, x1 = f0 - 6, min(w - 3, f0 + HEART_FILL_W + 6)
    D.shape(ctx, lambda c: D.rounded_rect(c, x0, h * 0.18, x1 - x0, h * 0.64, h * 0.32), "#fff0f6", lw=4, shine=0.2)
    ctx.new_path()
    D.rounded_rect(ctx, f0 + 2, h * 0.3, HEART_FILL_W - 4, h * 0.4, h * 0.2)
    D.src(ctx, "#f3d9fa")
    ctx.fill()
    I.heart(ctx, h * 0.62, h * 0.5, h * 1.1)


@paints(r"xin_jdt_1\.png")
def _heart_bar_fill(ctx, w, h, lang, m):
    g = cairo.LinearGradient(0, 0, w, 0)
    for t, col in ((0, D.PINK), (0.5, D.HOT_PINK), (1, D.PURPLE)):
        g.add_color_stop_rgb(t, *D.rgb(col))
    ctx.new_path()
    D.rounded_rect(ctx, 1, 1, w - 2, h - 2, h / 2 - 1)
    ctx.set_source(g)
    ctx.fill()
    ctx.new_path()
    D.rounded_rect(ctx, h * 0.3, h * 0.16, w - h * 0.6, h * 0.22, h * 0.11)
    D.src(ctx, "#ffffff", 0.55)
    ctx.fill()


# ---------- digit strips ----------

def digit_strip(ctx, w, h, glyphs, color, outline):
    cell = w // len(glyphs)
    for k, g in enumerate(glyphs):
        D.text(ctx, g, cell * k + cell / 2, h / 2, h * 0.8, color=color, outline=outline, lw=h * 0.1,
               font="DejaVu Sans", max_w=cell * 0.86 - h * 0.1)


@paints(r"shuzi_zise\.png")
def _digits_purple(ctx, w, h, lang, m):
    digit_strip(ctx, w, h, "0123456789", D.PURPLE, "#ffffff")


@paints(r"shuzi_baise\.png")
def _digits_white(ctx, w, h, lang, m):
    # the eleventh glyph stands for ':' in the text and is drawn as a percent sign
    digit_strip(ctx, w, h, "0123456789%", "#ffffff", D.OUTLINE)


# ---------- panels ----------

def panel(ctx, x, y, w, h, color=D.CREAM, rim=D.PINK, r=40):
    lw = 6
    D.shape(ctx, lambda c: D.rounded_rect(c, x + lw, y + lw, w - 2 * lw, h - 2 * lw, r), rim, lw=lw, shine=0.3,
            shine_box=(x + w * 0.1, y + 10, w * 0.5, 30))
    D.shape(ctx, lambda c: D.rounded_rect(c, x + 24, y + 24, w - 48, h - 48, r * 0.7), color, lw=4, shade=0.08,
            shine=0)
    for cx, cy in ((x + 24, y + 24), (x + w - 24, y + 24), (x + 24, y + h - 24), (x + w - 24, y + h - 24)):
        D.shape(ctx, lambda c, cx=cx, cy=cy: D.circle(c, cx, cy, 11), D.LEMON, lw=3, shade=0, shine=0.8)


def label_banner(ctx, x, y, w, h, color):
    """Ribbon banner with folded ends, kept inside (x, y, w, h)."""
    for d in (-1, 1):
        outer = x + 3 if d < 0 else x + w - 3
        inner, notch = outer - d * w * 0.14, outer - d * w * 0.05
        D.shape(ctx, lambda c, outer=outer, inner=inner, notch=notch: (
            c.move_to(inner, y + h * 0.3), c.line_to(outer, y + h * 0.3), c.line_to(notch, y + h * 0.65),
            c.line_to(outer, y + h - 3), c.line_to(inner, y + h - 3), c.close_path()), D.dark(color, 0.2), lw=4, shine=0)
    D.shape(ctx, lambda c: D.rounded_rect(c, x + w * 0.08, y + 4, w * 0.84, h * 0.78, h * 0.2), color, lw=4, shine=0.5)
