/*
 * Checks three questions about path text: whether a name is a single folder entry, whether a
 * relative path can only lead downwards, and whether one path lies inside another. The first two
 * refuse suspicious parts outright, while the third resolves dots first and then compares. The
 * tables name paths that are never created, so the answers come from the text alone.
 */
#include "vellum/core/PathCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vellum::core::PathCheck;
using namespace std::string_literals;

// A separator of either kind, a colon, a control character or the names "." and ".." refuse a name
// in both modes. The flag changes the answer only for other names that begin with a dot, such as
// ".hidden" or "...".
TEST(PathCheck, PlainNamesAreOneEntryOfAFolderAndNothingElse) {
  struct Case {
    std::string name;
    bool plain;         // with a leading dot refused
    bool plainWithDot;  // with a leading dot allowed
  };
  // The limit counts bytes, not characters, and is inclusive: this length passes and one byte more
  // fails.
  const std::string longest(PathCheck::MAX_NAME_BYTES, 'a');
  // The s suffix on entries with a NUL keeps the bytes after it; as plain literals they would end
  // there and "a\0b" would be tested as "a".
  const Case cases[] = {
      {"options.xml", true, true},  {"SAVE_SLOT_2.evg", true, true},
      {"my mod", true, true},       {"a..b", true, true},
      {"...", false, true},         {"Éowyn-ü-名前", true, true},
      {"\xc2\xa0nbsp", true, true},  // U+00A0 is no control character
      {longest, true, true},        {longest + "a", false, false},
      {"", false, false},           {".", false, false},
      {"..", false, false},         {".hidden", false, true},
      {"..x", false, true},         {"a/b", false, false},
      {"a\\b", false, false},       {"/abs", false, false},
      {"\\abs", false, false},      {"dir/", false, false},
      {"../x", false, false},       {"C:", false, false},
      {"lib:x", false, false},      {"a\0b"s, false, false},
      {"\0"s, false, false},        {"a\nb", false, false},
      {"a\tb", false, false},       {"a\rb", false, false},
      {"\x1b[31m", false, false},   {"a\x7f", false, false},
      {"a\xc2\x85", false, false},  // U+0085, the C1 next line
      {"a\xc2\x9f", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PathCheck::isPlainName(c.name), c.plain) << '"' << c.name << '"';
    EXPECT_EQ(PathCheck::isPlainName(c.name, true), c.plainWithDot) << '"' << c.name << '"';
  }
}

// Both slashes part names here, although a backslash is refused within a plain name. Each part
// must be a plain name with leading dots allowed, so an empty part from "//" or a slash at the end
// fails, as does any "..", even where the path would come back down.
TEST(PathCheck, StaysBelowMeansPlainNamesPartedBySlashesAndNothingElse) {
  struct Case {
    std::string path;
    bool below;
  };
  // As long as a name may be, so adding one "a" makes a part that is too long while the path has
  // room to spare.
  const std::string part(PathCheck::MAX_NAME_BYTES, 'a');
  std::string longest;  // parts of 99 bytes, the last one cut short
  // Puts a slash at offsets 99, 199 and so on, which lets the path reach its own limit without any
  // part breaking the limit for names.
  while (longest.size() < PathCheck::MAX_PATH_BYTES)
    longest += longest.size() % 100 == 99 ? '/' : 'a';
  const Case cases[] = {
      {"a", true},
      {"ui/demo/text", true},
      {"entities/knight/idle.png", true},
      {"Mod\\sub\\a.xml", true},  // written on Windows
      {"mixed/sub\\a.xml", true},
      {".hidden/a", true},
      {"a/...", true},
      {"a..b/c", true},
      {"Éowyn/名前/ü.png", true},
      {longest, true},
      {longest + "b", false},
      {part + "a/x", false},  // one part longer than a name
      {"", false},
      {"/", false},
      {"/a", false},
      {"\\a", false},
      {"//server/share", false},
      {"a/../../b", false},
      {"a/../b", false},  // back down, but no data needs it
      {"a/..", false},
      {"..", false},
      {"../a", false},
      {".", false},
      {"./a", false},
      {"a/./b", false},
      {"a//b", false},
      {"a/", false},
      {"a\\", false},
      {"a\\..\\b", false},
      {"..\\a", false},
      {"C:a", false},
      {"C:/a", false},
      {"c:\\a", false},
      {"a/b:stream", false},
      {"a\0b"s, false},
      {"a/\0"s, false},
      {"a/b\nc", false},
      {"a\tb", false},
      {"\x1b[31m/a", false},
      {"a/\x7f", false},
      {"a/\xc2\x85", false},  // U+0085, the C1 next line
  };
  for (const auto& c : cases)
    EXPECT_EQ(PathCheck::staysBelow(c.path), c.below) << '"' << c.path << '"';
}

TEST(PathCheck, InsideMeansTheFolderOrBelowItAfterDotsAreResolved) {
  struct Case {
    const char* path;
    const char* folder;
    bool inside;
  };
  // The comparison goes by whole parts, so /data/mods2 is not inside /data/mods although the text
  // begins the same. /data/mods/a/../../x resolves to /data/x and is outside. An absolute and a
  // relative path are never inside one another, as the current folder is not consulted, and an
  // empty path or folder gives false.
  const Case cases[] = {
      {"/data/mods/a/settings.xml", "/data/mods", true},
      {"/data/mods", "/data/mods", true},
      {"/data/mods/", "/data/mods", true},
      {"/data/mods", "/data/mods/", true},
      {"/data/mods/a", "/data/mods/", true},
      {"/data/mods/./a", "/data/mods", true},
      {"/data/mods/a/../b", "/data/mods", true},
      {"/data/mods/a/..", "/data/mods", true},
      {"/data/x/../mods/a", "/data/mods", true},
      {"/data/mods/..", "/data/mods", false},
      {"/data/mods/../x", "/data/mods", false},
      {"/data/mods/a/../../x", "/data/mods", false},
      {"/data/mods2/a", "/data/mods", false},
      {"/data/mods2", "/data/mods", false},
      {"/data/mo", "/data/mods", false},
      {"/data", "/data/mods", false},
      {"/x", "/", true},
      {"/..", "/", true},  // the root's parent is the root
      {"folder/x", "folder", true},
      {"folder/./x", "folder", true},
      {"folder/../x", "folder", false},
      {"folder2/x", "folder", false},
      {"./folder/x", "folder", true},
      {"x", ".", true},
      {".", ".", true},
      {"../x", ".", false},
      {"../f/x", "../f", true},
      {"../x", "../../f", false},
      {"../..", "..", false},
      {"..", "..", true},
      {"/folder/x", "folder", false},
      {"folder/x", "/folder", false},
      {"/x", ".", false},
      {"x", "", false},
      {"", "folder", false},
      {"", "", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PathCheck::isInside(c.path, c.folder), c.inside)
        << '"' << c.path << "\" in \"" << c.folder << '"';
}

}  // namespace
