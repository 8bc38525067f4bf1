/*
 * Checks how State_Init turns a system name into a short key, and how it activates or cancels a
 * mod. The mod tests write folders under a mods directory, put the mod id and active flag in
 * GameInfo, run setupMod, then look at three results: the text on stderr, the GameInfo fields and
 * the library registered as "default". GameInfo and the asset registry are static state shared
 * between runs, so the helpers and loops set them again before a run that depends on them.
 */
#include "vexil/screens/State_Init.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "kite/KtG.h"
#include "loom/Assets.h"
#include "vellum/core/Error.h"
#include "vexil/UserFoldersFixture.h"
#include "vexil/app/DataLoader.h"
#include "vexil/app/Main.h"
#include "vexil/data/ModAssetLibrary.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/util/GameInfo.h"
#include "vexil/util/LexiconEx.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;

TEST(State_Init, SystemNames) {
  EXPECT_EQ(State_Init::osName("Windows"), "win");
  EXPECT_EQ(State_Init::osName("Windows 10"), "win");
  EXPECT_EQ(State_Init::osName("Mac OS X"), "mac");
  EXPECT_EQ(State_Init::osName("Linux"), "linux");
  EXPECT_EQ(State_Init::osName("FreeBSD"), "") << "another system leaves current_os empty";
  EXPECT_EQ(State_Init::osName("Linuxish"), "") << "the whole first word";
}

namespace fs = std::filesystem;
using vellum::core::cast;

class State_InitModTest : public testing::UserFoldersFixture {
 protected:
  void SetUp() override {
    // The base set-up goes first because mods is built from the inherited root.
    UserFoldersFixture::SetUp();
    mods = root / "mods";
    setPaths("", mods.string());
  }
  // Runs the activation for the id; what it printed.
  std::string activate(const std::string& id) {
    // setupMod takes no arguments and a cancelled run clears these fields, so both are set again
    // on each call.
    GameInfo::MOD_ID = id;
    GameInfo::MOD_IS_ACTIVE = true;
    // Built before the capture starts, so the returned text holds only what setupMod prints.
    auto state = make<State_Init>();
    ::testing::internal::CaptureStderr();
    state->setupMod();
    return ::testing::internal::GetCapturedStderr();
  }
  // Overwrites any earlier settings.xml for the id. The temporary stream closes at the end of its
  // statement, so the text is on disk before activation reads it.
  void settings(const std::string& id, const std::string& text) {
    fs::create_directories(mods / id);
    std::ofstream(mods / id / "settings.xml") << text;
  }
  fs::path mods;
};

TEST_F(State_InitModTest, ReadingTheModsFolderSweepsWhatKilledInstallsLeft) {
  fs::create_directories(mods / ".install-Ab12Cd/MyMod");
  std::ofstream(mods / ".install-Ab12Cd/MyMod/settings.xml") << "<settings/>";
  // No folder has this id, so the sweep has to happen even when the activation itself is
  // cancelled.
  activate("Missing");
  EXPECT_FALSE(fs::exists(mods / ".install-Ab12Cd"));
  EXPECT_FALSE(GameInfo::MOD_IS_ACTIVE);
}

TEST_F(State_InitModTest, AModThatCannotBeUsedIsCancelledSayingWhy) {
  struct Case {
    const char* what;
    const char* settings;  // null: no settings file
    std::string printed;
  };
  const Case cases[] = {
      {"no settings", nullptr, "couldn't find settings.xml file, canceling mod\n"},
      {"another game", "<settings><game name=\"EV2\"/></settings>",
       "invalid mod settings.xml file, canceling mod\n"},
      {"no game", "<settings><title value=\"x\"/></settings>",
       "invalid mod settings.xml file, canceling mod\n"},
  };
  for (const auto& c : cases) {
    // Clears the previous row's settings.xml, which a row with null settings would otherwise find.
    fs::remove_all(mods);
    fs::create_directories(mods / "MyMod");
    if (c.settings) settings("MyMod", c.settings);
    EXPECT_EQ(activate("MyMod"), c.printed) << c.what;
    EXPECT_FALSE(GameInfo::MOD_IS_ACTIVE) << c.what;
    EXPECT_EQ(GameInfo::MOD_ID, "") << c.what;
    // A cancelled mod leaves the fixture's own library registered, compared here by identity.
    EXPECT_EQ(loom::Assets::getLibrary("default"), library) << c.what;
  }
  // A settings file that does not parse cancels too, naming the file.
  settings("Broken", "<settings><game name=\"EV1\"");
  std::string out = activate("Broken");
  // Only the path and the closing words are pinned, leaving the parser's own message free to
  // change.
  EXPECT_NE(out.find((mods / "Broken" / "settings.xml").string()), std::string::npos) << out;
  EXPECT_NE(out.find("canceling mod"), std::string::npos) << out;
  EXPECT_FALSE(GameInfo::MOD_IS_ACTIVE);
  // No folder at all: cancelled without a word.
  EXPECT_EQ(activate("Missing"), "");
  EXPECT_FALSE(GameInfo::MOD_IS_ACTIVE);
}

