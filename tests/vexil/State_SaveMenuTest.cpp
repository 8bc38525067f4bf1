/*
 * Exercises the save menu's mod handling end to end against real folders under a temporary root:
 * installing archives, exporting assets into a new mod, opening folders, unloading, and the
 * dialogue that ties these together. Tests drive the menu through getEvent or its public methods,
 * then read back three things: the controller's variables (mainly "error"), the tree under the
 * mods folder, and the popup on show. Choosers, URL opener, restarter and clock are process-wide
 * hooks that tests replace and the fixtures put back in TearDown. Exports run in batches driven by
 * a timer manager, so tests step frames by hand.
 */
#include "vexil/data/ModZip.h"
#include "vexil/screens/State_SaveMenu.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "kite/KtG.h"
#include "kite/math/KtRandom.h"
#include "kite/util/KtTimer.h"
#include "kite/util/KtTimerManager.h"
#include "loom/Assets.h"
#include "loom/ui/FileDialog.h"
#include "vellum/Lib.h"
#include "vellum/core/DurableFile.h"
#include "vellum/display/BitmapData.h"
#include "vexil/UserFoldersFixture.h"
#include "vexil/ZipTestUtil.h"
#include "vexil/ui/Popup_Checkboxes.h"
#include "vexil/ui/Popup_InputText.h"
#include "vexil/ui/Popup_Progress.h"
#include "vexil/ui/Popup_Radios.h"
#include "vexil/util/GameInfo.h"
#include "vexil/util/LexiconEx.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {
namespace {

namespace fs = std::filesystem;
using testing::handArchive;
using testing::libzipArchive;
using testing::readFile;
using testing::RawEntry;
using testing::settingsFor;
using testing::tree;
using testing::ZipEntry;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

// Stands in for the dialogue runner: run() walks no tree, it counts the call and answers PAUSED.
// Tests can thus see how often the menu resumed the dialogue without any node being executed.
class CountingController : public colloquy::Controller {
 public:
  colloquy::TreeState run() override {
    ++runs;
    return colloquy::TreeState::PAUSED;
  }
  int runs = 0;
};

// One updateProgress call, kept whole so that a list of them can be compared. The defaulted
// comparison is exact, doubles included, so an expected fraction has to be written as the same
// division, such as 1.0 / 3. A NaN would equal nothing, not even itself.
struct Progress {
  std::string text;
  int32_t done, total;
  double fraction;
  bool operator==(const Progress&) const = default;
};

// Notes each progress report and each end of an export, then forwards to the real menu, so the
// popup handling still takes place while it is being observed.
class RecordingMenu : public State_SaveMenu {
 public:
  void updateProgress(const std::string& text, int32_t done, int32_t total,
                      double fraction) override {
    progress.push_back({text, done, total, fraction});
    State_SaveMenu::updateProgress(text, done, total, fraction);
  }
  void finishProgress() override {
    ++finished;
    State_SaveMenu::finishProgress();
  }
  Ref<kite::KtSubState> popup() const { return shownPopup(); }
  std::vector<Progress> progress;
  int finished = 0;
};

// Builds a menu over an empty mods folder below the fixture's root. The base SetUp comes first and
// the paths are set before the menu is made. Handing the menu a counting controller lets tests
// read variables through either pointer.
class State_SaveMenuTest : public testing::UserFoldersFixture {
 protected:
  void SetUp() override {
    UserFoldersFixture::SetUp();
    mods = root / "mods";
    setPaths("", mods.string());
    fs::create_directories(mods);
    menu = make<RecordingMenu>();
    // A project of no variables: the menu's variables are added as it sets them.
    controller = make<CountingController>(nullptr, nlohmann::ordered_json::parse(R"({"project": {}})"),
                                          Dynamic::map());
    menu->mc = controller;
  }
  void TearDown() override {
    // The tests install lambdas that capture their own locals by reference. These hooks outlive
    // the test body, so they are cleared here before a later test could call into a dead stack
    // frame.
    loom::ui::FileDialog::setChooser(nullptr);
    vellum::Lib::setURLOpener(nullptr);
    UU::setRestarter(nullptr);
    UserFoldersFixture::TearDown();
  }
  std::string var(const std::string& name) {
    Dynamic v = controller->getVariable(name);
    return v.kind() == Dynamic::Kind::String ? v.as<std::string>() : std::string("<none>");
  }
  // Writes the bytes beside the mods folder and not inside it, so the archive itself never turns
  // up in tree(mods). Calls that leave the name out overwrite the same mod.zip.
  std::string zip(const std::vector<uint8_t>& bytes, const std::string& name = "mod.zip") {
    std::string path = (root / name).string();
    testing::writeBytes(path, bytes);
    return path;
  }
  // A complete mod with folder entries listed ahead of their files. The game id is the only thing
  // that varies, so goodMod("EV2") differs from an installable archive in that one value.
  std::vector<uint8_t> goodMod(const std::string& game = "EV1") {
    return libzipArchive({{"MyMod/", ""},
                          {"MyMod/settings.xml", settingsFor(game)},
                          {"MyMod/xml/", ""},
                          {"MyMod/xml/a.xml", "<a/>"},
                          {"MyMod/icon.png", "png", false}});
  }

