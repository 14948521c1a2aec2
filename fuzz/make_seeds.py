#!/usr/bin/env python3
"""Seed corpora for the fuzz targets, made from the generated resources and the repository's own sample
files (promotion server replies, demo settings); small files only."""
import os
import shutil
import sys

resources, out, repo = sys.argv[1], sys.argv[2], sys.argv[3]
MAX_BYTES = 64 * 1024
TRAILER = b"dataencrypto"

def files(root, keep):
    for folder, _, names in os.walk(root):
        for name in sorted(names):
            path = os.path.join(folder, name)
            if os.path.getsize(path) <= MAX_BYTES and keep(path):
                yield path

def ends(*suffixes):
    return lambda path: path.endswith(suffixes)

def scrambled(path):
    if os.path.getsize(path) < len(TRAILER):
        return False
    with open(path, "rb") as f:
        f.seek(-len(TRAILER), os.SEEK_END)
        return f.read() == TRAILER

picks = {
    "PropertyList": files(resources, ends(".plist")),
    "SpriteSheet": files(os.path.join(resources, "img"), ends(".plist")),
    "Particle": files(os.path.join(resources, "particle"), ends(".plist")),
    "StringTable": files(resources, ends("strMap.xml")),
    "Unscramble": files(resources, scrambled),
    "Image": files(resources, ends(".png", ".jpg")),
    "InputScript": files(os.path.join(repo, "app", "demo"), ends(".script")),
    "Json": files(os.path.join(repo, "scripts", "promotion_server", "fixtures"), ends(".json")),
    "Settings": files(os.path.join(repo, "app", "demo"), ends("_settings.json")),
}
shutil.rmtree(out, ignore_errors=True)
for name, paths in picks.items():
    target = os.path.join(out, name)
    os.makedirs(target)
    for i, path in enumerate(list(paths)[:40]):
        shutil.copyfile(path, os.path.join(target, "%02d_%s" % (i, os.path.basename(path))))
