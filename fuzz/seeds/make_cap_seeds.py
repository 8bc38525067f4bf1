#!/usr/bin/env python3
"""Writes the cap seeds of the capped readers into fuzz/corpus/<target>/: for each cap of depth
or count, one input one under it (cap-under-NAME) and one one over it (cap-over-NAME), so every
replay of the corpora reaches each cap from both sides. An input too large to commit (a byte
cap, or a count whose input passes a few hundred KiB) is written as a recipe
("#fuzz-replay-repeat", see fuzz/dispatch/FuzzReplay.cpp), which the replay expands; a unit's
"{n}" and "{n+1}" number the records that must differ. Caps whose sides are no count of one unit
(a budget, an archive's sizes, a file's header) are listed in SIDES with both inputs made whole.
The caps are the readers' constants; a changed cap needs this script run again."""
import os
import base64
import struct
import zlib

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
        elif ord(ch) < 32 or ord(ch) >= 127:
            out.append("\\x%02x" % ord(ch))
        else:
            out.append(ch)
    return "".join(out)


def fixed(text):
    """An input made whole by its maker (no units to count)."""
    return ("", "", 0, text)


def zip_archive(sizes, packed=None, entries=None):
    """A zip archive (as latin-1 text) whose central directory lists one entry a size, all
    stored, named "../a" (refused, so an installer writes nothing) and sharing one empty local
    entry: a reader's caps look at the directory alone. `packed` gives the packed sizes;
    `entries` repeats one entry of size 0 that many times, as head, unit and tail."""
    name = b"../a"
    local = struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 0, 0, 0, 0x21, 0, 0, 0, len(name), 0) + name

    def central(size, csize):
        return struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, 0, 0, 0, 0x21, 0, csize, size,
                           len(name), 0, 0, 0, 0, 0, 0) + name

    def end(count, cd_size):
        return struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, count, count, cd_size, len(local), 0)

    text = lambda b: b.decode("latin-1")
    if entries is not None:
        unit = central(0, 0)
        return (text(local), text(unit), entries, text(end(entries, entries * len(unit))))
    packed = packed or sizes
    cd = b"".join(central(s, c) for s, c in zip(sizes, packed))
    return fixed(text(local + cd + end(len(sizes), len(cd))))


def manifest_held(over):
    """A manifest whose records hold exactly the text budget (8 times the file's size plus
    64 KiB), or one byte more: nine records share one long type string by reference."""
    records = 9
    make = lambda length, pad: ("a" + "oy2:idy1:ay4:pathR1y4:typey%d:%sg" % (length, "t" * length)
                                + "oR0R1R2R1R3R4g" * (records - 1) + "h" + " " * pad)
    for length in range(60000, 80000):
        size = len(make(0, 0)) + len(str(length)) - 1 + length
        for pad in range(0, 16):
            if records * (2 + length) == 8 * (size + pad) + 65536 + (1 if over else 0):
                return fixed(make(length, pad))
    raise SystemExit("no manifest fits the held-text cap")


def zlib_layer(inflated, tiles="<image source='s.png' width='16' height='16'/>"):
    """A 2 x 2 TMX layer (a cap of 16 inflated bytes) whose data inflates to `inflated` bytes,
    over a tile set of its name."""
    data = base64.b64encode(zlib.compress(b"\0" * inflated)).decode("ascii")
    return fixed("<map width='2' height='2' tilewidth='8' tileheight='8'>"
                 "<tileset firstgid='1' name='terrain' tilewidth='8' tileheight='8'>" + tiles +
                 "</tileset><layer name='terrain' width='2' height='2'>"
                 "<data encoding='base64' compression='zlib'>" + data + "</data></layer></map>")


# The overworld's tile sets are image collections.
OVERWORLD_TILES = "<tile id='0'><image source='a.png'/></tile>"


def tmx_cells(width, height):
    return fixed("<map width='1' height='1' tilewidth='8' tileheight='8'>"
                 "<layer name='g' width='%d' height='%d'><data encoding='csv'>0</data></layer></map>"
                 % (width, height))


def wav(channels, rate, bits=16, stated=None):
    """A PCM WAV of four frames whose data chunk states `stated` bytes (the four frames' by
    default; a longer one is cut to the file)."""
    block = channels * bits // 8
    data = b"\x01" * (4 * block)
    stated = len(data) if stated is None else stated
    fmt = struct.pack("<HHIIHH", 1, channels, rate, rate * block, block, bits)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", stated) + data
    return fixed((b"RIFF" + struct.pack("<I", len(body)) + body).decode("latin-1"))


