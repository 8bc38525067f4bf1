#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "TempFolder.h"
#include "evig1/ApplicationMain.h"
#include "evig1/DefaultAssetLibrary.h"
#include "evig1/DocumentClass.h"
#include "kite/GameFixture.h"
#include "loom/Assets.h"
#include "loom/ui/Window.h"
#include "vellum/core/BackgroundWriter.h"
#include "vellum/core/Error.h"
#include "vellum/core/Sys.h"
#include "vellum/display/Application.h"
#include "vexil/app/Main.h"
#include "vexil/screens/State_Init.h"
#include "vexil/screens/State_LoadGame.h"
#include "vexil/util/GameInfo.h"

namespace {

using kite::KtG;
using vellum::core::Callable;
using vellum::core::make;
using vellum::events::Event;
using Args = std::vector<std::string>;

// Runs the whole start-up chain headless; `onFrame` runs on every frame event of the stage,
// before the game's own frame, and may quit the loop.
int runProgram(const Args& args, std::function<void(int)> onFrame) {
  vellum::core::Sys::setArgs(args);
  int frames = 0;
  vellum::Lib::get_stage()->addEventListener(
      Event::ENTER_FRAME, Callable<void(Event&)>([&](Event&) { onFrame(++frames); }));
  return ApplicationMain::main();
}

class ApplicationMainTest : public ::testing::Test {
 protected:
  // The start-up's tasks read and write the user's folders: a temporary one stands in.
  void SetUp() override {
    root = temp.path();
    for (const char* name : {"XDG_DATA_HOME", "XDG_DOCUMENTS_DIR"}) {
      const char* old = std::getenv(name);
      saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
      ::setenv(name, (root / name).c_str(), 1);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
    if (auto app = vellum::Lib::get_application()) app->quit(0);
    kite::testing::GameFixture::resetHub();
    loom::Assets::reset();
    vellum::core::Sys::setArgs(Args{});
    vellum::Lib::reset();
  }
  testfiles::TempFolder temp{"evig-appmain"};
  std::filesystem::path root;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(ApplicationMainTest, StartsTheGameOnTheStageAndReturnsTheLoopsExitCode) {
  bool checked = false;
  int code = runProgram({"-nosplash"}, [&](int frame) {
    if (frame < 3) return;
    checked = true;
    EXPECT_EQ(ApplicationMain::preloader, nullptr);
    auto root = vellum::Lib::get_current();
    ASSERT_EQ(root->get_numChildren(), 1);
    EXPECT_NE(vellum::core::cast<DocumentClass>(root->getChildAt(0)), nullptr);
    EXPECT_EQ(KtG::game.get(), root->getChildAt(0).get());
    EXPECT_NE(vellum::core::cast<com::corvanta::vexil::State_Init>(KtG::get_state()), nullptr);
    EXPECT_EQ(com::corvanta::vexil::GameInfo::GAME_NUMBER, 1);
    EXPECT_EQ(KtG::width, 800);
    EXPECT_EQ(KtG::height, 600);
    EXPECT_NE(vellum::core::cast<DefaultAssetLibrary>(loom::Assets::getLibrary("default")),
              nullptr);
    EXPECT_TRUE(loom::Assets::exists("kite/sounds/kite.ogg", "SOUND"));
    EXPECT_TRUE(loom::Assets::exists("kite/fonts/kitepixel.ttf", "FONT"));
    vellum::Lib::get_application()->quit(7);
  });
  EXPECT_TRUE(checked);
  EXPECT_EQ(code, 7);
  const auto& c = ApplicationMain::config;
  EXPECT_EQ(c.name, "Ember Vigil I");
  EXPECT_EQ(c.packageName, "com.corvanta.evig1");
  EXPECT_EQ(c.fps, 60);
  ASSERT_EQ(c.windows.size(), 1u);
  EXPECT_EQ(c.windows[0].width, 800);
  EXPECT_EQ(c.windows[0].height, 600);
  EXPECT_EQ(c.windows[0].hardware, true);
  EXPECT_TRUE(c.windows[0].stencilBuffer);
  EXPECT_FALSE(c.windows[0].resizable);
  EXPECT_EQ(c.version.rfind("2.0.5c-3-gacf9209", 0), 0u);
}

TEST_F(ApplicationMainTest, WindowOptionResizesTheWindowAndTheGame) {
  int code = runProgram({"-nosplash", "-window", "1024x768"}, [&](int frame) {
    if (frame < 3) return;
    auto window = vellum::Lib::get_application()->get_window();
    EXPECT_EQ(window->get_width(), 1024);
    EXPECT_EQ(window->get_height(), 768);
    EXPECT_EQ(KtG::width, 1024);
    EXPECT_EQ(KtG::camera->width, 1024);
    vellum::Lib::get_application()->quit(0);
  });
  EXPECT_EQ(code, 0);
}

TEST_F(ApplicationMainTest, StartsWithTheSplashWithoutNoSplash) {
  runProgram({}, [&](int frame) {
    if (frame < 2) return;
    EXPECT_NE(vellum::core::cast<kite::system::KtSplash>(KtG::get_state()), nullptr);
    vellum::Lib::get_application()->quit(0);
  });
}

// The guard's code, as the process ends after an escaped error: the program's objects are still
// half built then, so the exit handlers (the leak checker's among them) are skipped.
[[noreturn]] void endWith(int code) {
  std::fflush(nullptr);
  ::_exit(code);
}

// An error that escapes start-up or the loop reaches the process guard.
void failDuringStartUp() {
  vellum::core::Sys::setArgs(Args{"-nosplash"});
  vellum::Lib::get_stage()->addEventListener(
      Event::ADDED, Callable<void(Event&)>([](Event&) {
        throw vellum::core::Error("the document class could not be made");
      }));
  endWith(vellum::core::Error::runGuarded([] { return ApplicationMain::main(); }));
}

void failInAFrame() {
  endWith(vellum::core::Error::runGuarded([] {
    return runProgram({"-nosplash"}, [](int frame) {
      if (frame == 2) throw vellum::core::Error("frame two broke");
    });
  }));
}

// A save queued in the frame that throws, its write held back behind another until a thread of
// its own lets it go, a while after the error left the frame.
void failInAFrameWithASaveHeld(const std::string& file, const std::string& text) {
  auto gate = std::make_shared<std::promise<void>>();
  std::shared_future<void> open = gate->get_future().share();
  endWith(vellum::core::Error::runGuarded([&] {
    return runProgram({"-nosplash"}, [&](int frame) {
      if (frame != 2) return;
      vellum::core::BackgroundWriter::put("held", [open] {
        open.wait();
        return true;
      });
      com::corvanta::vexil::Main::writeBehind(file, text);
      std::thread([gate] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        gate->set_value();
      }).detach();
      throw vellum::core::Error("frame two broke");
    });
  }));
}

// Started where there is no manifest, the start-up names it rather than the first data file
// it then cannot find.
void failWithoutAManifest(const std::filesystem::path& folder) {
  std::filesystem::current_path(folder);
  endWith(vellum::core::Error::runGuarded([] { return runProgram({"-nosplash"}, [](int) {}); }));
}

TEST(ApplicationMainDeathTest, EscapingErrorsEndWithTheGuardsMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(failDuringStartUp(), ::testing::ExitedWithCode(1),
              "Error : the document class could not be made\n");
  EXPECT_EXIT(failInAFrame(), ::testing::ExitedWithCode(1), "Error : frame two broke\n");
  // The death test's child runs this body again: it takes the folder of its parent.
  const char* given = std::getenv("EVIG_TEST_NO_MANIFEST_DIR");
  std::optional<testfiles::TempFolder> own;
  if (!given) own.emplace("evig-no-manifest");
  const std::filesystem::path folder = given ? std::filesystem::path(given) : own->path();
  ::setenv("EVIG_TEST_NO_MANIFEST_DIR", folder.c_str(), 1);
  EXPECT_EXIT(failWithoutAManifest(folder), ::testing::ExitedWithCode(1),
              "Error : manifest: there is none in " + folder.string() +
                  " \\(tools/make-content makes it\\)\n");
  ::unsetenv("EVIG_TEST_NO_MANIFEST_DIR");
}

// An error that ends the run once start-up has read the options, in user folders whose options
// file turns crash logging on or off.
void failAtTheLanguageChooser(const std::filesystem::path& data, bool logging) {
  ::setenv("XDG_DATA_HOME", data.c_str(), 1);
  ::setenv("XDG_DOCUMENTS_DIR", (data / "docs").c_str(), 1);
  const std::filesystem::path saves = data / "Corvanta" / "EmberVigil" / "saves";
  std::filesystem::create_directories(saves);
  std::ofstream(saves / "options.xml")
      << "<data><logging><crash><active value=\"" << (logging ? "true" : "false")
      << "\"/></crash></logging></data>";
  endWith(vellum::core::Error::runGuarded([] {
    return runProgram({"-nosplash"}, [](int) {
      if (vellum::core::cast<com::corvanta::vexil::State_LoadGame>(KtG::get_state()))
        throw vellum::core::Error("the chooser broke");
    });
  }));
}

// Crash logging on or off, the run ends with the same status; on, the terminal says where the
// report went.
TEST(ApplicationMainDeathTest, AnEndingErrorExitsAlikeWithCrashLoggingOnOrOff) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The death test's child runs this body again: it takes the folder of its parent.
  const char* given = std::getenv("EVIG_TEST_CRASH_LOGGING_DIR");
  std::optional<testfiles::TempFolder> own;
  if (!given) own.emplace("evig-crash-logging");
  const std::filesystem::path folder = given ? std::filesystem::path(given) : own->path();
  ::setenv("EVIG_TEST_CRASH_LOGGING_DIR", folder.c_str(), 1);
  EXPECT_EXIT(failAtTheLanguageChooser(folder / "on", true), ::testing::ExitedWithCode(1),
              "Error : the chooser broke\nCrashdump saved to: " + (folder / "on").string() +
                  "/Corvanta/EmberVigil/saves/log/errors/\n");
  EXPECT_EXIT(failAtTheLanguageChooser(folder / "off", false), ::testing::ExitedWithCode(1),
              "Error : the chooser broke\n$");
  ::unsetenv("EVIG_TEST_CRASH_LOGGING_DIR");
  EXPECT_TRUE(std::filesystem::exists(folder / "on/Corvanta/EmberVigil/saves/log/errors"));
  EXPECT_FALSE(std::filesystem::exists(folder / "off/Corvanta/EmberVigil/saves/log"));
}

// The guard lets the writes queued behind the frames land before the process ends: the save
// of the frame that broke is there, whole.
TEST(ApplicationMainDeathTest, AnErrorInAFrameLetsTheQueuedSaveLandWhole) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The death test's child runs this body again: it takes the file of its parent.
  const char* given = std::getenv("EVIG_TEST_HELD_SAVE");
  const std::filesystem::path file =
      given ? std::filesystem::path(given)
            : std::filesystem::temp_directory_path() /
                  ("evig-held-save-" + std::to_string(::getpid())) / "SAVE_SLOT_1.evg";
  ::setenv("EVIG_TEST_HELD_SAVE", file.c_str(), 1);
  std::string text = "<data>";
  for (int i = 0; text.size() < (size_t{1} << 20); ++i)
    text += "<line n=\"" + std::to_string(i) + "\"/>";
  text += "</data>";
  EXPECT_EXIT(failInAFrameWithASaveHeld(file.string(), text), ::testing::ExitedWithCode(1),
              "Error : frame two broke\n");
  ::unsetenv("EVIG_TEST_HELD_SAVE");
  std::ifstream in(file, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written.size(), text.size()) << "the save is there, whole";
  EXPECT_TRUE(written == text);
  std::filesystem::remove_all(file.parent_path());
}

}  // namespace
