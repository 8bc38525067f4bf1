#!/usr/bin/env python3
"""Writes the seed corpus of the font_truetype target: tiny TrueType fonts built table by
table (one square glyph for "A", a second face with a composite glyph and a kerning pair).
Run from the repository root: python3 fuzz/seeds/make_font_seeds.py"""
import struct


def checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF


def font(tables):
    tags = sorted(tables)
    n = len(tags)
    entry = 1
    while entry * 2 <= n:
        entry *= 2
    head = struct.pack(">IHHHH", 0x00010000, n, entry * 16, entry.bit_length() - 1, n * 16 - entry * 16)
    offset = 12 + 16 * n
    records, body = b"", b""
    for tag in tags:
        data = tables[tag]
        records += struct.pack(">4sIII", tag.encode(), checksum(data), offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    return head + records + body


def square(x0, y0, x1, y1):
    flags = bytes([0x01] * 4)
    xs = struct.pack(">4h", x0, x1 - x0, 0, x0 - x1)
    ys = struct.pack(">4h", y0, 0, y1 - y0, 0)
    return struct.pack(">hhhhhHH", 1, x0, y0, x1, y1, 3, 0) + flags + xs + ys


def composite(glyph, dx):
    # One component, offsets as words, no more components.
    return struct.pack(">hhhhhHHhh", -1, 0, 0, 600, 700, 0x0001 | 0x0002, glyph, dx, 0)


def build(glyphs, chars, kern=None):
    glyf, loca = b"", [0]
    for g in glyphs:
        glyf += g + b"\0" * (len(g) % 2)
        loca.append(len(glyf))
    n = len(glyphs)
    segs = [(c, c, (g - c) & 0xFFFF) for c, g in chars] + [(0xFFFF, 0xFFFF, 1)]
    sc = len(segs)
    es = 0
    while (1 << (es + 1)) <= sc:
        es += 1
    sub = struct.pack(">HHHHHHH", 4, 0, 0, sc * 2, 2 << es, es, sc * 2 - (2 << es))
    sub += b"".join(struct.pack(">H", e) for _, e, _ in segs) + b"\0\0"
    sub += b"".join(struct.pack(">H", s) for s, _, _ in segs)
    sub += b"".join(struct.pack(">H", d) for _, _, d in segs)
    sub += b"\0\0" * sc
    sub = sub[:2] + struct.pack(">H", len(sub)) + sub[4:]
    name = "Seed".encode("utf-16-be")
    tables = {
        "head": struct.pack(">IIIIHHqqhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0x000B,
                            1000, 0, 0, 0, 0, 600, 700, 0, 8, 2, 0, 0),
        "hhea": struct.pack(">Ihhh H hhh hhh hhhh h H".replace(" ", ""), 0x00010000, 800, -200, 0,
                            600, 0, 0, 600, 1, 0, 0, 0, 0, 0, 0, 0, n),
        "maxp": struct.pack(">IHHHHHHHHHHHHHH", 0x00010000, n, 4, 1, 4, 1, 2, 0, 0, 0, 0, 0, 0, 1, 1),
        "glyf": glyf,
        "loca": b"".join(struct.pack(">H", o // 2) for o in loca),
        "hmtx": b"".join(struct.pack(">Hh", 600, 0) for _ in glyphs),
        "cmap": struct.pack(">HHHHI", 0, 1, 3, 1, 12) + sub,
        "name": struct.pack(">HHH", 0, 1, 18) + struct.pack(">HHHHHH", 3, 1, 0x409, 1, len(name), 0) + name,
        "post": struct.pack(">IIhhIIIII", 0x00030000, 0, -100, 50, 0, 0, 0, 0, 0),
    }
    if kern:
        pairs = b"".join(struct.pack(">HHh", l, r, v) for l, r, v in kern)
        table = struct.pack(">HHHHHH", 0, len(pairs) + 14, 1, len(kern), 6, 0) + pairs
        tables["kern"] = struct.pack(">HH", 0, 1) + table
    return font(tables)


if __name__ == "__main__":
    out = "fuzz/corpus/font_truetype/"
    with open(out + "square.ttf", "wb") as f:
        f.write(build([b"", square(100, 0, 500, 700)], [(0x41, 1)]))
    with open(out + "composite_kern.ttf", "wb") as f:
        f.write(build([b"", square(100, 0, 500, 700), composite(1, 50)], [(0x41, 1), (0x57, 2)],
                      kern=[(1, 2, -80)]))
