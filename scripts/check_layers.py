#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer above its own.

engine <- guilib (toolkit) <- platform <- game <- app. Inside engine/ every folder has a rank of its
own (a folder includes only folders ranked below it); inside game/:
shell <- hand <- level <- levels, screens, menus (siblings) <- the catalog at game/'s root.
Every include form counts: "engine/x.h", <game/x.h>, "../../game/x.h" (resolved from the including
file's folder) and a bare "x.h" next to the file; in .h, .hpp, .cpp and the like.
Usage: check_layers.py [repository root]
"""
import os
import posixpath
import re
import sys

# Inside the engine, lowest first.
ENGINE_ORDER = [
    "base",
    "json",
    "platform",
    "resources",
    "scheduler",
    "render",
    "node",
    "actions",
    "events",
    "scene",
    "sprites",
    "text",
    "particles",
    "progress",
    "ui",
    "audio",
    "network",
]
ENGINE_TOP = len(ENGINE_ORDER)

# Folder prefix -> rank; the longest matching prefix wins. Siblings share a rank.
RANKS = [("engine/", ENGINE_TOP)]
RANKS += [("engine/%s/" % folder, rank) for rank, folder in enumerate(ENGINE_ORDER)]
RANKS += [
    ("guilib/", 100),
    ("platform/", 200),
    ("game/shell/", 300),
    ("game/hand/", 400),
    ("game/level/", 500),
    ("game/levels/", 600),
    ("game/screens/", 600),
    ("game/menus/", 600),
    ("game/", 700),
    ("app/", 800),
]
TOPS = ("engine", "guilib", "platform", "game", "app")
SOURCES = (".h", ".hh", ".hpp", ".hxx", ".inl", ".ipp", ".c", ".cc", ".cpp", ".cxx")
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)', re.M)


def rank(path):
    best = None
    for prefix, value in RANKS:
        if path.startswith(prefix) and (best is None or len(prefix) > len(best[0])):
            best = (prefix, value)
    return best[1] if best else None


def resolve(root, source, included):
    """The repository path an include names: next to the file, or from the root (the include path)."""
    beside = posixpath.normpath(posixpath.join(posixpath.dirname(source), included))
    if included.startswith(("./", "../")) or os.path.isfile(os.path.join(root, beside)):
        return beside
    return posixpath.normpath(included)


def sources(root):
    for top in TOPS:
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if name.endswith(SOURCES):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def unranked_engine_folders(root):
    folder = os.path.join(root, "engine")
    names = sorted(os.listdir(folder)) if os.path.isdir(folder) else []
    return [name for name in names if os.path.isdir(os.path.join(folder, name)) and name not in ENGINE_ORDER]


def violations(root):
    for name in unranked_engine_folders(root):
        yield "engine/%s/ has no rank (add it to ENGINE_ORDER)" % name
    for path in sources(root):
        own = rank(path)
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for quoted, angled in INCLUDE.findall(text):
            included = quoted or angled
            target = rank(resolve(root, path, included))
            if target is not None and own is not None and target > own:
                yield "%s includes %s" % (path, included)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    found = list(violations(root))
    for line in found:
        print("layers:", line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
