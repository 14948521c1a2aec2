"""Picture files: PNG through cairo, JPEG through cjpeg, and the scrambled form the game unscrambles."""
import io
import subprocess

import cairo
import numpy as np

TRAILER = b"dataencrypto"
JPEG_QUALITY = 90


def new_surface(w, h):
    return cairo.ImageSurface(cairo.FORMAT_ARGB32, int(w), int(h))


def png_bytes(surface):
    out = io.BytesIO()
    surface.write_to_png(out)
    return out.getvalue()


def jpeg_bytes(surface):
    """Opaque JPEG of the surface (flattened on white). Needs cjpeg (libjpeg-turbo-progs)."""
    surface.flush()
    w, h, stride = surface.get_width(), surface.get_height(), surface.get_stride()
    px = np.frombuffer(surface.get_data(), np.uint8).reshape(h, stride)[:, : w * 4].reshape(h, w, 4)
    # premultiplied BGRA over white
    a = px[:, :, 3:4].astype(np.uint16)
    rgb = px[:, :, 2::-1].astype(np.uint16) + (255 - a)
    ppm = b"P6 %d %d 255\n" % (w, h) + np.clip(rgb, 0, 255).astype(np.uint8).tobytes()
    done = subprocess.run(["cjpeg", "-quality", str(JPEG_QUALITY), "-optimize"], input=ppm,
                          stdout=subprocess.PIPE, check=True)
    return done.stdout


def scramble(data, key):
    """XOR every byte with the key's low 8 bits, then append the trailer."""
    k = key & 0xFF
    arr = np.frombuffer(data, np.uint8) ^ np.uint8(k)
    return arr.tobytes() + TRAILER


def unscramble(data, key):
    """The game's reading: plain files pass unchanged."""
    if len(data) < len(TRAILER) or data[-len(TRAILER):] != TRAILER:
        return data
    return (np.frombuffer(data[:-len(TRAILER)], np.uint8) ^ np.uint8(key & 0xFF)).tobytes()


def downscale(surface, w, h):
    """The surface scaled to w x h with a good filter (for the low resource twins)."""
    out = new_surface(w, h)
    ctx = cairo.Context(out)
    ctx.scale(w / surface.get_width(), h / surface.get_height())
    ctx.set_source_surface(surface, 0, 0)
    ctx.get_source().set_filter(cairo.FILTER_BEST)
    ctx.paint()
    return out
