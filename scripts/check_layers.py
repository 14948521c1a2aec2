#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer above its own.

engine <- guilib (toolkit) <- platform <- game <- app, and inside game/:
shell <- hand <- level <- levels, screens, menus (siblings) <- the catalog at game/'s root.
Usage: check_layers.py [repository root]
"""
import os
import re
import sys

# Folder prefix -> rank; the longest matching prefix wins. Siblings share a rank.
RANKS = [
    ("engine/", 0),
    ("guilib/", 1),
    ("platform/", 2),
    ("game/shell/", 3),
    ("game/hand/", 4),
    ("game/level/", 5),
    ("game/levels/", 6),
    ("game/screens/", 6),
    ("game/menus/", 6),
    ("game/", 7),
    ("app/", 8),
]
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def rank(path):
    best = None
    for prefix, value in RANKS:
        if path.startswith(prefix) and (best is None or len(prefix) > len(best[0])):
            best = (prefix, value)
    return best[1] if best else None


def violations(root):
    for top in ("engine", "guilib", "platform", "game", "app"):
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in names:
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
                own = rank(path)
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for included in INCLUDE.findall(text):
                    # Includes relative to the file's own folder stay in its layer.
                    target = rank(included)
                    if target is not None and own is not None and target > own:
                        yield "%s includes %s" % (path, included)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    found = list(violations(root))
    for line in found:
        print("upward include:", line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
