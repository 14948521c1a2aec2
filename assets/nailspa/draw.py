"""The house style in code: palette, outline, shading and shine helpers shared by every picture.

See assets/STYLE.md for the rules these helpers implement.
"""
import math

import cairo

# Palette: bright candy colours, each with a light and a dark tone derived below.
PINK = "#ff7eb6"
HOT_PINK = "#ff4f9a"
PEACH = "#ffb38a"
CORAL = "#ff6f61"
LEMON = "#ffe066"
ORANGE = "#ffa94d"
MINT = "#63e6be"
GREEN = "#69db7c"
SKY = "#74c0fc"
BLUE = "#4dabf7"
LAVENDER = "#b197fc"
PURPLE = "#9775fa"
WHITE = "#ffffff"
CREAM = "#fff4e6"
WOOD = "#e8a86a"
SILVER = "#ced4da"
GOLD = "#ffd43b"
OUTLINE = "#5c3b66"  # warm plum, never black

SKINS = {1: "#ffdcc4", 2: "#f2bb8f", 3: "#c98b62"}

POLISH = [HOT_PINK, CORAL, ORANGE, LEMON, GREEN, MINT, SKY, BLUE, LAVENDER, PURPLE, "#f783ac", "#e64980"]

LINE = 4.0  # outline width of objects about 100 px big; smaller objects use thin()


