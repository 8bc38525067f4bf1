// The game's start-up on a temporary user folder: the fourteen tasks a frame each, the folder,
// language and option files, the command-line overrides, the restart hand-over, the language
// chooser and the road to the title.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include "kite/KtG.h"
#include "kite/addons/transition/KtTransitionableState.h"
#include "kite/addons/transition/TransitionData.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/editors/EntityGraphics.h"
#include "loom/crash/CrashReporter.h"
#include "vellum/core/BackgroundWriter.h"
#include "vellum/core/DurableFile.h"
#include "vellum/events/KeyboardEvent.h"
#include "vellum/system/Capabilities.h"
#include "vexil/StartUpFixture.h"
#include "vexil/app/CrashReporterVEXIL.h"
#include "vexil/app/StateError.h"
#include "vexil/data/GameSessionData.h"
#include "vexil/app/GameInput.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/HandState.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/enums/GameState.h"
#include "vexil/enums/GameStates.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/screens/ScreenFlow.h"
#include "vexil/screens/State_BattlePreLoad.h"
#include "vexil/screens/State_Init.h"
#include "vexil/screens/State_InitReplay.h"
#include "vexil/screens/State_LoadGame.h"
#include "vexil/screens/State_SaveMenu.h"
#include "vexil/screens/State_Title.h"
#include "vexil/ui/Popup_Localization.h"
#include "vexil/util/KeptFiles.h"
#include "vexil/util/LexiconEx.h"
#include "vexil/util/SoundManager.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {
namespace {

namespace fs = std::filesystem;
using kite::KtG;
using kite::addons::transition::KtTransitionableState;
using vellum::core::cast;
using vellum::core::Ref;

class StartUpTest : public testing::StartUpFixture {
 protected:
  Ref<State_Init> init() { return cast<State_Init>(KtG::get_state()); }
  std::string info() {
    auto s = init();
    return s && s->_info ? s->_info->text : std::string("?");
  }
  Ref<OptionsData> options() { return OmniData::OMNI->options; }
  std::string file(const std::string& name) {
    return OmniData::OMNI->crashReporter->session.files[name];
  }
  // A start with the high-definition sprites, stepped to the baking screen.
  void startInHighDefinitionUntilTheBake() {
    write(saves() + "options.xml",
          "<data><video><graphics><sprites value=\"hd\"/></graphics></video></data>");
    haveLocale();
    run({"-window", "800x600"});
    ASSERT_GE(stepUntil<State_LoadGame>(), 0);
  }
};

TEST_F(StartUpTest, TheFourteenTasksRunOnFramesTwoToFifteenThenThePreloadTakesOver) {
  haveLocale();
  run();
  ASSERT_GE(stepUntil<State_Init>(), 0);
  // Frame 1, the screen's first update, starts the runner: no task yet.
  auto screen = init();
  if (!screen->_loop->started) step();
  ASSERT_TRUE(screen->_loop->started);
  EXPECT_EQ(screen->_task_progress, 0);
  EXPECT_EQ(info(), "");
  std::vector<std::string> texts;
  for (int frame = 2; frame <= 15; ++frame) {
    step();
    ASSERT_EQ(KtG::get_state(), screen) << "frame " << frame;
    EXPECT_EQ(screen->_task_progress, frame - 1) << "frame " << frame;
    texts.push_back(info());
  }
  EXPECT_EQ(texts[2], "3 / 14 tasks complete");
  EXPECT_EQ(texts[13], "14 / 14 tasks complete");
  auto hub = screen->_omni;
  EXPECT_EQ(OmniData::OMNI, hub);
  EXPECT_EQ(hub->current_os, "linux");
  EXPECT_TRUE(hub->list_tips && hub->GRAPHICS && hub->achievementChecker && hub->actionManager);
  EXPECT_TRUE(hub->factory_defender && hub->factory_enemy && hub->factory_effect);
  EXPECT_FALSE(KtG::autoPause);
  step();
  EXPECT_NE(cast<State_BattlePreLoad>(KtG::get_state()), nullptr)
      << "the switch takes effect next: the first start measures";
  ASSERT_GE(stepUntil<State_Title>(20), 0) << "with a locale set, the timer leads on";
  EXPECT_GE(screen->promptCalls, 1);
  EXPECT_FALSE(screen->_promptLocale()) << "only the first call acts";
}

TEST_F(StartUpTest, TheCrashReportGetsTheSlotsAndTheCapabilitiesText) {
  write(saves() + "SAVE_SLOT_2.evg", "<data>two</data>");
  haveLocale();
  run();
  stepUntil<State_LoadGame>();
  EXPECT_EQ(file("SAVE_SLOT_1.evg"), "");
  EXPECT_EQ(file("SAVE_SLOT_2.evg"), "<data>two</data>");
  const std::string caps = file("capabilities.txt");
  EXPECT_EQ(caps, State_Init::capabilitiesText());
  std::vector<std::string> lines;
  std::stringstream in(caps);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "language: " + vellum::system::Capabilities::get_language());
  EXPECT_EQ(lines[1].rfind("screenDPI: ", 0), 0u);
  EXPECT_EQ(lines[2], "pixelAspectRatio: 1");
  EXPECT_EQ(lines[3], "screenResolutionX: " + std::to_string(UU::getScreenResolutionX()));
  EXPECT_EQ(lines[4], "screenResolutionY: " + std::to_string(UU::getScreenResolutionY()));
  EXPECT_EQ(lines[5], "screenResolutions: unknown");
  EXPECT_EQ(caps.back(), '\n');
  EXPECT_FALSE(fs::exists(saves() + "capabilities.txt")) << "a text of the report, no file";
}

