"""Finish screen, unlock dialog, rating dialog, promotion pop-up and the language pictures."""
import math

import cairo

from . import draw as D
from . import icons as I
from .art_ui import candy_button, label_banner, panel, round_icon_button
from .registry import paints

TEXTS = {
    "english": {
        "wenzi_1": "Please help me with:",
        "wenzi_2": "Hand spa", "wenzi_3": "Nail care", "wenzi_4": "Nail art", "wenzi_5": "Accessories",
        "jiesuotankuang_7": "Unlock this level?",
        "jiesuotankuang_4": "Not enough hearts!",
        "jiesuotankuang_2": "Cancel", "jiesuotankuang_3": "OK",
        "qingjiesuo_1": "Unlock level 2 first", "qingjiesuo_2": "Unlock level 3 first",
        "gave_1": "Do you like this game?", "gave_2": "Rate us!",
        "ad_title": "More games", "ad_install": "Install",
    },
    "chinese": {
        "wenzi_1": "请帮我做：",
        "wenzi_2": "手部护理", "wenzi_3": "指甲护理", "wenzi_4": "美甲彩绘", "wenzi_5": "饰品搭配",
        "jiesuotankuang_7": "解锁这一关吗？",
        "jiesuotankuang_4": "爱心不够哦！",
        "jiesuotankuang_2": "取消", "jiesuotankuang_3": "确定",
        "qingjiesuo_1": "请先解锁第2关", "qingjiesuo_2": "请先解锁第3关",
        "gave_1": "喜欢这个游戏吗？", "gave_2": "给我们评分！",
        "ad_title": "更多游戏", "ad_install": "安装",
    },
}
PRICES = {2: 10, 3: 20, 4: 40}


def _t(lang, key):
    return TEXTS[lang or "english"][key]


# ---------- finish screen (language-neutral: pictograms only) ----------

@paints(r"tankuang_1\.png")
def _finish_panel(ctx, w, h, lang, m):
    panel(ctx, 0, 30, w, h - 30, rim=D.PINK)
    # not at the bottom centre: the OK button sits there
    for x, y in ((60, 110), (w - 60, 110), (60, h - 110), (w - 60, h - 110)):
        D.sparkle(ctx, x, y, 16, D.LEMON)


@paints(r"tankuang_2\.png")
def _picture_frame(ctx, w, h, lang, m):
    """Nine-slice photo frame: everything that must not stretch stays within 16 % of the width of each edge."""
    b = w * 0.16
    lw = 5
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)  # the frame is a ring: the middle stays empty
    D.shape(ctx, lambda c: (D.rounded_rect(c, lw, lw, w - 2 * lw, h - 2 * lw, b * 0.6),
                            D.rounded_rect(c, b * 0.6, b * 0.6, w - 1.2 * b, h - 1.2 * b, 8)), D.LEMON, lw=lw, shine=0.3)
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    for x, y in ((b * 0.35, b * 0.35), (w - b * 0.35, b * 0.35), (b * 0.35, h - b * 0.35), (w - b * 0.35, h - b * 0.35)):
        D.shape(ctx, lambda c, x=x, y=y: D.heart(c, x, y, b * 0.28), D.HOT_PINK, lw=2.5, shine=0.6)


@paints(r"tankuang_3\.png")
def _score_label(ctx, w, h, lang, m):
    I.star(ctx, w / 2, h / 2, min(w, h) * 1.0)


@paints(r"tankuang_4\.png")
def _hearts_label(ctx, w, h, lang, m):
    I.heart(ctx, w / 2, h / 2, min(w, h) * 1.0)


@paints(r"tankuang_5\.png")
def _unused_star(ctx, w, h, lang, m):
    D.sparkle(ctx, w / 2, h / 2, min(w, h) / 2 - 2, D.GOLD)


@paints(r"tankuang_6\.png")
def _unused_heart(ctx, w, h, lang, m):
    I.heart(ctx, w / 2, h / 2, min(w, h) * 0.9, D.PINK)