def png(width, height):
    """A grey PNG of that size, every pixel 0."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = (b"\0" + b"\0" * width) * height
    header = struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)
    image = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
             + chunk(b"IEND", b""))
    return fixed(image.decode("latin-1"))


def whole_save():
    """The sample slot of the save corpus, cut before its root's end tag (head, tail)."""
    with open(os.path.join(CORPUS, "save_document", "legacy.evg"), encoding="latin-1") as f:
        text = f.read()
    at = text.rindex("</data>")
    return text[:at], text[at:]


SAVE = whole_save()

TMX_POINTS = ("<map width='1' height='1' tilewidth='8' tileheight='8'><objectgroup name='o'>"
              "<object name='p' x='0' y='0'><polyline points='0,0", " 1,1", "'/></object></objectgroup></map>")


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
    "credits": [
        ("credits", 65536, repeat("<credits>", "<credit/>", "</credits>")),
        ("lines", 65536, repeat("<credits><credit>", "<text/>", "</credit></credits>")),
        ("text", 16384, repeat("<credits><credit><text value='", "a", "'/></credit></credits>")),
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
    # The data check's bonus missions, map index and battle map, each read as one document.
    "content_references": [
        ("depth", 256, lambda n: ("<a>" * n, "", 0, "</a>" * n)),
        ("bytes", 64 * MIB, repeat("<a>", " ", "</a>")),
    ],
    "journal": [
        ("entries", 4096, repeat("<journal>", "<entry category='c' page='p'/>", "</journal>")),
        ("pages", 64, repeat("<journal><entry category='c' page='p'>", "<page/>", "</entry></journal>")),
        ("items", 256, repeat("<journal><entry category='c' page='p'><page>", "<text/>",
                              "</page></entry></journal>")),
        ("text", 16384, repeat("<journal><entry category='c' page='p'><page><text>", "a",
                               "</text></page></entry></journal>")),
    ],
    "level_up_tables": [
        ("cells", 256, repeat("level", "\thp", "\n1" + "\t1" * 4 + "\n")),
        # Lines of blanks, 1 KiB each: under the table's 16 KiB line cap, and few.
        ("bytes", 1 * MIB, lambda total: ("level\thp\n1\t1", "\n" + " " * 1023, (total - 12) // 1024,
                                          " " * ((total - 12) % 1024))),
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
        ("tutorials", 1024, repeat("<tutorials>", "<tutorial trigger='t' id='i'/>", "</tutorials>")),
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
        ("layers", 64, repeat("<data><tiles>", "<tile value='t' rgb='0x000000'/>", "</tiles></data>")),
    ],
    "item_special": [
        ("depth", 32, lambda n: ("{\"values\":" + "[" * (n - 1), "", 0, "]" * (n - 1) + "}")),
        ("bytes", 64 * KIB, repeat("{\"values\":[]", " ", "}")),
    ],
    "data_tables": [
        ("records", 65536, repeat("<data>", "<tip/>", "</data>")),
    ],
    "manifest": [
        ("records", 100000, repeat("aoy2:idy1:ay4:pathR1y4:typey1:Tg", "oR0R1R2R1R3R4g", "h")),
        ("bytes", 16 * MIB, repeat("ah", " ")),
    ],
    # Sides given whole: the two inputs are made by their makers.
    "mod_archive": [
        ("entries", 10000, lambda n: zip_archive(None, entries=n)),
    ],
    "tmx": [
        ("points", 65536, lambda n: (TMX_POINTS[0], TMX_POINTS[1], n - 1, TMX_POINTS[2])),
    ],
    "overworld_tiled": [
        ("points", 65536, lambda n: (TMX_POINTS[0], TMX_POINTS[1], n - 1, TMX_POINTS[2])),
    ],
    "atlas_libgdx": [
        ("frames", 65536, repeat("sheet.png\nsize: 64,64\nformat: RGBA8888\nfilter: Linear,Linear\n"
                                 "repeat: none\n",
                                 "a\n  rotate: false\n  xy: 0, 0\n  size: 1, 1\n  orig: 1, 1\n"
                                 "  offset: 0, 0\n  index: -1\n")),
    ],
    "atlas_spritesheetpacker": [
        ("frames", 65536, repeat("", "a = 0 0 1 1\n")),
    ],
    "atlas_texturepacker_json": [

        ("depth", 64, lambda n: ("{\"frames\":{},\"x\":" + "[" * (n - 1), "", 0, "]" * (n - 1) + "}")),
    ],
    "atlas_texturepacker_xml": [
        ("frames", 65536, repeat("<TextureAtlas imagePath='s.png'>", "<sprite n='a' x='0' y='0' w='1' h='1'/>",
                                 "</TextureAtlas>")),
    ],
    "font_angelcode": [
        ("chars", 65536, repeat("<font><info face='F' size='8' bold='0' italic='0'/><common lineHeight='8'/><chars>",
                                "<char id='97' x='0' y='0' width='1' height='1' xadvance='1'/>",
                                "</chars></font>")),
    ],
    "entity_graphics": [
        ("range", 4096, lambda n: fixed("<data><graphic><anim><frame range='0-%d'/></anim></graphic></data>"
                                        % (n - 1))),
    ],
    "stitch_file": [
        ("bytes", 1 * MIB, repeat("base.png:0,0:", " ")),
    ],
    "ui_layout": [
        ("injections", 64, repeat("<layout>", "<inject name='fuzz/none'/>", "</layout>")),
    ],
    "colloquy_project": [
        # A run of set nodes, each linking to the next, ending on a text node.
        ("quiet", 10000, lambda n: ("{\"project\":{},\"trees\":[{\"displayName\":\"t\",\"nodes\":[",
                                    "{\"type\":\"set\",\"id\":{n},\"link\":{n+1}},", n,
                                    "{\"type\":\"text\",\"id\":%d}]}]}" % (n + 1))),
        ("category", 1024, lambda n: fixed("{\"project\":{\"treeCategories\":[{\"id\":%d,"
                                           "\"displayName\":\"c\"}]},\"trees\":[]}" % (n - 1))),
    ],
    "spells_xml": [
        ("spells", 4096, repeat("<spells>", "<spell/>", "</spells>")),
        ("actions", 256, repeat("<spells><spell name='s'>", "<action/>", "</spell></spells>")),
    ],
    "journal_style": [
        ("styles", 1024, repeat("<journal_style><styles>", "<text id='a'/>", "</styles></journal_style>")),
    ],
    "title_meta": [
        ("bytes", 4096, repeat("", "a")),
    ],
    "reboot_json": [
        ("bytes", 64 * KIB, repeat("{\"save\":1,\"x\":\"", "a", "\"}")),
    ],
    "tutorial_map": [
        ("tutorials", 1024, repeat("<index><a>", "<tutorial trigger='t' id='i'/>", "</a></index>")),
    ],
    # The index's node ids size its node list.
    "map_index": [
        ("pearl-id", 4095, lambda n: fixed("<index><pearl_data><pearl level='1' level_id='a' id='%d' "
                                           "_x='1' _y='1' _type='battle'/></pearl_data></index>" % n)),
    ],
    "achievements": [
        ("bytes", 1 * MIB, repeat("<data>", " ", "</data>")),
    ],
    "achievements_merge": [
        ("bytes", 1 * MIB, repeat("<data>", " ", "</data>")),
    ],
    "battle_map_waves": [
        ("waves", 4096, repeat("<data><waves diff='easy'>",
                               "<wave type='r' count='1' level='1' rate='1' loc='a' wait='1'/>",
                               "</waves></data>")),
        ("bosses", 4096, repeat("<data><tiles>", "<boss name='b'/>", "</tiles></data>")),
    ],
    # One text serves both files: the mouth positions' lines and the aliases' XML.
    "cutscene_pictures": [
        ("mouth-bytes", 256 * KIB, lambda total: ("wren:1,2\n", "\n", total - 9, "")),
        ("aliases-bytes", 1 * MIB, lambda total: ("<aliases>", " ", total - 19, "</aliases>")),
    ],
    "demo_script": [
        ("lines", 10000, repeat("", "#\n")),
        ("line", 200, lambda n: fixed("#" + "a" * (n - 1) + "\n10 key_down Tab\n")),
    ],
    # The first two lines name the atlas (folder, file); the rest is its text.
    "entity_skin_atlas": [
        ("atlas-bytes", 4 * MIB, lambda total: ("_hd/heroes\nkeeper.xml\n<TextureAtlas imagePath='s.png'>", " ",
                                                total - 47, "</TextureAtlas>")),
    ],
    "mod_settings": [
        ("bytes", 1 * MIB, repeat("<settings><mod id='MYMOD'/><game name='EV1' version='1.0'/>", " ",
                                  "</settings>")),
    ],
    "options_user": [
        ("bytes", 1 * MIB, repeat("<options>", " ", "</options>")),
        ("value", 4096, lambda n: fixed("<options><both value='%s'/></options>" % ("a" * n))),
    ],
    "save_slot": [
        ("bytes", 16 * MIB, repeat(SAVE[0], " ", SAVE[1])),
    ],
    "save_document": [
        ("bytes", 16 * MIB, repeat(SAVE[0], " ", SAVE[1])),
    ],
    "save_import": [
        ("bytes", 16 * MIB, repeat(SAVE[0], " ", SAVE[1])),
    ],
}