TEST_F(StartUpTest, AFirstStartMakesTheFoldersAndFilesAndAsksForALanguage) {
  run();
  ASSERT_GE(stepUntil<State_LoadGame>(), 0);
  const std::string paths = read(appData() + "/paths.xml");
  // Relative to the user folder, so a copy or a move of it keeps its own folders.
  EXPECT_NE(paths.find("value=\"%APPDATA_GAME%/saves/\""), std::string::npos) << paths;
  EXPECT_NE(paths.find("value=\"%APPDATA_GAME%/mods\""), std::string::npos) << paths;
  EXPECT_EQ(paths.find(appData()), std::string::npos) << paths;
  EXPECT_EQ(OmniData::OMNI->paths->getString("save"), saves()) << "in force: the folder itself";
  EXPECT_FALSE(written(saves() + "locale.xml")) << "none until a language is chosen";
  EXPECT_TRUE(written(saves() + "options.xml"));
  EXPECT_TRUE(options()->isNew);
  EXPECT_EQ(OmniData::OMNI->crashReporter->path, appData()) << "no folder read from a file";
  EXPECT_EQ(file("paths.xml"), "");
  // The chooser opens over the baking screen once it is done, and leads on when confirmed.
  for (int i = 0; i < 5; ++i) step();
  auto chooser = cast<Popup_Localization>(KtG::get_state()->subState);
  ASSERT_NE(chooser, nullptr);
  for (int i = 0; i < 30; ++i) step();
  EXPECT_NE(cast<State_LoadGame>(KtG::get_state()), nullptr) << "no timer goes on by itself";
  // The sample's languages, the loaded one chosen.
  EXPECT_EQ(chooser->locales, (std::vector<std::string>{"en-US", "fr-FR", "eo"}));
  EXPECT_EQ(chooser->chosenLocale, "en-US");
  chooser->getEvent("click_button", nullptr, vellum::core::Dynamic(),
                    vellum::core::Dynamic::array({vellum::core::Dynamic(std::string("affirm"))}));
  ASSERT_GE(stepUntil<State_Title>(5), 0);
  EXPECT_NE(read(saves() + "locale.xml").find("en-US"), std::string::npos);
}

// The first start's two files are durable writes: each would hold its frame up on the disk.
TEST_F(StartUpTest, AFirstStartWritesItsFilesBehindTheFrame) {
  // The writer is held busy; it lets go by itself should a frame wait for it, so a fault
  // fails the test rather than hanging it.
  run();
  std::promise<void> gate;
  auto held = gate.get_future().share();
  vellum::core::BackgroundWriter::put("gate", [held] {
    held.wait_for(std::chrono::seconds(5));
    return true;
  });
  ASSERT_GE(stepUntil<State_Init>(), 0);
  auto screen = init();
  while (KtG::get_state() == screen && screen->_task_progress < 14) step();
  const std::vector<std::string> files = {appData() + "/paths.xml", saves() + "options.xml"};
  for (const auto& f : files) {
    EXPECT_TRUE(vellum::core::BackgroundWriter::pending(f)) << f << " was written in its frame";
    EXPECT_FALSE(fs::exists(f)) << f;
  }
  gate.set_value();
  for (const auto& f : files) EXPECT_EQ(read(f).rfind("<?xml", 0), 0u) << f;
}

// A removal waits for the file's queued writes, which would otherwise bring it back.
TEST_F(StartUpTest, ARemovedFileStaysRemovedWhenAWriteOfItWasQueued) {
  haveLocale();
  run();
  ASSERT_GE(stepUntil<State_Title>(40), 0);
  const std::string file = saves() + "options.xml";
  std::promise<void> gate;
  auto held = gate.get_future().share();
  vellum::core::BackgroundWriter::put("gate", [held] {
    held.wait();
    return true;
  });
  Main::saveOptions(true);
  std::thread opener([&gate] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    gate.set_value();
  });
  EXPECT_TRUE(UU::deleteFile("options.xml"));
  opener.join();
  vellum::core::BackgroundWriter::flush();
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(StartUpTest, SavedFoldersAreUsedAndAMalformedFileIsKeptBeforeTheDefaultsReplaceIt) {
  const std::string other = (root / "elsewhere").string();
  write(appData() + "/paths.xml",
        "<data><save value=\"" + other + "/\"/><mods value=\"%APPDATA_GAME%/mymods\"/></data>");
  run();
  stepUntil<State_LoadGame>();
  EXPECT_EQ(OmniData::OMNI->paths->getString("save"), other + "/");
  EXPECT_EQ(OmniData::OMNI->paths->getString("mods"), appData() + "/mymods");
  EXPECT_EQ(OmniData::OMNI->crashReporter->path, other + "/");
  EXPECT_TRUE(written(other + "/options.xml")) << "the user files go to the saved folder";
  EXPECT_NE(file("paths.xml").find("elsewhere"), std::string::npos);
  EXPECT_TRUE(traces.empty());

  // The only record of where the saves went: kept and named before the defaults replace it.
  stop();
  traces.clear();
  const std::string file = appData() + "/paths.xml";
  const std::string damaged = "<data><save value=\"" + other + "/\"/";
  write(file, damaged);
  ::testing::internal::CaptureStderr();
  run();
  stepUntil<State_LoadGame>();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(OmniData::OMNI->paths->getString("save"), saves());
  EXPECT_NE(read(file).find("%APPDATA_GAME%/saves/"), std::string::npos) << "rewritten";
  const auto copies = vellum::core::DurableFile::keptAside(file);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(read(copies[0]), damaged);
  EXPECT_NE(err.find(file + " could not be read"), std::string::npos) << err;
  EXPECT_NE(err.find(copies[0]), std::string::npos) << err;
  EXPECT_EQ(KeptFiles::takeFileNotices().size(), 1u) << "the title tells the player";
  EXPECT_TRUE(traces.empty());
}

// A settings file start-up cannot read is kept beside its place before the defaults are
// written over it; stderr names both files at once and the title screen tells the player.
TEST_F(StartUpTest, AnUnreadableOptionsFileIsKeptBeforeTheDefaultsReplaceIt) {
  const std::string good =
      "<options><audio><mute><music value=\"true\"/></mute></audio></options>";
  std::string noise;
  uint32_t x = 99;
  for (int i = 0; i < 3000; ++i) noise += static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
  // UTF-16 is read by its byte order mark: only one cut short is damage.
  auto utf16 = [](const std::string& ascii) {
    std::string out = "\xFF\xFE";
    for (char c : ascii) out += std::string{c, '\0'};
    return out;
  };
  const std::pair<const char*, std::string> damages[] = {
      {"cut short", good.substr(0, good.size() / 2)},
      {"random bytes", noise},
      {"empty", ""},
      {"NULs", std::string(5000, '\0')},
      {"20 MB", good.substr(0, good.size() - 10) + std::string(size_t{20} << 20, ' ') +
                    good.substr(good.size() - 10)},
      {"UTF-16", utf16(good.substr(0, good.size() / 2))},
      {"wrong root", "<html><body><p>not settings</p></body></html>"}};
  const std::string optionsFile = saves() + "options.xml";
  for (const auto& [kind, bytes] : damages) {
    SCOPED_TRACE(kind);
    stop();
    fs::remove_all(saves());
    write(optionsFile, bytes);
    haveLocale();
    ::testing::internal::CaptureStderr();
    run();
    stepUntil<State_LoadGame>();
    const std::string err = ::testing::internal::GetCapturedStderr();
    const auto copies = vellum::core::DurableFile::keptAside(optionsFile);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(read(copies[0]) == bytes) << "the copy is the file byte for byte";
    EXPECT_TRUE(options()->isNew);
    EXPECT_NE(read(optionsFile).find("<options>"), std::string::npos) << "the defaults written";
    EXPECT_NE(err.find(optionsFile + " could not be read"), std::string::npos) << err;
    EXPECT_NE(err.find(copies[0]), std::string::npos) << err;
    // The title screen shows it once.
    auto notices = KeptFiles::takeFileNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].file, "options.xml");
    EXPECT_EQ(notices[0].copy, fs::path(copies[0]).filename().string());
  }
  // A whole UTF-16 file is read as the settings it holds: nothing kept.
  stop();
  fs::remove_all(saves());
  write(optionsFile, utf16(good));
  haveLocale();
  run();
  stepUntil<State_LoadGame>();
  EXPECT_FALSE(options()->isNew);
  EXPECT_TRUE(options()->getBool("audio.mute.music"));
  EXPECT_TRUE(vellum::core::DurableFile::keptAside(optionsFile).empty());
  EXPECT_TRUE(KeptFiles::takeFileNotices().empty());
}

