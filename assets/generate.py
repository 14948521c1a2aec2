#!/usr/bin/env python3
"""Writes the game's whole resource tree: pictures, sprite sheets, particles, sounds, font, strings.

usage: generate.py --out DIR --scramble-key KEY [--scramble] [--manifest FILE] [--jobs N]
                   [--icons DIR --icon-name NAME] [--web-icons DIR]

Everything the tree holds is listed in manifest.txt; a name without a painter is an error. Without
--scramble only the subset in nailspa.output.DEFAULT_SCRAMBLED is scrambled (so the game's
unscrambling runs for real); with it every .png and .jpg is. --icons also writes the game's icon
(the picture "tubiao.png") as DIR/hicolor/NxN/apps/NAME.png at the desktop's icon sizes; --web-icons
writes the web page's favicon, manifest and home-screen icons.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from nailspa import manifest, output  # noqa: E402


def key_value(text):
    try:
        return int(text, 0)
    except ValueError:
        raise argparse.ArgumentTypeError("not an integer: %r" % text) from None


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", required=True, help="resource root to write (replaced as a whole)")
    ap.add_argument("--scramble-key", required=True, type=key_value, help="only the low 8 bits act")
    ap.add_argument("--scramble", action="store_true", help="scramble every picture")
    ap.add_argument("--manifest", default=manifest.DEFAULT_PATH)
    ap.add_argument("--jobs", type=int, default=0, help="worker processes (default: one per core)")
    ap.add_argument("--icons", help="also write the hicolor icon theme sizes of the game's icon here")
    ap.add_argument("--icon-name", default="nailspa", help="file name of the icons, without .png")
    ap.add_argument("--web-icons", help="also write the web page's icons here")
    args = ap.parse_args(argv)
    m = manifest.load(args.manifest)
    missing = output.unpainted(m)
    if missing:
        print("generate: no painter for: " + ", ".join(missing), file=sys.stderr)
        return 1
    count = output.write_tree(m, args.out, args.scramble_key, args.scramble, args.jobs or os.cpu_count() or 1)
    print("generate: %d files in %s" % (count, args.out))
    if args.icons:
        written = output.write_icons(args.icons, args.icon_name)
        print("generate: %d icon sizes in %s" % (written, args.icons))
    if args.web_icons:
        written = output.write_web_icons(args.web_icons)
        print("generate: %d web icons in %s" % (written, args.web_icons))
    return 0


if __name__ == "__main__":
    sys.exit(main())