TEST_F(State_InitModTest, AGoodModTakesTheDefaultLibrarysPlace) {
  settings("MyMod", "<settings><game name=\"EV1\"/></settings>");
  std::ofstream(mods / "MyMod" / "readme.txt") << "hi";
  // Only MyMod exists, so mymod takes the same silent cancel as an absent folder.
  EXPECT_EQ(activate("mymod"), "") << "folder names are case-sensitive";
  EXPECT_FALSE(GameInfo::MOD_IS_ACTIVE);

  EXPECT_EQ(activate("MyMod"), "");
  EXPECT_TRUE(GameInfo::MOD_IS_ACTIVE);
  auto lib = cast<ModAssetLibrary>(loom::Assets::getLibrary("default"));
  ASSERT_NE(lib, nullptr);
  EXPECT_EQ(lib->dir, mods.string() + "/MyMod");
  // The replaced library stays reachable as the fallback of the mod's library.
  EXPECT_EQ(lib->fallback, library);
  EXPECT_EQ(loom::Assets::getText("readme.txt"), "hi");
}

TEST_F(State_InitModTest, TheFallbackGoesOnlyWhenTheSettingsSaySo) {
  struct Case {
    const char* fallback;
    bool kept;
  };
  // A missing element or missing attribute keeps the fallback; "TRUE" shows that case is ignored,
  // and 1 and 0 count as true and false.
  const Case cases[] = {{"", true},
                        {"<fallback/>", true},
                        {"<fallback value=\"TRUE\"/>", true},
                        {"<fallback value=\"1\"/>", true},
                        {"<fallback value=\"false\"/>", false},
                        {"<fallback value=\"0\"/>", false}};
  for (const auto& c : cases) {
    // The previous row left its mod library under "default"; each row starts again from the
    // fixture's library.
    loom::Assets::registerLibrary("default", library);
    settings("M", std::string("<settings><game name=\"EV1\"/>") + c.fallback + "</settings>");
    activate("M");
    auto lib = cast<ModAssetLibrary>(loom::Assets::getLibrary("default"));
    ASSERT_NE(lib, nullptr) << c.fallback;
    EXPECT_EQ(lib->fallBackToDefault, c.kept) << c.fallback;
  }
}

TEST_F(State_InitModTest, AFallbackThatIsNoTruthValueCancelsTheModNamingModFileAndAttribute) {
  // The empty string is an attribute that is present but blank, which cancels, unlike the absent
  // attribute that keeps the fallback.
  for (const char* value : {"abc", "yes", ""}) {
    loom::Assets::registerLibrary("default", library);
    settings("M", std::string("<settings><game name=\"EV1\"/><fallback value=\"") + value +
                      "\"/></settings>");
    const std::string printed = activate("M");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(printed.rfind("mod \"M\": ", 0), 0u) << printed;
    EXPECT_NE(printed.find("M/settings.xml: fallback attribute value \"" + std::string(value) +
                           "\" is neither true nor false; canceling mod\n"),
              std::string::npos)
        << printed;
    EXPECT_EQ(loom::Assets::getLibrary("default"), library) << value;
    EXPECT_FALSE(GameInfo::MOD_IS_ACTIVE);
  }
}

}  // namespace
}  // namespace com::corvanta::vexil