// Files written before the folders were stored relative hold absolute ones: they still read,
// are stored relative at the next write, and a folder of another user folder (the one this
// was copied or moved from) gives way to this one's with one line saying so.
TEST_F(StartUpTest, AbsoluteFoldersStillReadAndThoseOfAnotherUserFolderGiveWay) {
  write(appData() + "/paths.xml", "<data><save value=\"" + saves() + "\"/><mods value=\"" +
                                      appData() + "/mods\"/></data>");
  run();
  stepUntil<State_LoadGame>();
  EXPECT_EQ(OmniData::OMNI->paths->getString("save"), saves());
  EXPECT_TRUE(traces.empty());
  Main::saveOptions();
  const std::string stored = read(appData() + "/paths.xml");
  EXPECT_NE(stored.find("value=\"%APPDATA_GAME%/saves/\""), std::string::npos) << stored;
  EXPECT_EQ(stored.find(appData()), std::string::npos) << stored;
  EXPECT_EQ(OmniData::OMNI->paths->getString("save"), saves()) << "the folder in force is kept";

  struct Case {
    const char* what;
    bool otherThere;
  };
  for (const Case c : {Case{"copied", true}, Case{"moved", false}}) {
    stop();
    traces.clear();
    const std::string old = (root / "old" / c.what / "EmberVigil").string();
    if (c.otherThere) write(old + "/paths.xml", "<data/>");
    write(appData() + "/paths.xml",
          "<data><save value=\"" + old + "/saves/\"/><mods value=\"" + old + "/mods\"/></data>");
    run();
    stepUntil<State_LoadGame>();
    EXPECT_EQ(OmniData::OMNI->paths->getString("save"), saves()) << c.what;
    EXPECT_EQ(OmniData::OMNI->paths->getString("mods"), appData() + "/mods") << c.what;
    EXPECT_EQ(OmniData::OMNI->crashReporter->path, saves()) << c.what;
    EXPECT_TRUE(written(saves() + "options.xml")) << c.what;
    EXPECT_FALSE(written(old + "/saves/options.xml")) << c.what;
    ASSERT_EQ(traces.size(), 2u) << c.what;
    EXPECT_NE(traces[0].find(appData() + "/paths.xml: the save folder \"" + old + "/saves/\""),
              std::string::npos)
        << traces[0];
    EXPECT_NE(traces[0].find("; using \"" + saves() + "\""), std::string::npos) << traces[0];
    EXPECT_NE(traces[1].find("the mods folder"), std::string::npos) << traces[1];
  }
}

// The folders file's save folder is the path it names, ".." and all: one that is a file, cannot
// be made or cannot be written gives way to the default folder, and the player is told on
// screen; the folders file is kept aside as a damaged one and the defaults' replaces it.
TEST_F(StartUpTest, ASaveFolderThatCannotServeIsToldAndTheDefaultOneUsed) {
  const std::string afile = (root / "afile").string();
  const struct {
    const char* what;
    std::string folder;
  } cases[] = {
      {"a file", afile + "/"},
      // Read as text, this one lay inside the user folder and was never looked at.
      {"a file reached by climbing", "%APPDATA_GAME%/../../../afile/"},
      {"a file inside the user folder", "%APPDATA_GAME%/saves/SAVE_SLOT_1.evg"},
      {"below a file", afile + "/slots/"},
      {"a folder nobody can write", "%APPDATA_GAME%/../../../../../../../../../../../../proc/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    stop();
    traces.clear();
    (void)KeptFiles::takeFileNotices();
    fs::remove_all(appData());
    write(afile, "not a folder");
    write(saves() + "SAVE_SLOT_1.evg", "a file where the folder should be");
    haveLocale();
    const std::string file = appData() + "/paths.xml";
    const std::string stored = "<data><save value=\"" + c.folder + "\"/></data>";
    write(file, stored);
    const auto before = vellum::core::DurableFile::keptAside(file).size();
    ::testing::internal::CaptureStderr();
    run();
    stepUntil<State_LoadGame>();
    const std::string err = ::testing::internal::GetCapturedStderr();
    vellum::core::BackgroundWriter::flush();
    EXPECT_EQ(OmniData::OMNI->paths->getString("save"), saves());
    EXPECT_TRUE(written(saves() + "options.xml")) << "the user files go to the default";
    EXPECT_EQ(read(afile), "not a folder");
    const auto copies = vellum::core::DurableFile::keptAside(file);
    ASSERT_EQ(copies.size(), before + 1);
    EXPECT_EQ(read(copies.back()), stored);
    EXPECT_NE(read(file).find("%APPDATA_GAME%/saves/"), std::string::npos) << "rewritten";
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_NE(traces[0].find("the save folder \"" + UU::fixPathTokens(c.folder) + "\""),
              std::string::npos)
        << traces[0];
    EXPECT_NE(err.find(file + " cannot be used"), std::string::npos) << err;
    const auto notices = KeptFiles::takeFileNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].file, "paths.xml");
    EXPECT_EQ(notices[0].copy, fs::path(copies.back()).filename().string());
    EXPECT_EQ(notices[0].fault, KeptFiles::Fault::SaveFolderUnusable);
  }
  // One that climbs out to a folder that can serve is that folder, stored as the path it is.
  stop();
  traces.clear();
  fs::remove_all(appData());
  haveLocale();
  write(appData() + "/paths.xml", "<data><save value=\"%APPDATA_GAME%/../../../out/\"/></data>");
  run();
  stepUntil<State_LoadGame>();
  const std::string out = (root / "out").string() + "/";
  vellum::core::BackgroundWriter::flush();
  EXPECT_EQ(OmniData::OMNI->paths->getString("save"), out);
  EXPECT_TRUE(written(out + "options.xml"));
  EXPECT_TRUE(traces.empty());
  EXPECT_TRUE(KeptFiles::takeFileNotices().empty());
}

