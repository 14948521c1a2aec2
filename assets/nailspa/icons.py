"""Small pictograms drawn inside buttons: white shapes with the plum outline, centred at (cx, cy), size s."""
import math

import cairo

from . import draw as D


def _fill(ctx, path, color=D.WHITE, lw=None, s=40):
    D.shape(ctx, path, color, lw=lw or max(2.5, s * 0.08), shade=0, shine=0, grad=False)


def house(ctx, cx, cy, s, color=D.WHITE):
    def p(c):
        c.move_to(cx, cy - s * 0.5)
        c.line_to(cx + s * 0.5, cy - s * 0.05)
        c.line_to(cx + s * 0.34, cy - s * 0.05)
        c.line_to(cx + s * 0.34, cy + s * 0.45)
        c.line_to(cx - s * 0.34, cy + s * 0.45)
        c.line_to(cx - s * 0.34, cy - s * 0.05)
        c.line_to(cx - s * 0.5, cy - s * 0.05)
        c.close_path()
    _fill(ctx, p, color, s=s)
    D.shape(ctx, lambda c: D.rounded_rect(c, cx - s * 0.1, cy + s * 0.12, s * 0.2, s * 0.33, s * 0.05), D.HOT_PINK,
            lw=max(2, s * 0.06), shade=0, shine=0)


def arrow(ctx, cx, cy, s, direction=1, color=D.WHITE):
    """Fat arrow pointing right (direction 1) or left (-1)."""
    d = direction

    def p(c):
        c.move_to(cx + d * s * 0.5, cy)
        c.line_to(cx + d * s * 0.02, cy - s * 0.45)
        c.line_to(cx + d * s * 0.02, cy - s * 0.2)
        c.line_to(cx - d * s * 0.48, cy - s * 0.2)
        c.line_to(cx - d * s * 0.48, cy + s * 0.2)
        c.line_to(cx + d * s * 0.02, cy + s * 0.2)
        c.line_to(cx + d * s * 0.02, cy + s * 0.45)
        c.close_path()
    _fill(ctx, p, color, s=s)


def speaker(ctx, cx, cy, s, on=True):
    def p(c):
        c.move_to(cx - s * 0.45, cy - s * 0.15)
        c.line_to(cx - s * 0.22, cy - s * 0.15)
        c.line_to(cx + s * 0.05, cy - s * 0.42)
        c.line_to(cx + s * 0.05, cy + s * 0.42)
        c.line_to(cx - s * 0.22, cy + s * 0.15)
        c.line_to(cx - s * 0.45, cy + s * 0.15)
        c.close_path()
    _fill(ctx, p, s=s)
    if on:
        for k, r in enumerate((0.22, 0.38)):
            ctx.new_path()
            ctx.arc(cx + s * 0.08, cy, s * r, -0.9, 0.9)
            D.src(ctx, D.OUTLINE)
            ctx.set_line_width(s * 0.16)
            ctx.stroke_preserve()
            D.src(ctx, D.WHITE)
            ctx.set_line_width(s * 0.08)
            ctx.stroke()
    else:
        for a, b in (((0.2, -0.2), (0.48, 0.2)), ((0.2, 0.2), (0.48, -0.2))):
            D.stroke_line(ctx, [(cx + s * a[0], cy + s * a[1]), (cx + s * b[0], cy + s * b[1])], D.OUTLINE, s * 0.18)
            D.stroke_line(ctx, [(cx + s * a[0], cy + s * a[1]), (cx + s * b[0], cy + s * b[1])], D.CORAL, s * 0.1)


def star(ctx, cx, cy, s, color=D.GOLD):
    D.shape(ctx, lambda c: D.star(c, cx, cy, s * 0.5), color, lw=max(2.5, s * 0.07), shine=0.6)


def heart(ctx, cx, cy, s, color=D.HOT_PINK):
    D.shape(ctx, lambda c: D.heart(c, cx, cy + s * 0.05, s * 0.42), color, lw=max(2.5, s * 0.07), shine=0.7)


def camera(ctx, cx, cy, s, color=D.SKY):
    D.shape(ctx, lambda c: D.rounded_rect(c, cx - s * 0.22, cy - s * 0.42, s * 0.3, s * 0.16, s * 0.05), D.SILVER,
            lw=max(2, s * 0.06), shade=0)
    D.shape(ctx, lambda c: D.rounded_rect(c, cx - s * 0.5, cy - s * 0.3, s, s * 0.68, s * 0.14), color,
            lw=max(2.5, s * 0.07))
    D.shape(ctx, lambda c: D.circle(c, cx, cy + s * 0.04, s * 0.24), "#ffffff", lw=max(2.5, s * 0.06), shade=0,
            shine=0)
    D.shape(ctx, lambda c: D.circle(c, cx, cy + s * 0.04, s * 0.15), D.PURPLE, lw=max(2, s * 0.04), shine=0.9)
    ctx.new_path()
    D.circle(ctx, cx + s * 0.34, cy - s * 0.17, s * 0.05)
    D.src(ctx, D.LEMON)
    ctx.fill()


