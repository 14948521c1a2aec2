"""Turns the manifest into files: renders each entry (in worker processes) and writes the tree."""
import fnmatch
import multiprocessing
import os
import posixpath
import shutil

import cairo

from . import fonts, images, manifest, particles, registry, sheets, sounds, strings

# Scrambled in the default build: the window-size backdrops and the home sheet's texture.
DEFAULT_SCRAMBLED = ("img/bg/*.jpg", "img/homeScene.png")
PICTURE_EXTS = (".png", ".jpg")


def _high_twin(path):
    return path.replace("/low_platform/", "/high_platform/")


def _picture_names(m):
    for path, size in m.files.items():
        if size and not path.startswith("particle/"):
            yield path
    for s in m.sheets:
        for f in s.frames:
            yield f.name


def unpainted(m):
    return sorted({posixpath.basename(p) for p in _picture_names(m) if not registry.find(posixpath.basename(p))})


def render(name, size, lang, render_size=None):
    """The picture called name (a frame or file base name) at size; drawn at render_size first when given
    (the low twins are the high pictures scaled down)."""
    w, h = render_size or size
    surf = images.new_surface(w, h)
    ctx = cairo.Context(surf)
    registry.find(name)(ctx, w, h, lang=lang)
    surf.flush()
    if render_size and tuple(render_size) != tuple(size):
        surf = images.downscale(surf, *size)
    return surf


def _sheet_job(m, sheet):
    lang = manifest.lang_of(sheet.path)
    high = None
    if manifest.is_low(sheet.path):
        high = {f.name: f.size for f in next(s for s in m.sheets if s.path == _high_twin(sheet.path)).frames}
    frames = [(f.name, render(f.name, f.size, lang, high and high[f.name])) for f in sheet.frames]
    plist, tex = sheets.build(frames, posixpath.basename(sheet.texture))
    return [(sheet.path, plist), (sheet.texture, images.png_bytes(tex))]


def _file_job(m, path, size):
    base = posixpath.basename(path)
    stem, ext = posixpath.splitext(base)
    lang = manifest.lang_of(path)
    if path.startswith("particle/"):
        plist, png = particles.build(stem)
        return [(path, plist)] if ext == ".plist" else [(path, png)]
    if path.startswith("audio/"):
        return [(path, sounds.build(stem))]
    if path == "fonts/jianti.ttf":
        return [(path, fonts.build())]
    if base == "strMap.xml":
        return [(path, strings.build(lang))]
    if ext in PICTURE_EXTS:
        high = m.files[_high_twin(path)] if manifest.is_low(path) else None
        surf = render(base, size, lang, high)
        return [(path, images.jpeg_bytes(surf) if ext == ".jpg" else images.png_bytes(surf))]
    raise ValueError("do not know how to make " + path)


_MANIFEST = None


def _init(m):
    global _MANIFEST
    _MANIFEST = m


def _run(job):
    kind, arg = job
    if kind == "sheet":
        return _sheet_job(_MANIFEST, next(s for s in _MANIFEST.sheets if s.path == arg))
    return _file_job(_MANIFEST, arg, _MANIFEST.files[arg])


def _jobs(m):
    # Heavy jobs first so the pool's tail stays short.
    jobs = [("sheet", s.path) for s in m.sheets] + [("file", p) for p in m.files]
    weight = {("file", "audio/game.wav"): 9, ("file", "fonts/jianti.ttf"): 5}
    return sorted(jobs, key=lambda j: -weight.get(j, 3 if j[0] == "sheet" else 1))


def should_scramble(path, everything):
    if not path.endswith(PICTURE_EXTS):
        return False
    return everything or any(fnmatch.fnmatchcase(path, pat) for pat in DEFAULT_SCRAMBLED)


def write_tree(m, out, key, scramble_all, workers):
    """Renders everything and replaces out with the new tree; returns the count of files written."""
    tmp = out.rstrip("/") + ".partial"
    shutil.rmtree(tmp, ignore_errors=True)
    os.makedirs(tmp)
    jobs = _jobs(m)
    if workers > 1:
        with multiprocessing.get_context("fork").Pool(workers, _init, (m,)) as pool:
            results = pool.imap_unordered(_run, jobs)
            written = _store(tmp, results, key, scramble_all)
    else:
        _init(m)
        written = _store(tmp, map(_run, jobs), key, scramble_all)
    for d in m.dirs:
        os.makedirs(os.path.join(tmp, d), exist_ok=True)
    shutil.rmtree(out, ignore_errors=True)
    os.rename(tmp, out)
    return written


def _store(root, results, key, scramble_all):
    n = 0
    for files in results:
        for path, data in files:
            if should_scramble(path, scramble_all):
                data = images.scramble(data, key)
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "wb") as f:
                f.write(data)
            n += 1
    return n


ICON_SIZES = (16, 24, 32, 48, 64, 128, 256, 512)


def write_icons(out, name):
    """The game's icon at each hicolor size. Small sizes are drawn at 256 and scaled down, so outlines
    keep their weight relative to the picture."""
    for n in ICON_SIZES:
        folder = os.path.join(out, "hicolor", "%dx%d" % (n, n), "apps")
        os.makedirs(folder, exist_ok=True)
        big = max(n, 256)
        surf = render("tubiao.png", (n, n), None, (big, big))
        with open(os.path.join(folder, name + ".png"), "wb") as f:
            f.write(images.png_bytes(surf))
    return len(ICON_SIZES)


# The page's icons: the browser tab's, the manifest's two sizes, and two that fill their square (an
# installed app's icon is cut to a circle or a rounded square by the system, and a home-screen icon on a
# phone shows black where the picture is transparent).
WEB_ICONS = (("favicon-32.png", 32, 1.0), ("icon-192.png", 192, 1.0), ("icon-512.png", 512, 1.0),
             ("icon-maskable-512.png", 512, 0.8), ("apple-touch-icon.png", 180, 0.9))
WEB_ICON_GROUND = "#ff7eb6"


def write_web_icons(out):
    """The game's icon for the web page; a share below 1 draws it that much smaller, centred on a filled
    square (the maskable icon keeps it inside the circle every system leaves whole)."""
    os.makedirs(out, exist_ok=True)
    for file_name, n, share in WEB_ICONS:
        inner = round(n * share)
        icon = render("tubiao.png", (inner, inner), None, (max(inner, 256),) * 2)
        surf = images.new_surface(n, n)
        ctx = cairo.Context(surf)
        if share < 1.0:
            ctx.set_source_rgb(*(int(WEB_ICON_GROUND[i:i + 2], 16) / 255 for i in (1, 3, 5)))
            ctx.paint()
        ctx.set_source_surface(icon, (n - inner) / 2, (n - inner) / 2)
        ctx.paint()
        surf.flush()
        with open(os.path.join(out, file_name), "wb") as f:
            f.write(images.png_bytes(surf))
    return len(WEB_ICONS)
