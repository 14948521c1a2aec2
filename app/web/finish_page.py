#!/usr/bin/env python3
"""Completes the linked page folder: the page's script, icons, manifest and index page, the offline copy's
service worker with the build's file list and digests, and a gzip copy beside every file that shrinks.

usage: finish_page.py PAGE_DIR WEB_SOURCE_DIR WEB_ICONS_DIR
"""
import gzip
import hashlib
import json
import os
import shutil
import sys

NAME = "Nail Spa"
THEME = "#ff7eb6"  # the game's pink
GROUND = "#fff4e6"  # the game's cream panels
ICONS = ("favicon-32.png", "icon-192.png", "icon-512.png", "icon-maskable-512.png", "apple-touch-icon.png")
# Compressed already, or too small to matter: served as they are.
PLAIN = (".png", ".gz")
MIN_GZIP_SAVING = 0.05

MANIFEST = {
    "name": NAME,
    "short_name": NAME,
    "description": "Wash, polish and decorate a hand: a nail spa game for children.",
    "lang": "en",
    "start_url": "nailspa.html",
    "scope": "./",
    "display": "fullscreen",
    "orientation": "portrait",
    "theme_color": THEME,
    "background_color": GROUND,
    "icons": [
        {"src": "icon-192.png", "sizes": "192x192", "type": "image/png", "purpose": "any"},
        {"src": "icon-512.png", "sizes": "512x512", "type": "image/png", "purpose": "any"},
        {"src": "icon-maskable-512.png", "sizes": "512x512", "type": "image/png", "purpose": "maskable"},
    ],
}
INDEX = """<!doctype html>
<meta charset="utf-8">
<title>Nail Spa</title>
<meta http-equiv="refresh" content="0; url=nailspa.html">
<a href="nailspa.html">Nail Spa</a>
"""


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def gzip_beside(path):
    """path.gz when it is at least a little smaller; no .gz otherwise (a stale one goes)."""
    with open(path, "rb") as f:
        data = f.read()
    packed = gzip.compress(data, 9, mtime=0)
    if len(packed) <= (1 - MIN_GZIP_SAVING) * len(data):
        write(path + ".gz", packed)
    elif os.path.exists(path + ".gz"):
        os.remove(path + ".gz")


def main(page, source, icons):
    shutil.copyfile(os.path.join(source, "page.js"), os.path.join(page, "page.js"))
    for name in ICONS:
        shutil.copyfile(os.path.join(icons, name), os.path.join(page, name))
    write(os.path.join(page, "manifest.webmanifest"), (json.dumps(MANIFEST, indent=1) + "\n").encode())
    write(os.path.join(page, "index.html"), INDEX.encode())
    files = ["nailspa.html", "index.html", "page.js", "nailspa.js", "nailspa.wasm", "nailspa.data",
             "manifest.webmanifest"] + list(ICONS)
    listed = [[name, digest(os.path.join(page, name))] for name in files]
    build = hashlib.sha256(json.dumps(listed).encode()).hexdigest()[:16]
    with open(os.path.join(source, "sw.js")) as f:
        worker = f.read().replace("@BUILD@", build).replace("@FILES@", json.dumps(listed))
    write(os.path.join(page, "sw.js"), worker.encode())
    for name in files + ["sw.js"]:
        if not name.endswith(PLAIN):
            gzip_beside(os.path.join(page, name))
    print("finish_page: build %s, %d files in %s" % (build, len(files) + 1, page))
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