def tick(ctx, cx, cy, s, color=D.WHITE):
    pts = [(cx - s * 0.38, cy), (cx - s * 0.1, cy + s * 0.3), (cx + s * 0.4, cy - s * 0.32)]
    D.stroke_line(ctx, pts, D.OUTLINE, s * 0.3)
    D.stroke_line(ctx, pts, color, s * 0.18)


def cross(ctx, cx, cy, s, color=D.WHITE):
    for a, b in (((-0.32, -0.32), (0.32, 0.32)), ((-0.32, 0.32), (0.32, -0.32))):
        pts = [(cx + s * a[0], cy + s * a[1]), (cx + s * b[0], cy + s * b[1])]
        D.stroke_line(ctx, pts, D.OUTLINE, s * 0.3)
    for a, b in (((-0.32, -0.32), (0.32, 0.32)), ((-0.32, 0.32), (0.32, -0.32))):
        pts = [(cx + s * a[0], cy + s * a[1]), (cx + s * b[0], cy + s * b[1])]
        D.stroke_line(ctx, pts, color, s * 0.18)


def gift(ctx, cx, cy, s):
    D.shape(ctx, lambda c: D.rounded_rect(c, cx - s * 0.42, cy - s * 0.12, s * 0.84, s * 0.56, s * 0.06), D.SKY,
            lw=max(2, s * 0.06))
    D.shape(ctx, lambda c: D.rounded_rect(c, cx - s * 0.48, cy - s * 0.3, s * 0.96, s * 0.22, s * 0.06), D.BLUE,
            lw=max(2, s * 0.06))
    D.shape(ctx, lambda c: D.rounded_rect(c, cx - s * 0.08, cy - s * 0.3, s * 0.16, s * 0.74, 0), D.HOT_PINK,
            lw=max(2, s * 0.05), shade=0, shine=0)
    for d in (-1, 1):
        D.shape(ctx, lambda c, d=d: D.ellipse(c, cx + d * s * 0.16, cy - s * 0.38, s * 0.15, s * 0.09), D.HOT_PINK,
                lw=max(2, s * 0.05), shine=0)


def sparkles(ctx, pts, r, color=D.WHITE):
    for x, y in pts:
        D.sparkle(ctx, x, y, r, color)


def lamp(ctx, cx, cy, s):
    """Little drying lamp: an arch with a violet glow under it."""
    D.soft_dot(ctx, cx, cy + s * 0.15, s * 0.5, D.LAVENDER, 0.8, 0.0, 0.2)

    def arch(c):
        c.move_to(cx - s * 0.5, cy + s * 0.3)
        c.curve_to(cx - s * 0.5, cy - s * 0.5, cx + s * 0.5, cy - s * 0.5, cx + s * 0.5, cy + s * 0.3)
        c.line_to(cx + s * 0.32, cy + s * 0.3)
        c.curve_to(cx + s * 0.32, cy - s * 0.25, cx - s * 0.32, cy - s * 0.25, cx - s * 0.32, cy + s * 0.3)
        c.close_path()
    D.shape(ctx, arch, D.PINK, lw=max(2.5, s * 0.06))
    for k in range(3):
        a = math.radians(200 + k * 70)
        D.stroke_line(ctx, [(cx + s * 0.08 * math.cos(a), cy + s * 0.1), (cx + s * 0.12 * math.cos(a) * 2,
                                                                           cy + s * 0.28)], D.PURPLE, s * 0.05)


def bottle(ctx, cx, cy, s, color=D.HOT_PINK):
    """Nail-polish bottle."""
    D.shape(ctx, lambda c: D.rounded_rect(c, cx - s * 0.12, cy - s * 0.5, s * 0.24, s * 0.36, s * 0.05), D.OUTLINE,
            lw=max(2, s * 0.05), outline=D.dark(D.OUTLINE, 0.3))
    D.shape(ctx, lambda c: D.rounded_rect(c, cx - s * 0.3, cy - s * 0.16, s * 0.6, s * 0.64, s * 0.16), color,
            lw=max(2.5, s * 0.06), shine=0.8)