// A damaged settings or folders file that could not be kept aside is the player's still: no
// save of the run writes over it, and the notice says so.
TEST_F(StartUpTest, ADamagedFileThatCannotBeKeptAsideIsNeverWrittenOver) {
  if (::geteuid() == 0) GTEST_SKIP() << "root moves in a read-only folder";
  const std::string damaged = "<data><video><fullscreen value=";
  for (const bool paths : {false, true}) {
    SCOPED_TRACE(paths ? "paths.xml" : "options.xml");
    stop();
    (void)KeptFiles::takeFileNotices();
    fs::remove_all(appData());
    haveLocale();
    const std::string file = paths ? appData() + "/paths.xml" : saves() + "options.xml";
    write(file, damaged);
    const fs::path folder = fs::path(file).parent_path();
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    ::testing::internal::CaptureStderr();
    run();
    stepUntil<State_LoadGame>();
    const std::string err = ::testing::internal::GetCapturedStderr();
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_NE(err.find("not written over in this run"), std::string::npos) << err;
    // Writable again, and still not written; the options screen is told when its own file
    // is the one not saved.
    EXPECT_EQ(Main::saveOptions(), paths ? "" : file);
    Main::saveGame();
    Main::saveLocale();
    EXPECT_EQ(read(file), damaged);
    EXPECT_TRUE(vellum::core::DurableFile::keptAside(file).empty());
    const auto notices = KeptFiles::takeFileNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].file, fs::path(file).filename().string());
    EXPECT_EQ(notices[0].copy, "") << "left as it is";
  }
}

TEST_F(StartUpTest, LocaleTokensResolveToTheDefaultAndTheSystemsLanguage) {
  auto s = vellum::core::make<State_Init>();
  const std::string system = vellum::system::Capabilities::get_language();
  struct Case {
    std::string value;
    std::optional<std::string> fallback;
    std::string expected;
  };
  const Case cases[] = {{"%SYSTEM%", std::nullopt, system},
                        {"%DEFAULT%", std::string("fr-FR"), "fr-FR"},
                        {"%DEFAULT%", std::string("%SYSTEM%"), system},
                        {"%DEFAULT%", std::nullopt, "%DEFAULT%"},
                        {"xx%SYSTEM%", std::nullopt, system},
                        {"de-DE", std::string("fr-FR"), "de-DE"}};
  for (const auto& c : cases)
    EXPECT_EQ(s->fixLocaleTokens(c.value, c.fallback), c.expected) << c.value;

  write(saves() + "locale.xml",
        "<data><default value=\"%SYSTEM%\"/><locale value=\"%DEFAULT%\"/></data>");
  run();
  stepUntil<State_LoadGame>();
  EXPECT_EQ(OmniData::OMNI->locale->getString("default"), system);
  EXPECT_EQ(OmniData::OMNI->locale->getString("locale"), system);
  EXPECT_NE(file("locale.xml").find("%SYSTEM%"), std::string::npos);
}

