#!/usr/bin/env python3
"""Writes the seed inputs of the battle_map_image fuzz target into fuzz/corpus/battle_map_image:
a 4-byte header (map width and height, border and style, padding) and a small map PNG of three
panels, made with zlib alone so the seeds are the same on every machine."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "corpus", "battle_map_image")


def png(width, height, pixels):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\0" + b"".join(struct.pack(">BBB", *pixels(x, y)) for x in range(width))
                   for y in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def panels(w, h, pad):
    pw = w + pad[0] + pad[1]
    ph = h + pad[2] + pad[3]

    def at(x, y):
        n, px = divmod(x, pw)
        if n == 0:
            return (0x40, 0, 0x40) if (px + y) % 3 else (0xFF, 0x80, 0)
        if n == 1:
            return (0xC8, 0xA0, 0x60) if y == ph // 2 else (0, 0, 0)
        return (0x60, 0x60, 0x60) if y in (0, ph - 1) else (0, 0, 0)
    return png(3 * pw, ph, at)


def main():
    os.makedirs(OUT, exist_ok=True)
    seeds = {
        "small_ev2": (bytes([5, 4, 0x40 | 2 | (1 << 3), 0]), 6, 5, (0, 0, 0, 0)),
        "padded_ev1": (bytes([3, 3, 3 | (2 << 3), 1 | (1 << 2) | (1 << 4)]), 4, 4, (1, 1, 1, 0)),
        "exact": (bytes([7, 2, 0x40, 0]), 8, 3, (0, 0, 0, 0)),
    }
    for name, (header, w, h, pad) in seeds.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(header + panels(w, h, pad))


if __name__ == "__main__":
    main()