  fs::path mods;
  Ref<RecordingMenu> menu;
  Ref<CountingController> controller;
};

// ---- install

TEST_F(State_SaveMenuTest, AnArchiveOfThisGameInstallsOnceIntoItsTopFolder) {
  std::string path = zip(goodMod());
  auto installed = menu->unzipMod(path);
  ASSERT_TRUE(installed);
  const std::string m = mods.string();
  // The returned paths follow the order of the archive's entries, and folders keep their trailing
  // slash. findRootPath is then given this list to work out the mod's folder.
  EXPECT_EQ(*installed,
            (std::vector<std::string>{m + "/MyMod/", m + "/MyMod/settings.xml", m + "/MyMod/xml/",
                                      m + "/MyMod/xml/a.xml", m + "/MyMod/icon.png"}));
  EXPECT_EQ(ModZip::findRootPath(*installed), m + "/MyMod/");
  EXPECT_EQ(readFile(mods / "MyMod/xml/a.xml"), "<a/>");
  EXPECT_EQ(tree(mods), (std::vector<std::string>{"MyMod", "MyMod/icon.png", "MyMod/settings.xml",
                                                  "MyMod/xml", "MyMod/xml/a.xml"}))
      << "no staging folder stays";
  EXPECT_EQ(var("error"), "<none>");

  // The file is altered between the two installs so that a rewrite would show: had the second run
  // unpacked again, the content would be back to "<a/>".
  std::ofstream(mods / "MyMod/xml/a.xml") << "changed";
  EXPECT_FALSE(menu->unzipMod(path));
  EXPECT_EQ(var("error"), "mod_exists");
  EXPECT_EQ(readFile(mods / "MyMod/xml/a.xml"), "changed") << "a second install writes nothing";
}

TEST_F(State_SaveMenuTest, AnArchiveWithoutFolderEntriesFindsItsRootFromItsFiles) {
  // With only files listed, no entry "Flat/" exists to name the root, so it has to come from the
  // paths of the files. The game id is in lower case here and still accepted, while goodMod writes
  // "EV1".
  auto installed = menu->unzipMod(
      zip(handArchive({{"Flat/settings.xml", settingsFor("ev1")}, {"Flat/maps/m.xml", "<m/>"}})));
  ASSERT_TRUE(installed);
  EXPECT_EQ(ModZip::findRootPath(*installed), mods.string() + "/Flat/");
  EXPECT_EQ(readFile(mods / "Flat/maps/m.xml"), "<m/>");
}

TEST_F(State_SaveMenuTest, ArchivesThatMustNotInstallLeaveNoTrace) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* error;
  };
  // Puts a valid settings file for this game in front of the extra entries. Without it a case
  // could be refused for lacking settings, and the entry under test would prove nothing.
  auto withSettings = [](std::vector<RawEntry> more) {
    std::vector<RawEntry> entries{{"MyMod/settings.xml", settingsFor("EV1")}};
    entries.insert(entries.end(), more.begin(), more.end());
    return handArchive(entries);
  };
  // 3 << 20 is 3,145,728 bytes of one value, a run that deflate can shrink to roughly a thousandth
  // of its size.
  std::string zeros(size_t{3} << 20, '\0');
  // The two error codes separate the reasons. "mod_bad" means the archive could be read but its
  // settings, game or top folder do not make it a mod to install here; "unzip" means the archive
  // or one of its entries is refused as such. For the symlink and device cases, zip stores 3 as
  // the host number for Unix and keeps the file mode in the upper 16 bits of the external
  // attributes, hence the shift by 16.
  Case cases[] = {
      {"another game", goodMod("EV2"), "mod_bad"},
      {"no game", libzipArchive({{"MyMod/settings.xml", "<settings/>"}, {"MyMod/a", "a"}}),
       "mod_bad"},
      {"no settings", libzipArchive({{"MyMod/a.xml", "<a/>"}}), "mod_bad"},
      {"broken settings", libzipArchive({{"MyMod/settings.xml", "<settings><game"}}), "mod_bad"},
      {"absolute", withSettings({{"/MyMod/a", "x"}}), "unzip"},
      {"backslash absolute", withSettings({{"\\MyMod\\a", "x"}}), "unzip"},
      {"drive letter", withSettings({{"C:/MyMod/a", "x"}}), "unzip"},
      {"climbing", withSettings({{"MyMod/../../a", "x"}}), "unzip"},
      {"dot segment", withSettings({{"MyMod/./a", "x"}}), "unzip"},
      {"empty segment", withSettings({{"MyMod//a", "x"}}), "unzip"},
      {"control character", withSettings({{"MyMod/a\nb", "x"}}), "unzip"},
      {"symlink", withSettings({{"MyMod/l", "/etc", 0, 0, -1, -1, 3, (S_IFLNK | 0777u) << 16}}),
       "unzip"},
      {"device", withSettings({{"MyMod/d", "", 0, 0, -1, -1, 3, (S_IFBLK | 0600u) << 16}}),
       "unzip"},
      {"two top folders", withSettings({{"Other/a", "x"}}), "unzip"},
      {"a top-level file", withSettings({{"a.txt", "x"}}), "unzip"},
      {"encrypted", withSettings({{"MyMod/e", "xxxxxxxxxxxxxx", 0, 1}}), "unzip"},
      {"deflate64", withSettings({{"MyMod/d", "x", 9}}), "unzip"},
      {"4 GiB claimed", withSettings({{"MyMod/big", "x", 0, 0, 0xFFFFFFF0, -1}}), "unzip"},
      {"damaged data", withSettings({{"MyMod/bad", "abc", 0, 0, 5, 5}}), "unzip"},
      {"bomb", libzipArchive({{"MyMod/settings.xml", settingsFor("EV1")}, {"MyMod/z", zeros}}),
       "unzip"},
      {"not a zip", std::vector<uint8_t>{'n', 'o'}, "unzip"},
      // Two names that unpack to one file: whichever is checked, the other would be installed.
      {"twin settings",
       handArchive({{"MyMod/settings.xml", settingsFor("EV1")},
                    {"MyMod\\settings.xml", settingsFor("EV2")}}),
       "unzip"},
      {"twin settings, backslash first",
       handArchive({{"MyMod\\settings.xml", settingsFor("EV2")},
                    {"MyMod/settings.xml", settingsFor("EV1")}}),
       "unzip"},
      {"a file and a folder of one name", withSettings({{"MyMod/a", "x"}, {"MyMod\\a/", ""}}),
       "unzip"},
      {"twin files", withSettings({{"MyMod/x/a.xml", "<a/>"}, {"MyMod\\x\\a.xml", "<b/>"}}),
       "unzip"},
      {"hidden top folder", handArchive({{".install-Ab12Cd/settings.xml", settingsFor("EV1")}}),
       "mod_bad"},
      {"dot top folder", handArchive({{".hidden/settings.xml", settingsFor("EV1")}}), "mod_bad"},
  };
  for (auto& c : cases) {
    // Cleared before each case, since an error left by the previous archive would otherwise
    // satisfy the check of the next one.
    controller->setVariable("error", std::string());
    EXPECT_FALSE(menu->unzipMod(zip(c.bytes))) << c.what;
    EXPECT_EQ(var("error"), c.error) << c.what;
    EXPECT_TRUE(tree(mods).empty()) << c.what << ": " << ::testing::PrintToString(tree(mods));
    // Looks one level above the mods folder, where the climbing entry would land:
    // mods/MyMod/../../a resolves to root/a, which tree(mods) cannot see.
    EXPECT_FALSE(fs::exists(root / "a")) << c.what;
  }
  // Damage past the checks of the listing shows while unpacking; the staging folder goes.
  auto truncated = goodMod();
  truncated.resize(truncated.size() - 30);
  controller->setVariable("error", std::string());
  EXPECT_FALSE(menu->unzipMod(zip(truncated)));
  EXPECT_EQ(var("error"), "unzip");
  EXPECT_TRUE(tree(mods).empty());
  // A path with no file behind it reports the same error as an unreadable archive, so the dialogue
  // needs no separate case for it.
  EXPECT_FALSE(menu->unzipMod((root / "missing.zip").string()));
  EXPECT_EQ(var("error"), "unzip");
}

