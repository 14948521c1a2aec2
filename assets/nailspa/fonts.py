"""The label font: the first face of the Debian WenQuanYi Micro Hei collection, written out as a
single TrueType file (a collection renamed to .ttf is not loadable everywhere) and cut to the characters
the game's own texts use. The whole face is 4.4 MB for a few dozen Chinese characters; the page sends it
on every first visit."""
import io
import logging
import struct

from fontTools import subset
from fontTools.ttLib import TTFont

from . import strings

COLLECTION = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
# Numbers, Latin words and signs come from code as well as from the string tables (a count, a fallback
# text when a key is missing), so the whole printable ASCII range stays.
ASCII = "".join(chr(c) for c in range(0x20, 0x7F))


def _pad4(b):
    return b + b"\0" * (-len(b) % 4)


def _checksum(data):
    data = _pad4(data)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF


def first_face(ttc):
    """Bytes of a standalone sfnt holding face 0 of a TrueType collection (a plain font passes through)."""
    if ttc[:4] != b"ttcf":
        return ttc
    num_fonts = struct.unpack(">I", ttc[8:12])[0]
    if num_fonts < 1:
        raise ValueError("empty font collection")
    off = struct.unpack(">I", ttc[12:16])[0]
    version, num_tables = struct.unpack(">IH", ttc[off:off + 6])
    records = []
    for i in range(num_tables):
        tag, _, t_off, t_len = struct.unpack(">4sIII", ttc[off + 12 + 16 * i: off + 28 + 16 * i])
        records.append((tag, ttc[t_off:t_off + t_len]))
    records.sort(key=lambda r: r[0])
    entry = 1
    while entry * 2 <= num_tables:
        entry *= 2
    search = entry * 16
    selector = entry.bit_length() - 1
    header = struct.pack(">IHHHH", version, num_tables, search, selector, num_tables * 16 - search)
    pos = 12 + 16 * num_tables
    dir_bytes, body = b"", b""
    head_at = None
    for tag, data in records:
        if tag == b"head":
            data = data[:8] + b"\0\0\0\0" + data[12:]  # checkSumAdjustment, fixed below
            head_at = pos + len(body)
        dir_bytes += struct.pack(">4sIII", tag, _checksum(data), pos + len(body), len(data))
        body += _pad4(data)
    font = bytearray(header + dir_bytes + body)
    if head_at is not None:
        adjust = (0xB1B0AFBA - _checksum(bytes(font))) & 0xFFFFFFFF
        font[head_at + 8: head_at + 12] = struct.pack(">I", adjust)
    return bytes(font)


def characters():
    """Every character a label of the game can show: printable ASCII and the string tables' texts."""
    chars = set(ASCII)
    for table in strings.TEXTS.values():
        for value in table.values():
            chars.update(value)
    return "".join(sorted(chars))


def cut(font_bytes, chars):
    """The font with only the glyphs for chars (and what they need). The head's modified time is kept,
    so the same input gives the same bytes."""
    font = TTFont(io.BytesIO(font_bytes), recalcTimestamp=False)
    options = subset.Options()
    options.name_IDs = ["*"]  # family and licence notices stay
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.hinting = False  # drawn by FreeType's own hinter at label sizes
    options.drop_tables += ["FFTM"]  # the font editor's timestamps
    logging.getLogger("fontTools.subset").setLevel(logging.ERROR)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=chars)
    subsetter.subset(font)
    out = io.BytesIO()
    font.save(out)
    return out.getvalue()


def build():
    with open(COLLECTION, "rb") as f:
        return cut(first_face(f.read()), characters())