// A settings file names the device in force; only one with the Controls page's mark beside it
// is the player's choice, so a device the game wrote for the last press (and one written before
// the mark was kept) comes back at the next start as the last press again: a key takes the
// keys, which are written so, and the start after reads them unchosen too.
TEST_F(StartUpTest, OnlyADeviceMarkedAsChosenOnTheControlsPageComesBackAsAChoice) {
  struct Case {
    const char* name;
    const char* controls;  // null: no settings file
    const char* inForce;
    bool chosen;
  };
  const Case cases[] = {
      {"a fresh install", nullptr, "keyboard", false},
      {"none named", "<device/>", "keyboard", false},
      {"the pad written unmarked", "<device value=\"gamepad\"/>", "gamepad", false},
      {"the keys written unmarked", "<device value=\"keyboard\"/>", "keyboard", false},
      {"the pad marked unchosen",
       "<device value=\"gamepad\"/><device_chosen value=\"false\"/>", "gamepad", false},
      {"the pad chosen", "<device value=\"gamepad\"/><device_chosen value=\"true\"/>",
       "gamepad", true},
      {"the keys chosen", "<device value=\"keyboard\"/><device_chosen value=\"true\"/>",
       "keyboard", true},
      {"a refused device marked chosen",
       "<device value=\"joystick\"/><device_chosen value=\"true\"/>", "keyboard", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stop();
    std::error_code gone;
    fs::remove(saves() + "options.xml", gone);
    if (c.controls)
      write(saves() + "options.xml",
            std::string("<data><controls>") + c.controls + "</controls></data>");
    haveLocale();
    ::testing::internal::CaptureStderr();
    run();
    stepUntil<State_LoadGame>();
    (void)::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(options());
    EXPECT_EQ(options()->getString(HandState::DEVICE), c.inForce);
    EXPECT_EQ(HandState::deviceChosen(*options()), c.chosen);
    EXPECT_EQ(GameInput::keyboardChosen(), c.chosen && std::string(c.inForce) == "keyboard");
    if (std::string(c.inForce) != "gamepad") continue;
    // A key: the keys lead unless the pad was chosen.
    EXPECT_EQ(GameInput::followPressedDevice(GameInput::LAST_INPUT_KEYBOARD),
              c.chosen ? GameInput::LAST_INPUT_NONE : GameInput::LAST_INPUT_KEYBOARD);
    vellum::core::BackgroundWriter::flush();
    const std::string written = read(saves() + "options.xml");
    EXPECT_NE(written.find(c.chosen ? "<device value=\"gamepad\"/>"
                                    : "<device value=\"keyboard\"/>"),
              std::string::npos)
        << written;
    stop();
    haveLocale();
    run();
    stepUntil<State_LoadGame>();
    EXPECT_EQ(HandState::deviceChosen(*options()), c.chosen) << "at the next start";
  }
}

// The overrides change the window alone: the device the player chose stays chosen, in memory
// and in the file each override writes.
TEST_F(StartUpTest, CommandLineOverridesKeepTheChosenDevice) {
  const std::string stored =
      "<data><controls><device value=\"gamepad\"/><device_chosen value=\"true\"/></controls>"
      "<audio><mute><music value=\"true\"/><sfx value=\"maybe\"/></mute></audio></data>";
  struct Case {
    std::vector<std::string> args;
    bool fullscreen;
    // The file as the start leaves it: as stored, the stored text with full screen added,
    // or the defaults.
    enum { STORED, FULLSCREEN, DEFAULTS } kept;
  };
  const Case cases[] = {
      {{}, false, Case::STORED},
      {{"-window", "800x600", "-fullscreen"}, true, Case::FULLSCREEN},
      {{"-window", "1024x640"}, false, Case::STORED},
      {{"-windowed"}, false, Case::STORED},
      {{"-fullscreen"}, true, Case::FULLSCREEN},
      {{"-clean"}, false, Case::DEFAULTS},
  };
  std::string withFullscreen = stored;
  withFullscreen.insert(std::string("<data>").size(),
                        "<video><fullscreen value=\"true\"/></video>");
  for (const auto& c : cases) {
    const std::string name = c.args.empty() ? "none" : c.args[0];
    const bool isNew = c.kept == Case::DEFAULTS;
    stop();
    write(saves() + "options.xml", stored);
    haveLocale();
    ::testing::internal::CaptureStderr();
    run(c.args);
    stepUntil<State_LoadGame>();
    (void)::testing::internal::GetCapturedStderr();
    EXPECT_EQ(options()->getBool("video.fullscreen"), c.fullscreen) << name;
    EXPECT_EQ(options()->getString("controls.device"), isNew ? "keyboard" : "gamepad") << name;
    EXPECT_EQ(options()->isNew, isNew) << name;
    EXPECT_EQ(options()->getBool("audio.mute.music"), !isNew) << name;
    vellum::core::BackgroundWriter::flush();
    const std::string now = read(saves() + "options.xml");
    if (c.kept == Case::STORED) {
      EXPECT_EQ(now, stored) << name << ": \"-window\" holds for this start alone";
    } else if (c.kept == Case::FULLSCREEN) {
      EXPECT_EQ(now, withFullscreen) << name << ": full screen kept, and the rest as written";
    } else {
      // The defaults written whole; the device the player has not chosen is named by none.
      EXPECT_NE(now.find("<device/>"), std::string::npos) << name;
    }
    if (c.args.size() >= 2 && c.args[1] == "1024x640") {
      EXPECT_EQ(options()->getString("video.screen.size"), "1024,640");
      EXPECT_EQ(KtG::width, 1024);
      // A change made in the game writes the file whole, with the stored size, not this start's.
      options()->set("audio.volume.music", 0.5);
      EXPECT_EQ(Main::saveOptions(), "");
      const std::string saved = read(saves() + "options.xml");
      EXPECT_NE(saved.find("<size value=\"1280,720\"/>"), std::string::npos) << saved;
      EXPECT_NE(saved.find("<fullscreen value=\"false\"/>"), std::string::npos) << saved;
    }
    EXPECT_FALSE(Main::forceCleanOptions) << name;
  }
}

// A stored window size the game can never open (too small to use, past its caps, no pair of
// numbers) is told once, naming the file and quoting the value as written, and the window
// opens at 800 x 600, which the file then keeps in its place, the rest of the file as the
// player wrote it; a size it opens stays as it is, and one merely larger than this screen gives
// way to 800 x 600 for this start alone. "-window" is weighed against the screen too, told as
// the command line's, and never changes the file.
TEST_F(StartUpTest, AStoredWindowSizeTheGameWillNotOpenIsToldAndTheFileKeepsTheOneUsed) {
  struct Case {
    std::vector<std::string> args;
    const char* stored;
    int32_t w, h;
    bool told;
  };
  const Case cases[] = {
      {{}, "1,1", 800, 600, true},          {{}, "10,10", 800, 600, true},
      {{}, "1,720", 800, 600, true},        {{}, "799,600", 800, 600, true},
      {{}, "1280,575", 800, 600, true},     {{}, "-5,600", 800, 600, true},
      {{}, "0,0", 800, 600, true},          {{}, "abc", 800, 600, true},
      {{}, "a,b", 800, 600, true},          {{}, "nan,720", 800, 600, true},
      {{}, "1280abc,720", 800, 600, true},  {{}, "1280,720px", 800, 600, true},
      {{}, "1e3,720", 1000, 720, false},
      {{}, "16385,800", 800, 600, true},    {{}, "5000,4000", 800, 600, true},
      {{}, "4000,3000", 800, 600, false},   {{}, "800,600", 800, 600, false},
      {{}, "1024,576", 1024, 576, false},   {{}, "1920,1080", 1920, 1080, false},
      {{"-window", "1x1"}, "1024,768", 1024, 768, false},
      {{"-window", "640x480"}, "1,1", 800, 600, true},
      {{"-window", "2560x1440"}, "1280,720", 1280, 720, false},
      {{"-window", "1280x720"}, "1,1", 1280, 720, false},
  };
  const std::string where = "options.xml: element data.video.screen.size: ";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + (c.args.empty() ? "" : " -window " + c.args[1]));
    stop();
    const std::string file = std::string("<data>\n  <audio><mute><music value=\"maybe\"/></mute>"
                                         "</audio>\n  <video><screen><size value=\"") +
                             c.stored + "\"/></screen></video>\n</data>\n";
    write(saves() + "options.xml", file);
    haveLocale();
    ::testing::internal::CaptureStderr();
    run(c.args);
    const int steps = stepUntil<State_LoadGame>();
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_GE(steps, 0);
    EXPECT_EQ(KtG::width, c.w);
    EXPECT_EQ(KtG::height, c.h);
    const size_t told = err.find(saves() + where);
    EXPECT_EQ(told != std::string::npos, c.told) << err;
    if (c.told) {
      EXPECT_EQ(err.find(where, told + saves().size() + 1), std::string::npos)
          << "told once: " << err;
      EXPECT_NE(err.find(where + "\"" + c.stored + "\" is no window size", told), std::string::npos)
          << "as written: " << err;
      EXPECT_NE(err.find("; 800x600 is used\n", told), std::string::npos) << err;
    }
    if (!c.args.empty() && c.args[1] == "2560x1440") {
      EXPECT_NE(err.find("-window: 2560x1440 is larger than the screen's 1920x1080. The window "
                         "keeps the size its options give."),
                std::string::npos)
          << err;
    } else if (!c.args.empty() && c.args[1] != "1280x720") {
      EXPECT_NE(err.find("The window keeps the size its options give."), std::string::npos) << err;
    }
    // The title is told the same, once, by file and element, with the word the file's root
    // holds that is neither yes nor no.
    const auto notices = KeptFiles::takeFileNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].fault, KeptFiles::Fault::ValuesRefused);
    EXPECT_EQ(notices[0].file, "options.xml");
    std::vector<std::string> elements = {"data.audio.mute.music"};
    if (c.told) elements.push_back("data.video.screen.size");
    EXPECT_EQ(notices[0].elements, elements);
    // Only a refused size is replaced, in its place; the rest as the player wrote it.
    vellum::core::BackgroundWriter::flush();
    std::string expected = file;
    if (c.told) expected.replace(expected.find(c.stored), std::string(c.stored).size(), "800,600");
    EXPECT_EQ(read(saves() + "options.xml"), expected);
  }
  // A stored size merely larger than this start's screen stays for the next, on a screen it
  // fits; so does the defaults' 1280 x 720, with no word.
  for (const char* stored : {"1920,1080", ""}) {
    SCOPED_TRACE(stored);
    const std::string file =
        *stored ? std::string("<data><video><screen><size value=\"") + stored +
                      "\"/></screen></video></data>"
                : std::string("<data><audio><mute><music value=\"true\"/></mute></audio></data>");
    const std::string size = *stored ? stored : "1280,720";
    stop();
    Main::setScreenSource([] { return vellum::geom::Point{1024, 768}; });
    write(saves() + "options.xml", file);
    haveLocale();
    ::testing::internal::CaptureStderr();
    run();
    ASSERT_GE(stepUntil<State_LoadGame>(), 0);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find(where), std::string::npos) << err;
    EXPECT_TRUE(KeptFiles::takeFileNotices().empty());
    EXPECT_EQ(KtG::width, 800);
    EXPECT_EQ(KtG::height, 600);
    // A save of the game leaves the file as it is.
    EXPECT_EQ(Main::saveOptions(), "");
    vellum::core::BackgroundWriter::flush();
    EXPECT_EQ(read(saves() + "options.xml"), file);
    stop();
    screen();
    ::testing::internal::CaptureStderr();
    run();
    ASSERT_GE(stepUntil<State_LoadGame>(), 0);
    err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::to_string(KtG::width) + "," + std::to_string(KtG::height), size)
        << "the next start, on a screen it fits";
  }
}

