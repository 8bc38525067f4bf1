#!/usr/bin/env python3
"""input_sizes.py FILE...: prints "SIZE FILE" a file, SIZE the length of the input the file is
to the replay: a recipe ("#fuzz-replay-repeat", see fuzz/dispatch/FuzzReplay.cpp) counted as
the input it expands to, any other file as it stands. scripts/fuzz --replay compares them with
each target's -max_len."""
import sys

RECIPE = b"#fuzz-replay-repeat\n"


def unescape(text):
    out = bytearray()
    i = 0
    while i < len(text):
        c = text[i]
        if c != ord("\\") or i + 1 == len(text):
            out.append(c)
            i += 1
            continue
        i += 1
        c = text[i]
        if c == ord("n"):
            out += b"\n"
        elif c == ord("r"):
            out += b"\r"
        elif c == ord("t"):
            out += b"\t"
        elif c == ord("x") and i + 2 < len(text):
            out.append(int(text[i + 1:i + 3], 16))
            i += 2
        else:
            out.append(c)
        i += 1
    return bytes(out)


def digits(first, last):
    """The digits of the numbers first..last written out, together."""
    total, low = 0, 1
    while low <= last:
        high = low * 10 - 1
        a, b = max(first, low), min(last, high)
        if a <= b:
            total += (b - a + 1) * len(str(low))
        low *= 10
    return total


def size(data):
    if not data.startswith(RECIPE):
        return len(data)
    fields = {}
    count = -1
    for line in data[len(RECIPE):].split(b"\n"):
        key, eq, value = line.partition(b"=")
        if not eq:
            continue
        if key == b"count":
            try:
                count = int(value)
            except ValueError:
                count = 0
        elif key in (b"head", b"unit", b"tail"):
            fields[key] = unescape(value)
    unit = fields.get(b"unit", b"")
    if count < 0 or not unit:
        return len(data)
    head, tail = fields.get(b"head", b""), fields.get(b"tail", b"")
    plain = unit.replace(b"{n+1}", b"").replace(b"{n}", b"")
    body = len(plain) * count
    body += unit.count(b"{n+1}") * digits(2, count + 1)
    body += unit.replace(b"{n+1}", b"").count(b"{n}") * digits(1, count)
    return len(head) + body + len(tail)


for name in sys.argv[1:]:
    with open(name, "rb") as f:
        print(size(f.read()), name)