def padlock(ctx, cx, cy, s, color=D.LEMON):
    """Closed padlock: the grown-ups' sign."""
    ctx.new_path()
    ctx.arc(cx, cy - s * 0.12, s * 0.24, math.pi, 0)
    D.src(ctx, D.OUTLINE)
    ctx.set_line_width(s * 0.17)
    ctx.stroke_preserve()
    D.src(ctx, D.SILVER)
    ctx.set_line_width(s * 0.09)
    ctx.stroke()
    D.shape(ctx, lambda c: D.rounded_rect(c, cx - s * 0.38, cy - s * 0.12, s * 0.76, s * 0.58, s * 0.1), color,
            lw=max(2.5, s * 0.06))
    D.shape(ctx, lambda c: D.circle(c, cx, cy + s * 0.12, s * 0.08), D.OUTLINE, lw=0, shade=0, shine=0)


def hourglass(ctx, cx, cy, s):
    """Hourglass with sand running: wait a little."""
    def glass(c):
        c.move_to(cx - s * 0.3, cy - s * 0.4)
        c.line_to(cx + s * 0.3, cy - s * 0.4)
        c.curve_to(cx + s * 0.3, cy - s * 0.12, cx + s * 0.06, cy - s * 0.06, cx + s * 0.06, cy)
        c.curve_to(cx + s * 0.06, cy + s * 0.06, cx + s * 0.3, cy + s * 0.12, cx + s * 0.3, cy + s * 0.4)
        c.line_to(cx - s * 0.3, cy + s * 0.4)
        c.curve_to(cx - s * 0.3, cy + s * 0.12, cx - s * 0.06, cy + s * 0.06, cx - s * 0.06, cy)
        c.curve_to(cx - s * 0.06, cy - s * 0.06, cx - s * 0.3, cy - s * 0.12, cx - s * 0.3, cy - s * 0.4)
        c.close_path()
    D.shape(ctx, glass, "#e7f5ff", lw=max(2.5, s * 0.04), shade=0.1)
    # Sand: a little left on top, a heap below, a thread between.
    D.shape(ctx, lambda c: (c.move_to(cx - s * 0.16, cy - s * 0.2), c.line_to(cx + s * 0.16, cy - s * 0.2),
                            c.line_to(cx, cy - s * 0.04), c.close_path()), D.GOLD, lw=0, shade=0, shine=0)
    D.stroke_line(ctx, [(cx, cy - s * 0.04), (cx, cy + s * 0.3)], D.GOLD, s * 0.03)
    D.shape(ctx, lambda c: (c.move_to(cx - s * 0.27, cy + s * 0.38), c.curve_to(cx - s * 0.1, cy + s * 0.2,
                            cx + s * 0.1, cy + s * 0.2, cx + s * 0.27, cy + s * 0.38), c.close_path()),
            D.GOLD, lw=0, shade=0, shine=0)
    for y in (-0.44, 0.44):
        D.shape(ctx, lambda c, y=y: D.rounded_rect(c, cx - s * 0.38, cy + s * y - s * 0.05, s * 0.76, s * 0.1,
                                                   s * 0.04), D.WOOD, lw=max(2.5, s * 0.04))


def note(ctx, cx, cy, s, color=D.WHITE):
    """Two quavers joined: music."""
    for dx in (-0.22, 0.22):
        D.shape(ctx, lambda c, dx=dx: D.ellipse(c, cx + s * (dx - 0.08), cy + s * 0.28, s * 0.14, s * 0.1), color,
                lw=max(2.5, s * 0.07), shade=0, shine=0, grad=False)
        D.stroke_line(ctx, [(cx + s * (dx + 0.05), cy + s * 0.26), (cx + s * (dx + 0.05), cy - s * 0.32)],
                      D.OUTLINE, s * 0.12)
        D.stroke_line(ctx, [(cx + s * (dx + 0.05), cy + s * 0.26), (cx + s * (dx + 0.05), cy - s * 0.32)],
                      color, s * 0.05)
    D.stroke_line(ctx, [(cx - s * 0.17, cy - s * 0.32), (cx + s * 0.27, cy - s * 0.4)], D.OUTLINE, s * 0.2)
    D.stroke_line(ctx, [(cx - s * 0.17, cy - s * 0.32), (cx + s * 0.27, cy - s * 0.4)], color, s * 0.1)


def gear(ctx, cx, cy, s, color=D.WHITE):
    """Cog wheel: settings, for the grown-ups."""
    def p(c):
        teeth = 8
        for k in range(teeth * 2):
            a0 = math.pi * 2 * k / (teeth * 2)
            r = s * (0.48 if k % 2 == 0 else 0.36)
            for a in (a0 - 0.12, a0 + 0.12):
                x, y = cx + r * math.cos(a), cy + r * math.sin(a)
                if k == 0 and a < a0:
                    c.move_to(x, y)
                else:
                    c.line_to(x, y)
        c.close_path()
        c.new_sub_path()
        c.arc_negative(cx, cy, s * 0.16, 0, -math.pi * 2)
    ctx.save()
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    _fill(ctx, p, color, s=s)
    ctx.restore()
