/*
 * Checks how a zip held in memory is opened, judged entry by entry and read back. Two kinds of
 * failure are kept apart: a bad name, a clashing path or a special file leaves the archive open
 * with the reason in that entry's refused text, while a broken cap, encryption, an unusable method
 * or damaged data throws an Error. The bytes come from two builders, and handArchive's entries can
 * also claim methods, flags, sizes and attributes that do not fit their data. From there they go
 * through fromBytes to the entry list, the lookups and read.
 */
#include "vexil/data/ModArchive.h"

#include <gtest/gtest.h>

#include "vellum/core/Error.h"
#include "vexil/ZipTestUtil.h"

namespace com::corvanta::vexil {
namespace {

using testing::handArchive;
using testing::libzipArchive;
using testing::RawEntry;
using testing::ZipEntry;

ModArchive hand(const std::vector<RawEntry>& entries) {
  return ModArchive::fromBytes(handArchive(entries), "test.zip");
}

// Opens the archive and also reads each entry, since some damage only shows once the data is
// unpacked. An empty result means that nothing threw; refused entries do not show here unless read
// throws for them.
std::string openError(const std::vector<uint8_t>& bytes) {
  try {
    auto archive = ModArchive::fromBytes(bytes, "test.zip");
    for (const auto& e : archive.entries()) archive.read(e);
  } catch (const vellum::core::Error& e) {
    return e.what();
  }
  return std::string();
}

TEST(ModArchiveTest, ReadsLibzipArchivesWithTheirNamesAndData) {
  auto archive = ModArchive::fromBytes(
      libzipArchive({{"Mod/", ""}, {"Mod/settings.xml", "<s/>"}, {"Mod/xml/a.xml", "abc", false}}),
      "mod.zip");
  ASSERT_EQ(archive.entries().size(), 3u);
  EXPECT_TRUE(archive.entries()[0].folder);
  EXPECT_EQ(archive.entries()[2].parts, (std::vector<std::string>{"Mod", "xml", "a.xml"}));
  const auto* settings = archive.find("Mod/settings.xml");
  ASSERT_NE(settings, nullptr);
  auto data = archive.read(*settings);
  EXPECT_EQ(std::string(data.begin(), data.end()), "<s/>");
  EXPECT_EQ(archive.topFolder(), "Mod");
  EXPECT_EQ(archive.firstRefused(), nullptr);
}

// Paths are compared by their segments, so a backslash name clashes with its slash twin. A folder
// may repeat, but a file on a folder's path may not.
TEST(ModArchiveTest, EntriesThatUnpackToOnePathAreRefusedAfterTheFirst) {
  auto archive = hand({{"M/a.xml", "1"},
                       {"M\\a.xml", "2"},
                       {"M/d/", ""},
                       {"M\\d\\", ""},
                       {"M/d", "file over a folder"},
                       {"__MACOSX/M/a.xml", "side file"}});
  const auto& e = archive.entries();
  ASSERT_EQ(e.size(), 6u);
  EXPECT_EQ(e[0].refused, "");
  EXPECT_EQ(e[1].refused, "it unpacks to the same path as entry \"M/a.xml\"");
  EXPECT_EQ(e[3].refused, "") << "one folder named twice unpacks to one folder";
  EXPECT_EQ(e[4].refused, "it unpacks to the same path as entry \"M/d/\"");
  EXPECT_TRUE(e[5].ignored);
  // Compares addresses, not contents: the pointer must lead into the archive's own entry list, and
  // e[1] comes before the other refused entry, e[4].
  EXPECT_EQ(archive.firstRefused(), &e[1]);
  EXPECT_EQ(archive.at({"M", "a.xml"}), &e[0]) << "the entry that is unpacked";
  EXPECT_EQ(archive.at({"M", "x"}), nullptr);
}

TEST(ModArchiveTest, NamesThatCouldLeaveTheirFolderAreRefused) {
  // Backslashes count as separators, and drive letters are caught with or without a slash after
  // them. The last name ends in the UTF-8 form of U+0085, a control character beyond ASCII.
  const std::string names[] = {"/abs/a.txt",    "\\abs\\a.txt", "C:x.txt",     "c:/Mod/a.txt",
                               "Mod/../a.txt",  "Mod/..",       "Mod/./a.txt", "Mod//a.txt",
                               "Mod/a\x01.txt", "Mod/a\x7f",    "..",          "Mod\\..\\a",
                               "Mod/a:b.txt",   "Mod/a\xc2\x85"};
  for (const auto& name : names) {
    // The good entry comes first, so firstRefused has to pass over it, and one bad name must not
    // taint its neighbour.
    auto archive = hand({{"Mod/ok.txt", "x"}, {name, "y"}});
    const auto* bad = archive.firstRefused();
    ASSERT_NE(bad, nullptr) << name;
    EXPECT_EQ(bad->name, name);
    EXPECT_EQ(archive.entries()[0].refused, "");
  }
}

TEST(ModArchiveTest, AnEmbeddedNulNeverNamesAFileOutside) {
  // libzip keeps the name whole up to the NUL or stands a blank for it; either way the
  // name that comes out has no NUL and no climbing segment.
  auto archive = hand({{std::string("Mod/a\0/../../x", 14), "y"}});
  for (const auto& e : archive.entries()) {
    EXPECT_EQ(e.name.find('\0'), std::string::npos);
    if (e.name.find("..") != std::string::npos) {
      EXPECT_NE(e.refused, "");
    }
  }
}

TEST(ModArchiveTest, LinksAndDevicesAreRefused) {
  auto link = ModArchive::fromBytes(
      libzipArchive({{"Mod/a.txt", "x"}, {"Mod/link", "/etc/passwd", false, S_IFLNK | 0777}}),
      "t.zip");
  ASSERT_NE(link.firstRefused(), nullptr);
  EXPECT_EQ(link.firstRefused()->refused, "it is a symbolic link");
  auto device = hand({{"Mod/dev", "", 0, 0, -1, -1, 3, (S_IFCHR | 0644u) << 16}});
  ASSERT_NE(device.firstRefused(), nullptr);
  EXPECT_EQ(device.firstRefused()->refused, "it is a device, pipe or socket");
  // Attributes of another system are not Unix modes.
  auto dos = hand({{"Mod/a", "x", 0, 0, -1, -1, 0, 0xA1FF0000u}});
  // The high half, 0xA1FF, is octal 120777, which would be a symbolic link if the entry came from
  // Unix; here the host system is 0, not 3.
  EXPECT_EQ(dos.firstRefused(), nullptr);
}

TEST(ModArchiveTest, DesktopSideFilesAreIgnored) {
  auto archive =
      hand({{"Mod/a.txt", "x"}, {"__MACOSX/Mod/._a.txt", "y"}, {"Mod/._b", "z"}, {"Mod/b", "w"}});
  EXPECT_FALSE(archive.entries()[0].ignored);
  EXPECT_TRUE(archive.entries()[1].ignored);
  EXPECT_TRUE(archive.entries()[2].ignored);
  // Were __MACOSX counted, there would be two top folders and so no answer.
  EXPECT_EQ(archive.topFolder(), "Mod") << "ignored entries do not count for the top folder";
}

TEST(ModArchiveTest, TheTopFolderComesFromFilePathsToo) {
  struct Case {
    std::vector<std::string> names;
    std::optional<std::string> top;
  };
  const Case cases[] = {
      {{"Mod/a.txt", "Mod/x/b.txt"}, "Mod"},    {{"Mod/", "Mod/a.txt"}, "Mod"},
      {{"Mod\\a.txt", "Mod/b.txt"}, "Mod"},     {{"Mod/a.txt", "Other/b.txt"}, std::nullopt},
      {{"Mod/a.txt", "top.txt"}, std::nullopt}, {{}, std::nullopt},
  };
  for (const auto& c : cases) {
    std::vector<RawEntry> entries;
    // Names must not be empty, as back() needs a character. One ending in a slash gets no data, as
    // a folder has none.
    for (const auto& n : c.names) entries.push_back({n, n.back() == '/' ? "" : "x"});
    EXPECT_EQ(hand(entries).topFolder(), c.top) << (c.names.empty() ? "" : c.names[0]);
  }
}

TEST(ModArchiveTest, ArchivesPastACapOrOfAnUnusableKindDoNotOpen) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* message;
  };
  std::vector<RawEntry> many;
  for (int i = 0; i < 20000; ++i) many.push_back({"Mod/" + std::to_string(i), ""});
  // Three MiB of zeros deflate to a few KiB, so the ratio check trips on an archive that is
  // otherwise well formed.
  std::string zeros(size_t{3} << 20, '\0');
  const Case cases[] = {
      {"20,000 entries", handArchive(many), "more than the 10000"},
      {"4 GiB claimed", handArchive({{"Mod/big", "x", 0, 0, 0xFFFFFFF0, -1}}), "MiB"},
      {"encrypted", handArchive({{"Mod/a", "xxxxxxxxxxxxxx", 0, 1}}), "encrypted"},
      {"deflate64", handArchive({{"Mod/a", "x", 9}}), "compression method 9"},
      {"bomb", libzipArchive({{"Mod/zeros", zeros}}), "times its packed size"},
      {"not a zip", std::vector<uint8_t>{'P', 'K', 1, 2, 3}, "not a readable zip archive"},
  };
  for (const auto& c : cases) {
    std::string error = openError(c.bytes);
    // If nothing was thrown, the error is empty and this search fails too, so a case that wrongly
    // opens is reported.
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find("test.zip"), std::string::npos) << c.what << ": " << error;
  }
}