@paints(r"tankuang_7\.png")
def _finish_banner(ctx, w, h, lang, m):
    """'Well done' without words and without a score (the hearts below show that; nothing here can be
    counted as one): a ribbon carrying a painted nail among sparkles, under a crown."""
    label_banner(ctx, 0, h * 0.3, w, h * 0.7, D.HOT_PINK)
    cy = h * 0.3 + h * 0.7 * 0.4
    for dx, r in ((-0.3, 0.1), (-0.17, 0.16), (0.17, 0.16), (0.3, 0.1)):
        D.sparkle(ctx, w / 2 + dx * w, cy, h * r, "#ffffff")
    nw, nh = h * 0.36, h * 0.5
    D.shape(ctx, lambda c: D.rounded_rect(c, w / 2 - nw / 2, cy - nh * 0.42, nw, nh, nw / 2), "#ffdcc4", lw=3,
            outline=D.dark("#ffdcc4", 0.55), shine=0.3)
    D.shape(ctx, lambda c: D.rounded_rect(c, w / 2 - nw * 0.34, cy - nh * 0.36, nw * 0.68, nh * 0.56, nw * 0.34),
            D.PURPLE, lw=3, shine=0.8)
    D.shape(ctx, lambda c: (c.move_to(w / 2 - 36, h * 0.28), c.line_to(w / 2 - 36, 6), c.line_to(w / 2 - 14, h * 0.16),
                            c.line_to(w / 2, 2), c.line_to(w / 2 + 14, h * 0.16), c.line_to(w / 2 + 36, 6),
                            c.line_to(w / 2 + 36, h * 0.28), c.close_path()), D.GOLD, lw=3, shine=0.6)


@paints(r"tankuang_8\.png")
def _ok_button(ctx, w, h, lang, m):
    round_icon_button(ctx, w, h, D.GREEN, I.tick)


@paints(r"tankuang_5_2\.png")
def _score_bar_bg(ctx, w, h, lang, m):
    D.shape(ctx, lambda c: D.rounded_rect(c, 3, 3, w - 6, h - 6, (h - 6) / 2), "#f3d9fa", lw=4, shade=0.15, shine=0)


@paints(r"tankuang_5_1\.png")
def _score_bar_fill(ctx, w, h, lang, m):
    D.shape(ctx, lambda c: D.rounded_rect(c, 3, 3, w - 6, h - 6, (h - 6) / 2), D.HOT_PINK, lw=4, shine=0.7,
            shine_box=(12, 7, w - 24, h * 0.3))


@paints(r"tankuang_5_3\.png")
def _score_tag(ctx, w, h, lang, m):
    """Tag over the score bar; the game writes the score ("100%": four digit cells) on it at 0.55 of its
    height, and its pointer tip touches the bar."""
    body = h * 0.8

    def tag(c):
        c.new_sub_path()
        r = 14
        c.arc(w - 3 - r, 3 + r, r, -math.pi / 2, 0)
        c.arc(w - 3 - r, body - r, r, 0, math.pi / 2)
        c.line_to(w / 2 + 10, body)
        c.line_to(w / 2, h - 3)
        c.line_to(w / 2 - 10, body)
        c.arc(3 + r, body - r, r, math.pi / 2, math.pi)
        c.arc(3 + r, 3 + r, r, math.pi, 3 * math.pi / 2)
        c.close_path()
    D.shape(ctx, tag, D.PURPLE, lw=4, shine=0.4, shine_box=(12, 6, w * 0.5, body * 0.3))


@paints(r"tankuang_6_1\.png")
def _full_heart(ctx, w, h, lang, m):
    I.heart(ctx, w / 2, h / 2, min(w, h) * 1.05, D.HOT_PINK)
    D.sparkle(ctx, w * 0.75, h * 0.2, 10)


@paints(r"tankuang_6_2\.png")
def _empty_heart(ctx, w, h, lang, m):
    D.shape(ctx, lambda c: D.heart(c, w / 2, h / 2 + 2, min(w, h) * 0.44), "#e9ecef", lw=4, outline="#b197fc", shade=0.15,
            shine=0)


# ---------- unlock dialog (per language) ----------

@paints(r"jiesuotankuang_1\.png")
def _unlock_panel(ctx, w, h, lang, m):
    panel(ctx, 0, 0, w, h, rim=D.LAVENDER)
    for x in (w * 0.12, w * 0.88):
        D.sparkle(ctx, x, h * 0.16, 14, D.LEMON)


@paints(r"jiesuotankuang_(7|4)\.png|qingjiesuo_([12])\.png")
def _unlock_text(ctx, w, h, lang, m):
    key = "jiesuotankuang_" + m.group(1) if m.group(1) else "qingjiesuo_" + m.group(2)
    col = D.HOT_PINK if m.group(1) == "7" else (D.CORAL if m.group(1) == "4" else D.PURPLE)
    D.text(ctx, _t(lang, key), w / 2, h / 2, h * 0.62, color="#ffffff", outline=col, lw=h * 0.12, max_w=w * 0.94)


@paints(r"jiesuotankuang_5\.png")
def _price_box(ctx, w, h, lang, m):
    D.shape(ctx, lambda c: D.rounded_rect(c, 4, 4, w - 8, h - 8, (h - 8) / 2), "#ffffff", lw=4, shade=0.1, shine=0)
    I.heart(ctx, h * 0.55, h / 2, h * 0.7)