# Caps whose two sides are not counts of one unit: (target, cap name, under, over).
SIDES = [
    # Over the frame cap in the cheapest elements (read only once the count passes: the JSON
    # parse of 65535 whole frames outlasts the sanitizer replay's time limit).
    ("atlas_texturepacker_json", "frames", None, ("{\"frames\":[", "0,", 65536, "0]}")),
    ("manifest", "held", manifest_held(False), manifest_held(True)),
    # Two entries of half the unpacked total each, the second one byte short of it or over.
    ("mod_archive", "total", zip_archive([256 * MIB, 256 * MIB - 1]), zip_archive([256 * MIB, 256 * MIB + 1])),
    # Up to 1 MiB an entry may pack as tightly as it likes; past it, to 1/200 of its size.
    ("mod_archive", "ratio-free", zip_archive([MIB], [1]), zip_archive([MIB + 1], [1])),
    ("mod_archive", "ratio", zip_archive([200 * 5243 + 199], [5243]), zip_archive([200 * 5244], [5243])),
    ("tmx", "inflated", zlib_layer(16), zlib_layer(17)),
    ("overworld_tiled", "inflated", zlib_layer(16, OVERWORLD_TILES), zlib_layer(17, OVERWORLD_TILES)),
    # A side past the bitmap limit is refused before any pixel is decoded.
    ("image_png", "side", png(16383, 1), png(16385, 1)),
    ("sound_wav", "channels", wav(7, 8000), wav(9, 8000)),
    ("sound_wav", "rate", wav(1, 383999), wav(1, 384001)),
    # A stated length of more than an hour (mono, 8 bits, 1000 frames a second) is refused.
    ("sound_wav", "seconds", wav(1, 1000, 8, 3600 * 1000 - 1), wav(1, 1000, 8, 3600 * 1000 + 1)),
    # The cells the tile layers declare together, before any is read.
    ("tmx", "cells", tmx_cells(4095, 4097), tmx_cells(4097 * 4095 + 2, 1)),
]


