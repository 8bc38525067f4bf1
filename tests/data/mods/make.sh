#!/bin/sh
# Remakes the archives here with Debian's zip: a mod written with data descriptors (-fd), one
# streamed through a pipe, one with zip64 fields (-fz), and a streamed one whose settings file
# has a twin under a backslash name. Run from this folder.
set -e
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
here=$(pwd)
mkdir -p "$work/MyMod/xml"
printf '<settings>\n\t<game name="ev1"/>\n\t<title value="Streamed"/>\n</settings>\n' \
  > "$work/MyMod/settings.xml"
echo '<a/>' > "$work/MyMod/xml/a.xml"
cd "$work"
rm -f "$here"/descriptors.zip "$here"/zip64.zip
zip -q -r -fd "$here/descriptors.zip" MyMod
zip -q -r - MyMod | cat > "$here/streamed.zip"
zip -q -r -fz "$here/zip64.zip" MyMod
printf '<settings><game name="EV2"/></settings>' > 'MyMod\settings.xml'
zip -q -r - MyMod 'MyMod\settings.xml' | cat > "$here/streamed-twins.zip"