TEST(ModArchiveTest, TruncatedOrDamagedArchivesFailCleanly) {
  auto good = libzipArchive({{"Mod/", ""},
                             {"Mod/settings.xml", testing::settingsFor("EV1")},
                             {"Mod/a.txt", std::string(5000, 'a') + "tail"}});
  // The whole archive must read without error first, or the failures of its cut copies would prove
  // nothing.
  ASSERT_EQ(openError(good), "");
  // No bytes at all read as an archive without entries, which has no top folder.
  EXPECT_EQ(ModArchive::fromBytes({}, "empty.zip").topFolder(), std::nullopt);
  // Starts at 1 because zero bytes count as an empty archive. A zip's end record stands last, so
  // even the longest cut loses part of it.
  for (size_t cut = 1; cut < good.size(); cut += 7) {
    std::vector<uint8_t> part(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    EXPECT_NE(openError(part), "") << "cut at " << cut;
  }
  // Data damaged behind an intact directory: the checksum or the inflater notices.
  auto damaged = handArchive({{"Mod/a.txt", "hello world"}});
  // The data follows the 30 fixed bytes of the local header and the 9 of the name, so offset 41 is
  // the third data byte. Flipping all its bits is sure to change it; a longer name would move the
  // offset.
  damaged[30 + 9 + 2] ^= 0xff;
  EXPECT_NE(openError(damaged), "");
  // A stored size that lies about the data.
  EXPECT_NE(openError(handArchive({{"Mod/a.txt", "hello", 0, 0, 3, 3}})), "");
}

}  // namespace
}  // namespace com::corvanta::vexil