// Debian's zip writes data descriptors when it streams (to a pipe, or with -fd) and zip64 fields
// with -fz; such archives are valid and install (tests/data/mods/make.sh made them). The
// installer's own checks still hold for them.
TEST_F(State_SaveMenuTest, ArchivesThatZipWritesStreamingOrWithZip64Install) {
  const std::string data = std::string(EV_SOURCE_DIR) + "/tests/data/mods/";
  for (const char* name : {"descriptors.zip", "streamed.zip", "zip64.zip"}) {
    SCOPED_TRACE(name);
    // Each archive unpacks to the same MyMod folder. Without emptying the mods folder, the second
    // pass would stop at "mod_exists" and never reach the unpacking.
    fs::remove_all(mods);
    fs::create_directories(mods);
    controller->setVariable("error", std::string());
    auto installed = menu->unzipMod(data + name);
    ASSERT_TRUE(installed) << var("error");
    EXPECT_EQ(readFile(mods / "MyMod/xml/a.xml"), "<a/>\n");
    EXPECT_EQ(tree(mods), (std::vector<std::string>{"MyMod", "MyMod/settings.xml", "MyMod/xml",
                                                    "MyMod/xml/a.xml"}));
  }
  fs::remove_all(mods);
  fs::create_directories(mods);
  // Two entries that unpack to one file are refused in a streamed archive just as in the handmade
  // ones, so accepting data descriptors does not skip that check.
  EXPECT_FALSE(menu->unzipMod(data + "streamed-twins.zip"));
  EXPECT_EQ(var("error"), "unzip");
  EXPECT_TRUE(tree(mods).empty());
}

// An install killed midway leaves its staging folder; the next reading of the mods folder takes
// it away, but not one a live install is working in.
TEST_F(State_SaveMenuTest, StagingFoldersLeftByKilledInstallsAreSwept) {
  fs::create_directories(mods / ".install-Ab12Cd/MyMod/xml");
  std::ofstream(mods / ".install-Ab12Cd/MyMod/settings.xml") << settingsFor("EV1");
  // Held open across the install to play a second one still at work. It uses the same prefix as
  // the abandoned folder, so the sweep cannot tell the two apart by that prefix alone. Were this
  // object destroyed earlier, the folder would no longer count as in use.
  vellum::core::DurableFile::WorkFolder live(mods.string(), UU::MOD_STAGING_PREFIX);
  ASSERT_FALSE(live.path().empty());
  const std::string liveName = fs::path(live.path()).filename().string();
  ASSERT_TRUE(menu->unzipMod(zip(goodMod())));
  // Only the live folder and the new mod remain; .install-Ab12Cd is gone with its contents. The
  // live folder is listed first because '.' sorts before 'M'.
  EXPECT_EQ(tree(mods), (std::vector<std::string>{liveName, "MyMod", "MyMod/icon.png",
                                                  "MyMod/settings.xml", "MyMod/xml",
                                                  "MyMod/xml/a.xml"}));
  fs::remove_all(live.path());
}

TEST_F(State_SaveMenuTest, ATakenNameIsNeverMergedInto) {
  // The folder holds no settings.xml and so is no mod, yet its name alone is enough to refuse the
  // install. The player's own file must come through untouched, and nothing from the archive may
  // appear beside it.
  fs::create_directories(mods / "MyMod");
  std::ofstream(mods / "MyMod/own.txt") << "mine";
  EXPECT_FALSE(menu->unzipMod(zip(goodMod())));
  EXPECT_EQ(var("error"), "mod_exists");
  EXPECT_EQ(tree(mods), (std::vector<std::string>{"MyMod", "MyMod/own.txt"}));
}