// A mod's shared unit that is no point size (none at all, or one too large for any picture) is
// told once, by the mod's own file, and the game's screens keep the shipped unit, the game's
// height / 600.
TEST_F(StartUpTest, AModsPointSizeThatIsNoSizeIsToldOnceByItsFileAndTheSharedUnitKept) {
  for (const char* value : {"screen.height/0", "0", "-3", "0/0", "0%", "abc", "40", "100000"}) {
    SCOPED_TRACE(value);
    stop();
    const std::string mod = appData() + "/mods/UNITS/";
    write(mod + "settings.xml", UU::getDefaultModSettings("UNITS", std::string("Units")));
    write(mod + "xml/ui/units.xml",
          std::string("<layout><point_size value=\"") + value + "\"/></layout>");
    // A mod keeps its own user files.
    write(saves() + "UNITS/locale.xml",
          "<data><default value=\"en-US\"/><locale value=\"en-US\"/></data>");
    ::testing::internal::CaptureStderr();
    run({"-mod", "UNITS", "-window", "1280x720"});
    const int steps = stepUntil<State_Title>();
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_GE(steps, 0) << err;
    ASSERT_TRUE(GameInfo::MOD_IS_ACTIVE);
    auto title = cast<State_Title>(KtG::get_state());
    ASSERT_TRUE(title && title->_ui);
    EXPECT_DOUBLE_EQ(title->_ui->_pointX, 1.2);
    EXPECT_DOUBLE_EQ(title->_ui->_pointY, 1.2);
    const std::string told =
        "/mods/UNITS/xml/ui/units.xml: <point_size value=\"" + std::string(value) + "\">: ";
    const size_t at = err.find(told);
    ASSERT_NE(at, std::string::npos) << err;
    EXPECT_EQ(err.find(told, at + 1), std::string::npos) << "told once: " << err;
    EXPECT_NE(err.find("the game's height / 600 is used\n", at), std::string::npos) << err;
  }
}

// A mod's language chooser cut short, where no error screen can show (one has shown in this
// run), is said on the terminal by the mod's file and the place, and the game's own chooser
// opens in its place: the first start still asks for the language.
TEST_F(StartUpTest, AChooserCutShortWithNoErrorScreenIsToldAndTheGamesOwnOpens) {
  const std::string mod = appData() + "/mods/CUT/";
  write(mod + "settings.xml", UU::getDefaultModSettings("CUT", std::string("Cut")));
  write(mod + "xml/ui/popup_locale.xml", "<layout><text name='title' text='");
  StateError::loaded_once = true;
  ::testing::internal::CaptureStderr();
  run({"-mod", "CUT"});
  const int steps = stepUntil<State_LoadGame>();
  for (int i = 0; i < 30; ++i) step();
  std::string err = ::testing::internal::GetCapturedStderr();
  for (const std::string& line : traces) err += line + "\n";
  ASSERT_GE(steps, 0) << err;
  const size_t told = err.find("/mods/CUT/xml/ui/popup_locale.xml: Error parsing ");
  EXPECT_NE(told, std::string::npos) << err;
  EXPECT_NE(err.find(" at line ", told), std::string::npos) << err;
  auto chooser = cast<Popup_Localization>(KtG::get_state()->subState);
  ASSERT_TRUE(chooser) << err;
  EXPECT_TRUE(chooser->_ui && chooser->_ui->getAsset("text_title")) << "the game's own layout";
}

TEST_F(StartUpTest, TheCrashKitFollowsTheOption) {
  write(saves() + "options.xml", "<data><logging><crash><active value=\"false\"/></crash></logging></data>");
  loom::crash::CrashReporter::active = true;
  haveLocale();
  run();
  stepUntil<State_LoadGame>();
  EXPECT_FALSE(loom::crash::CrashReporter::active);
}

TEST_F(StartUpTest, AltEnterNeverReachesTheStagesLaterListeners) {
  haveLocale();
  run();
  stepUntil<State_LoadGame>();
  std::vector<std::string> seen;
  stage->addEventListener("keyDown", vellum::events::Listener([&](vellum::events::Event& e) {
                            auto& k = dynamic_cast<vellum::events::KeyboardEvent&>(e);
                            seen.push_back(std::to_string(k.keyCode) + (k.altKey ? "+alt" : ""));
                          }),
                          false, -1);
  auto press = [&](int32_t code, bool alt) {
    auto e = vellum::core::make<vellum::events::KeyboardEvent>(
        "keyDown", true, false, 0, code, vellum::events::KeyLocation::STANDARD, false, alt);
    stage->dispatchEvent(*e);
  };
  press(13, true);
  press(13, false);
  press(65, true);
  EXPECT_EQ(seen, (std::vector<std::string>{"13", "65+alt"}));
}