@paints(r"jiesuotankuang_6_([2-4])\.png")
def _price(ctx, w, h, lang, m):
    D.text(ctx, "%d" % PRICES[int(m.group(1))], w * 0.58, h / 2, h * 0.8, color=D.HOT_PINK, outline="#ffffff", lw=h * 0.1,
           font="DejaVu Sans")


@paints(r"jiesuotankuang_([23])\.png")
def _unlock_button(ctx, w, h, lang, m):
    ok = m.group(1) == "3"
    x, y, bw, bh = candy_button(ctx, w, h, D.GREEN if ok else D.CORAL)
    # icon and word with a clear gap between them
    (I.tick if ok else I.cross)(ctx, x + bh * 0.52, y + bh / 2, bh * 0.5)
    D.text(ctx, _t(lang, "jiesuotankuang_" + m.group(1)), x + bw * 0.63, y + bh / 2, bh * 0.5, max_w=bw * 0.48)


# ---------- talk dialog words, rating button and rating dialog (per language) ----------

@paints(r"wenzi_([1-5])\.png")
def _words(ctx, w, h, lang, m):
    """The invitation and the level names. The game lays them out per language: in English the name sits
    under the phrase, right-aligned; in Chinese it follows the phrase on the same line, its picture's
    centre a little right of and above the phrase's, so the name starts left in its picture, right after the phrase."""
    k = m.group(1)
    col = D.PURPLE if k == "1" else D.HOT_PINK
    pad = w * 0.03
    size, lw = h * 0.62, h * 0.1
    words = _t(lang, "wenzi_" + k)
    if k == "1":
        # The invitation is the one text a reading grown-up looks for: large, above the level's name
        # (the picture is centred where the game puts it; its lower part stays empty over the name).
        big, blw = h * 0.3, h * 0.05
        if lang == "chinese":
            # One line with the name: the phrase ends where the name's picture starts its words (the game
            # puts the name's picture at the bubble's (0.66, 0.6469), this one's centre at (0.5418, 0.5908)),
            # on the name's line, so the two never cover each other.
            D.text(ctx, words, w * 0.385, h * 0.44, h * 0.21, col, "#ffffff", blw, max_w=w * 0.34, align="right")
        else:
            # Two lines, split at the middle space.
            cut = min((i for i, c in enumerate(words) if c == " "), key=lambda i: abs(i - len(words) / 2))
            for line, y in ((words[:cut], h * 0.15), (words[cut + 1:], h * 0.42)):
                D.text(ctx, line, w / 2, y, big, col, "#ffffff", blw, max_w=w - 2 * pad)
    elif lang == "chinese":
        # starts just after the phrase's full-width colon, on the phrase's line; the bubble keeps room after
        # it for the level's house
        D.text(ctx, words, w * 0.1, h * 0.67, size, col, "#ffffff", lw, max_w=w * 0.6, align="left")
    else:
        D.text(ctx, words, w - pad, h / 2, size, col, "#ffffff", lw, max_w=w * 0.8, align="right")


@paints(r"gave_1\.png")
def _rate_dialog(ctx, w, h, lang, m):
    panel(ctx, 0, 0, w, h, rim=D.SKY)
    D.text(ctx, _t(lang, "gave_1"), w / 2, h * 0.2, h * 0.09, color=D.PURPLE, outline="#ffffff", lw=5, max_w=w * 0.8)


@paints(r"gave_2\.png")
def _rate_picture(ctx, w, h, lang, m):
    x, y, bw, bh = candy_button(ctx, w, h, D.PINK, round_=30)
    for k in range(5):
        I.star(ctx, x + bw * (0.18 + 0.16 * k), y + bh * 0.34, bh * 0.32)
    D.text(ctx, _t(lang, "gave_2"), x + bw / 2, y + bh * 0.72, bh * 0.26, max_w=bw * 0.8)


# ---------- promotion pop-up (per language) ----------

@paints(r"ad_bg\.png")
def _ad_bg(ctx, w, h, lang, m):
    panel(ctx, 0, 0, w, h, rim=D.SKY)
    # a soft frame where the promoted game's icon goes, (187.5, 410) from the bottom-left
    ix, iy = 187.5, h - 410
    D.shape(ctx, lambda c: D.rounded_rect(c, ix - 130, iy - 130, 260, 260, 36), "#e7f5ff", lw=4, shade=0.08, shine=0)
    # the game's name is drawn in white, centred at (515, 420) and up to 360 wide: a deep plate keeps it legible
    nx, ny = 515, h - 420
    D.shape(ctx, lambda c: D.rounded_rect(c, nx - 180, ny - 70, 360, 140, 40), "#7048e8", lw=4, shade=0.18, shine=0.25)