TEST_F(State_SaveMenuTest, DesktopSideFilesOfAnArchiveAreLeftOut) {
  // The __MACOSX entry comes first and would count as a second top folder, which is refused
  // elsewhere with "unzip". The install succeeding shows that such entries are dropped before the
  // single-folder rule is applied. The "._" file inside MyMod is left out as well.
  auto installed = menu->unzipMod(zip(handArchive({{"__MACOSX/MyMod/._settings.xml", "junk"},
                                                   {"MyMod/settings.xml", settingsFor("EV1")},
                                                   {"MyMod/._a.xml", "junk"}})));
  ASSERT_TRUE(installed);
  EXPECT_EQ(tree(mods), (std::vector<std::string>{"MyMod", "MyMod/settings.xml"}));
}

TEST_F(State_SaveMenuTest, SelectZipAnswersFromTheChooser) {
  std::string path = zip(goodMod());
  std::vector<std::string> asked;
  loom::ui::FileDialog::setChooser([&](loom::ui::FileDialogType type, const std::string& filter,
                                       const std::string& start, const std::string& title) {
    EXPECT_EQ(type, loom::ui::FileDialogType::OPEN);
    // The three arguments are joined with bars, so "zip,*||" reads as the filter "zip,*" with an
    // empty start folder and an empty title.
    asked.push_back(filter + "|" + start + "|" + title);
    return std::optional<std::string>(path);
  });
  menu->getEvent("colloquy", nullptr, Dynamic("select_zip"));
  EXPECT_EQ(asked, (std::vector<std::string>{"zip,*||"}));
  EXPECT_EQ(var("string_choice"), path);
  EXPECT_EQ(var("unzip_path"), mods.string() + "/MyMod/");
  EXPECT_EQ(controller->runs, 2) << "proceed, then run on after the install";

  // The default chooser cancels: an empty choice, and the tree goes on.
  loom::ui::FileDialog::setChooser(nullptr);
  // Cancelling adds one run where an install adds two, taking the count from 2 to 3. The dialogue
  // must be resumed here too, or it would stay paused after a cancelled chooser.
  menu->onSelectZip();
  EXPECT_EQ(var("string_choice"), "");
  EXPECT_EQ(controller->runs, 3);
}

// ---- explore and unload

TEST_F(State_SaveMenuTest, ExploreOpensAFolderThatExistsInsideTheGamesFolders) {
  std::vector<std::string> opened;
  vellum::Lib::setURLOpener([&](const std::string& arg) {
    opened.push_back(arg);
    return true;
  });
  fs::create_directories(mods / "MyMod");
  ::testing::internal::CaptureStdout();
  // Four locations are tried and one opens. The empty string names nothing, "none" does not exist,
  // and root does exist but lies outside the game's folders; only mods/MyMod passes both
  // conditions.
  for (const std::string& location :
       {std::string(), (mods / "none").string(), root.string(), (mods / "MyMod").string()}) {
    controller->setVariable("location", location);
    menu->getEvent("colloquy", nullptr, Dynamic("explore"));
  }
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(opened, (std::vector<std::string>{(mods / "MyMod").string()}));
}

// A folder the desktop does not show (no display, no file browser) is said on screen with where
// it is, for the save folder's Folder and a dialogue's explore alike; one shown asks nothing.
// Folder printed "open ..." and showed nothing.
TEST_F(State_SaveMenuTest, FolderAndExploreSayOnScreenWhenTheDesktopShowsNoFolder) {
  fs::create_directories(mods / "MyMod");
  fs::create_directories(UU::fetchPath("save"));
  struct Press {
    const char* name;
    std::string folder;
    std::function<void()> press;
  };
  // Both ways of showing a folder, each with the path its popup has to name. The explore entry
  // sets "location" within its press, as the event takes the folder from that variable.
  const Press presses[] = {
      {"Folder", UU::fetchPath("save"), [this] { menu->onPressConfig(); }},
      {"explore", (mods / "MyMod").string(),
       [this] {
         controller->setVariable("location", (mods / "MyMod").string());
         menu->getEvent("colloquy", nullptr, Dynamic("explore"));
       }},
  };
  for (bool shown : {true, false})
    for (const Press& p : presses) {
      SCOPED_TRACE(std::string(p.name) + (shown ? ", shown" : ", not shown"));
      // Closes whatever the previous round left open. Without this, an old popup could pass for
      // the answer to the present press.
      menu->openSubState(nullptr);
      vellum::Lib::setURLOpener([shown](const std::string&) { return shown; });
      ::testing::internal::CaptureStdout();
      p.press();
      ::testing::internal::GetCapturedStdout();
      auto popup = vellum::core::cast<Popup_Confirmation>(menu->popup());
      if (shown) {
        EXPECT_FALSE(popup) << "nothing to tell";
        continue;
      }
      ASSERT_TRUE(popup) << "said on screen";
      EXPECT_EQ(popup->_event_code, Popup_Confirmation::FOLDER_NOT_SHOWN_EVENT);
      EXPECT_EQ(popup->_title, UU::sysTxt("$UI_FOLDER_NOT_SHOWN"));
      EXPECT_NE(popup->_body.find(p.folder), std::string::npos) << popup->_body;
    }
}

TEST_F(State_SaveMenuTest, UnloadRestartsWithoutTheMod) {
  // "unset" marks that the restarter was not called, which an empty list could not tell from a
  // call without arguments.
  std::vector<std::string> args{"unset"};
  UU::setRestarter([&](const std::string&, const std::vector<std::string>& a) { args = a; });
  GameInfo::MOD_ID = "MyMod";
  GameInfo::MOD_IS_ACTIVE = true;
  menu->getEvent("colloquy", nullptr, Dynamic("unload_mod"));
  EXPECT_EQ(args, (std::vector<std::string>{"-nosplash"}));
  // The restart leaves a file in the app data folder besides launching with "-nosplash", so both
  // halves of the request are checked.
  EXPECT_TRUE(fs::exists(appData() + "/reboot.json"));
  // Other commands and other events do nothing.
  args = {"unset"};
  menu->getEvent("colloquy", nullptr, Dynamic("workshop"));
  menu->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"unload_mod"}));
  menu->getEvent("colloquy", nullptr, Dynamic());
  EXPECT_EQ(args, (std::vector<std::string>{"unset"}));
}

