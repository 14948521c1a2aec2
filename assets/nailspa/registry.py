"""Which painter draws which picture: painters register a name pattern with @paints."""
import importlib
import re

_PAINTERS = []
_LOADED = False


def paints(pattern):
    """Register fn(ctx, w, h, lang=..., m=match) for picture base names matching pattern in full."""
    rx = re.compile(pattern)

    def wrap(fn):
        _PAINTERS.append((rx, fn))
        return fn
    return wrap


def _load():
    global _LOADED
    if not _LOADED:
        for module in ("art_album", "art_hand", "art_levels", "art_menus", "art_nailart", "art_screens", "art_ui"):
            importlib.import_module("." + module, __package__)  # importing registers the painters
        _LOADED = True


def find(name):
    """The painter for a picture name, bound to its match, or None."""
    _load()
    for rx, fn in _PAINTERS:
        m = rx.fullmatch(name)
        if m:
            return lambda ctx, w, h, lang=None, fn=fn, m=m: fn(ctx, w, h, lang=lang, m=m)
    return None
