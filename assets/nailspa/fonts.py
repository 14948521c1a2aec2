"""The label font: the first face of the Debian WenQuanYi Micro Hei collection, written out as a
single TrueType file (a collection renamed to .ttf is not loadable everywhere)."""
import struct

COLLECTION = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"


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


def build():
    with open(COLLECTION, "rb") as f:
        return first_face(f.read())