// ---- export

class State_SaveMenuExportTest : public State_SaveMenuTest {
 protected:
  void SetUp() override {
    State_SaveMenuTest::SetUp();
    auto add = [&](const std::string& id) {
      // Each asset's bytes are its own id, so reading an exported file tells which asset it was
      // copied from.
      library->entries[id] = {"BINARY", std::vector<uint8_t>(id.begin(), id.end()), ""};
    };
    for (const char* id :
         {"assets/audio/music/a.ogg", "assets/audio/music/b.ogg", "assets/xml/options/pc.xml",
          "kite/sounds/assets/audio/music/c.ogg", "assets/audio/music/../../../../escape.ogg"})
      add(id);
    // The manager is a global, so the old one is kept for TearDown. A fresh one holds no timers of
    // earlier tests, and a call to update() then advances this export alone.
    oldManager = kite::util::KtTimer::manager;
    kite::util::KtTimer::manager = make<kite::util::KtTimerManager>();
    // A clock that stands still, so a batch ends by its count and not by a slow machine.
    vellum::Lib::setTimerSource([] { return int64_t(0); });
  }
  void TearDown() override {
    vellum::Lib::setTimerSource(nullptr);
    kite::util::KtTimer::manager = oldManager;
    State_SaveMenuTest::TearDown();
  }
  void exportMod() {
    menu->getEvent("colloquy", nullptr, Dynamic("export_mod"));
  }
  Ref<kite::util::KtTimerManager> oldManager;
};

TEST_F(State_SaveMenuExportTest, MusicOnlyCopiesTheMusicAndReportsEachFile) {
  controller->setVariable("new_mod_name", std::string("My New_Mod-2"));
  controller->setVariable("export_music", true);
  // Opened by hand because exportMod() sends only the event; without a popup on show, the check
  // that finishing closes it would pass for nothing.
  menu->openSubState(make<Popup_Progress>());
  exportMod();
  fs::path d = mods / "My New_Mod-2";
  EXPECT_EQ(tree(d), (std::vector<std::string>{"audio", "audio/music", "audio/music/a.ogg",
                                               "audio/music/b.ogg", "icon.png", "settings.xml"}));
  EXPECT_EQ(readFile(d / "audio/music/a.ogg"), "assets/audio/music/a.ogg")
      << "copied through the asset library";
  // Stripped of "assets/", the climbing id would lead from the mod's audio/music up four levels:
  // audio, the mod, mods, root. Hence root/escape.ogg is looked for, and the mods folder as well.
  EXPECT_FALSE(fs::exists(root / "escape.ogg"));
  EXPECT_FALSE(fs::exists(mods / "escape.ogg"));
  const std::string text = "$DATA_DUMP_MUSIC";
  // Three files are reported although only two are written, so an asset that is passed over still
  // counts towards the total. A report carries the number done before it: 0, 1 and 2 of 3, never 3
  // of 3.
  EXPECT_EQ(menu->progress, (std::vector<Progress>{
                                {text, 0, 3, 0.0}, {text, 1, 3, 1.0 / 3}, {text, 2, 3, 2.0 / 3}}));
  EXPECT_EQ(menu->finished, 1);
  EXPECT_FALSE(menu->popup()) << "the progress popup is closed";
  EXPECT_EQ(controller->runs, 1);
  EXPECT_EQ(menu->churnTasks, (std::vector<std::string>{"music"}));
}

TEST_F(State_SaveMenuExportTest, AnEmptyNameMakesUntitledWithItsSettingsAndIcon) {
  // The icon's colour comes from the engine's generator: the same seed draws it again.
  kite::KtG::random->set_initialSeed(4242);
  // A second generator is used so that working out the expected colour does not advance the
  // engine's own. The match depends on the icon's colour being the first draw after seeding. The
  // OR sets the alpha byte, making the colour opaque.
  auto again = make<kite::math::KtRandom>();
  again->set_initialSeed(4242);
  const uint32_t expected = static_cast<uint32_t>(again->color()) | 0xFF000000u;
  // The day of writing as a calendar reads it (December is 12), taken on either side of the
  // export should a day end meanwhile.
  const auto today = [] {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so December is 11 + 1 = 12. to_string adds no
    // leading zeros: the fifth of March ends in "-3-5", and the settings file has to write its
    // numbers the same way to match.
    return std::to_string(local.tm_year + 1900) + "-" + std::to_string(local.tm_mon + 1) + "-" +
           std::to_string(local.tm_mday);
  };
  const std::string before = today();
  exportMod();
  const std::string after = today();
  EXPECT_EQ(var("new_mod_name"), "untitled");
  fs::path d = mods / "untitled";
  auto settings = UU::getModSettings((d / "settings.xml").string());
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings.element("mod").attribute("id"), "UNTITLED");
  EXPECT_EQ(settings.element("title").attribute("value"), "Untitled");
  const auto date = settings.element("creation_date");
  const std::string written = date.attribute("year") + "-" + date.attribute("month") + "-" +
                              date.attribute("day");
  EXPECT_TRUE(written == before || written == after) << written << ", written on " << before;
  auto icon = vellum::display::BitmapData::fromFile((d / "icon.png").string());
  ASSERT_EQ(icon->width(), 512);
  ASSERT_EQ(icon->height(), 512);
  // ASSERT stops at the first wrong pixel; an EXPECT could print up to 512 * 512 = 262,144
  // failures.
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x)
      ASSERT_EQ(icon->getPixel32(x, y), expected) << "one opaque colour; " << x << "," << y;
  EXPECT_TRUE(menu->churnTasks.empty());
  EXPECT_EQ(menu->finished, 1) << "nothing chosen: the export ends at once";
}

