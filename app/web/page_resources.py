#!/usr/bin/env python3
"""The page's copy of the resource tree, to be packed into its data file: every picture with a palette
of at most 256 colours where that keeps it close to the original (pngquant's quality floor), which
takes the pictures to about a third of their bytes; everything else as it is. Scrambled pictures are
unscrambled for it and scrambled again with the same key.

usage: page_resources.py RESOURCES_DIR OUT_DIR SCRAMBLE_KEY
"""
import concurrent.futures
import os
import shutil
import subprocess
import sys

TRAILER = b"dataencrypto"
# pngquant refuses (and the picture stays as it is) when fewer colours would fall below the floor.
QUALITY = "70-95"


def unscramble(data, key):
    return data[: -len(TRAILER)].translate(bytes(b ^ key for b in range(256)))


def scramble(data, key):
    return data.translate(bytes(b ^ key for b in range(256))) + TRAILER


def fewer_colours(png):
    """The picture with a palette, or None when pngquant cannot keep it close enough or makes it bigger."""
    run = subprocess.run(["pngquant", "--quality", QUALITY, "--speed", "3", "--strip", "--skip-if-larger", "-"],
                         input=png, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    return run.stdout if run.returncode == 0 and run.stdout else None


def copy_one(source, target, key):
    with open(source, "rb") as f:
        data = f.read()
    if source.endswith(".png"):
        scrambled = data.endswith(TRAILER)
        png = unscramble(data, key) if scrambled else data
        smaller = fewer_colours(png) if png.startswith(b"\x89PNG") else None
        if smaller is not None:
            data = scramble(smaller, key) if scrambled else smaller
    with open(target, "wb") as f:
        f.write(data)
    return len(data)


def main(resources, out, key_text):
    key = int(key_text, 0) & 0xFF
    tmp = out.rstrip("/") + ".partial"
    shutil.rmtree(tmp, ignore_errors=True)
    jobs = []
    for folder, dirs, files in os.walk(resources):
        rel = os.path.relpath(folder, resources)
        os.makedirs(os.path.join(tmp, rel), exist_ok=True)
        jobs += [(os.path.join(folder, f), os.path.join(tmp, rel, f)) for f in files]
    with concurrent.futures.ThreadPoolExecutor(min(4, os.cpu_count() or 1)) as pool:
        total = sum(pool.map(lambda j: copy_one(j[0], j[1], key), jobs))
    shutil.rmtree(out, ignore_errors=True)
    os.rename(tmp, out)
    print("page_resources: %d files, %d bytes in %s" % (len(jobs), total, out))
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
