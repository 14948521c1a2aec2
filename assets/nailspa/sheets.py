"""Sprite sheets in the texture-packer property-list format 2 (see docs/formats.md)."""
import plistlib

import cairo

from . import images, pack


def _pt(x, y):
    return "{%d,%d}" % (x, y)


def _rect(x, y, w, h):
    return "{{%d,%d},{%d,%d}}" % (x, y, w, h)


def build(frames, texture_name):
    """frames: [(name, surface)] -> (plist bytes, texture surface).

    Each frame is trimmed to its opaque box; offset is the box centre minus the picture centre with
    y up, and sourceSize keeps the full picture size, so sprites keep their designed content size.
    """
    boxes = []
    for name, surf in frames:
        a = pack.alpha_of(surf)
        boxes.append(pack.trim_box(a))
    places, (tw, th) = pack.shelf_pack([(b[2], b[3]) for b in boxes])
    tex = images.new_surface(tw, th)
    ctx = cairo.Context(tex)
    entries = {}
    for (name, surf), (bx, by, bw, bh), (px, py) in zip(frames, boxes, places):
        ctx.save()
        ctx.rectangle(px, py, bw, bh)
        ctx.clip()
        ctx.set_source_surface(surf, px - bx, py - by)
        ctx.set_operator(cairo.OPERATOR_SOURCE)
        ctx.paint()
        ctx.restore()
        sw, sh = surf.get_width(), surf.get_height()
        off_x = (bx - (sw - bx - bw)) // 2
        off_y = ((sh - by - bh) - by) // 2
        entries[name] = {
            "frame": _rect(px, py, bw, bh),
            "offset": _pt(off_x, off_y),
            "rotated": False,
            "sourceColorRect": _rect(bx, by, bw, bh),
            "sourceSize": _pt(sw, sh),
        }
    doc = {
        "frames": entries,
        "metadata": {
            "format": 2,
            "realTextureFileName": texture_name,
            "size": _pt(tw, th),
            "textureFileName": texture_name,
        },
    }
    return plistlib.dumps(doc, fmt=plistlib.FMT_XML, sort_keys=True), tex