TEST_F(State_SaveMenuExportTest, NamesThatAreNotOneSafeFolderAreRefused) {
  // Between them the names hold separators, dots, a non-ASCII letter, a control character and one
  // character too many. The limit is tested from both sides: 65 letters are refused here and 64
  // accepted below. Spaces, underscores, hyphens and digits are fine, as "My New_Mod-2" shows in
  // the music test.
  for (const std::string& name : {std::string("../up"), std::string("a/b"), std::string("a\\b"),
                                  std::string("x.y"), std::string(".."), std::string(65, 'a'),
                                  std::string("caf\xc3\xa9"), std::string("tab\t")}) {
    controller->setVariable("error", std::string());
    controller->setVariable("new_mod_name", name);
    exportMod();
    EXPECT_EQ(var("error"), "mod_bad") << name;
  }
  EXPECT_TRUE(tree(mods).empty());
  EXPECT_FALSE(fs::exists(root / "up"));
  EXPECT_TRUE(State_SaveMenu::isExportName(std::string(64, 'a')));
}

TEST_F(State_SaveMenuExportTest, AnExistingModIsNotOverwritten) {
  fs::create_directories(mods / "Taken");
  std::ofstream(mods / "Taken/settings.xml") << "old";
  controller->setVariable("new_mod_name", std::string("Taken"));
  // Music is switched on so that there would be files to copy; the folder still holding only its
  // old settings.xml shows that the export stopped before writing anything.
  controller->setVariable("export_music", true);
  exportMod();
  EXPECT_EQ(var("error"), "mod_exists");
  EXPECT_EQ(tree(mods / "Taken"), (std::vector<std::string>{"settings.xml"}));
  EXPECT_EQ(readFile(mods / "Taken/settings.xml"), "old");
}

TEST_F(State_SaveMenuExportTest, AnEmptyCategoryReportsNoneOfNone) {
  controller->setVariable("export_maps", true);
  // A string "true" selects a category just as the boolean on the line before does.
  controller->setVariable("export_sfx", std::string("true"));
  exportMod();
  EXPECT_EQ(menu->churnTasks, (std::vector<std::string>{"maps", "sfx"}));
  // With no files the fraction is a plain 0.0. Dividing 0 by 0 would give NaN, which fails this
  // comparison and would reach the progress display.
  EXPECT_EQ(menu->progress,
            (std::vector<Progress>{{"$DATA_DUMP_MAPS", 0, 0, 0.0}, {"$DATA_DUMP_SFX", 0, 0, 0.0}}));
  EXPECT_EQ(menu->finished, 1);
}

TEST_F(State_SaveMenuExportTest, BatchesWaitForTheNextFrameAndStopWhenCancelled) {
  // With 250 files and 101 to a full frame, the export needs more than one batch: 101, then 202,
  // then the remaining 48. The first batch runs inside exportMod() itself, before any update of
  // the timer manager.
  for (int i = 0; i < 250; ++i) {
    std::string id = "assets/audio/sfx/s" + std::to_string(i) + ".ogg";
    library->entries[id] = {"BINARY", {1, 2, 3}, ""};
  }
  controller->setVariable("export_sfx", true);
  exportMod();
  // One file and then at most BATCH_LIMIT more in a frame.
  EXPECT_EQ(menu->progress.size(), 101u);
  EXPECT_EQ(menu->progress.back().done, 100);
  EXPECT_EQ(menu->finished, 0);
  kite::util::KtTimer::manager->update(0.016);
  EXPECT_GT(menu->progress.size(), 101u) << "the next frame goes on";
  kite::util::KtTimer::manager->update(0.016);
  kite::util::KtTimer::manager->update(0.016);
  EXPECT_EQ(menu->progress.size(), 250u);
  EXPECT_EQ(menu->finished, 1);
  EXPECT_EQ(tree(mods / "untitled" / "audio" / "sfx").size(), 250u);

  // Cancelled between frames: no further file, and the export does not reach its end.
  fs::remove_all(mods / "untitled");
  menu->progress.clear();
  menu->finished = 0;
  exportMod();
  ASSERT_EQ(menu->progress.size(), 101u);
  menu->progressCanceled = true;
  kite::util::KtTimer::manager->update(0.016);
  kite::util::KtTimer::manager->update(0.016);
  EXPECT_EQ(menu->progress.size(), 101u);
  EXPECT_EQ(menu->finished, 0);
  // Cancelling keeps what was already copied: the 101 files of the first batch stay on disk, and
  // finishProgress is not called.
  EXPECT_EQ(tree(mods / "untitled" / "audio" / "sfx").size(), 101u);
}

TEST_F(State_SaveMenuExportTest, ASlowFileEndsTheFramesBatch) {
  int64_t now = 0;
  // Any two readings lie at least 11 ms apart, so the 10 ms allowance is used up after the first
  // file whatever its size. The default clock is put back before the next update, which then takes
  // the remaining four in one batch.
  vellum::Lib::setTimerSource([&] { return now += 11; });  // every reading 11 ms later
  for (int i = 0; i < 5; ++i)
    library->entries["assets/audio/sfx/s" + std::to_string(i) + ".ogg"] = {"BINARY", {1}, ""};
  controller->setVariable("export_sfx", true);
  exportMod();
  vellum::Lib::setTimerSource(nullptr);
  EXPECT_EQ(menu->progress.size(), 1u) << "a file of more than 10 ms waits for the next frame";
  kite::util::KtTimer::manager->update(0.016);
  EXPECT_EQ(menu->progress.size(), 5u);
  EXPECT_EQ(menu->finished, 1);
}

// ---- the mods dialogue

