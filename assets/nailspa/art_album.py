"""The album: its button on the home screen, its backdrop, the photo frames, its buttons and the
friendly picture of an empty album (the two houses of the levels that take photos)."""
import math

import cairo

from . import draw as D
from . import icons as I
from . import scenery as S
from .art_menus import _house
from .art_ui import candy_button, round_icon_button
from .registry import paints


def album_book(ctx, cx, cy, s, color=D.HOT_PINK):
    """A closed photo album seen from the front: a padded cover with a little photo and a heart on it."""
    D.shape(ctx, lambda c: D.rounded_rect(c, cx - s * 0.42, cy - s * 0.46, s * 0.84, s * 0.92, s * 0.1), color,
            lw=max(2.5, s * 0.07), shine=0.5)
    D.shape(ctx, lambda c: c.rectangle(cx - s * 0.42, cy - s * 0.46, s * 0.12, s * 0.92), D.dark(color, 0.2),
            lw=max(2.5, s * 0.06), shade=0, shine=0)
    D.shape(ctx, lambda c: D.rounded_rect(c, cx - s * 0.18, cy - s * 0.3, s * 0.46, s * 0.36, s * 0.04), D.WHITE,
            lw=max(2, s * 0.05), shade=0, shine=0)
    D.shape(ctx, lambda c: (c.move_to(cx - s * 0.14, cy + s * 0.02), c.line_to(cx + s * 0.0, cy - s * 0.16),
                            c.line_to(cx + s * 0.1, cy - s * 0.06), c.line_to(cx + s * 0.24, cy + s * 0.02),
                            c.close_path()), D.MINT, lw=max(1.5, s * 0.03), shade=0, shine=0)
    D.shape(ctx, lambda c: D.circle(c, cx + s * 0.16, cy - s * 0.19, s * 0.05), D.LEMON, lw=max(1.5, s * 0.03),
            shade=0, shine=0)
    D.shape(ctx, lambda c: D.heart(c, cx + s * 0.05, cy + s * 0.25, s * 0.22), D.WHITE, lw=max(2, s * 0.04), shade=0,
            shine=0)


def bin_icon(ctx, cx, cy, s, color=D.WHITE):
    D.shape(ctx, lambda c: D.rounded_rect(c, cx - s * 0.3, cy - s * 0.22, s * 0.6, s * 0.66, s * 0.08), color,
            lw=max(2.5, s * 0.07), shade=0, shine=0, grad=False)
    D.shape(ctx, lambda c: D.rounded_rect(c, cx - s * 0.4, cy - s * 0.36, s * 0.8, s * 0.12, s * 0.05), color,
            lw=max(2.5, s * 0.07), shade=0, shine=0, grad=False)
    D.shape(ctx, lambda c: D.rounded_rect(c, cx - s * 0.1, cy - s * 0.46, s * 0.2, s * 0.12, s * 0.04), color,
            lw=max(2, s * 0.06), shade=0, shine=0, grad=False)
    for dx in (-0.14, 0.0, 0.14):
        D.stroke_line(ctx, [(cx + s * dx, cy - s * 0.1), (cx + s * dx, cy + s * 0.32)], D.OUTLINE, max(2, s * 0.05))


def share_icon(ctx, cx, cy, s, color=D.WHITE):
    """A tray with an arrow rising out of it: the picture leaves the game."""
    def tray(c):
        c.move_to(cx - s * 0.42, cy - s * 0.02)
        c.line_to(cx - s * 0.42, cy + s * 0.42)
        c.line_to(cx + s * 0.42, cy + s * 0.42)
        c.line_to(cx + s * 0.42, cy - s * 0.02)
        c.line_to(cx + s * 0.26, cy - s * 0.02)
        c.line_to(cx + s * 0.26, cy + s * 0.26)
        c.line_to(cx - s * 0.26, cy + s * 0.26)
        c.line_to(cx - s * 0.26, cy - s * 0.02)
        c.close_path()
    D.shape(ctx, tray, color, lw=max(2.5, s * 0.07), shade=0, shine=0, grad=False)

    def up(c):
        c.move_to(cx, cy - s * 0.5)
        c.line_to(cx + s * 0.26, cy - s * 0.22)
        c.line_to(cx + s * 0.09, cy - s * 0.22)
        c.line_to(cx + s * 0.09, cy + s * 0.14)
        c.line_to(cx - s * 0.09, cy + s * 0.14)
        c.line_to(cx - s * 0.09, cy - s * 0.22)
        c.line_to(cx - s * 0.26, cy - s * 0.22)
        c.close_path()
    D.shape(ctx, up, color, lw=max(2.5, s * 0.07), shade=0, shine=0, grad=False)


class _HouseOf:
    """Stands for the level selection's picture-name match, so its house painter draws house k."""

    def __init__(self, k):
        self.k = k

    def group(self, i):
        return str(self.k)


@paints(r"xiangce_1\.png")
def _album_button(ctx, w, h, lang, m):
    x, y, bw, bh = candy_button(ctx, w, h, D.SKY)
    album_book(ctx, x + bw / 2, y + bh / 2, min(bw, bh) * 0.62)


@paints(r"xiangce_fanhui\.png")
def _album_back(ctx, w, h, lang, m):
    round_icon_button(ctx, w, h, D.ORANGE, I.arrow, direction=-1)


