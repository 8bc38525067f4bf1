#!/usr/bin/env python3
# Writes the seed archives of the mod_archive target: small mods as the installer expects them
# (one top folder holding settings.xml), one with folder entries and deflate, one without.
import sys
import zipfile

SETTINGS = '<settings>\n\t<mod id="MYMOD"/>\n\t<game name="EV1" version="1.0"/>\n</settings>'
# A fixed date, so the same archives come out every time.
def entry(name, method):
    info = zipfile.ZipInfo(name, date_time=(2026, 1, 1, 0, 0, 0))
    info.compress_type = method
    return info


out = sys.argv[1] if len(sys.argv) > 1 else "fuzz/corpus/mod_archive"

with zipfile.ZipFile(f"{out}/folders.zip", "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr(entry("MyMod/", zipfile.ZIP_STORED), "")
    z.writestr(entry("MyMod/settings.xml", zipfile.ZIP_DEFLATED), SETTINGS)
    z.writestr(entry("MyMod/xml/", zipfile.ZIP_STORED), "")
    z.writestr(entry("MyMod/xml/a.xml", zipfile.ZIP_DEFLATED), "<a>" + "text " * 20 + "</a>")

with zipfile.ZipFile(f"{out}/files_only.zip", "w", zipfile.ZIP_STORED) as z:
    z.writestr(entry("Flat/settings.xml", zipfile.ZIP_STORED), SETTINGS)
    z.writestr(entry("Flat/maps/m.xml", zipfile.ZIP_STORED), "<m/>")
