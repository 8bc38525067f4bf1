#!/usr/bin/env python3
"""Prints the 1024-entry draw table of the game's table random sequence (SortaRandom).

The table is fixed: it was produced once by this script and pasted into
src/vexil/util/SortaRandom.cpp, so battles replay the same on every machine. Run it again only to
check that the committed table is what it prints:

    python3 tools/make-sorta-table/make_sorta_table.py > /tmp/table.txt

Twelve entries and the two extremes are fixed in advance: entries 0-7 and 1020-1023, the
smallest value 89589 at index 429 and the largest 16774491 at index 468. Every other entry is
drawn from a 64-bit xorshift generator with a fixed seed, uniformly from the values strictly
between the two extremes, skipping values already in the table. So all 1024 values are distinct,
above 0 and below 16777215.
"""

FIXED = {
    0: 10182038, 1: 657294, 2: 3743001, 3: 6665145,
    4: 8819570, 5: 12385671, 6: 16444367, 7: 8866968,
    1020: 9302899, 1021: 7507898, 1022: 13800886, 1023: 2095643,
    429: 89589, 468: 16774491,
}
LOW, HIGH = 89589, 16774491
SEED = 0x5EED_7AB1_E000_0001


def xorshift64(state):
    mask = (1 << 64) - 1
    while True:
        state ^= (state << 13) & mask
        state ^= state >> 7
        state ^= (state << 17) & mask
        yield state


def table():
    entries = [None] * 1024
    used = set()
    for i, v in FIXED.items():
        entries[i] = v
        used.add(v)
    draws = xorshift64(SEED)
    span = HIGH - LOW - 1  # values LOW + 1 .. HIGH - 1
    for i in range(1024):
        if entries[i] is not None:
            continue
        while True:
            v = LOW + 1 + next(draws) % span
            if v not in used:
                break
        entries[i] = v
        used.add(v)
    return entries


def main():
    entries = table()
    for row in range(0, 1024, 8):
        print("    " + ", ".join(str(v) for v in entries[row:row + 8]) + ",")


if __name__ == "__main__":
    main()
