/*
 * Exercises crash-safe file replacement on real files in a temporary folder: writing through a
 * temporary and a rename, sweeping leftovers, renaming without overwriting, and setting unreadable
 * files aside. Each test builds its own folder content, calls the static functions, and then often
 * compares the folder's whole sorted listing, so a stray temporary fails a test as surely as a
 * wrong content does. The first write into a folder also sweeps it, which is why tests must not
 * share one.
 */
#include "vellum/core/DurableFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "vellum/FileTestUtil.h"
#include "vellum/core/Error.h"

namespace {

using vellum::core::DurableFile;
using vellum::core::Error;
namespace fs = std::filesystem;

using vellum::testing::readText;
using vellum::testing::writeText;

// Sorted, because directory_iterator gives entries in no particular order and the tests compare
// whole lists.
std::vector<std::string> names(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

class DurableFileTest : public ::testing::Test {
 protected:
  std::string at(const std::string& name) const { return (folder / name).string(); }

  // A folder new to each test: first writes sweep.
  testfiles::TempFolder temp{"durable"};
  // Initialized from temp, so it must stay declared after it: members are built in declaration
  // order.
  const fs::path folder = temp.path();
};

TEST_F(DurableFileTest, ReplacesWholeKeepingPermissionsAndFailsWithoutATrace) {
  writeText(folder / "a.txt", "old");
  ::chmod(at("a.txt").c_str(), 0600);
  // The file's own 0600 must survive the replacement. b.txt below has no earlier mode to keep and
  // gets 0644.
  DurableFile::write(at("a.txt"), "new");
  EXPECT_EQ(readText(folder / "a.txt"), "new");
  EXPECT_EQ(fs::status(folder / "a.txt").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  DurableFile::write(at("b.txt"), "");
  EXPECT_EQ(fs::status(folder / "b.txt").permissions() & fs::perms::all,
            fs::perms(0644));

  // A hook that fails stands in for a crash before the rename: old file, no temporary.
  try {
    // The hook runs once the temporary exists but before the rename. Its exception must reach the
    // caller unchanged, with a.txt still holding "new".
    DurableFile::write(at("a.txt"), "newer", [](const std::string&) { throw Error("gone"); });
    ADD_FAILURE() << "the failed write succeeded";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "gone");
  }
  fs::create_directories(folder / "dir");
  try {
    DurableFile::write(at("dir"), "x");
    ADD_FAILURE() << "a folder was replaced";
  } catch (const Error& e) {
    // rfind with position 0 can match only at the start, so this tests a prefix. The system's
    // reason after the colon is left open.
    EXPECT_EQ(e.message().rfind("Cannot write " + at("dir") + ": ", 0), 0u) << e.message();
  }
  EXPECT_EQ(readText(folder / "a.txt"), "new");
  EXPECT_EQ(names(folder), (std::vector<std::string>{"a.txt", "b.txt", "dir"}));
}

TEST_F(DurableFileTest, SweepsWhatDeadWritesLeftAndNothingElse) {
  // A temporary is the target's name, ".tmp-" and exactly six letters or digits. In the kept list
  // "toolong" has seven, "ab_cd" has five and an underscore, and the last name has none.
  const std::vector<std::string> stale = {"a.txt.tmp-Ab12Cd", "s.sol.tmp-000000"};
  const std::vector<std::string> kept = {"a.txt",          "notes.tmp",         "a.txt.tmp-toolong",
                                         "a.txt.tmp-ab_cd", "other.Ab12Cd.tmp", "a.txt.tmp-"};
  for (const auto& n : stale) writeText(folder / n, "partial");
  for (const auto& n : kept) writeText(folder / n, "mine");
  fs::create_directories(folder / "d.tmp-Ab12Cd");  // a folder is nobody's temporary file
  EXPECT_EQ(DurableFile::sweepTemporaries(folder.string()), 2);
  auto left = kept;
  left.push_back("d.tmp-Ab12Cd");
  std::sort(left.begin(), left.end());
  EXPECT_EQ(names(folder), left);

  // Asked for one file, only that file's temporaries go (the store's earlier form too).
  writeText(folder / "s.sol.Zz9yX1.tmp", "partial");
  writeText(folder / "a.txt.tmp-Ab12Cd", "partial");
  // The count is 1 because s.sol.tmp-000000 went in the first sweep; only the form with the random
  // part before ".tmp" is left for s.sol. Without a file name that form is kept, as
  // other.Ab12Cd.tmp shows above.
  EXPECT_EQ(DurableFile::sweepTemporaries(folder.string(), "s.sol"), 1);
  EXPECT_TRUE(fs::exists(folder / "a.txt.tmp-Ab12Cd"));
  EXPECT_FALSE(fs::exists(folder / "s.sol.Zz9yX1.tmp"));
}

TEST_F(DurableFileTest, AWriteInProgressIsHeldAgainstSweeps) {
  // Starts at -1 so that a hook that never ran cannot pass for a sweep that removed nothing.
  int swept = -1;
  std::string temp;
  // The sweep runs inside the hook, while the temporary is on disk under a name that matches the
  // pattern. If it were removed here, the rename that follows would have nothing to move.
  DurableFile::write(at("a.txt"), "new", [&](const std::string& t) {
    temp = t;
    swept = DurableFile::sweepTemporaries(folder.string());
  });
  EXPECT_EQ(swept, 0);
  // The temporary lies beside its target, since a rename is atomic only within one file system.
  EXPECT_EQ(fs::path(temp).parent_path(), folder);
  EXPECT_EQ(readText(folder / "a.txt"), "new");
  EXPECT_EQ(names(folder), std::vector<std::string>{"a.txt"});
}

TEST_F(DurableFileTest, TheFirstWriteIntoAFolderSweepsIt) {
  writeText(folder / "x.xml.tmp-Qq1234", "partial");
  DurableFile::write(at("y.xml"), "<y/>");
  EXPECT_EQ(names(folder), std::vector<std::string>{"y.xml"});
}

TEST_F(DurableFileTest, RenameNoReplaceNeverTakesAName) {
  writeText(folder / "a", "a");
  writeText(folder / "b", "b");
  fs::create_directories(folder / "d/inner");
  fs::create_directories(folder / "e");
  EXPECT_FALSE(DurableFile::renameNoReplace(at("a"), at("b")));
  // A plain POSIX rename replaces an empty folder with another folder, so this case shows that the
  // call does more than that.
  EXPECT_FALSE(DurableFile::renameNoReplace(at("d"), at("e"))) << "an empty folder is taken too";
  EXPECT_FALSE(DurableFile::renameNoReplace(at("d"), at("a")));
  EXPECT_EQ(readText(folder / "b"), "b");
  EXPECT_TRUE(DurableFile::renameNoReplace(at("a"), at("c")));
  EXPECT_TRUE(DurableFile::renameNoReplace(at("d"), at("f")));
  EXPECT_EQ(readText(folder / "c"), "a");
  EXPECT_TRUE(fs::is_directory(folder / "f/inner"));
  // A taken name is an ordinary false, while a source that does not exist is an error.
  EXPECT_THROW(DurableFile::renameNoReplace(at("missing"), at("g")), Error);
}

// Unreadable files kept in one second each get a name of their own, none over another, and only
// the newest few stay; other names beside them (and older copies under other schemes) stay.
TEST_F(DurableFileTest, KeepAsideNeverReplacesACopyAndKeepsTheNewestFew) {
  EXPECT_EQ(DurableFile::keepAside(at("slot")), "") << "nothing there";
  writeText(folder / "slot.bad", "older scheme");
  writeText(folder / "slotx.bad-20200101-000000", "another file's copy");
  writeText(folder / "slot.bad-20200101-000000", "oldest");
  // As text "-10" sorts before "-2"; the number at the end has to be compared as a number for the
  // pruning to go oldest first.
  writeText(folder / "slot.bad-20200101-000000-10", "old ten");
  writeText(folder / "slot.bad-20200101-000000-2", "old two");
  std::vector<std::string> copies;
  for (int i = 0; i < 4; ++i) {
    writeText(folder / "slot", "broken " + std::to_string(i));
    // With a limit of 4, the first pass has three old copies and one new one, so nothing goes.
    // Each of the three later passes makes a fifth and drops the oldest, which leaves the four new
    // ones.
    const std::string copy = DurableFile::keepAside(at("slot"), 4);
    ASSERT_FALSE(copy.empty());
    EXPECT_FALSE(fs::exists(folder / "slot"));
    EXPECT_EQ(readText(copy), "broken " + std::to_string(i)) << copy;
    EXPECT_EQ(fs::path(copy).parent_path(), folder);
    EXPECT_EQ(fs::path(copy).filename().string().rfind("slot.bad-", 0), 0u) << copy;
    copies.push_back(copy);
  }
  // Four kept: the ones just made; the old ones went oldest first ("-2" before "-10").
  EXPECT_EQ(DurableFile::keptAside(at("slot")), copies);
  EXPECT_EQ(readText(folder / "slot.bad"), "older scheme");
  EXPECT_EQ(readText(folder / "slotx.bad-20200101-000000"), "another file's copy");
  writeText(folder / "slot", "one more");
  copies.push_back(DurableFile::keepAside(at("slot"), 0));
  EXPECT_EQ(DurableFile::keptAside(at("slot")).size(), 5u) << "0 keeps every copy";
  // Names freed by the pruning are not taken again: the newest copy sorts last.
  EXPECT_EQ(DurableFile::keptAside(at("slot")).back(), copies.back());
  writeText(folder / "slot", "last");
  // This makes a sixth copy, and the limit of 2 then removes four at once. The list runs from
  // oldest to newest, so the previous copy comes before this one.
  const std::string last = DurableFile::keepAside(at("slot"), 2);
  EXPECT_EQ(DurableFile::keptAside(at("slot")), (std::vector<std::string>{copies.back(), last}));
}

TEST_F(DurableFileTest, KeepAsideThatCannotMoveLeavesTheFileAndSaysBothNames) {
  writeText(folder / "slot", "broken");
  if (::geteuid() == 0) GTEST_SKIP() << "root moves in a read-only folder";
  ::chmod(folder.c_str(), 0500);
  // Moving a file needs write permission on its folder, which mode 0500 takes away. The file
  // itself stays readable, so only the move can fail.
  try {
    DurableFile::keepAside(at("slot"));
    ADD_FAILURE() << "a read-only folder took the move";
  } catch (const Error& e) {
    EXPECT_NE(e.message().find(at("slot")), std::string::npos) << e.message();
    EXPECT_NE(e.message().find(".bad-"), std::string::npos) << e.message();
  }
  ::chmod(folder.c_str(), 0700);
  EXPECT_EQ(readText(folder / "slot"), "broken");
}

TEST_F(DurableFileTest, WorkFoldersAreSweptOnlyWhenNobodyHoldsThem) {
  fs::create_directories(folder / ".install-old1/MyMod/xml");
  writeText(folder / ".install-old1/MyMod/settings.xml", "<settings/>");
  fs::create_directories(folder / "target");
  fs::create_directory_symlink(folder / "target", folder / ".install-link");
  fs::create_directories(folder / "MyMod");
  {
    DurableFile::WorkFolder work(folder.string(), ".install-");
    ASSERT_FALSE(work.path().empty());
    writeText(fs::path(work.path()) / "f", "in progress");
    // Only .install-old1 counts, and it goes with all its content. The folder held by work and the
    // link have the same prefix but are not counted.
    EXPECT_EQ(DurableFile::sweepWorkFolders(folder.string(), ".install-"), 1);
    EXPECT_TRUE(fs::exists(fs::path(work.path()) / "f")) << "held by a live install";
    EXPECT_FALSE(fs::exists(folder / ".install-old1"));
    EXPECT_TRUE(fs::exists(folder / "target")) << "a link is not followed";
    // Removed while work still holds it, so the holder's destructor runs with its folder already
    // gone.
    fs::remove_all(work.path());
  }
  EXPECT_TRUE(fs::exists(folder / "MyMod"));
}

}  // namespace
