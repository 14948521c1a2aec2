"""Registers the hand, its overlays and every nail picture (drawing code in hand.py)."""
from . import hand as H
from . import tools as T
from .registry import paints

SHAPE_OF_BUTTON = {"y": "yuan", "fy": "fangyuan", "f": "fang", "ty": "tuoyuan", "j": "jian"}
WORDS = "|".join(H.SHAPES)


@paints(r"shou_([123])\.png")
def _hand(ctx, w, h, lang, m):
    H.hand_picture(ctx, w, h, int(m.group(1)))


@paints(r"xiangzao_1\.png")
def _foam(ctx, w, h, lang, m):
    H.foam_overlay(ctx, w, h)


@paints(r"xiangzao_2\.png")
def _dirt(ctx, w, h, lang, m):
    H.dirt_overlay(ctx, w, h)


@paints(r"shoumo_3\.png")
def _mask(ctx, w, h, lang, m):
    H.mask_overlay(ctx, w, h)


@paints(r"shou_wenli\.png")
def _cracks(ctx, w, h, lang, m):
    H.cracks_overlay(ctx, w, h)


@paints(r"meijia_shouzhi_([123])\.png")
def _finger(ctx, w, h, lang, m):
    H.closeup_finger(ctx, w, h, int(m.group(1)))


@paints(r"meijia_(%s)_([123])\.png" % WORDS)
def _shape_nail(ctx, w, h, lang, m):
    fn = {"1": H.nail_gloss, "2": H.nail_mask, "3": H.bare_nail}[m.group(2)]
    fn(ctx, w, h, m.group(1))


@paints(r"muzhi_(%s)_([123])\.png" % WORDS)
def _thumb_nail(ctx, w, h, lang, m):
    # the thumb's numbering differs: _2 is the bare nail (button), _3 the outline
    fn = {"1": H.thumb_gloss, "2": H.thumb_bare, "3": H.thumb_mask}[m.group(2)]
    fn(ctx, w, h, m.group(1))


@paints(r"youxijiemian_5_([1-5])\.png")
def _plain(ctx, w, h, lang, m):
    H.plain_nail(ctx, w, h, int(m.group(1)))


@paints(r"zhijiadao_2_([1-5])\.png")
def _long(ctx, w, h, lang, m):
    H.long_nail(ctx, w, h, int(m.group(1)))


@paints(r"qudaoqian_2_([1-5])\.png")
def _hangnail(ctx, w, h, lang, m):
    H.hangnail(ctx, w, h, int(m.group(1)))


@paints(r"qingxi_2_([1-5])\.png")
def _stain(ctx, w, h, lang, m):
    H.stain(ctx, w, h, int(m.group(1)))


@paints(r"meijia_(y|fy|f|ty|j)\.png")
def _shape_button(ctx, w, h, lang, m):
    T.shape_button(ctx, w, h, SHAPE_OF_BUTTON[m.group(1)])
