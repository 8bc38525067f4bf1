#!/usr/bin/env python3
"""Writes the cap seeds of the capped readers into fuzz/corpus/<target>/: for each cap of depth
or count, one input one under it (cap-under-NAME) and one one over it (cap-over-NAME), so every
replay of the corpora reaches each cap from both sides. An input too large to commit (a byte
cap, or a count whose input passes a few hundred KiB) is written as a recipe
("#fuzz-replay-repeat", see fuzz/dispatch/FuzzReplay.cpp), which the replay expands. The caps are
the readers' constants; a changed cap needs this script run again."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "..", "corpus")
# Past this, an input is committed as a recipe.
LARGEST_COMMITTED = 128 * 1024

KIB = 1024
MIB = 1024 * KIB


def escape(text):
    out = []
    for ch in text:
        if ch == "\\":
            out.append("\\\\")
        elif ch == "\n":
            out.append("\\n")
        elif ch == "\r":
            out.append("\\r")
        elif ch == "\t":
            out.append("\\t")
        elif ord(ch) < 32 or ord(ch) == 127:
            out.append("\\x%02x" % ord(ch))
        else:
            out.append(ch)
    return "".join(out)


def repeat(head, unit, tail=""):
    """An input of `count` units between a head and a tail, by the count."""
    return lambda count: (head, unit, count, tail)


# target -> [(cap name, cap, input maker)]; an input maker takes the count and returns the
# parts (head, unit, count, tail). Counts one under and one over the cap are written.
CAPS = {
    "cutscene_script": [
        ("scenes", 4096, repeat("<scenes>", "<scene name='x' music=''/>", "</scenes>")),
        ("commands", 16384, repeat("<scenes><scene name='s' music='none'>", "<a/>", "</scene></scenes>")),
        ("bytes", 8 * MIB, repeat("<scenes><scene name='s' music='none'/>", " ", "</scenes>")),
    ],
    "puppet_shows": [
        ("lines", 16384, repeat("<shows><show name='s'>", "<line id='x'/>", "</show></shows>")),
    ],
    "replay_text": [
        ("line", 64 * KIB, repeat("1\n", "a", "\n2k65:2m\n")),
        ("lines", 2000000, repeat("1\n", "\n")),
        # Lines of 64 bytes, a million of them (under the line cap), to the text's cap.
        ("bytes", 64 * MIB, lambda total: ("", "a" * 63 + "\n", total // 64, "a" * (total % 64))),
    ],
    "u_xml": [
        ("depth", 256, lambda n: ("<a>" * n, "", 0, "</a>" * n)),
        ("bytes", 64 * MIB, repeat("<a>", " ", "</a>")),
    ],
    "journal": [
        ("entries", 4096, repeat("<journal>", "<entry category='c' page='p'/>", "</journal>")),
        ("pages", 64, repeat("<journal><entry category='c' page='p'>", "<page/>", "</entry></journal>")),
        ("items", 256, repeat("<journal><entry category='c' page='p'><page>", "<text/>",
                              "</page></entry></journal>")),
    ],
    "level_up_tables": [
        ("cells", 256, repeat("level", "\thp", "\n1" + "\t1" * 4 + "\n")),
    ],
    "achievement_definitions": [
        ("elements", 10000, repeat("<a><stat id='s' type='battle'/>", "<b/>",
                                   "<achievement id='x' stat='s' range='3'/></a>")),
    ],
    "action_file": [
        ("sets", 256, lambda n: ("{\"actionSets\":[", "{\"name\":\"s\"},", n - 1, "{\"name\":\"s\"}]}")),
        ("actions", 1024, lambda n: ("{\"actionSets\":[{\"name\":\"s\",\"digitalActions\":[", "\"a\",",
                                     n - 1, "\"a\"]}]}")),
        ("depth", 8, lambda n: ("{\"actionSets\":" + "[" * (n - 1), "", 0, "]" * (n - 1) + "}")),
        ("bytes", 256 * KIB, repeat("{\"actionSets\":[]", " ", "}")),
    ],
    "colloquy_project": [
        ("depth", 64, lambda n: ("{\"project\":{},\"trees\":[],\"x\":" + "[" * (n - 1), "", 0,
                                 "]" * (n - 1) + "}")),
        ("bytes", 4 * MIB, repeat("{\"project\":{},\"trees\":[]", " ", "}")),
    ],
    "shared_object": [
        ("depth", 256, lambda n: ("{\"x\":" + "[" * (n - 1), "", 0, "]" * (n - 1) + "}")),
    ],
    "u_json": [
        ("depth", 256, lambda n: ("[" * n, "", 0, "]" * n)),
    ],
    "save_inventory": [
        ("items", 4096, repeat("<save><inventory>", "<item _class='nonequip' type='herb' level='1'/>",
                               "</inventory></save>")),
    ],
    "tutorial_data": [
        ("pages", 128, repeat("<tutorial trigger='t' id='i'>", "<tut title='a' text='b'/>", "</tutorial>")),
        ("actions", 64, repeat("<tutorial trigger='t' id='i'>", "<action id='jump'/>", "</tutorial>")),
        ("values", 64, repeat("<tutorial trigger='t' id='i'>", "<param type='Class' value='x'/>",
                              "</tutorial>")),
    ],
    "atlas_sparrow": [
        ("frames", 65536, repeat("<TextureAtlas imagePath='s.png'>",
                                 "<SubTexture name='a' x='0' y='0' width='1' height='1'/>",
                                 "</TextureAtlas>")),
    ],
    "ui_layout": [
        ("widgets", 10000, repeat("<layout>", "<square w='1' h='1' color='FF000000'/>", "</layout>")),
    ],
    # A CSV table (";" delimiter) whose second row's line is the count's bytes long.
    "locale_tsv": [
        ("line", 16 * KIB, lambda n: (";\n\"FLAG\";\"en\"\n\"$x\";\"", "a", n - 7, "\"\n")),
    ],
    "battle_map_xml": [
        ("tweaks", 256, repeat("<data><tiles>", "<tweak_tile rgb='0x000000'/>", "</tiles></data>")),
        ("locations", 4096, repeat("<data><tiles>", "<end name='a'/>", "</tiles></data>")),
    ],
    "item_special": [
        ("depth", 32, lambda n: ("{\"values\":" + "[" * (n - 1), "", 0, "]" * (n - 1) + "}")),
    ],
    "data_tables": [
        ("records", 65536, repeat("<data>", "<tip/>", "</data>")),
    ],
}


def write(target, name, parts):
    head, unit, count, tail = parts
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "cap-" + name)
    size = len(head) + len(unit) * count + len(tail)
    if size <= LARGEST_COMMITTED or not unit:
        text = head + unit * count + tail
    else:
        text = ("#fuzz-replay-repeat\nhead=%s\nunit=%s\ncount=%d\ntail=%s\n"
                % (escape(head), escape(unit), count, escape(tail)))
    with open(path, "w", encoding="utf-8", newline="") as out:
        out.write(text)


def main():
    for target, caps in CAPS.items():
        for name, cap, make in caps:
            if name == "bytes":
                # A byte cap counts the whole input: the units fill what the head and tail leave.
                for side, total in (("under", cap - 1), ("over", cap + 1)):
                    head, unit, _, tail = make(0)
                    if target == "replay_text" and name == "bytes":
                        parts = make(total)
                    else:
                        parts = (head, unit, total - len(head) - len(tail), tail)
                    write(target, side + "-" + name, parts)
                continue
            write(target, "under-" + name, make(cap - 1))
            write(target, "over-" + name, make(cap + 1))


if __name__ == "__main__":
    main()
