#!/usr/bin/env python3
"""Renders every picture of a generated resource tree (files and sheet frames) into one PNG for review.

usage: contact_sheet.py --root DIR --key KEY --out FILE [--cell N]
"""
import argparse
import io
import math
import os
import plistlib
import re
import sys

import cairo

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from nailspa import images, manifest  # noqa: E402


def load_png(path, key):
    with open(path, "rb") as f:
        return cairo.ImageSurface.create_from_png(io.BytesIO(images.unscramble(f.read(), key)))


def load_jpg(path, key):
    import subprocess
    with open(path, "rb") as f:
        data = images.unscramble(f.read(), key)
    png = subprocess.run(["djpeg", "-pnm"], input=data, stdout=subprocess.PIPE, check=True).stdout
    parts = png.split(maxsplit=4)
    w, h = int(parts[1]), int(parts[2])
    px = parts[4]
    surf = images.new_surface(w, h)
    stride = surf.get_stride()
    buf = surf.get_data()
    for y in range(h):
        row = px[y * w * 3:(y + 1) * w * 3]
        out = bytearray(w * 4)
        out[0::4], out[1::4], out[2::4], out[3::4] = row[2::3], row[1::3], row[0::3], b"\xff" * w
        buf[y * stride:y * stride + w * 4] = bytes(out)
    surf.mark_dirty()
    return surf


def frames_of(plist_path, key):
    with open(plist_path, "rb") as f:
        doc = plistlib.load(f)
    tex = load_png(os.path.join(os.path.dirname(plist_path), doc["metadata"]["textureFileName"]), key)
    for name, fr in sorted(doc["frames"].items()):
        x, y, w, h = (int(v) for v in re.findall(r"-?\d+", fr["frame"]))
        sw, sh = (int(v) for v in re.findall(r"-?\d+", fr["sourceSize"]))
        cx, cy, _, _ = (int(v) for v in re.findall(r"-?\d+", fr["sourceColorRect"]))
        s = images.new_surface(sw, sh)
        c = cairo.Context(s)
        c.rectangle(cx, cy, w, h)
        c.clip()
        c.set_source_surface(tex, cx - x, cy - y)
        c.paint()
        yield name, s


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    ap.add_argument("--key", default="0x5A")
    ap.add_argument("--out", required=True)
    ap.add_argument("--cell", type=int, default=150)
    ap.add_argument("--only", default="", help="regular expression on the labels to keep")
    args = ap.parse_args()
    key = int(args.key, 0)
    m = manifest.load()
    items = []
    for path in sorted(m.files):
        if path.endswith(".png"):
            items.append((path, lambda p=path: load_png(os.path.join(args.root, p), key)))
        elif path.endswith(".jpg"):
            items.append((path, lambda p=path: load_jpg(os.path.join(args.root, p), key)))
    for sheet in m.sheets:
        if "/low_platform/" in sheet.path:
            continue
        for name, surf in frames_of(os.path.join(args.root, sheet.path), key):
            items.append(("%s:%s" % (os.path.basename(sheet.path)[:-6], name), lambda s=surf: s))
    if args.only:
        items = [i for i in items if re.search(args.only, i[0])]
    cell, label = args.cell, 14
    cols = max(1, min(len(items), int(math.ceil(math.sqrt(len(items) * 1.6)))))
    rows = int(math.ceil(len(items) / cols))
    out = images.new_surface(cols * cell, rows * (cell + label))
    ctx = cairo.Context(out)
    ctx.set_source_rgb(0.93, 0.93, 0.95)
    ctx.paint()
    for k, (name, get) in enumerate(items):
        x, y = (k % cols) * cell, (k // cols) * (cell + label)
        for j in range(0, cell, 10):  # checkerboard shows transparency
            for i in range(0, cell, 10):
                ctx.rectangle(x + i, y + j, 10, 10)
                ctx.set_source_rgb(*((1, 1, 1) if (i + j) // 10 % 2 else (0.85, 0.85, 0.88)))
                ctx.fill()
        surf = get()
        s = min((cell - 6) / surf.get_width(), (cell - 6) / surf.get_height(), 1.0 if surf.get_width() < cell else 9)
        ctx.save()
        ctx.translate(x + (cell - surf.get_width() * s) / 2, y + (cell - surf.get_height() * s) / 2)
        ctx.scale(s, s)
        ctx.set_source_surface(surf, 0, 0)
        ctx.paint()
        ctx.restore()
        ctx.set_source_rgb(0.2, 0.1, 0.25)
        ctx.select_font_face("DejaVu Sans")
        ctx.set_font_size(9)
        ctx.move_to(x + 2, y + cell + 10)
        ctx.show_text(name[-30:])
    out.write_to_png(args.out)
    print("contact sheet: %d pictures -> %s" % (len(items), args.out))


if __name__ == "__main__":
    main()