TEST_F(StartUpTest, TheArtStyleOptionsFollowWhatTheArtTableSupports) {
  haveLocale();
  write(saves() + "options.xml",
        "<data><video><graphics><sprites value=\"hd\"/><cutscenes value=\"hd\"/></graphics>"
        "</video></data>");
  run();
  stepUntil<State_LoadGame>();
  auto& g = *OmniData::OMNI->GRAPHICS;
  const auto original = GraphicStyleData::strToStyle(std::string("original"));
  const auto hd = GraphicStyleData::strToStyle(std::string("hd"));
  auto expect = [&](const char* mode, const char* key) {
    const bool o = g.isModeSupported(mode, original), h = g.isModeSupported(mode, hd);
    const std::string want = o && !h ? "original" : (h && !o ? "hd" : "hd");
    EXPECT_EQ(options()->getString(key), want) << mode << " original " << o << " hd " << h;
  };
  expect("cutscenes", "video.graphics.cutscenes");
  expect("sprites", "video.graphics.sprites");
}

// ---- the restart hand-over

TEST_F(StartUpTest, ARestartHandsOverAndTheNextStartReadsAndDeletesIt) {
  haveLocale();
  run();
  stepUntil<State_Title>();
  UU::reboot(-1, false, std::nullopt, std::vector<std::string>{"-mod", "MyMod"});
  ASSERT_EQ(restarts.size(), 1u);
  EXPECT_EQ(restarts[0].args, (std::vector<std::string>{"-mod", "MyMod", "-nosplash"}));
  const std::string json = read(saves() + "reboot.json");
  EXPECT_EQ(json.rfind("{\"save\":-1,\"state\":\"\",\"plus\":false,\"music\":\"title\",\"music_pos\":", 0), 0u)
      << json;
  EXPECT_NE(json.find(",\"window_x\":0,\"window_y\":0}"), std::string::npos) << json;
  UU::reboot(-1, false, enums::GameStates::toString(enums::GameState::Save));
  EXPECT_EQ(restarts[1].args, (std::vector<std::string>{"-nosplash"}));

  // The next process.
  stop();
  run();
  stepUntil<State_Init>();
  for (int i = 0; i < 10 && fs::exists(saves() + "reboot.json"); ++i) step();
  EXPECT_FALSE(fs::exists(saves() + "reboot.json")) << "deleted as soon as it was read";
  EXPECT_TRUE(OmniData::OMNI->REBOOT);
  EXPECT_EQ(OmniData::OMNI->REBOOT_STATE, enums::GameState::Save);
  EXPECT_EQ(OmniData::OMNI->REBOOT_SAVE, -1);
  EXPECT_EQ(SoundManager::GAME->getCurrMusic(), "title") << "the music goes on";
  ASSERT_GE(stepUntil<State_SaveMenu>(), 0) << "the save menu was asked for";
  EXPECT_FALSE(OmniData::OMNI->REBOOT) << "cleared once handled";
}

TEST_F(StartUpTest, WhatIsNoHandOverIsIgnoredAndDeleted) {
  struct Case {
    const char* text;
    bool taken;
    int32_t save;
    enums::GameState state;
  };
  const Case cases[] = {
      {R"({"save":2,"state":"world","plus":true,"music":"","music_pos":0})", true, 2,
       enums::GameState::Overworld},
      {R"({"save":-1,"state":"map"})", true, -1, enums::GameState::Overworld},
      {R"({"save":3,"state":"nonsense"})", true, 3, enums::GameState::None},
      {"not json", false, -1, enums::GameState::None},
      {"[1,2]", false, -1, enums::GameState::None},
      {R"({"save":"2"})", false, -1, enums::GameState::None},
      {R"({"save":4})", false, -1, enums::GameState::None},
      {R"({"save":0})", false, -1, enums::GameState::None},
      {R"({"state":"save"})", false, -1, enums::GameState::None},
      {R"({"save":1,"plus":"yes"})", false, -1, enums::GameState::None},
      {R"({"save":1,"music":7})", false, -1, enums::GameState::None},
      {R"({"save":1,"window_x":"0"})", false, -1, enums::GameState::None},
  };
  for (const auto& c : cases) {
    auto r = State_Init::parseReboot(c.text);
    ASSERT_EQ(r.has_value(), c.taken) << c.text;
    if (!r) continue;
    EXPECT_EQ(r->save, c.save) << c.text;
    EXPECT_EQ(r->state, c.state) << c.text;
  }
  write(saves() + "reboot.json", "{\"save\":");
  haveLocale();
  run();
  ASSERT_GE(stepUntil<State_Title>(), 0) << "a broken file is an ordinary start";
  EXPECT_FALSE(fs::exists(saves() + "reboot.json"));
  size_t said = 0;
  for (const auto& line : traces) said += line.find("reboot.json") != std::string::npos;
  EXPECT_EQ(said, 1u) << ::testing::PrintToString(traces);
  EXPECT_NE(traces[0].find(saves() + "reboot.json: not a restart hand-over"), std::string::npos);
}

// ---- the graphics preload

TEST_F(StartUpTest, ThePreloadMeasuresFirstAndSkipsTheMeasureWhileTheSizeFits) {
  haveLocale();
  run({"-window", "800x600"});
  ASSERT_GE(stepUntil<State_BattlePreLoad>(), 0) << "the first start measures";
  ASSERT_GE(stepUntil<State_LoadGame>(5), 0);
  auto session = GameSessionData::SESSION;
  ASSERT_NE(session, nullptr);
  EXPECT_GT(session->squareHeight, 0) << "the measured square";
  EXPECT_GT(session->widthInSquares, 0);
  ASSERT_GE(stepUntil<State_Title>(), 0);
  EXPECT_FALSE(KtTransitionableState::skipNextTransIn) << "cleared before the callback";
  EXPECT_FALSE(KtTransitionableState::skipNextTransOut);

  int called = 0;
  auto again = [&] {
    ScreenFlow::synchSessionAndPreload(vellum::core::Callable<void()>([&] { ++called; }));
    EXPECT_TRUE(KtTransitionableState::skipNextTransIn);
    step();
  };
  session->resolution = std::make_shared<vellum::geom::Point>(
      vellum::geom::Point{double(KtG::width), double(KtG::height)});
  again();
  EXPECT_NE(cast<State_LoadGame>(KtG::get_state()), nullptr) << "the size fits: straight on";
  for (int i = 0; i < 3; ++i) step();
  EXPECT_GE(called, 1);
  session->resolution->x += 1;
  again();
  EXPECT_NE(cast<State_BattlePreLoad>(KtG::get_state()), nullptr) << "another size: measured";
}