TEST(State_SaveMenuText, LocationsWrapAtThirtyCharactersAfterTheirPart) {
  const std::string x27(27, 'x'), x28(28, 'x');
  // A part is added with its slash, and the line breaks once it holds 30 characters or more. "/" +
  // 27 + "/" makes 29, so "y/" still joins and brings it to 31; with 28 the line is exactly 30 and
  // breaks before "y/". A leading empty part yields the first slash, while the empty part within
  // "a//b" is dropped. Two line breaks go in front and one at the end.
  const std::pair<std::string, std::string> cases[] = {
      {"/a/bb", "\n\n/a/bb/\n"},
      // 29 characters take the next part too; 30 end the line.
      {"/" + x27 + "/y/z", "\n\n/" + x27 + "/y/\nz/\n"},
      {"/" + x28 + "/y", "\n\n/" + x28 + "/\ny/\n"},
      // The last part ending a line leaves an empty last line.
      {"/" + x28, "\n\n/" + x28 + "/\n\n"},
      {"a//b", "\n\na/b/\n"},
      {"", "\n\n/\n"},
  };
  for (const auto& [location, wrapped] : cases)
    EXPECT_EQ(State_SaveMenu::wrapLocation(location, "/"), wrapped) << location;
}

class State_SaveMenuModsTest : public State_SaveMenuTest {
 protected:
  void SetUp() override {
    State_SaveMenuTest::SetUp();
    hub->LOCALE_DATA = make<LexiconEx>();
    hub->LOCALE_DATA->init("en-US", nullptr, true, true);
    menu->mc = nullptr;
    vellum::Lib::setURLOpener([this](const std::string& arg) {
      opened.push_back(arg);
      return true;
    });
  }
  Ref<Popup_Confirmation> popup() { return std::dynamic_pointer_cast<Popup_Confirmation>(menu->popup()); }
  // The open popup's answer, as its close hands it to the screen.
  void answer(const Dynamic& data) {
    // The reference keeps the popup alive while getEvent puts the next one in its place. Nothing
    // here closes a popup, so after an answer that leads nowhere the old one is still shown. The
    // ASSERT leaves only this helper, not the calling test.
    auto p = popup();
    ASSERT_TRUE(p);
    menu->getEvent(p->_event_code, p, data, Dynamic::array({Dynamic()}));
  }
  bool ended() { return menu->mc->currentNode == -1; }
  std::string var(const std::string& name) { return menu->mc->getVariable(name).toString(); }
  std::vector<std::string> opened;
};

TEST_F(State_SaveMenuModsTest, TheMenuOffersTheFourActionsAndItsCancelEndsTheTalk) {
  menu->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"mods"}));
  auto radios = std::dynamic_pointer_cast<Popup_Radios>(menu->popup());
  ASSERT_TRUE(radios);
  EXPECT_EQ(radios->_title, "Mods");
  EXPECT_EQ(radios->choices, (std::vector<std::string>{"install", "export", "browse", "unload"}));
  EXPECT_EQ(radios->_affirm, "Okay");
  EXPECT_EQ(var("mod_loaded"), "false");
  answer(Dynamic("cancel"));
  EXPECT_EQ(popup(), radios) << "nothing follows a cancel";
  EXPECT_FALSE(ended());
  // The menu again: the runner and its project stay, the variables are set anew.
  auto runner = menu->mc;
  menu->onPressMods();
  EXPECT_EQ(menu->mc, runner);
  EXPECT_NE(popup(), radios);
}

TEST_F(State_SaveMenuModsTest, ExportAsksNameAndPartsThenShowsTheFolderAndOpensIt) {
  menu->onPressMods();
  answer(Dynamic("export"));
  auto input = std::dynamic_pointer_cast<Popup_InputText>(menu->popup());
  ASSERT_TRUE(input);
  EXPECT_EQ(menu->tempVarName, "new_mod_name");
  answer(Dynamic("My Mod"));
  auto boxes = std::dynamic_pointer_cast<Popup_Checkboxes>(menu->popup());
  ASSERT_TRUE(boxes);
  EXPECT_EQ(boxes->choices, (std::vector<std::string>{"export_data", "export_maps",
                                                      "export_sprites", "export_music"}));
  EXPECT_EQ(boxes->selected, (std::vector<std::string>{"export_data"}));
  // Mimics what the checkbox popup hands back: one name and value record per choice. All are
  // false, even the preselected export_data, so the export has no files to copy and finishes
  // without a frame being stepped.
  auto records = Dynamic::array();
  for (const auto& id : boxes->choices) {
    auto r = Dynamic::map();
    r->set("name", id);
    r->set("value", false);
    records->push_back(Dynamic(r));
  }
  // Nothing to copy: the export ends inside the set node's event, and the progress popup it
  // would show gives way to the result at once.
  answer(Dynamic(records));
  EXPECT_TRUE(fs::exists(mods / "My Mod" / "settings.xml"));
  auto done = popup();
  ASSERT_TRUE(done);
  EXPECT_EQ(done->_title, "Mod exported");
  const std::string folder = (mods / "My Mod").string();
  EXPECT_EQ(var("location"), folder);
  EXPECT_EQ(done->_body, "\nThe new mod is in" + State_SaveMenu::wrapLocation(folder, "/"));
  answer(Dynamic("okay"));
  ASSERT_TRUE(popup());
  EXPECT_EQ(popup()->_affirm_code, "yes");
  answer(Dynamic("yes"));
  EXPECT_TRUE(ended());
  // The folder opened is the plain path in "location", not the wrapped text shown in the body.
  EXPECT_EQ(opened, (std::vector<std::string>{folder}));

  // The same name again: the folder holds a mod, and the error is told.
  menu->onPressMods();
  answer(Dynamic("export"));
  answer(Dynamic("My Mod"));
  // The same records can be sent again. The refusal comes from the folder the first round left
  // behind, and it leads to the error's own popup instead of the export result.
  answer(Dynamic(records));
  EXPECT_EQ(popup()->_title, "Not exported");
  EXPECT_EQ(popup()->_body, "A mod of that name is installed already.");
}

