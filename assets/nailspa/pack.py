"""Sprite-sheet packing: trims each frame to its opaque box and packs the boxes with a shelf packer."""
import numpy as np

PAD = 2  # transparent pixels between frames, so linear filtering never bleeds a neighbour in


def alpha_of(surface):
    """Alpha channel of an ARGB32 cairo surface as a (h, w) uint8 array."""
    surface.flush()
    w, h, stride = surface.get_width(), surface.get_height(), surface.get_stride()
    buf = np.frombuffer(surface.get_data(), np.uint8).reshape(h, stride)[:, : w * 4]
    return buf.reshape(h, w, 4)[:, :, 3]  # little-endian ARGB32: B, G, R, A


def trim_box(alpha):
    """(x, y, w, h) of the smallest box holding every non-transparent pixel, grown by one pixel where
    needed so that the left/right and top/bottom margins differ by an even count: the offset of the
    trimmed box from the picture centre is then a whole number of pixels."""
    h, w = alpha.shape
    ys, xs = np.nonzero(alpha)
    if len(xs) == 0:
        return (0, 0, w, h)  # nothing to trim: keep the picture whole
    x0, x1 = int(xs.min()), int(xs.max()) + 1
    y0, y1 = int(ys.min()), int(ys.max()) + 1

    def even(a0, a1, total):
        if (a0 - (total - a1)) % 2:
            if a1 < total:
                a1 += 1
            else:
                a0 -= 1
        return a0, a1
    x0, x1 = even(x0, x1, w)
    y0, y1 = even(y0, y1, h)
    return (x0, y0, x1 - x0, y1 - y0)


def shelf_pack(sizes, pad=PAD):
    """Places boxes (w, h) on shelves, tallest first. Returns ([(x, y)], (W, H)).

    The width is picked from a few candidates around the square root of the area so the sheet
    stays roughly square; the smallest resulting area wins.
    """
    order = sorted(range(len(sizes)), key=lambda i: (-sizes[i][1], -sizes[i][0]))
    area = sum((w + pad) * (h + pad) for w, h in sizes)
    widest = max(w for w, _ in sizes) + pad
    best = None
    for k in (0.9, 1.0, 1.15, 1.3, 1.5, 1.8):
        width = max(widest, int((area ** 0.5) * k))
        places = [None] * len(sizes)
        x = y = shelf_h = 0
        used_w = 0
        for i in order:
            w, h = sizes[i]
            if x + w + pad > width and x > 0:
                y += shelf_h
                x = shelf_h = 0
            places[i] = (x + pad // 2, y + pad // 2)
            x += w + pad
            used_w = max(used_w, x)
            shelf_h = max(shelf_h, h + pad)
        total = (used_w, y + shelf_h)
        if best is None or total[0] * total[1] < best[1][0] * best[1][1]:
            best = (places, total)
    return best
