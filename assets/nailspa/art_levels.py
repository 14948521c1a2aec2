"""Registers the tools and effects of the levels (drawing code in tools.py)."""
from . import tools as T
from .registry import paints

SIMPLE = {
    r"xiangzao\.png": lambda c, w, h: T.soap(c, w, h),
    r"xiangzao_3\.png": lambda c, w, h: T.soap(c, w, h, in_use=True),
    r"pengtou\.png": lambda c, w, h: T.shower(c, w, h),
    r"pengtou_3\.png": lambda c, w, h: T.shower(c, w, h, in_use=True),
    r"pengtou_3_1\.png": T.water_jet,
    r"baidian\.png": T.soft_blot,
    r"mouth\.png": T.soft_blot,
    r"maojing\.png": lambda c, w, h: T.towel(c, w, h),
    r"maojing_3\.png": lambda c, w, h: T.towel(c, w, h, in_use=True),
    r"hushouye\.png": lambda c, w, h: T.lotion(c, w, h),
    r"hushouye_3\.png": lambda c, w, h: T.lotion(c, w, h, in_use=True),
    r"maojing_1_1\.png": T.drop,
    r"maojing_1_2\.png": lambda c, w, h: T.drop(c, w, h, "#a5d8ff"),
    r"hushouye_1\.png": T.cream_blob,
    r"hushouye_2\.png": T.wrinkles,
    r"shoumo\.png": lambda c, w, h: T.mask_tube(c, w, h),
    r"shoumo_1_2\.png": lambda c, w, h: T.mask_tube(c, w, h, in_use=True),
    r"shoumo_1_1\.png": lambda c, w, h: T.drop(c, w, h, "#b2f2bb"),
    r"shoumo_2\.png": T.mask_blob,
    r"qingxi\.png": lambda c, w, h: T.cleaner_pen(c, w, h),
    r"qingxi_1\.png": lambda c, w, h: T.cleaner_pen(c, w, h, in_use=True),
    r"qudaoqian\.png": T.pusher,
    r"qudaoqian_1\.png": T.pusher,
    r"zhijiadao\.png": T.clipper_tray,
    r"zhijiadao_1\.png": T.clipper,
    r"zhijiadao_3_1\.png": T.nail_tip,
    r"zhijiadao_3_2\.png": lambda c, w, h: T.nail_tip(c, w, h, cut=True),
    r"shou_dh_1\.png": T.pointing_hand,
    r"shou_dh_2\.png": lambda c, w, h: T.pointing_hand(c, w, h, pressed=True),
    r"tool_tips1\.png": T.target_ring,
}


def _register(pattern, fn):
    @paints(pattern)
    def _p(ctx, w, h, lang, m):
        fn(ctx, w, h)


for _pat, _fn in SIMPLE.items():
    _register(_pat, _fn)
