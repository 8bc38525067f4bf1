/*
 * Checks how mod settings are read, checked and written, how an archive's top folder is found, how
 * archives are unpacked, how folder trees are deleted and how the game restarts itself. Files and
 * links are real ones under the fixture's root folder, so results are judged by what is on disk as
 * well as by what a call returns. New settings are written by one function and read back by
 * another, and unpacking runs as a mere listing before it writes. The restart test puts a callback
 * in place of the real restart and then reads the hand-over file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "vellum/core/Error.h"
#include "vexil/UserFoldersFixture.h"
#include "vexil/ZipTestUtil.h"
#include "vexil/data/ModArchive.h"
#include "vexil/data/ModZip.h"
#include "vexil/enums/GameState.h"
#include "vexil/enums/GameStates.h"
#include "vexil/util/GameInfo.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {
namespace {

namespace fs = std::filesystem;
using testing::handArchive;
using testing::libzipArchive;
using testing::readFile;
using testing::tree;

class UUModTest : public testing::UserFoldersFixture {
 protected:
  // Makes the parent folders first, so a name may hold subfolders, and replaces a file of the same
  // name. The stream is a temporary that closes at the end of its statement, so the text is on
  // disk before the path is returned. Binary mode keeps the bytes as given.
  std::string write(const std::string& name, const std::string& text) {
    fs::path p = root / name;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
};

TEST_F(UUModTest, SettingsAreTidiedThenReadFromTheFirstElement) {
  struct Case {
    const char* text;
    const char* title;
  };
  // The tidying works on the raw text before it is parsed: it mends closing tags with stray
  // blanks, which no XML parser would take, but also drops a blank before a '>' inside a quoted
  // value, as the last case shows. The name of the outer element does not matter.
  const Case cases[] = {
      {"<settings><title value=\"T\"/></settings>", "T"},
      {"<settings ><title value=\"T\" /></settings >", "T"},
      {"<settings><title value=\"T\"/>< /settings>", "T"},
      {"<settings><title value=\"T\"/></ settings>", "T"},
      {"<other><title value=\"T\"/></other>", "T"},
      {"<s><title value=\"a  >\"/></s>", "a >"},  // two blanks leave one
  };
  for (const auto& c : cases) {
    // This root is the parsed element and hides the fixture's folder of the same name until the
    // end of the loop body.
    auto root = UU::getModSettings(write("settings.xml", c.text));
    ASSERT_TRUE(root) << c.text;
    EXPECT_EQ(root.element("title").attribute("value"), c.title) << c.text;
  }
  // A missing file and a file without any element both give an empty element; only text that is
  // broken raises.
  EXPECT_FALSE(UU::getModSettings((root / "missing.xml").string()));
  EXPECT_FALSE(UU::getModSettings(write("empty.xml", "<!-- nothing -->")));
  std::string bad = write("bad.xml", "<settings><title");
  try {
    UU::getModSettings(bad);
    ADD_FAILURE() << "a broken settings file must raise";
  } catch (const vellum::core::Error& e) {
    EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
  }
  // The blanks alone reach the limit and the tags add 7 bytes, so the file is too big while its
  // XML is well formed. Only the size can be the reason for the error.
  std::string big = write("big.xml", "<s>" + std::string(UU::MAX_SETTINGS_BYTES, ' ') + "</s>");
  EXPECT_THROW(UU::getModSettings(big), vellum::core::Error);
  // No DTD is read and no entity is loaded.
  std::string dtd = write("dtd.xml",
                          "<!DOCTYPE s [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
                          "<s><title value=\"&e;\"/></s>");
  // Both outcomes are accepted, an error or a title without the entity's content. The word "root"
  // stands for that content, as a Unix password file normally has an entry of that name.
  try {
    auto r = UU::getModSettings(dtd);
    if (r) {
      EXPECT_EQ(r.element("title").attribute("value").find("root"), std::string::npos);
    }
  } catch (const vellum::core::Error&) {
  }
}

TEST_F(UUModTest, CheckModSettingsWantsThisGame) {
  struct Case {
    const char* text;
    bool ok;
  };
  // The game's name is compared without regard to case but is not trimmed, so " ev1" fails. A
  // missing game element, a missing name and a file without elements are all a plain false.
  const Case cases[] = {
      {"<settings><game name=\"EV1\"/></settings>", true},
      {"<x><game name=\"ev1\"/></x>", true},
      {"<settings><game name=\"Ev1\" version=\"2\"/></settings>", true},
      {"<settings><game name=\"EV2\"/></settings>", false},
      {"<settings><game name=\" ev1\"/></settings>", false},
      {"<settings><game/></settings>", false},
      {"<settings><mod id=\"x\"/></settings>", false},
      {"<!-- no element -->", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(UU::checkModSettings(write("s.xml", c.text)), c.ok) << c.text;
  // Broken XML raises instead of giving false, so a caller has to handle both.
  EXPECT_THROW(UU::checkModSettings(write("s.xml", "<settings><game")), vellum::core::Error);
}

TEST_F(UUModTest, DefaultSettingsAreTheElevenLines) {
  // std::tm counts years from 1900 and months from 0, hence the subtraction and the 0 for January.
  std::tm jan{};
  jan.tm_year = 2026 - 1900;
  jan.tm_mon = 0;
  jan.tm_mday = 31;
  jan.tm_hour = 7;
  jan.tm_min = 5;
  // The id is put in upper case, a title that is not given becomes "Untitled", and the numbers
  // have no leading zeros: minute 5 is "5", not "05".
  EXPECT_EQ(UU::getDefaultModSettings("untitled", std::nullopt, jan),
            "<settings>\n"
            "\t<mod id=\"UNTITLED\"/>\n"
            "\t<game name=\"EV1\" version=\"\"/>\n"
            "\t<creation_date year=\"2026\" month=\"1\" day=\"31\" hour=\"7\" minute=\"5\"/>\n"
            "\t<title value=\"Untitled\"/>\n"
            "\t<description value=\"Description goes here\"/>\n"
            "\t<visibility value=\"public\"/>\n"
            "\t<tags value=\"\"/>\n"
            "\t<author id=\"\" name=\"\"/>\n"
            "\t<steam id=\"\"/>\n"
            "</settings>");
  // Quotes, ampersands and brackets are escaped; the text reads back as written.
  std::string text = UU::getDefaultModSettings("a\"&<b>", std::string("T \"1\" & <2>"), jan);
  // The id comes back in upper case with its special characters whole: the letters are raised
  // without spoiling escapes such as &amp;, whose names are case sensitive.
  auto root = UU::readModSettings(text, "new");
  EXPECT_EQ(root.element("mod").attribute("id"), "A\"&<B>");
  EXPECT_EQ(root.element("title").attribute("value"), "T \"1\" & <2>");
  EXPECT_TRUE(UU::checkModSettingsText(text, "new")) << "a new mod's settings pass the check";
  // Eleven lines have ten breaks between them, as the last line ends without one.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10);
}

// The date of writing reads as a calendar does: January is month 1, December 12.
TEST_F(UUModTest, DefaultSettingsDateTheirWritingAsACalendarDoes) {
  struct Case {
    int month, day, hour, minute;
    const char* written;
  };
  // The first and last month are the ends of the range 0 to 11 and must come out as 1 and 12;
  // midnight must be written as 0 and not left out.
  for (const Case& c : {Case{0, 1, 0, 0, R"(year="2026" month="1" day="1" hour="0" minute="0")"},
                        Case{1, 28, 12, 30, R"(year="2026" month="2" day="28" hour="12" minute="30")"},
                        Case{11, 31, 23, 59, R"(year="2026" month="12" day="31" hour="23" minute="59")"}}) {
    std::tm when{};
    when.tm_year = 2026 - 1900;
    when.tm_mon = c.month;
    when.tm_mday = c.day;
    when.tm_hour = c.hour;
    when.tm_min = c.minute;
    const auto date =
        UU::readModSettings(UU::getDefaultModSettings("m", std::nullopt, when), "new")
            .element("creation_date");
    // Joining the attributes in a fixed order gives one string to compare, so a failure shows the
    // whole date.
    std::string written;
    for (const char* name : {"year", "month", "day", "hour", "minute"})
      written += std::string(written.empty() ? "" : " ") + name + "=\"" + date.attribute(name) + "\"";
    EXPECT_EQ(written, c.written);
  }
}

TEST_F(UUModTest, FindRootPath) {
  struct Case {
    std::vector<std::string> paths;
    std::string root;
  };
  // The root is the shortest folder path in the list, with backslashes turned into slashes. In the
  // files-only case the folders are "/m/Mod/x/" and "/m/Mod/", and the second is shorter. Files
  // without any folder give an empty root.
  const Case cases[] = {
      {{}, ""},
      {{"a.txt", "b.txt"}, ""},
      {{"/m/Mod/", "/m/Mod/x/", "/m/Mod/x/a.txt"}, "/m/Mod/"},
      // The first of the shortest: a second top folder of the same length does not win.
      {{"/m/Mod/x/", "/m/Mod/", "/m/Abc/"}, "/m/Mod/"},
      // Without folder entries the files' folders count.
      {{"/m/Mod/x/a.txt", "/m/Mod/b.txt"}, "/m/Mod/"},
      {{"\\m\\Mod\\a.txt"}, "/m/Mod/"},
  };
  for (const auto& c : cases) EXPECT_EQ(ModZip::findRootPath(c.paths), c.root);
}

TEST_F(UUModTest, UnzipListsAndWritesTheSamePaths) {
  std::string zip = (root / "mod.zip").string();
  testing::writeBytes(zip, libzipArchive({{"Mod/", ""},
                                          {"Mod/settings.xml", "<s/>"},
                                          {"Mod/xml/", ""},
                                          {"Mod/xml/a.xml", "A"},
                                          {"Mod/b.txt", "B", false}}));
  fs::path target = root / "out";
  fs::create_directories(target);
  // With false as the third argument nothing is written, yet the paths equal those of the real
  // run, so a caller can look at them beforehand.
  auto listed = ModZip::unzip(zip, target.string(), false);
  EXPECT_TRUE(tree(target).empty()) << "listing writes nothing";
  auto written = ModZip::unzip(zip, target.string());
  EXPECT_EQ(listed, written);
  const std::string t = target.string();
  EXPECT_EQ(written,
            (std::vector<std::string>{t + "/Mod/", t + "/Mod/settings.xml", t + "/Mod/xml/",
                                      t + "/Mod/xml/a.xml", t + "/Mod/b.txt"}));
  EXPECT_EQ(readFile(target / "Mod/xml/a.xml"), "A");
  EXPECT_EQ(readFile(target / "Mod/b.txt"), "B");

  // A prefix drops the top folder and skips the top level.
  fs::path flat = root / "flat";
  // The "x" turns up in none of the paths: "Mod/xml/a.xml" lands at "/xml/a.xml" under the target,
  // and the entry "Mod/" has no path left and drops out. The target folder does not exist before
  // the call.
  auto lifted = ModZip::unzip(zip, flat.string(), true, std::nullopt, "x");
  EXPECT_EQ(lifted,
            (std::vector<std::string>{flat.string() + "/settings.xml", flat.string() + "/xml/",
                                      flat.string() + "/xml/a.xml", flat.string() + "/b.txt"}));
  EXPECT_EQ(readFile(flat / "xml/a.xml"), "A");

  // Only the allowed paths are written; every path is still listed.
  fs::path some = root / "some";
  // Allowed paths are full paths under the target, not names from the archive, and the folder is
  // given without its closing slash although the returned list has one.
  auto all =
      ModZip::unzip(zip, some.string(), true,
                    std::vector<std::string>{some.string() + "/Mod", some.string() + "/Mod/b.txt"});
  EXPECT_EQ(all.size(), 5u);
  EXPECT_EQ(tree(some), (std::vector<std::string>{"Mod", "Mod/b.txt"}));
}

TEST_F(UUModTest, UnzipPassesOverRefusedEntriesAndNeverWritesThroughALink) {
  fs::path target = root / "out";
  fs::path outside = root / "outside";
  fs::create_directories(target);
  fs::create_directories(outside);
  std::string zip = (root / "odd.zip").string();
  // The first two names, one absolute and one climbing out of the target, and the link entry are
  // refused and missing from the returned paths. The link is known by its Unix mode, which zip
  // archives keep in the upper 16 bits of the external attributes.
  testing::writeBytes(zip,
                      handArchive({{"/abs.txt", "x"},
                                   {"Mod/../../escape.txt", "x"},
                                   {"Mod/ok.txt", "ok"},
                                   {"Mod/link", "/etc", 0, 0, -1, -1, 3, (S_IFLNK | 0777u) << 16},
                                   {"Out/a.txt", "a"},
                                   {"Mod/dir/b.txt", "b"}}));
  // A link already in the target that leads out of it.
  fs::create_symlink(outside, target / "Out");
  fs::create_directories(target / "Mod");
  // The link's target does not exist yet. Opening the link for writing would create that file in
  // the outside folder, where the check for an empty tree would find it.
  fs::create_symlink(outside / "b-target", target / "Mod" / "ok.txt");
  auto paths = ModZip::unzip(zip, target.string());
  const std::string t = target.string();
  // Out/a.txt is listed although "Out" is a link and nothing arrives behind it, so a returned path
  // is no proof of a written file.
  EXPECT_EQ(paths,
            (std::vector<std::string>{t + "/Mod/ok.txt", t + "/Out/a.txt", t + "/Mod/dir/b.txt"}));
  EXPECT_TRUE(tree(outside).empty()) << "nothing reached the folder outside";
  EXPECT_FALSE(fs::exists(root / "escape.txt"));
  EXPECT_EQ(readFile(target / "Mod/dir/b.txt"), "b");
  // Strict unpacking reports the write that did not happen.
  EXPECT_THROW(ModZip::unzip(ModArchive::open(zip), t, true, std::nullopt, "", true),
               vellum::core::Error);
}

TEST_F(UUModTest, RecursiveDelRemovesTheTreeButNotWhatLinksPointAt) {
  fs::path tree_ = root / "tree";
  fs::path outside = root / "keep";
  fs::create_directories(tree_ / "a" / "b");
  fs::create_directories(outside / "inner");
  write("tree/a/b/f.txt", "f");
  write("tree/top.txt", "t");
  write("keep/inner/precious.txt", "p");
  // Both kinds of link are planted, since a walk that follows directory links would empty the
  // "keep" folder from inside the tree.
  fs::create_directory_symlink(outside, tree_ / "a" / "dirlink");
  fs::create_symlink(outside / "inner" / "precious.txt", tree_ / "filelink");
  UU::recursiveDel(tree_.string());
  // symlink_status looks at the path itself and not at what it links to, so even a leftover link
  // with no target would be noticed.
  EXPECT_FALSE(fs::exists(fs::symlink_status(tree_)));
  EXPECT_EQ(readFile(outside / "inner" / "precious.txt"), "p");
  // A link handed over itself is removed, its target kept.
  fs::create_directory_symlink(outside, root / "top-link");
  UU::recursiveDel((root / "top-link").string());
  EXPECT_FALSE(fs::exists(fs::symlink_status(root / "top-link")));
  EXPECT_TRUE(fs::exists(outside / "inner" / "precious.txt"));
  UU::recursiveDel((root / "missing").string());  // nothing there: no error
}

TEST_F(UUModTest, RebootWritesTheHandOverAndRestartsItselfWithAnArgumentVector) {
  std::string program;
  std::vector<std::string> args;
  int restarts = 0;
  // Takes the place of the real restart, so the test process goes on and can look at what would
  // have been started.
  UU::setRestarter([&](const std::string& p, const std::vector<std::string>& a) {
    program = p;
    args = a;
    ++restarts;
  });
  GameInfo::MOD_IS_ACTIVE = true;
  GameInfo::MOD_ID = "Some Mod";
  // What a run killed during its hand-over left is swept by the next write there.
  fs::create_directories(appData());
  // The half-written text and the ending after ".tmp-" imitate a leftover temporary file; the
  // listing of the folder below shows that it is gone.
  std::ofstream(appData() + "/reboot.json.tmp-Ab12Cd") << "{\"sa";
  UU::reboot(2, true, enums::GameStates::toString(enums::GameState::Overworld),
             std::vector<std::string>{"-mod", "x; rm -rf /"});
  // The callback holds references to this test's locals, so it is taken out before an ASSERT can
  // end the test.
  UU::setRestarter(nullptr);
  ASSERT_EQ(restarts, 1);
  EXPECT_FALSE(program.empty());
  // The argument with blanks and a semicolon stays one element of the vector, and "-nosplash" is
  // added after the caller's own arguments.
  EXPECT_EQ(args, (std::vector<std::string>{"-mod", "x; rm -rf /", "-nosplash"}));
  // The save folder without the mod's part, so the next process finds it whatever mod it runs.
  std::string text = readFile(appData() + "/reboot.json");
  EXPECT_EQ(text,
            "{\"save\":2,\"state\":\"overworld\",\"plus\":true,\"music\":\"\",\"music_pos\":0.0,"
            "\"window_x\":0,\"window_y\":0}");
  EXPECT_EQ(tree(appData()), (std::vector<std::string>{"reboot.json"})) << "no temporary left";

  UU::setRestarter([&](const std::string&, const std::vector<std::string>& a) { args = a; });
  // Called without arguments, it replaces the earlier record: a save of -1 stands for none chosen,
  // the state is empty and plus is false.
  UU::reboot();
  UU::setRestarter(nullptr);
  EXPECT_EQ(args, (std::vector<std::string>{"-nosplash"})) << "no mod after a plain restart";
  auto record = nlohmann::json::parse(readFile(appData() + "/reboot.json"));
  EXPECT_EQ(record["save"], -1);
  EXPECT_EQ(record["state"], "");
  EXPECT_EQ(record["plus"], false);
}

}  // namespace
}  // namespace com::corvanta::vexil