// In the high-definition art style the baking screen builds every hero class's battle art into
// the session, one class a frame, at the measured square, and records the game size with it.
TEST_F(StartUpTest, TheHighDefinitionBakeBuildsEveryClasssBattleArtOneAFrame) {
  ASSERT_NO_FATAL_FAILURE(startInHighDefinitionUntilTheBake());
  ASSERT_TRUE(OmniData::OMNI->isSpriteModeHD());
  auto screen = cast<State_LoadGame>(KtG::get_state());
  auto session = GameSessionData::SESSION;
  ASSERT_TRUE(session->spriteModeIsHD);
  ASSERT_GT(session->squareHeight, 0);
  const auto classes = *OmniData::OMNI->list_classes;
  const size_t n = classes.size();
  ASSERT_GE(n, 2u);
  ASSERT_EQ(screen->_task_functions.size(), n) << "one task a class";
  for (const auto& c : classes)
    EXPECT_EQ(session->getEntityGraphics("defenders:" + c->id), nullptr) << c->id << " not yet";
  session->resolution = nullptr;

  std::vector<std::string> texts;
  for (int i = 0; i < 40 && cast<State_LoadGame>(KtG::get_state()) == screen; ++i) {
    step();
    const std::string text = screen->_info ? screen->_info->text : std::string();
    if (!text.empty() && (texts.empty() || texts.back() != text)) texts.push_back(text);
  }
  ASSERT_EQ(texts.size(), n) << ::testing::PrintToString(texts);
  for (size_t i = 0; i < n; ++i)
    EXPECT_EQ(texts[i], std::to_string(i + 1) + " / " + std::to_string(n) + " tasks complete");
  for (const auto& c : classes) {
    auto art = session->getEntityGraphics("defenders:" + c->id);
    ASSERT_NE(art, nullptr) << c->id;
    EXPECT_GT(art->scaleX, 0) << c->id;
  }
  ASSERT_NE(session->resolution, nullptr);
  EXPECT_EQ(session->resolution->x, KtG::width);
  EXPECT_EQ(session->resolution->y, KtG::height);
  EXPECT_GE(stepUntil<State_Title>(20), 0);
}

// Art that cannot be built is one trace line naming the class, and the bake goes on.
TEST_F(StartUpTest, ABakeThatFailsIsOneTraceLineAndCountsAsDone) {
  ASSERT_NO_FATAL_FAILURE(startInHighDefinitionUntilTheBake());
  auto screen = cast<State_LoadGame>(KtG::get_state());
  auto ghost = OmniData::OMNI->list_classes->front()->copy();
  ghost->id = "ghost";
  traces.clear();
  EXPECT_TRUE(screen->_bakeGraphic(vellum::core::Dynamic(Ref<vellum::core::Object>(ghost))));
  ASSERT_EQ(traces.size(), 1u) << ::testing::PrintToString(traces);
  EXPECT_NE(traces[0].find("\"ghost\""), std::string::npos) << traces[0];
  EXPECT_GE(stepUntil<State_Title>(40), 0);
}

// ---- the screen after start-up

TEST_F(StartUpTest, TheScreenAfterStartUpRoutesAndSetsTheDefaultTransitions) {
  haveLocale();
  run();
  stepUntil<State_LoadGame>();
  const auto method = KtG::renderMethod;
  KtG::renderMethod = kite::KtRenderMethod::DRAW_TILES;
  auto hub = OmniData::OMNI;
  struct Case {
    bool reboot;
    enums::GameState state;
    int32_t save;
    bool saveMenu;
  };
  const Case cases[] = {{false, enums::GameState::None, -1, false},
                        {true, enums::GameState::Save, -1, true},
                        {true, enums::GameState::Overworld, -1, false},
                        {true, enums::GameState::Battle, 2, false}};
  for (const auto& c : cases) {
    hub->REBOOT = c.reboot;
    hub->REBOOT_STATE = c.state;
    hub->REBOOT_SAVE = c.save;
    // Left after the screen's out-fade once the defaults are set.
    KtG::switchState(vellum::core::make<State_InitReplay>());
    ASSERT_GE(stepUntil<State_InitReplay>(), 0);
    step();
    EXPECT_EQ(cast<State_SaveMenu>(KtG::get_state()) != nullptr, c.saveMenu);
    EXPECT_EQ(cast<State_Title>(KtG::get_state()) != nullptr, !c.saveMenu);
    EXPECT_FALSE(hub->REBOOT);
    EXPECT_EQ(hub->REBOOT_SAVE, -1);
  }
  auto in = KtTransitionableState::defaultTransIn;
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(in->type, "fade");
  EXPECT_EQ(in->color, 0xFF000000u);
  EXPECT_EQ(in->duration, 0.25);
  EXPECT_EQ(in->direction->x, -1);
  EXPECT_EQ(KtTransitionableState::defaultTransOut->direction->x, 1);
  EXPECT_EQ(in->tileData.asMap()->get("width").asInt(), 32);

  // Blitting keeps the engine's defaults.
  KtTransitionableState::defaultTransIn = nullptr;
  KtTransitionableState::defaultTransOut = nullptr;
  KtG::renderMethod = kite::KtRenderMethod::BLITTING;
  KtG::switchState(vellum::core::make<State_InitReplay>());
  ASSERT_GE(stepUntil<State_InitReplay>(), 0);
  KtG::renderMethod = method;
  EXPECT_EQ(KtTransitionableState::defaultTransIn, nullptr);
}

TEST_F(StartUpTest, AReplayLogRestartsTheScreenOnceAndRecordsFromThen) {
  haveLocale();
  write(saves() + "options.xml",
        "<data><logging><crash><log><replay value=\"true\"/></log></crash></logging></data>");
  run();
  ASSERT_GE(stepUntil<State_InitReplay>(), 0);
  auto first = KtG::get_state();
  EXPECT_TRUE(State_InitReplay::recordingStarted);
  step();
  auto second = KtG::get_state();
  EXPECT_NE(cast<State_InitReplay>(second), nullptr);
  EXPECT_NE(second, first) << "a second instance";
  EXPECT_TRUE(KtG::game->recording);
  step();
  EXPECT_NE(cast<State_Title>(KtG::get_state()), nullptr);
}

}  // namespace
}  // namespace com::corvanta::vexil
