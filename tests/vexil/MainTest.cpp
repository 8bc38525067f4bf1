/*
 * Starts the game's main class with command lines and checks what they leave in the statics of
 * Main, GameInfo and KtG, in the state on show and on stderr. The fixture's run sets the
 * arguments, constructs Main and puts it on the stage. Since those statics outlive a test, SetUp
 * keeps the hub, the sounds and the default library, and TearDown puts them back and resets the
 * options; tests that loop over command lines call both between cases. The error reports are
 * checked apart from the fixture, through a replaced trace function.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "kite/GameFixture.h"
#include "kite/math/KtPoint.h"
#include "kite/system/KtSplash.h"
#include "kite/system/frontEnds/SoundFrontEnd.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/core/Sys.h"
#include "vellum/core/Trace.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/screens/State_Init.h"
#include "vexil/util/GameInfo.h"
#include "vexil/util/SoundManager.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using vellum::core::make;
using vellum::core::Ref;
using Args = std::vector<std::string>;

class MainTest : public kite::testing::GameFixture {
 protected:
  // The first state's start-up tasks read the shipped files and replace the hub.
  void SetUp() override {
    GameFixture::SetUp();
    oldOmni = OmniData::OMNI;
    oldSounds = SoundManager::GAME;
    oldLibrary = loom::Assets::getLibrary("default");
    auto library = make<loom::AssetLibrary>();
    library->roots.push_back(std::string(EV_SOURCE_DIR) + "/assets");
    loom::Assets::registerLibrary("default", library);
  }
  void TearDown() override {
    if (oldLibrary)
      loom::Assets::registerLibrary("default", oldLibrary);
    else
      loom::Assets::unregisterLibrary("default");
    OmniData::OMNI = oldOmni;
    SoundManager::GAME = oldSounds;
    main = nullptr;
    GameInfo::MOD_ID.clear();
    GameInfo::MOD_IS_ACTIVE = Main::forceWindow = Main::forceFullscreen = false;
    Main::forceCleanOptions = Main::first_run = Main::soundInit = false;
    Main::forceWindowSize = nullptr;
    Main::time_since_loaded = 0;
    vellum::core::Sys::setArgs(Args{});
    GameFixture::TearDown();
  }
  // Runs the main class's construction with the arguments and puts it on the stage.
  Ref<Main> run(const Args& args) {
    // Set before make, because construction is what reads the arguments.
    vellum::core::Sys::setArgs(args);
    main = make<Main>();
    vellum::Lib::get_current()->addChild(main);
    game = main;
    return main;
  }
  Ref<Main> main;
  Ref<OmniData> oldOmni;
  Ref<SoundManager> oldSounds;
  Ref<loom::AssetLibrary> oldLibrary;
};

TEST_F(MainTest, NoArgumentsShowTheSplashAtTheStageSize) {
  run({});
  EXPECT_TRUE(kite::system::KtSplash::mute) << "this game's splash is silent";
  EXPECT_NE(vellum::core::cast<kite::system::KtSplash>(main->_state), nullptr);
  EXPECT_EQ(kite::system::KtSplash::nextState, &State_Init::staticClass());
  EXPECT_EQ(KtG::width, 800);
  EXPECT_EQ(KtG::height, 600);
  EXPECT_FALSE(Main::forceWindow);
  EXPECT_EQ(Main::forceWindowSize, nullptr);
  EXPECT_FALSE(Main::forceFullscreen || Main::forceCleanOptions || GameInfo::MOD_IS_ACTIVE);
  EXPECT_TRUE(Main::soundInit);
  EXPECT_FALSE(KtG::sound->soundTrayEnabled);
  EXPECT_FALSE(KtG::sound->muteKeys.has_value());
  EXPECT_FALSE(KtG::sound->volumeUpKeys.has_value());
}

TEST_F(MainTest, NoSplashGoesStraightToStateInit) {
  run({"-nosplash"});
  EXPECT_NE(vellum::core::cast<State_Init>(main->_state), nullptr);
  EXPECT_FALSE(KtG::autoPause) << "the first state switches auto-pause off";
}

TEST_F(MainTest, TheFirstStateMakesTheHubAndStartsItsTaskRunner) {
  // The tasks themselves read and write the user's folder: StartUpTest runs them on a
  // temporary one.
  run({"-nosplash"});
  auto init = vellum::core::cast<State_Init>(main->_state);
  ASSERT_NE(init, nullptr);
  EXPECT_EQ(OmniData::OMNI, init->_omni);
  EXPECT_EQ(init->_task_functions.size(), 14u);
  EXPECT_EQ(init->_task_progress, 0);
}

TEST_F(MainTest, WindowSizesThatRead) {
  struct Case {
    Args args;
    int32_t w, h;
  };
  // Separators, brackets and spaces vary but give the same size, and fractions are cut off, not
  // rounded: 1280.9x720.5 gives 1280 by 720. 16384 x 1024 is 16,777,216 pixels, the same area as
  // 4096 x 4096. With two sizes on the line, the second is used here.
  const Case cases[] = {
      {{"-window", "1280x720"}, 1280, 720},
      {{"-windowed", "1280,720"}, 1280, 720},
      {{"-window", "(1280, 720)"}, 1280, 720},
      {{"-window", "1280.9x720.5"}, 1280, 720},
      {{"-window", "16384x1024"}, 16384, 1024},  // the longest side, at the largest area
      {{"-windowed", "800x600", "-window", "1024x768"}, 1024, 768},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    Args args = c.args;
    args.push_back("-nosplash");
    run(args);
    EXPECT_TRUE(Main::forceWindow);
    ASSERT_NE(Main::forceWindowSize, nullptr);
    EXPECT_EQ(KtG::width, c.w);
    EXPECT_EQ(KtG::height, c.h);
    EXPECT_EQ(KtG::camera->width, c.w);
    // Gives each case fresh statics. The SetUp after it also leaves a set-up fixture for the
    // TearDown that GoogleTest runs at the end.
    TearDown();
    SetUp();
  }
}

TEST_F(MainTest, UnusableWindowSizesFallBackToTheStageSize) {
  // Several values sit just past one limit: 800x16385 on the longest side, 799x600 on the least
  // width, 1280x575 on the least height, and 4097x4096, at 16,781,312 pixels, 4,096 over the
  // largest area. 0x1p10 is 1024 as a hexadecimal float, yet is refused; the empty entry leaves
  // -window without a value.
  const Args values[] = {{"0x0"},       {"-5x600"},      {"800x-1"},    {"abc"},
                         {"99999x600"}, {"800x16385"},   {"infx5"},     {"nan,5"},
                         {"1x2x3"},     {"1e9x1e9"},     {"12abc,5"},   {"0x1p10,600"},
                         {"1024,inf"},  {"16384x16384"}, {"4097x4096"}, {"1x1"},
                         {"10x10"},     {"1x720"},       {"799x600"},   {"1280x575"},
                         {}};
  for (const auto& v : values) {
    // -nosplash goes first here, so that with the empty entry -window really is the last argument.
    Args args{"-nosplash", "-window"};
    args.insert(args.end(), v.begin(), v.end());
    SCOPED_TRACE(v.empty() ? std::string("(nothing)") : v.front());
    ::testing::internal::CaptureStderr();
    run(args);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("is not a usable window size"), std::string::npos) << err;
    EXPECT_NE(err.find("at least 800 wide and 576 high"), std::string::npos) << err;
    EXPECT_NE(err.find("The window keeps the size its options give."), std::string::npos) << err;
    EXPECT_EQ(Main::forceWindowSize, nullptr);
    EXPECT_EQ(KtG::width, 800);
    EXPECT_EQ(KtG::height, 600);
    EXPECT_EQ(KtG::camera->width, 800) << "the bad size never reaches the cameras";
    EXPECT_EQ(KtG::camera->height, 600);
    TearDown();
    SetUp();
  }
}

TEST_F(MainTest, ModCleanAndFullscreen) {
  struct Case {
    Args args;
    std::string mod;
    bool clean, fullscreen;
  };
  // Folder names are case-sensitive: the id stays as written.
  const Case cases[] = {{{"-mod", "mymod"}, "mymod", false, false},
                        {{"-mod", "My Mod", "-mod", "other"}, "My Mod", false, false},
                        {{"-mod"}, "", false, false},
                        {{"-MOD", "mymod"}, "", false, false},
                        {{"-clean", "-fullscreen"}, "", true, false},
                        {{"-fullscreen"}, "", false, true}};
  for (const auto& c : cases) {
    // With the splash first, so the start-up has not looked for the mod's folder yet.
    Args args;
    args.insert(args.end(), c.args.begin(), c.args.end());
    run(args);
    EXPECT_EQ(GameInfo::MOD_ID, c.mod);
    EXPECT_EQ(GameInfo::MOD_IS_ACTIVE, !c.mod.empty());
    EXPECT_EQ(Main::forceCleanOptions, c.clean);
    EXPECT_EQ(Main::forceFullscreen, c.fullscreen);
    TearDown();
    SetUp();
  }
  GameInfo::MOD_ID = "X";
  GameInfo::MOD_IS_ACTIVE = true;
  Main::noMod();
  EXPECT_EQ(GameInfo::MOD_ID, "");
  EXPECT_FALSE(GameInfo::MOD_IS_ACTIVE);
}

TEST_F(MainTest, ModIdsThatAreNoFolderNameAreRefused) {
  // Refused are path separators, the two dot folders, names that start with a dot and control
  // characters. The escape \x01 ends before the y, as y is no hexadecimal digit, so that id has
  // three characters.
  for (std::string id : std::vector<std::string>{"../x", "a/b", "a\\b", ".", "..", "/abs", "x\x01y",
                                                 ".install-Ab12Cd", ".hidden"}) {
    ::testing::internal::CaptureStderr();
    run({"-mod", id});
    std::string out = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(GameInfo::MOD_ID, "") << id;
    EXPECT_FALSE(GameInfo::MOD_IS_ACTIVE) << id;
    EXPECT_NE(out.find("is not the name of a mod folder, canceling mod"), std::string::npos) << id;
    EXPECT_EQ(out.find('\x01'), std::string::npos) << "control characters are not echoed";
    TearDown();
    SetUp();
  }
}

TEST_F(MainTest, UnknownOptionsGetOneWarningLineEachAndAreIgnored) {
  // An option that takes a value uses up the next argument, whatever it looks like: -bogus after
  // -mod is the mod's id and so isn't reported. Below, -bogus stands alone and is, while the last
  // -mod lacks a value but is still a known option.
  EXPECT_EQ(Main::unknownOptions({"-nosplash", "-mod", "-bogus", "-window", "640x480", "-clean",
                                  "-fullscreen", "-livereload", "-windowed", "1x1"}),
            std::vector<std::string>{});
  EXPECT_EQ(Main::unknownOptions({"-bogus", "-nosplash", "stray", "-mod"}),
            (std::vector<std::string>{"-bogus", "stray"}));
  ::testing::internal::CaptureStderr();
  run({"-nosplash", "--help", "-x\x1b"});
  const std::string err = ::testing::internal::GetCapturedStderr();
  // Compared whole, so a further line on stderr fails too. The escape byte comes out as the four
  // characters \x1b, so it can't act on a terminal.
  EXPECT_EQ(err, "unknown option \"--help\": ignored\nunknown option \"-x\\x1b\": ignored\n");
  EXPECT_NE(vellum::core::cast<State_Init>(main->_state), nullptr) << "-nosplash still counts";
}

TEST_F(MainTest, PlayTimeCountsThePreviousStepsElapsedTime) {
  run({"-nosplash"});
  frame(0);
  EXPECT_EQ(Main::time_since_loaded, 0) << "the first step adds the elapsed time before it";
  frame(17);
  frame(17);
  // Of the three steps, the first adds 0 and the next two add 1/60 each. The sum is 0.0333, not
  // the 0.034 that two frames of 17 ms would make, so the game's fixed step is counted, not the
  // clock.
  EXPECT_NEAR(Main::time_since_loaded, 2.0 / 60, 1e-12);
}

TEST_F(MainTest, OneTimeSetUpRunsOncePerProcess) {
  run({"-nosplash"});
  EXPECT_TRUE(Main::first_run);
  Main::soundInit = false;
  TearDown();
  // TearDown has cleared first_run, so it's set again to stand for a process that is already set
  // up; soundInit staying false then shows that the set-up was skipped.
  Main::first_run = true;
  SetUp();
  run({"-nosplash"});
  EXPECT_FALSE(Main::soundInit) << "a second construction does not set up again";
}

TEST(MainErrorTest, HandleErrorReportsTheErrorWithWhereItHappened) {
  std::string out;
  // The function holds a reference to out, so it's taken away again before out is read and goes
  // out of scope.
  vellum::core::Trace::set(
      [&](const vellum::core::Dynamic& v, const vellum::core::Trace::PosInfos*) {
        out += v.asString() + "\n";
      });
  Main::handleError(std::runtime_error("bad wave"), "EnemyWave.copy() [copy attacks]");
  Main::handleError("CLASS LIST EMPTY!", "Main.getCharacterClasses(knight)");
  Main::handleError("plain");
  vellum::core::Trace::set({});
  EXPECT_EQ(out,
            "Error: bad wave (EnemyWave.copy() [copy attacks])\n"
            "Error: CLASS LIST EMPTY! (Main.getCharacterClasses(knight))\n"
            "Error: plain\n");
}

}  // namespace
}  // namespace com::corvanta::vexil