@paints(r"ad_title\.png")
def _ad_title(ctx, w, h, lang, m):
    label_banner(ctx, 0, 0, w, h, D.HOT_PINK)
    D.text(ctx, _t(lang, "ad_title"), w / 2, h * 0.4, h * 0.46, max_w=w * 0.7)


@paints(r"ad_install\.png")
def _ad_install(ctx, w, h, lang, m):
    x, y, bw, bh = candy_button(ctx, w, h, D.GREEN)
    D.text(ctx, _t(lang, "ad_install"), x + bw / 2, y + bh / 2, bh * 0.5, max_w=bw * 0.8)


@paints(r"ad_closeBtn\.png")
def _ad_close(ctx, w, h, lang, m):
    round_icon_button(ctx, w, h, D.CORAL, I.cross)


# ---------- named by the game's code but never shown ----------

@paints(r"pingfen_1\.png")
def _rate_hint(ctx, w, h, lang, m):
    """Hint bubble of the level-end rating button: five stars, no words."""
    D.shape(ctx, lambda c: D.rounded_rect(c, 4, 4, w - 8, h - 18, (h - 18) / 2), "#ffffff", lw=4, shine=0)
    D.shape(ctx, lambda c: (c.move_to(w * 0.7, h - 16), c.line_to(w * 0.8, h - 3), c.line_to(w * 0.82, h - 16), c.close_path()),
            "#ffffff", lw=4, shade=0, shine=0)
    for k in range(5):
        I.star(ctx, w * (0.16 + 0.17 * k), (h - 14) / 2, (h - 14) * 0.62)


@paints(r"lb_piece05\.png")
def _message_box(ctx, w, h, lang, m):
    panel(ctx, 0, 0, w, h, rim=D.SKY)


# ---------- parental gate (the game writes the question and the numbers) ----------

@paints(r"jiazhang_1\.png")
def _gate_panel(ctx, w, h, lang, m):
    panel(ctx, 0, 0, w, h, rim=D.LAVENDER)
    for x, y in ((46, 46), (w - 46, 46)):
        D.sparkle(ctx, x, y, 14, D.LEMON)


@paints(r"jiazhang_2\.png")
def _gate_number(ctx, w, h, lang, m):
    candy_button(ctx, w, h, D.PURPLE, round_=min(w, h) * 0.3)


@paints(r"jiazhang_3\.png")
def _gate_erase(ctx, w, h, lang, m):
    """The pad's erase key: an arrow back, the way a phone's pad shows it."""
    x, y, bw, bh = candy_button(ctx, w, h, D.CORAL, round_=min(w, h) * 0.3)
    I.arrow(ctx, x + bw / 2, y + bh / 2, min(bw, bh) * 0.6, direction=-1)


@paints(r"jiazhang_4\.png")
def _gate_hourglass(ctx, w, h, lang, m):
    I.hourglass(ctx, w / 2, h / 2, min(w, h) * 0.95)


@paints(r"jiazhang_5\.png")
def _gate_slot(ctx, w, h, lang, m):
    """Where a typed digit shows: a white box with a line under the digit."""
    D.shape(ctx, lambda c: D.rounded_rect(c, 4, 4, w - 8, h - 8, 18), D.WHITE, lw=4, shade=0.06, shine=0)
    D.stroke_line(ctx, [(w * 0.22, h * 0.82), (w * 0.78, h * 0.82)], D.LAVENDER, 6)


# ---------- parents' corner ----------

@paints(r"jiazhang_6\.png")
def _corner_button(ctx, w, h, lang, m):
    round_icon_button(ctx, w, h, D.LAVENDER, I.gear)


def _switch(ctx, w, h, on):
    """A pill with its knob at the end it stands at: green with a tick, or grey with a cross."""
    color = D.GREEN if on else D.SILVER
    D.shape(ctx, lambda c: D.rounded_rect(c, 4, 8, w - 8, h - 16, (h - 16) / 2), color, lw=4, shine=0.4)
    r = (h - 16) / 2 - 6
    kx = w - 10 - r if on else 10 + r
    D.shape(ctx, lambda c: D.circle(c, kx, h / 2, r), D.WHITE, lw=4, shade=0.1)
    (I.tick if on else I.cross)(ctx, kx, h / 2, r * 1.2, color=D.GREEN if on else D.CORAL)


@paints(r"jiazhang_7_1\.png")
def _switch_on(ctx, w, h, lang, m):
    _switch(ctx, w, h, True)


