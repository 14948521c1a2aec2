"""Reads assets/manifest.txt: the list of every resource the game reads (see the file's header)."""
import os
from dataclasses import dataclass, field

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_PATH = os.path.join(os.path.dirname(HERE), "manifest.txt")
LANGS = ("chinese", "english")
LOW_SCALE = 0.625  # 480 x 800 against 768 x 1280


@dataclass
class Frame:
    name: str
    size: tuple


@dataclass
class Sheet:
    path: str  # the .plist; the texture is the same path ending in .png
    frames: list = field(default_factory=list)

    @property
    def texture(self):
        return self.path[:-len(".plist")] + ".png"


@dataclass
class Manifest:
    files: dict = field(default_factory=dict)  # path -> size or None
    sheets: list = field(default_factory=list)
    dirs: list = field(default_factory=list)

    def all_paths(self):
        """Every file the tree must hold (sheet textures included), sorted."""
        paths = set(self.files)
        for s in self.sheets:
            paths.add(s.path)
            paths.add(s.texture)
        return sorted(paths)


def _size(text, where):
    try:
        w, h = (int(v) for v in text.split("x"))
    except ValueError:
        raise ValueError("%s: bad size %r" % (where, text)) from None
    if w <= 0 or h <= 0:
        raise ValueError("%s: empty size %r" % (where, text))
    return (w, h)


def parse(text, source="manifest"):
    m = Manifest()
    sheet = None
    for no, raw in enumerate(text.splitlines(), 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        where = "%s:%d" % (source, no)
        parts = line.split()
        kind = parts[0]
        if kind == "file" and len(parts) in (2, 3):
            if parts[1] in m.files:
                raise ValueError("%s: %s listed twice" % (where, parts[1]))
            m.files[parts[1]] = _size(parts[2], where) if len(parts) == 3 else None
            sheet = None
        elif kind == "sheet" and len(parts) == 2 and parts[1].endswith(".plist"):
            sheet = Sheet(parts[1])
            m.sheets.append(sheet)
        elif kind == "frame" and len(parts) == 3 and sheet is not None:
            if any(f.name == parts[1] for f in sheet.frames):
                raise ValueError("%s: frame %s twice in %s" % (where, parts[1], sheet.path))
            sheet.frames.append(Frame(parts[1], _size(parts[2], where)))
        elif kind == "dir" and len(parts) == 2:
            m.dirs.append(parts[1])
            sheet = None
        else:
            raise ValueError("%s: cannot read %r" % (where, raw))
    return m


def load(path=DEFAULT_PATH):
    with open(path, encoding="utf-8") as f:
        return parse(f.read(), os.path.basename(path))


def lang_of(path):
    """'english' for english/..., 'chinese' for chinese/..., None for the language-neutral root."""
    head = path.split("/", 1)[0]
    return head if head in LANGS else None


def is_low(path):
    return "/low_platform/" in path
