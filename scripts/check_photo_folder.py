#!/usr/bin/env python3
"""Checks a writable folder after a launch that followed a kill: no temporary file anywhere, at most one
last photo (the one settings.json names, whole), and every album photo whole with its thumbnail whole.

Usage: check_photo_folder.py WRITABLE_FOLDER. Prints what is wrong and exits 1, else prints a summary."""
import json
import os
import re
import struct
import sys
import zlib

PHOTO = re.compile(r"[0-9]+_[0-9]+_[0-9]+_[0-9]+_[0-9]+_[0-9]+\.png")


def png_problem(path):
    """'' when the file is a whole PNG (every chunk's CRC right, ending in IEND), else why not."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return "not a PNG"
    at = 8
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        end = at + 12 + length
        if end > len(data):
            return "cut off"
        if zlib.crc32(data[at + 4:at + 8 + length]) != struct.unpack(">I", data[end - 4:end])[0]:
            return "bad chunk"
        if kind == b"IEND":
            return "" if end == len(data) else "bytes after the end"
        at = end
    return "cut off"


def main(folder):
    problems = []
    for root, _, files in os.walk(folder):
        problems += [f"temporary file {os.path.join(root, f)}" for f in files if ".tmp-" in f]
    settings = json.load(open(os.path.join(folder, "settings.json"))).get("values", {})
    named = settings.get("preSaveImageFile", "")
    photos = sorted(f for f in os.listdir(folder) if PHOTO.fullmatch(f))
    if len(photos) > 1:
        problems.append(f"{len(photos)} last photos: {photos}")
    if photos and os.path.join(folder, photos[0]) != os.path.normpath(named):
        problems.append(f"{photos[0]} is not the one the key names ({named})")
    if named and not os.path.exists(named):
        problems.append(f"the key names a missing photo {named}")
    for photo in photos:
        if png_problem(os.path.join(folder, photo)):
            problems.append(f"{photo}: {png_problem(os.path.join(folder, photo))}")
    album = os.path.join(folder, "album")
    kept = []
    if os.path.isdir(album):
        for name in sorted(os.listdir(album)):
            path = os.path.join(album, name)
            if name.endswith(".png") and png_problem(path):
                problems.append(f"album/{name}: {png_problem(path)}")
            if name.endswith("_thumb.png") and not os.path.exists(path.replace("_thumb.png", ".png")):
                problems.append(f"album/{name}: a thumbnail without its photo")
            if re.fullmatch(r"photo_[0-9]+\.png", name):
                kept.append(name)
    for problem in problems:
        print(problem)
    if not problems:
        print(f"whole: last photo {photos or 'none'}, {len(kept)} in the album")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