def numbered(unit, n):
    """The unit with its number for "{n}" and the next for "{n+1}" (see FuzzReplay.cpp)."""
    return unit.replace("{n+1}", str(n + 1)).replace("{n}", str(n))


def write(target, name, parts):
    head, unit, count, tail = parts
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "cap-" + name)
    size = len(head) + len(unit) * count + len(tail)
    if size <= LARGEST_COMMITTED or not unit:
        text = head + "".join(numbered(unit, n) for n in range(1, count + 1)) + tail
    else:
        text = ("#fuzz-replay-repeat\nhead=%s\nunit=%s\ncount=%d\ntail=%s\n"
                % (escape(head), escape(unit), count, escape(tail)))
    # Latin-1: one byte a character, so binary inputs (archives) come out as made.
    with open(path, "w", encoding="latin-1", newline="") as out:
        out.write(text)


def main():
    for target, caps in CAPS.items():
        for name, cap, make in caps:
            if name == "bytes":
                # A byte cap counts the whole input: the units fill what the head and tail leave.
                for side, total in (("under", cap - 1), ("over", cap + 1)):
                    head, unit, _, tail = make(0)
                    if target in ("replay_text", "level_up_tables") and name == "bytes":
                        parts = make(total)
                    else:
                        parts = (head, unit, total - len(head) - len(tail), tail)
                    write(target, side + "-" + name, parts)
                continue
            write(target, "under-" + name, make(cap - 1))
            write(target, "over-" + name, make(cap + 1))
    for target, name, under, over in SIDES:
        if under:
            write(target, "under-" + name, under)
        write(target, "over-" + name, over)


if __name__ == "__main__":
    main()