@paints(r"xiangce_(zuo|you)\.png")
def _album_turn(ctx, w, h, lang, m):
    round_icon_button(ctx, w, h, D.LAVENDER, I.arrow, direction=-1 if m.group(1) == "zuo" else 1)


@paints(r"xiangce_shanchu\.png")
def _album_delete(ctx, w, h, lang, m):
    round_icon_button(ctx, w, h, D.CORAL, bin_icon)


@paints(r"xiangce_fenxiang\.png")
def _album_share(ctx, w, h, lang, m):
    round_icon_button(ctx, w, h, D.GREEN, share_icon)


@paints(r"xiangce_kuang\.png")
def _photo_frame(ctx, w, h, lang, m):
    """A cream instant-photo frame; the photo shows through the middle (the game puts it behind)."""
    border = 12
    lw = 4

    def ring(c):
        D.rounded_rect(c, lw / 2, lw / 2, w - lw, h - lw, 14)
        c.new_sub_path()
        # the window, wound the other way so it stays empty
        x0, y0, x1, y1 = border, border, w - border, h - border
        c.move_to(x0, y0)
        c.line_to(x0, y1)
        c.line_to(x1, y1)
        c.line_to(x1, y0)
        c.close_path()
    ctx.save()
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    D.shape(ctx, ring, D.CREAM, lw=lw, shade=0, shine=0)
    ctx.restore()
    # a strip of pink tape holding it up
    ctx.save()
    ctx.translate(w / 2, 6)
    ctx.rotate(-0.06)
    D.shape(ctx, lambda c: c.rectangle(-34, -6, 68, 20), D.PINK, lw=2.5, shade=0, shine=0, alpha=0.85)
    ctx.restore()


@paints(r"xiangce_biaoti\.png")
def _album_title(ctx, w, h, lang, m):
    """A ribbon with the album and two hearts: the screen's name without words."""
    def ribbon(c):
        c.move_to(8, h * 0.3)
        c.line_to(w - 8, h * 0.3)
        c.line_to(w - 40, h * 0.58)
        c.line_to(w - 8, h * 0.86)
        c.line_to(8, h * 0.86)
        c.line_to(40, h * 0.58)
        c.close_path()
    D.shape(ctx, ribbon, D.PINK, lw=5, shine=0.4)
    album_book(ctx, w / 2, h * 0.5, h * 0.84)
    for x in (w * 0.25, w * 0.75):
        D.shape(ctx, lambda c, x=x: D.heart(c, x, h * 0.58, h * 0.3), D.HOT_PINK, lw=3, shine=0.6)


@paints(r"xiangce_kong\.png")
def _empty_album(ctx, w, h, lang, m):
    """An empty frame with a camera in it, and below the houses of levels three and four, each with a
    camera: photos come from there."""
    fx, fy, fw, fh = w * 0.3, 10, w * 0.4, h * 0.5
    D.shape(ctx, lambda c: D.rounded_rect(c, fx, fy, fw, fh, 18), "#f3f0ff", lw=5, shine=0)
    ctx.save()
    ctx.set_dash([14, 10])
    D.stroke_line(ctx, [(fx + 18, fy + 18), (fx + fw - 18, fy + 18), (fx + fw - 18, fy + fh - 18),
                        (fx + 18, fy + fh - 18), (fx + 18, fy + 18)], D.LAVENDER, 4)
    ctx.restore()
    I.camera(ctx, w / 2, fy + fh / 2, fw * 0.5, color=D.SKY)
    D.sparkle(ctx, fx + fw * 0.82, fy + fh * 0.2, 16)
    D.sparkle(ctx, fx + fw * 0.2, fy + fh * 0.78, 12)
    # the two houses, at a third of their size on the level selection
    house_w, house_h = 160, 184
    for k, cx in ((4, w * 0.27), (5, w * 0.73)):
        ctx.save()
        ctx.translate(cx - house_w / 2, h - house_h - 6)
        ctx.scale(house_w / 260, house_h / 300)
        _house(ctx, 260, 300, lang, _HouseOf(k))
        ctx.restore()
        I.camera(ctx, cx + house_w * 0.36, h - house_h * 0.95, 56, color=D.LEMON)
        # a dotted path up to the frame
        ctx.save()
        ctx.set_dash([2, 16])
        D.stroke_line(ctx, [(cx, h - house_h - 14), (w / 2 + (cx - w / 2) * 0.45, fy + fh + 14)], D.OUTLINE, 7)
        ctx.restore()


@paints(r"xiangce_\.jpg")
def _album_bg(ctx, w, h, lang, m):
    """A soft lavender room with a corkboard wall of hearts."""
    S.vgrad(ctx, w, h, [(0, "#f3e8ff"), (0.6, "#fff0f6"), (1, "#ffe3ec")])
    S.wallpaper_dots(ctx, w, h, 0, h, "#e5dbff", r=7, step=70, shape="heart")
    S.sparkle_field(ctx, w, h, 26, seed=27, color="#ffffff", rmin=6, rmax=14, alpha=0.7)
    D.shape(ctx, lambda c: c.rectangle(-10, h * 0.93, w + 20, h * 0.1), D.WOOD, lw=6, shine=0)