TEST_F(State_SaveMenuModsTest, InstallGoesFromTheChooserToTheInstalledFolder) {
  std::string path = zip(goodMod());
  loom::ui::FileDialog::setChooser(
      [&](loom::ui::FileDialogType, const std::string&, const std::string&, const std::string&) {
        return std::optional<std::string>(path);
      });
  menu->onPressMods();
  answer(Dynamic("install"));
  auto done = popup();
  ASSERT_TRUE(done);
  EXPECT_EQ(done->_title, "Mod installed");
  EXPECT_EQ(var("location"), mods.string() + "/MyMod/");
  // The body breaks the path into lines after a folder wherever its length says: the whole
  // path is read with the breaks taken out.
  std::string unwrapped = done->_body;
  // Where the breaks fall depends on the length of the temporary root, which differs between
  // machines, so they are removed before searching for the path.
  unwrapped.erase(std::remove(unwrapped.begin(), unwrapped.end(), '\n'), unwrapped.end());
  EXPECT_NE(unwrapped.find(mods.string() + "/MyMod/"), std::string::npos) << done->_body;
  answer(Dynamic("okay"));
  answer(Dynamic("no"));
  EXPECT_TRUE(ended());
  EXPECT_TRUE(opened.empty());

  // Installed already: the error's text.
  menu->onPressMods();
  answer(Dynamic("install"));
  EXPECT_EQ(popup()->_body, "A mod of that name is installed already.");

  // A cancelled chooser ends the talk.
  loom::ui::FileDialog::setChooser(nullptr);
  menu->onPressMods();
  answer(Dynamic("install"));
  EXPECT_TRUE(ended());
}

TEST_F(State_SaveMenuModsTest, UnloadAsksOnlyWhenAModRunsAndBrowseListsTheMods) {
  std::vector<std::string> args{"unset"};
  UU::setRestarter([&](const std::string&, const std::vector<std::string>& a) { args = a; });
  menu->onPressMods();
  // This first round relies on no mod being active yet. It leads to a notice whose only answer
  // ends the dialogue, without asking to confirm a restart.
  answer(Dynamic("unload"));
  EXPECT_EQ(popup()->_title, "No mod is active");
  answer(Dynamic("okay"));
  EXPECT_TRUE(ended());

  GameInfo::MOD_ID = "MyMod";
  GameInfo::MOD_IS_ACTIVE = true;
  menu->onPressMods();
  answer(Dynamic("unload"));
  EXPECT_EQ(popup()->_title, "Unload the mod?");
  answer(Dynamic("no"));
  // Still "unset" after a "no": the restarter is reached through the "yes" of the next round
  // alone.
  EXPECT_EQ(args, (std::vector<std::string>{"unset"}));
  menu->onPressMods();
  answer(Dynamic("unload"));
  answer(Dynamic("yes"));
  EXPECT_EQ(args, (std::vector<std::string>{"-nosplash"}));

  menu->onPressMods();
  answer(Dynamic("browse"));
  ASSERT_TRUE(popup());
  EXPECT_EQ(popup()->_event_code, "confirm_colloquy_browse");
  EXPECT_EQ(popup()->_title, "My mods");
  answer(Dynamic("cancel"));
  EXPECT_TRUE(ended()) << "the list's answer ends the talk";
}

// Checks the placeholders in a body text. An error fills <ERROR> and leaves <LOCATION> as it
// stands; without one, <LOCATION> takes unzip_path for install_complete and the mods folder plus
// new_mod_name for export_complete. With no path, or at another node, the text stays as written. A
// filled location also puts a line break in front of the body: "At<LOCATION>" with /a/bb becomes
// "\nAt\n\n/a/bb/\n".
TEST_F(State_SaveMenuModsTest, BodiesFillTheErrorFirstAndTheLocationOfTheirNode) {
  menu->onPressMods();
  struct Case {
    const char* node;
    const char* error;
    const char* unzip;
    const char* body;
    std::string shown;
  };
  const std::string exported = mods.string() + "/Named";
  const Case cases[] = {
      {"install_complete", "mod_bad", "/a/bb", "<ERROR> at <LOCATION>",
       "This is no mod of this game. at <LOCATION>"},
      {"install_complete", "", "/a/bb", "At<LOCATION>", "\nAt\n\n/a/bb/\n"},
      {"install_complete", "", "", "At<LOCATION>", "At<LOCATION>"},
      {"export_complete", "", "", "In<LOCATION>",
       "\nIn" + State_SaveMenu::wrapLocation(exported, "/")},
      {"menu", "", "/a/bb", "At<LOCATION>", "At<LOCATION>"},
      {"install_complete", "", "/a/bb", "Plain", "Plain"},
  };
  menu->mc->setVariable("new_mod_name", std::string("Named"));
  for (const auto& c : cases) {
    menu->mc->setVariable("error", std::string(c.error));
    menu->mc->setVariable("unzip_path", std::string(c.unzip));
    EXPECT_EQ(menu->fixBodyString(c.node, c.body), c.shown) << c.node << " " << c.body;
    // Titles pass through unchanged, placeholders included, whatever the node or the variables
    // hold.
    EXPECT_EQ(menu->fixTitleString(c.node, c.body), c.body);
  }
  // The export case was the last to fill a location. The two cases after it, a node without one
  // and a text without the placeholder, must leave the variable alone although unzip_path was set.
  EXPECT_EQ(var("location"), exported);
}

}  // namespace
}  // namespace com::corvanta::vexil