def rgb(color):
    """'#rrggbb' -> (r, g, b) floats."""
    color = color.lstrip("#")
    return tuple(int(color[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def mix(color, other, t):
    a, b = rgb(color), rgb(other)
    return "#" + "".join("%02x" % round(255 * (x + (y - x) * t)) for x, y in zip(a, b))


def light(color, t=0.35):
    return mix(color, "#ffffff", t)


def dark(color, t=0.25):
    return mix(color, "#3b1f4a", t)


def src(ctx, color, alpha=1.0):
    r, g, b = rgb(color)
    ctx.set_source_rgba(r, g, b, alpha)


def thin(size):
    """Outline width for an object of the given size: 4 px at 100 px, never below 2.5."""
    return max(2.5, min(6.0, LINE * size / 100.0))


# ---------- paths ----------

def rounded_rect(ctx, x, y, w, h, r):
    r = max(0.0, min(r, w / 2.0, h / 2.0))
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def ellipse(ctx, cx, cy, rx, ry):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(max(rx, 0.01), max(ry, 0.01))
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    ctx.close_path()


def circle(ctx, cx, cy, r):
    ctx.new_sub_path()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.close_path()


def heart(ctx, cx, cy, s):
    """Heart of width about 2*s centred at (cx, cy)."""
    ctx.move_to(cx, cy + s * 0.9)
    ctx.curve_to(cx - s * 1.6, cy - s * 0.1, cx - s * 0.7, cy - s * 1.25, cx, cy - s * 0.45)
    ctx.curve_to(cx + s * 0.7, cy - s * 1.25, cx + s * 1.6, cy - s * 0.1, cx, cy + s * 0.9)
    ctx.close_path()


def star(ctx, cx, cy, r, points=5, inner=0.48, rot=-math.pi / 2):
    for i in range(points * 2):
        rr = r if i % 2 == 0 else r * inner
        a = rot + i * math.pi / points
        (ctx.move_to if i == 0 else ctx.line_to)(cx + rr * math.cos(a), cy + rr * math.sin(a))
    ctx.close_path()


def smooth_closed(ctx, pts, tension=0.5):
    """Closed Catmull-Rom curve through pts."""
    n = len(pts)
    ctx.move_to(*pts[0])
    for i in range(n):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 3, p1[1] + (p2[1] - p0[1]) * tension / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 3, p2[1] - (p3[1] - p1[1]) * tension / 3)
        ctx.curve_to(c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])
    ctx.close_path()


# ---------- the style: fill + shade + shine + outline ----------

def shape(ctx, path, color, *, lw=None, outline=OUTLINE, shade=0.22, shine=0.55, grad=True,
          alpha=1.0, shine_box=None):
    """Paint one object part in the house style.

    path(ctx) builds the outline path. Fill: a soft vertical gradient (light top, base bottom).
    Shade: a crescent of the darker tone on the lower right. Shine: a white oval on the upper left.
    Outline: plum, drawn last so it frames everything.
    """
    ctx.save()
    ctx.new_path()
    path(ctx)
    x0, y0, x1, y1 = ctx.path_extents()
    w, h = max(x1 - x0, 1), max(y1 - y0, 1)
    if lw is None:
        lw = thin(max(w, h))
    if grad:
        g = cairo.LinearGradient(0, y0, 0, y1)
        g.add_color_stop_rgba(0, *rgb(light(color, 0.35)), alpha)
        g.add_color_stop_rgba(1, *rgb(color), alpha)
        ctx.set_source(g)
    else:
        src(ctx, color, alpha)
    ctx.fill_preserve()
    ctx.clip()
    if shade:
        off = max(3.0, 0.12 * min(w, h))
        ctx.push_group()
        src(ctx, dark(color, 0.3), shade * alpha)
        ctx.paint()
        ctx.set_operator(cairo.OPERATOR_CLEAR)
        ctx.translate(-off, -off)
        ctx.new_path()
        path(ctx)
        ctx.fill()
        ctx.pop_group_to_source()
        ctx.paint()
    if shine:
        bx = shine_box or (x0 + w * 0.18, y0 + h * 0.1, w * 0.32, h * 0.22)
        ctx.new_path()
        ellipse(ctx, bx[0] + bx[2] / 2, bx[1] + bx[3] / 2, bx[2] / 2, bx[3] / 2)
        g = cairo.RadialGradient(bx[0] + bx[2] / 2, bx[1] + bx[3] / 2, 0,
                                 bx[0] + bx[2] / 2, bx[1] + bx[3] / 2, max(bx[2], bx[3]) / 2)
        g.add_color_stop_rgba(0, 1, 1, 1, shine * alpha)
        g.add_color_stop_rgba(1, 1, 1, 1, 0)
        ctx.set_source(g)
        ctx.fill()
    ctx.restore()
    if outline and lw > 0:
        ctx.save()
        ctx.new_path()
        path(ctx)
        src(ctx, outline, alpha)
        ctx.set_line_width(lw)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.stroke()
        ctx.restore()


def sparkle(ctx, cx, cy, r, color=WHITE, alpha=1.0):
    """Four-point twinkle: the game's sign for 'shiny'."""
    ctx.save()
    ctx.new_path()
    ctx.move_to(cx, cy - r)
    for a, b in ((cx + r * 0.22, cy - r * 0.22), (cx + r, cy), (cx + r * 0.22, cy + r * 0.22),
                 (cx, cy + r), (cx - r * 0.22, cy + r * 0.22), (cx - r, cy), (cx - r * 0.22, cy - r * 0.22)):
        ctx.line_to(a, b)
    ctx.close_path()
    src(ctx, color, alpha)
    ctx.fill()
    ctx.restore()


def soft_dot(ctx, cx, cy, r, color=WHITE, inner=1.0, outer=0.0, hard=0.35):
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
    c = rgb(color)
    g.add_color_stop_rgba(0, *c, inner)
    g.add_color_stop_rgba(hard, *c, inner)
    g.add_color_stop_rgba(1, *c, outer)
    ctx.set_source(g)
    ctx.new_path()
    circle(ctx, cx, cy, r)
    ctx.fill()


def stroke_line(ctx, pts, color, lw, cap=cairo.LINE_CAP_ROUND, alpha=1.0):
    ctx.save()
    ctx.new_path()
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    src(ctx, color, alpha)
    ctx.set_line_width(lw)
    ctx.set_line_cap(cap)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.stroke()
    ctx.restore()


def text(ctx, s, cx, cy, size, color=WHITE, outline=OUTLINE, lw=None, font="WenQuanYi Micro Hei",
         bold=True, max_w=None, align="center"):
    """Label with a plum outline (the only kind of text the art uses), vertically centred on cy.
    align: "center" centres it on cx; "left" / "right" start / end it at cx."""
    ctx.save()
    ctx.select_font_face(font, cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    ext = ctx.text_extents(s)
    if max_w and ext.width > max_w:
        size *= max_w / ext.width
        ctx.set_font_size(size)
        ext = ctx.text_extents(s)
    ctx.new_path()
    x = {"center": cx - ext.width / 2, "left": cx, "right": cx - ext.width}[align]
    ctx.move_to(x - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing)
    ctx.text_path(s)
    if outline:
        src(ctx, outline)
        ctx.set_line_width(lw or max(2.0, size / 7))
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.stroke_preserve()
    src(ctx, color)
    ctx.fill()
    ctx.restore()
