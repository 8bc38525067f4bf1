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


def numbered_length(unit, n):
    return len(unit.replace(b"{n+1}", str(n + 1).encode()).replace(b"{n}", str(n).encode()))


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
    if b"{n}" in unit or b"{n+1}" in unit:
        body = sum(numbered_length(unit, n) for n in range(1, count + 1))
    else:
        body = len(unit) * count
    return len(head) + body + len(tail)


for name in sys.argv[1:]:
    with open(name, "rb") as f:
        print(size(f.read()), name)
