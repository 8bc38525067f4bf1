/*
 * Checks how folder settings become paths, which files and folders the game agrees to touch or
 * open, and how small text helpers treat separators, nulls and repeated replacement. Configured
 * folders are set through the fixture, expanded and normalised by the path functions, and compared
 * with its data and document folders. Opening a folder is watched through a recording callback and
 * captured output. The separator depends on the hub's system name, so several tests change shared
 * state of the hub or the game before they call. The last tests cover asset lookup and the
 * breaking of text too wide for its field.
 */
#include "vexil/data/OmniData.h"
#include "vexil/util/GameInfo.h"
#include "vexil/util/UU.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "kite/text/KtText.h"
#include "vellum/Lib.h"
#include "vellum/core/Error.h"
#include "vellum/display/Stage.h"
#include "vellum/text/TextField.h"
#include "vexil/UserFoldersFixture.h"

namespace com::corvanta::vexil {
namespace {

namespace fs = std::filesystem;

// Adds nothing to the base; it gives these tests a suite name of their own. Tests that need
// neither folders nor the hub use plain TEST with other suite names.
class UUFolderTest : public testing::UserFoldersFixture {};

TEST_F(UUFolderTest, FetchPathOfTheSaveFolder) {
  // No configured folder: the application data folder, ending in the separator.
  EXPECT_EQ(UU::fetchPath("save"), appData() + "/");
  EXPECT_EQ(UU::getSavePath(), appData() + "/");

  // The first argument is the save folder, the second the mods folder; an empty string means not
  // configured.
  setPaths("/A/B", "");
  EXPECT_EQ(UU::fetchPath("save"), "/A/B/");
  // An active mod gets its own folder below the save folder, named by its id. Passing true leaves
  // that part out, and the id is added in the same way when no folder is configured.
  GameInfo::MOD_IS_ACTIVE = true;
  GameInfo::MOD_ID = "m1";
  EXPECT_EQ(UU::fetchPath("save"), "/A/B/m1/");
  EXPECT_EQ(UU::fetchPath("save", true), "/A/B/");
  setPaths("", "");
  EXPECT_EQ(UU::fetchPath("save"), appData() + "/m1/");
}

TEST_F(UUFolderTest, FetchPathNormalisesSeparators) {
  struct Case {
    const char* configured;
    const char* expected;
  };
  // Repeated separators shrink to one and backslashes turn round. A relative folder stays
  // relative, without a slash in front.
  for (const Case& c :
       {Case{"/A//B\\C", "/A/B/C/"}, Case{"saves", "saves/"}, Case{"/saves", "/saves/"}}) {
    setPaths(c.configured, "");
    EXPECT_EQ(UU::fetchPath("save"), c.expected) << c.configured;
  }
  // An unknown kind gives an empty path and no error.
  EXPECT_EQ(UU::fetchPath("pictures"), "");
  EXPECT_EQ(UU::fetchPath("documents"), (root / "docs").string() + "/");
}

TEST_F(UUFolderTest, FetchPathOfTheModsFolderKeepsItsEnd) {
  // The mods folder gets no closing slash added, unlike the save folder, and one that was
  // configured stays. Code that appends a name to it has to bring its own separator.
  setPaths("", "%APPDATA_GAME%/mods");
  EXPECT_EQ(UU::fetchPath("mods"), appData() + "/mods");
  EXPECT_EQ(UU::fetchPath("mod"), appData() + "/mods");
  setPaths("", "C:\\x\\");
  EXPECT_EQ(UU::fetchPath("mods"), "C:/x/");
}

TEST_F(UUFolderTest, FixPathTokens) {
  EXPECT_EQ(UU::fixPathTokens("%APPDATA_GAME%/saves"), appData() + "/saves");
  EXPECT_EQ(UU::fixPathTokens("%DOC_GAME%\\x"),
            (root / "docs").string() + "/Corvanta/EmberVigil/x");
  // Doubled separators stay: only fetchPath collapses them.
  EXPECT_EQ(UU::fixPathTokens("a//b"), "a//b");
}

TEST_F(UUFolderTest, DefaultPathsOfTheShippedFile) {
  // The defaults follow the same ending rule: the save folder closes with a slash and the mods
  // folder does not.
  EXPECT_EQ(UU::getDefaultPath("save"), appData() + "/saves/");
  EXPECT_EQ(UU::getDefaultPath("mods"), appData() + "/mods");
  EXPECT_EQ(UU::getDefaultPath("mod"), appData() + "/mods");
  EXPECT_EQ(UU::getDefaultPath("documents"), "");
  // The callers that append "paths.xml" get a file inside the folder.
  setPaths(UU::getDefaultPath("save"), "");
  EXPECT_EQ(UU::fetchPath("save") + "paths.xml", appData() + "/saves/paths.xml");
}

TEST_F(UUFolderTest, DefaultPathsOfOtherTexts) {
  // A missing element and a missing "s" attribute both give an empty path, and of two elements the
  // first wins. Text that does not parse, the empty text included, raises an error with the file
  // name passed in.
  EXPECT_EQ(UU::readDefaultPath("<p><mods/></p>", "x.xml", "save"), "");
  EXPECT_EQ(UU::readDefaultPath("<p><save/></p>", "x.xml", "save"), "");
  EXPECT_EQ(UU::readDefaultPath("<p><save s='a'/><save s='b'/></p>", "x.xml", "save"), "a");
  for (const char* bad : {"", "<p>", "not xml"}) {
    try {
      UU::readDefaultPath(bad, "assets/xml/paths.xml", "save");
      ADD_FAILURE() << "no error for '" << bad << "'";
    } catch (const vellum::core::Error& e) {
      EXPECT_NE(std::string(e.what()).find("paths.xml"), std::string::npos) << e.what();
    }
  }
}

TEST_F(UUFolderTest, DeleteFileTakesPlainNamesOnly) {
  fs::create_directories(appData());
  std::ofstream(appData() + "/options.xml") << "x";
  // This file lies one folder above the application data folder, so "../outside.xml" names
  // something that exists and a refusal cannot be mistaken for a missing file.
  std::ofstream(root / "data" / "Corvanta" / "outside.xml") << "x";
  EXPECT_FALSE(UU::deleteFile("missing.xml"));
  for (const char* name : {"../outside.xml", "..", "", "a/b", "a\\b"})
    EXPECT_FALSE(UU::deleteFile(name)) << name;
  // The length of 13 is the 11 characters of "options.xml", a zero byte and the "x". A C file call
  // would stop at the zero and delete options.xml, so the name is refused whole; the later
  // successful delete shows that the file was still there.
  EXPECT_FALSE(UU::deleteFile(std::string("options.xml\0x", 13)));
  EXPECT_TRUE(fs::exists(root / "data" / "Corvanta" / "outside.xml"));
  EXPECT_TRUE(UU::deleteFile("options.xml"));
  EXPECT_FALSE(fs::exists(appData() + "/options.xml"));
}

TEST_F(UUFolderTest, LoadDataFile) {
  EXPECT_EQ(UU::loadDataFile("achievements.xml"), "");
  fs::create_directories(appData());
  std::ofstream(appData() + "/achievements.xml") << "<a/>";
  EXPECT_EQ(UU::loadDataFile("achievements.xml"), "<a/>");
  // The path leads back to the file just read, so the empty answer comes from refusing the name.
  EXPECT_EQ(UU::loadDataFile("../EmberVigil/achievements.xml"), "");
}

TEST_F(UUFolderTest, CreateDirectoryRecursive) {
  // A bare separator or an empty text names no folder to make, so the answer is false.
  EXPECT_FALSE(UU::createDirectoryRecursive("/"));
  EXPECT_FALSE(UU::createDirectoryRecursive("\\"));
  EXPECT_FALSE(UU::createDirectoryRecursive(""));
  auto deep = root / "a" / "b" / "c";
  EXPECT_TRUE(UU::createDirectoryRecursive(deep.string(), "linux"));
  EXPECT_TRUE(fs::is_directory(deep));
  // A folder that is already there counts as success.
  EXPECT_TRUE(UU::createDirectoryRecursive(deep.string()));
  // A plain file stands where a parent folder would be needed, and the answer is false, not an
  // exception.
  std::ofstream(root / "file") << "x";
  EXPECT_FALSE(UU::createDirectoryRecursive((root / "file" / "sub").string()));
}

TEST_F(UUFolderTest, LegacyPathUsesTheEarlierNames) {
  EXPECT_EQ(UU::getLegacyPath(), (root / "data" / "EmberVigil" / "Local Store").string());
}

// The save screen's folder button opens the save folder even when it is configured outside the
// user data folder; a folder beside it stays closed.
TEST_F(UUFolderTest, OpenOSWindowOpensAConfiguredSaveFolderOutsideTheUserData) {
  const fs::path saves = root / "elsewhere" / "saves";
  const fs::path beside = root / "elsewhere" / "other";
  fs::create_directories(saves);
  fs::create_directories(beside);
  setPaths(saves.string(), "");
  std::vector<std::string> started;
  // Records each argument and returns true as if the folder had opened, so no window appears.
  vellum::Lib::setURLOpener([&](const std::string& arg) {
    started.push_back(arg);
    return true;
  });
  ::testing::internal::CaptureStdout();
  // fetchPath ends in a slash, but the opened path is expected without it. The folder beside
  // shares only the parent, which is not enough to be opened.
  UU::openOSWindow(UU::fetchPath("save"));
  UU::openOSWindow(beside.string());
  const std::string out = ::testing::internal::GetCapturedStdout();
  vellum::Lib::setURLOpener(nullptr);
  setPaths("", "");
  EXPECT_EQ(out, "open " + saves.string() + "\n");
  EXPECT_EQ(started, std::vector<std::string>{saves.string()});
}

TEST_F(UUFolderTest, OpenOSWindowOpensOnlyTheGamesOwnFoldersWithOneArgument) {
  const fs::path mods = appData() + "/mods";
  // A real folder whose name would fall apart into commands if it ever passed through a shell.
  const fs::path odd = mods / "a b; rm -rf x";
  const fs::path outside = root / "outside";
  fs::create_directories(odd);
  fs::create_directories(outside);
  fs::create_directories(appData() + "/saves");
  // The link's own path lies inside the mods folder, so comparing the text of paths would accept
  // it; it is refused for where it leads.
  fs::create_symlink(outside, mods / "link");
  std::ofstream(mods / "file.txt") << "x";
  std::vector<std::string> started;
  vellum::Lib::setURLOpener([&](const std::string& arg) {
    started.push_back(arg);
    return true;
  });
  // The list of requests belongs to the library and may hold earlier ones, so the test counts the
  // growth.
  size_t before = vellum::Lib::folderRequests().size();
  ::testing::internal::CaptureStdout();
  UU::openOSWindow(odd.string());
  UU::openOSWindow(appData() + "/saves");
  // Outside the game's folders, through a link out of them, a file, nothing at all.
  UU::openOSWindow(outside.string());
  UU::openOSWindow((mods / "link").string());
  UU::openOSWindow((mods / "file.txt").string());
  UU::openOSWindow((mods / "missing").string());
  UU::openOSWindow("-x");
  std::string out = ::testing::internal::GetCapturedStdout();
  vellum::Lib::setURLOpener(nullptr);
  EXPECT_EQ(out, "open " + odd.string() + "\nopen " + appData() + "/saves\n");
  // ASSERT and not EXPECT, because the next line reads the first element.
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(started[0], odd.string()) << "the path is one argument, never a shell line";
  ASSERT_EQ(vellum::Lib::folderRequests().size(), before + 2);
  EXPECT_TRUE(vellum::Lib::folderRequests().back().opened);
}

TEST_F(UUFolderTest, ExtensionFollowsTheGameNumber) {
  EXPECT_EQ(UU::getEVExtension(), "evg");
  GameInfo::GAME_NUMBER = 2;
  EXPECT_EQ(UU::getEVExtension(), "evg2");
}

TEST_F(UUFolderTest, SlashFollowsTheHubsSystem) {
  // Without an argument the separator comes from the hub's system name, and here "WIN" counts as
  // Windows. The hub's own slash() is stricter and wants lower case.
  EXPECT_EQ(UU::getSlash(), "/");
  hub->current_os = "WIN";
  EXPECT_EQ(UU::getSlash(), "\\");
  EXPECT_EQ(UU::fixSlashes("a/b\\c"), "a\\b\\c");
  EXPECT_EQ(UU::fixDoubleSlash("a//b\\\\c"), "a\\b\\c");
  EXPECT_EQ(hub->slash(), "/");  // "WIN" as given is no Windows name
  hub->current_os = "win";
  EXPECT_EQ(hub->slash(), "\\");
  // With no hub to ask, the separator is a slash.
  OmniData::OMNI = nullptr;
  EXPECT_EQ(UU::getSlash(), "/");
}

TEST(UUTextTest, SeparatorRules) {
  // A system name passed as an argument has to be lower case: "Win" gets a slash, though "WIN" set
  // on the hub gets a backslash.
  EXPECT_EQ(UU::getSlash("Win"), "/");
  EXPECT_EQ(UU::getSlash("windows"), "\\");
  EXPECT_EQ(UU::getSlash("mac"), "/");
  // Both kinds of separator are turned into the one of the given system, and an empty name is
  // treated like a system with slashes.
  EXPECT_EQ(UU::enforceSlashRule("a\\b/c", "win"), "a\\b\\c");
  EXPECT_EQ(UU::enforceSlashRule("a\\b/c", "mac"), "a/b/c");
  EXPECT_EQ(UU::enforceSlashRule("a\\b/c", ""), "a/b/c");
}

TEST(UUTextTest, ParentFolder) {
  // The text is cut at the last separator, so a closing slash is all that "a/b/" loses. Without a
  // separator the text comes back unchanged, not empty.
  EXPECT_EQ(UU::getParentFolder("a/b/c", "mac"), "a/b");
  EXPECT_EQ(UU::getParentFolder("a/b/", "mac"), "a/b");
  EXPECT_EQ(UU::getParentFolder("abc", "mac"), "abc");
  EXPECT_EQ(UU::getParentFolder("a\\b", "win"), "a");
}

TEST(UUTextTest, CombineJoinAndReplace) {
  // A missing part is written as the word "null" and is not skipped, both here and when joining.
  EXPECT_EQ(UU::uCombine({"a", std::nullopt, "b"}), "anullb");
  EXPECT_EQ(UU::uCombine({}), "");
  EXPECT_EQ(UU::uJoin({"a"}, ","), "a");
  EXPECT_EQ(UU::uJoin({"a", "b", "c"}, ","), "a,b,c");
  EXPECT_EQ(UU::uJoin({"a", std::nullopt}, "-"), "a-null");
  // Replacing is repeated by default: the first pass turns "///" into "//" and the next into "/".
  // With false there is one pass, which leaves "a/b//c".
  EXPECT_EQ(UU::uReplace("a//b///c", "//", "/"), "a/b/c");
  EXPECT_EQ(UU::uReplace("a//b///c", "//", "/", false), "a/b//c");
  EXPECT_EQ(UU::uReplace("abc", "", "x"), "abc");
  // The replacement contains the searched text, so repeating would never end. Six letters show
  // that each "a" was replaced once.
  EXPECT_EQ(UU::uReplace("aaa", "a", "aa"), "aaaaaa");
}

TEST(UUTextTest, OperatingSystemAndDisplay) {
  EXPECT_EQ(UU::getOS(), "linux");
  auto stage = vellum::Lib::get_stage();
  // The stage's size stands in when the system reports a width of 0; with a real display this
  // check is passed over.
  if (UU::getScreenResolutionXUnsafe() == 0) {
    EXPECT_EQ(UU::getScreenResolutionX(), stage->get_stageWidth());
  }
  if (UU::getScreenResolutionYUnsafe() == 0) {
    EXPECT_EQ(UU::getScreenResolutionY(), stage->get_stageHeight());
  }
}

TEST_F(UUFolderTest, XmlStrIds) {
  // A short id and the full path behind "raw:" give the same text. The prefix works in all lower
  // or all upper case, and the mixed "Raw:" finds nothing.
  EXPECT_TRUE(UU::xmlStr("paths").has_value());
  EXPECT_EQ(UU::xmlStr("raw:assets/xml/paths"), UU::xmlStr("paths"));
  EXPECT_EQ(UU::xmlStr("RAW:assets/xml/paths"), UU::xmlStr("paths"));
  EXPECT_FALSE(UU::xmlStr("Raw:assets/xml/paths").has_value());
  EXPECT_FALSE(UU::xmlStr("no_such_table").has_value());
  // A literal path still stays inside the asset folders.
  EXPECT_THROW(UU::xmlStr("raw:/etc/passwd"), vellum::core::Error);
  // Leaving the asset folders raises an error, while an unknown table is merely an empty result.
  EXPECT_THROW(UU::xmlStr("../../etc/passwd"), vellum::core::Error);
  EXPECT_NE(UU::xmlStr("paths")->find("%APPDATA_GAME%/saves/"), std::string::npos);
}

TEST_F(UUFolderTest, LevelGraphicsKinds) {
  // The tile's name is lowered but the kind is not: "Doodad" matches no kind, so the file name
  // starts with a bare underscore.
  EXPECT_EQ(UU::lvlgfxPath("Grass"), "assets/gfx/tiles/tile_grass.png");
  EXPECT_EQ(UU::lvlgfxPath("Grass", "tiles"), "assets/gfx/tiles/tile_grass.png");
  EXPECT_EQ(UU::lvlgfxPath("Grass", "doodad"), "assets/gfx/tiles/doodad_grass.png");
  EXPECT_EQ(UU::lvlgfxPath("Grass", "feature"), "assets/gfx/tiles/feature_grass.png");
  EXPECT_EQ(UU::lvlgfxPath("Grass", "Doodad"), "assets/gfx/tiles/_grass.png");
  EXPECT_EQ(UU::lvlgfx("no_such_tile"), nullptr);
}

TEST_F(UUFolderTest, GameProgressionFromTheHubIsParsedEachTime) {
  hub->xml_game_progression_str = "<progression><step id='1'/></progression>";
  auto a = UU::bakeGameProgression();
  auto b = UU::bakeGameProgression();
  ASSERT_TRUE(a);
  ASSERT_TRUE(b);
  EXPECT_EQ(a.name(), "progression");
  EXPECT_EQ(a.print(), b.print());
  // Equal text but different nodes: each call builds its own tree, so a change to one does not
  // show in the other.
  EXPECT_NE(a.node(), b.node());
  hub->xml_game_progression_str = std::nullopt;
  auto shipped = UU::bakeGameProgression();
  ASSERT_TRUE(shipped) << "without the hub's text, the shipped table";
  EXPECT_EQ(shipped.name(), "game_progression");
}

// Uses the same text class and default look as the fitted text, so the two widths can be compared.
double measure(const std::string& text) {
  auto t = vellum::core::make<kite::text::KtText>(0, 0, 0, text);
  return t->textField->get_textWidth();
}

// A one-line field of the width: a wrapping field would fit any text by itself.
std::string fitted(const std::string& text, double width) {
  auto t = vellum::core::make<kite::text::KtText>(0, 0, width, text);
  t->textField->set_wordWrap(false);
  UU::fixWideText(*t);
  return t->text;
}

TEST(UUWideTextTest, BreaksOnceBeforeASeparator) {
  EXPECT_EQ(fitted("no_separators_in_this_long_text", 5), "no_separators_in_this_long_text");
  // Separators become slashes even when the text fits and needs no break.
  EXPECT_EQ(fitted("a\\b", 2000), "a/b");
  // Room for "C:/a/b" but not for the whole path: the break goes before the last separator.
  double room = measure("C:/a/b") + 1;
  ASSERT_LT(room, measure("C:/a/b/c"));
  EXPECT_EQ(fitted("C:\\a\\b\\c", room), "C:/a/b\n/c");
  // Nothing fits: the last pass breaks after the first part; a leading break is dropped.
  EXPECT_EQ(fitted("/Users/me", 1), "/Users/me");
}

}  // namespace
}  // namespace com::corvanta::vexil