@paints(r"jiazhang_7_2\.png")
def _switch_off(ctx, w, h, lang, m):
    _switch(ctx, w, h, False)


@paints(r"jiazhang_9\.png")
def _corner_close(ctx, w, h, lang, m):
    round_icon_button(ctx, w, h, D.CORAL, I.cross)


@paints(r"jiazhang_8_(\d)\.png")
def _corner_row(ctx, w, h, lang, m):
    """The row pictures: the gate, every level open, promotion, music, sound."""
    row = int(m.group(1))
    D.shape(ctx, lambda c: D.circle(c, w / 2, h / 2, min(w, h) / 2 - 4), D.CREAM, lw=4, shade=0.08, shine=0)
    cx, cy, s = w / 2, h / 2, min(w, h) * 0.62
    if row == 1:
        I.padlock(ctx, cx, cy, s)
    elif row == 2:
        for dx, color in ((-0.22, D.PINK), (0.22, D.SKY)):
            I.house(ctx, cx + s * dx, cy + s * 0.05, s * 0.62, color)
        I.star(ctx, cx, cy - s * 0.42, s * 0.42)
    elif row == 3:
        I.gift(ctx, cx, cy + s * 0.05, s)
    elif row == 4:
        I.note(ctx, cx, cy, s, D.PURPLE)
    else:
        ctx.save()
        D.shape(ctx, lambda c: D.circle(c, cx, cy, s * 0.58), D.LAVENDER, lw=0, shade=0, shine=0)
        ctx.restore()
        I.speaker(ctx, cx, cy, s, on=True)


# ---------- messages the game draws itself (a small card near the top of the screen) ----------

@paints(r"tishi_1\.png")
def _message_card(ctx, w, h, lang, m):
    D.shape(ctx, lambda c: D.rounded_rect(c, 6, 6, w - 12, h - 12, 36), D.PINK, lw=5, shine=0.3,
            shine_box=(w * 0.1, 10, w * 0.5, 24))
    D.shape(ctx, lambda c: D.rounded_rect(c, 20, 20, w - 40, h - 40, 26), D.CREAM, lw=4, shade=0.08, shine=0)


def _photo(ctx, w, h):
    """A little framed picture of a hand's nails, standing for "your photo"."""
    s = min(w, h)
    x, y, pw, ph = s * 0.12, s * 0.16, s * 0.62, s * 0.56
    D.shape(ctx, lambda c: D.rounded_rect(c, x, y, pw, ph, s * 0.06), "#ffffff", lw=D.thin(s), shade=0.1, shine=0)
    D.shape(ctx, lambda c: D.rounded_rect(c, x + s * 0.06, y + s * 0.06, pw - s * 0.12, ph - s * 0.18, s * 0.04),
            D.SKY, lw=3, shine=0.3)
    for k in range(3):
        cx = x + pw * (0.3 + 0.2 * k)
        D.shape(ctx, lambda c, cx=cx: D.ellipse(c, cx, y + ph * 0.5, s * 0.045, s * 0.07), D.HOT_PINK, lw=2.5,
                shade=0, shine=0.9)


@paints(r"tishi_([23])\.png")
def _message_photo(ctx, w, h, lang, m):
    """The photo with a green tick (it is in the album) or a coral cross (it is not)."""
    _photo(ctx, w, h)
    ok = m.group(1) == "2"
    s = min(w, h)
    cx, cy, r = s * 0.74, s * 0.72, s * 0.22
    D.shape(ctx, lambda c: D.circle(c, cx, cy, r), D.GREEN if ok else D.CORAL, lw=D.thin(s), shine=0.6)
    (I.tick if ok else I.cross)(ctx, cx, cy, r * 1.2)


@paints(r"tishi_4\.png")
def _message_any(ctx, w, h, lang, m):
    """Any other message: a speech bubble with three dots."""
    s = min(w, h)
    D.shape(ctx, lambda c: (D.rounded_rect(c, s * 0.08, s * 0.14, s * 0.84, s * 0.56, s * 0.2)), D.LAVENDER,
            lw=D.thin(s), shine=0.5)
    D.shape(ctx, lambda c: (c.move_to(s * 0.3, s * 0.66), c.line_to(s * 0.22, s * 0.9), c.line_to(s * 0.5, s * 0.68),
                            c.close_path()), D.LAVENDER, lw=D.thin(s), shade=0, shine=0)
    for k in range(3):
        ctx.new_path()
        D.circle(ctx, s * (0.3 + 0.2 * k), s * 0.42, s * 0.06)
        D.src(ctx, "#ffffff")
        ctx.fill()
