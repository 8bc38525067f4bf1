#include "loom/app/Application.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <signal.h>
#include <sys/resource.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "HeadlessGL.h"
#include "TempFolder.h"
#include "evig1/XDesktop.h"
#include "loom/app/Timer.h"
#include "loom/ui/Window.h"
#include "vellum/Lib.h"
#include "vellum/core/Error.h"
#include "vellum/display/BitmapData.h"
#include "vellum/net/SharedObject.h"

using namespace loom;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// Records what the loop hands to its entry points.
class RecordingApp : public app::Application {
 public:
  std::vector<std::string> calls;
  int32_t frames = 0;
  int32_t starts = 0;
  double rate = 60;

  double frameRate() const override { return rate; }
  void onStart() override { ++starts; }
  int32_t framesWithoutStep = 0;  // the next frames that run no game step
  void onFrame() override {
    ++frames;
    if (framesWithoutStep > 0) {
      --framesWithoutStep;
      keepTapsForTheNextStep();
    }
  }
  void onWindowActivate(ui::Window&) override { calls.push_back("activate"); }
  void onWindowDeactivate(ui::Window&) override { calls.push_back("deactivate"); }
  void onWindowResize(ui::Window&, int32_t w, int32_t h) override {
    calls.push_back("resize " + std::to_string(w) + "x" + std::to_string(h));
  }
  void onWindowLeave(ui::Window&) override { calls.push_back("leave"); }
  void onMouseDown(ui::Window&, double x, double y, int32_t b) override {
    calls.push_back("down " + std::to_string(int(x)) + "," + std::to_string(int(y)) + " " +
                    std::to_string(b));
  }
  void onMouseUp(ui::Window&, double, double, int32_t b) override {
    calls.push_back("up " + std::to_string(b));
  }
  void onMouseMove(ui::Window&, double x, double y) override {
    calls.push_back("move " + std::to_string(int(x)) + "," + std::to_string(int(y)));
  }
  void onMouseWheel(ui::Window&, double, double dy) override {
    calls.push_back("wheel " + std::to_string(int(dy)));
  }
  void onTouchStart(ui::Window&, int32_t id, double x, double y) override {
    calls.push_back("touchStart " + std::to_string(id) + " " + std::to_string(int(x)) + "," +
                    std::to_string(int(y)));
  }
  void onTouchMove(ui::Window&, int32_t id, double, double) override {
    calls.push_back("touchMove " + std::to_string(id));
  }
  void onTouchEnd(ui::Window&, int32_t id, double, double) override {
    calls.push_back("touchEnd " + std::to_string(id));
  }
  void onTextInput(ui::Window&, const std::string& text) override {
    calls.push_back("text " + text);
  }
  void onKeyDown(ui::Window&, int32_t key, int32_t, uint16_t, bool) override {
    calls.push_back(std::string("keyDown ") + SDL_GetKeyName(key));
  }
  void onKeyUp(ui::Window&, int32_t key, int32_t, uint16_t) override {
    calls.push_back(std::string("keyUp ") + SDL_GetKeyName(key));
  }
};

class LoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vellum::Lib::setTimerSource([this] { return now; });
    app = make<RecordingApp>();
    app::Config config;
    config.windows.push_back(app::WindowConfig{});
    app->create(config);
  }
  void TearDown() override {
    app = nullptr;
    vellum::Lib::setTimerSource(nullptr);
  }
  // Advances the clock by `ms`, one pass of the loop per millisecond.
  void run(int64_t ms) {
    for (int64_t i = 0; i < ms; ++i) {
      ++now;
      app->update();
    }
  }
  static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static SDL_Event button(uint32_t type, int x, int y, uint8_t b, uint32_t which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x, e.button.y = y, e.button.button = b, e.button.which = which;
    return e;
  }
  static SDL_Event finger(uint32_t type, int64_t id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x, e.tfinger.y = y;
    return e;
  }
  static SDL_Event windowEvent(uint8_t what, int d1 = 0, int d2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = d1, e.window.data2 = d2;
    return e;
  }

  int64_t now = 1000;
  Ref<RecordingApp> app;
};

}  // namespace

TEST_F(LoopTest, RunsHeadlessUnderTheDummyDriver) {
  EXPECT_TRUE(app->headless());
  ASSERT_EQ(app->get_windows().size(), 1u);
  EXPECT_TRUE(app->get_window()->headless());
  EXPECT_EQ(app->get_window()->get_width(), 800);
  EXPECT_EQ(app->get_window()->get_height(), 600);
  EXPECT_EQ(app::Application::current(), app.get());
  EXPECT_THROW(app->create(app::Config{}), vellum::core::Error);
}

TEST_F(LoopTest, FramesFollowTheFrameRateByTheClock) {
  app->update();  // the first pass runs a frame at once
  EXPECT_EQ(app->starts, 1);
  EXPECT_EQ(app->frames, 1);
  run(16);  // 16 ms after the first frame: not yet a period of 16.67
  EXPECT_EQ(app->frames, 1);
  run(1);
  EXPECT_EQ(app->frames, 2);
  run(999 - 17);  // the first 999 ms hold the frames at 0, 16.67, ... 983.33
  EXPECT_EQ(app->frames, 60);
  run(2);
  EXPECT_EQ(app->frames, 61);
  EXPECT_EQ(app->starts, 1);
}

TEST_F(LoopTest, LateFramesAreNotMadeUp) {
  app->update();
  now += 500;  // a stall of half a second
  app->update();
  app->update();
  EXPECT_EQ(app->frames, 2);
  run(16);
  EXPECT_EQ(app->frames, 2);
  run(1);  // a whole period after the late frame
  EXPECT_EQ(app->frames, 3);
}

TEST_F(LoopTest, AChangedFrameRateTakesEffectAfterTheNextFrame) {
  app->update();
  app->rate = 10;
  run(17);
  EXPECT_EQ(app->frames, 2);
  run(99);
  EXPECT_EQ(app->frames, 2);
  run(1);
  EXPECT_EQ(app->frames, 3);
}

TEST_F(LoopTest, RunFramesIgnoresTheClock) {
  app->runFrames(5);
  EXPECT_EQ(app->frames, 5);
  EXPECT_EQ(app->starts, 1);
}

TEST_F(LoopTest, QuitEndsExecWithExitCodeZero) {
  int32_t reported = -1;
  app->onExit.add([&reported](int32_t code) { reported = code; });
  SDL_Event e{};
  e.type = SDL_QUIT;
  push(e);
  EXPECT_EQ(app->exec(), 0);
  EXPECT_EQ(reported, 0);
  EXPECT_FALSE(app->running());
  EXPECT_FALSE(app->update());
}

// The test binary asks SDL for no signal handlers, so that it ends at SIGTERM; the game does
// not, and an application made while this stands installs its handlers as the game's does.
namespace {
class SignalHandlersAsTheGameHas {
 public:
  SignalHandlersAsTheGameHas() {
    const char* was = SDL_GetHint(SDL_HINT_NO_SIGNAL_HANDLERS);
    if (was) _was = was;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "0");
  }
  ~SignalHandlersAsTheGameHas() {
    if (_was) SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, _was->c_str());
    else SDL_ResetHint(SDL_HINT_NO_SIGNAL_HANDLERS);
  }
  SignalHandlersAsTheGameHas(const SignalHandlersAsTheGameHas&) = delete;
  SignalHandlersAsTheGameHas& operator=(const SignalHandlersAsTheGameHas&) = delete;

 private:
  std::optional<std::string> _was;
};
}  // namespace

// The terminal closed: the loop quits as at SDL's quit, after what came before it, and the
// handler goes with the application.
TEST_F(LoopTest, AHangupQuitsAsSDLsQuitDoesAndLeavesWithTheApplication) {
  app = nullptr;
  struct sigaction before {};
  ASSERT_EQ(::sigaction(SIGHUP, nullptr, &before), 0);
  // Under nohup the hangup stays ignored (LoopUnderNohup); else the game must take it.
  if (before.sa_handler == SIG_IGN) GTEST_SKIP() << "this process was started with SIGHUP ignored";
  {
    const SignalHandlersAsTheGameHas asTheGame;
    app = make<RecordingApp>();
    app::Config config;
    config.windows.push_back(app::WindowConfig{});
    app->create(config);
  }
  struct sigaction now {};
  ASSERT_EQ(::sigaction(SIGHUP, nullptr, &now), 0);
  ASSERT_NE(now.sa_handler, SIG_DFL) << "the application took no hangup: the game would end 129";
  ASSERT_NE(now.sa_handler, SIG_IGN) << "the application ignores the hangup";
  int32_t reported = -1;
  app->onExit.add([&reported](int32_t code) { reported = code; });
  push(windowEvent(SDL_WINDOWEVENT_LEAVE));
  std::raise(SIGHUP);
  EXPECT_EQ(app->exec(), 0);
  EXPECT_EQ(reported, 0);
  EXPECT_EQ(app->calls, std::vector<std::string>{"leave"});
  const auto ours = now.sa_handler;
  app = nullptr;
  ASSERT_EQ(::sigaction(SIGHUP, nullptr, &now), 0);
  EXPECT_NE(now.sa_handler, ours);
}

// Started under nohup: SIGHUP stays ignored and the game runs on.
TEST(LoopUnderNohup, AnIgnoredHangupStaysIgnored) {
  struct sigaction ignore {}, before {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ASSERT_EQ(::sigaction(SIGHUP, &ignore, &before), 0);
  {
    const SignalHandlersAsTheGameHas asTheGame;
    auto app = make<app::Application>();
    app::Config config;
    config.windows.push_back(app::WindowConfig{});
    app->create(config);
    struct sigaction now {};
    ASSERT_EQ(::sigaction(SIGHUP, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    std::raise(SIGHUP);
    app->runFrames(2);
    EXPECT_TRUE(app->running());
  }
  ::sigaction(SIGHUP, &before, nullptr);
}

TEST_F(LoopTest, ClosingTheLastWindowQuits) {
  push(windowEvent(SDL_WINDOWEVENT_CLOSE));
  EXPECT_EQ(app->exec(), 0);
  EXPECT_TRUE(app->get_window()->get_closed());
}

TEST_F(LoopTest, QuitWithACodeFromAHandler) {
  app->onExit.add([](int32_t) {});
  app->runFrames(1);
  app->quit(3);
  EXPECT_EQ(app->exec(), 3);
}

TEST_F(LoopTest, QuitWritesTheStoresAfterTheExitListeners) {
  using vellum::net::SharedObject;
  const std::string oldFolder = SharedObject::get_storageDirectory();
  const testfiles::TempFolder temp("app-exit-stores");
  const auto folder = temp / "stores";
  SharedObject::set_storageDirectory(folder.string());
  SharedObject::resetRegistry();
  auto store = SharedObject::getLocal("kite");
  app->onExit.add([store](int32_t) { store->data->set("atExit", true); });
  app->quit(0);
  SharedObject::resetRegistry();
  EXPECT_TRUE(SharedObject::getLocal("kite")->data->get("atExit").asBool());
  SharedObject::resetRegistry();
  SharedObject::set_storageDirectory(oldFolder);
}

TEST_F(LoopTest, WindowEventsReachTheEntryPoints) {
  push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  push(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480));
  push(windowEvent(SDL_WINDOWEVENT_RESIZED, 640, 480));  // the same size again: no resize
  push(windowEvent(SDL_WINDOWEVENT_LEAVE));
  app->update();
  EXPECT_EQ(app->calls,
            (std::vector<std::string>{"deactivate", "activate", "resize 640x480", "leave"}));
  EXPECT_EQ(app->get_window()->get_width(), 640);
  EXPECT_EQ(app->get_window()->frameBuffer()->width(), 640);
}

TEST_F(LoopTest, ResizingTheWindowReportsTheNewSize) {
  app->get_window()->resize(320, 200);
  app->get_window()->resize(320, 200);
  EXPECT_EQ(app->calls, (std::vector<std::string>{"resize 320x200"}));
  EXPECT_EQ(app->get_window()->frameBuffer()->height(), 200);
}

TEST_F(LoopTest, MouseButtonsWheelAndMotion) {
  push(button(SDL_MOUSEBUTTONDOWN, 1, 2, SDL_BUTTON_MIDDLE));
  push(button(SDL_MOUSEBUTTONDOWN, 1, 2, SDL_BUTTON_RIGHT));
  push(button(SDL_MOUSEBUTTONDOWN, 1, 2, SDL_BUTTON_X1));  // extra buttons are not reported
  // Mouse events that SDL makes from a touch are left out: touches come as touches.
  push(button(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 33, motion.motion.y = 44;
  push(motion);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 2;
  push(wheel);
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  push(wheel);
  push(button(SDL_MOUSEBUTTONUP, 10, 20, SDL_BUTTON_MIDDLE));  // pressed in this frame
  app->update();
  EXPECT_EQ(app->calls, (std::vector<std::string>{"down 1,2 1", "down 1,2 2", "move 33,44",
                                                  "wheel 2", "wheel -2"}));
  app->calls.clear();
  app->runFrames(1);
  EXPECT_EQ(app->calls, (std::vector<std::string>{"up 1"}));
}

TEST_F(LoopTest, FingersGetTheLowestFreeIds) {
  push(finger(SDL_FINGERDOWN, 987654321, 0.5f, 0.25f));
  push(finger(SDL_FINGERDOWN, 42, 0.0f, 0.0f));
  push(finger(SDL_FINGERMOTION, 42, 0.1f, 0.1f));
  app->runFrames(1);
  push(finger(SDL_FINGERUP, 987654321, 0.5f, 0.25f));
  push(finger(SDL_FINGERDOWN, 7, 1.0f, 1.0f));      // takes the freed id 0
  push(finger(SDL_FINGERMOTION, 555, 0.1f, 0.1f));  // a finger that never went down
  push(finger(SDL_FINGERUP, 42, 0.0f, 0.0f));
  push(finger(SDL_FINGERUP, 42, 0.0f, 0.0f));  // already up
  app->runFrames(1);
  EXPECT_EQ(app->calls,
            (std::vector<std::string>{"touchStart 0 400,150", "touchStart 1 0,0", "touchMove 1",
                                      "touchEnd 0", "touchStart 0 800,600", "touchEnd 1"}));
}

// A key, mouse button or finger let go in the frame it went down: the frame sees the press,
// the next one the release, and what the input did after its release keeps its place.
TEST_F(LoopTest, ATapWithinOneFrameIsPressedForThatFrameAndReleasedInTheNext) {
  auto key = [](uint32_t type, SDL_Scancode scan) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = scan;
    e.key.keysym.sym = scan == SDL_SCANCODE_Q ? SDLK_q : SDLK_w;
    return e;
  };
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 70, motion.motion.y = 80;
  push(key(SDL_KEYDOWN, SDL_SCANCODE_W));
  app->update();  // the frame due at the start
  EXPECT_EQ(app->frames, 1);
  app->calls.clear();
  // Before frame 2: a click, then a move; two taps of a key; a key held from frame 1; a
  // finger tap. Passes of the loop without a frame belong to the coming frame.
  push(button(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_LEFT));
  push(button(SDL_MOUSEBUTTONUP, 10, 20, SDL_BUTTON_LEFT));
  push(motion);
  push(key(SDL_KEYDOWN, SDL_SCANCODE_Q));
  push(key(SDL_KEYUP, SDL_SCANCODE_Q));
  app->update();
  push(key(SDL_KEYDOWN, SDL_SCANCODE_Q));  // the second tap waits behind the first
  push(key(SDL_KEYUP, SDL_SCANCODE_Q));
  push(key(SDL_KEYUP, SDL_SCANCODE_W));  // pressed earlier, but keys keep their order: waits
  push(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
  push(finger(SDL_FINGERUP, 5, 0.5f, 0.5f));
  app->update();
  EXPECT_EQ(app->frames, 1);
  const std::vector<std::string> pressed{"down 10,20 0", "keyDown Q", "touchStart 0 400,300"};
  EXPECT_EQ(app->calls, pressed);
  app->runFrames(1);  // frame 2 sees the presses
  EXPECT_EQ(app->calls, pressed);
  app->calls.clear();
  app->runFrames(1);  // frame 3: the releases, in their order; the second Q is a new press
  EXPECT_EQ(app->calls, (std::vector<std::string>{"up 0", "move 70,80", "keyUp Q", "keyDown Q",
                                                  "touchEnd 0"}));
  app->calls.clear();
  app->runFrames(1);
  EXPECT_EQ(app->calls, (std::vector<std::string>{"keyUp Q", "keyUp W"}));
  app->calls.clear();
  app->runFrames(1);
  EXPECT_TRUE(app->calls.empty());
}

// A frame that runs no step keeps a tap pressed, so the next frame's step sees it; a game
// that stops stepping holds it only a few frames.
TEST_F(LoopTest, AFrameWithoutAStepKeepsATapPressedForTheNext) {
  auto key = [](uint32_t type) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = SDL_SCANCODE_Q;
    e.key.keysym.sym = SDLK_q;
    return e;
  };
  struct Case {
    int32_t withoutStep;
    int32_t releasedInFrame;  // counted from the frame that saw the press
  };
  for (auto c : {Case{0, 1}, Case{1, 2}, Case{2, 3},
                 Case{50, app::Application::MAX_KEPT_FRAMES + 1}}) {
    SCOPED_TRACE(c.withoutStep);
    app->runFrames(1);
    app->calls.clear();
    push(key(SDL_KEYDOWN));
    push(key(SDL_KEYUP));
    app->framesWithoutStep = c.withoutStep;
    app->runFrames(1);
    EXPECT_EQ(app->calls, std::vector<std::string>{"keyDown Q"});
    int32_t frame = 0;
    while (frame < 10 && app->calls.size() < 2) {
      app->runFrames(1);
      ++frame;
    }
    EXPECT_EQ(frame, c.releasedInFrame);
    EXPECT_EQ(app->calls, (std::vector<std::string>{"keyDown Q", "keyUp Q"}));
    app->framesWithoutStep = 0;
  }
}

TEST_F(LoopTest, TextInputArrivesAsUtf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::snprintf(e.text.text, sizeof e.text.text, "%s", "\xC3\xA9t\xC3\xA9");
  push(e);
  app->update();
  EXPECT_EQ(app->calls, (std::vector<std::string>{"text \xC3\xA9t\xC3\xA9"}));
}

// A screen that opens builds its pictures right after the last one's were dropped: they take
// the pages the dropped ones held rather than fresh ones the kernel must zero and fault in.
TEST_F(LoopTest, PicturesMadeAfterOthersWereDroppedReuseTheirPages) {
#if defined(__SANITIZE_ADDRESS__) || !defined(__GLIBC__)
  GTEST_SKIP() << "the heap here is not glibc's";
#else
  // More than glibc keeps of its own accord (twice its largest mapped block, 32 MiB).
  static constexpr int32_t PICTURES = 8, W = 1920, H = 1080;
  const auto faults = [] {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_minflt;
  };
  const auto makeAll = [] {
    std::vector<Ref<vellum::display::BitmapData>> all;
    for (int32_t i = 0; i < PICTURES; ++i)
      all.push_back(make<vellum::display::BitmapData>(W, H, true, 0xFF102030u));
    return all;
  };
  // From a heap whose free top is given back, as other tests may have left it otherwise.
  malloc_trim(0);
  makeAll();
  const long before = faults();
  const auto again = makeAll();
  const long pages = long(PICTURES) * W * H * 4 / 4096;
  EXPECT_LT(faults() - before, pages / 20) << "of " << pages << " pages";
  EXPECT_EQ(again.back()->getPixel32(W - 1, H - 1), 0xFF102030u);
#endif
}

TEST(LoopWithoutCreate, ExecBeforeCreateRaises) {
  auto app = make<app::Application>();
  EXPECT_THROW(app->exec(), vellum::core::Error);
}

TEST_F(LoopTest, EachPassServicesTheRepeatingTimers) {
  std::vector<int64_t> fired;
  auto timer =
      make<app::Timer>(2000, vellum::core::Callable<void()>([&] { fired.push_back(now); }));
  run(1999);
  EXPECT_TRUE(fired.empty());
  run(1);
  run(4000);
  timer->stop();
  run(4000);
  EXPECT_EQ(fired, (std::vector<int64_t>{3000, 5000, 7000}));
}

namespace {

// Sets or clears environment variables for one test and puts them back afterwards.
class ScopedEnv {
 public:
  void set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    _saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    for (auto it = _saved.rbegin(); it != _saved.rend(); ++it) {
      if (it->second)
        setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        unsetenv(it->first.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

}  // namespace

TEST(ApplicationDisplayTest, NoDisplayWithoutAHeadlessRunIsOneClearError) {
  ScopedEnv env;
  env.set("SDL_VIDEODRIVER", nullptr);
  // Nothing any video driver could reach.
  env.set("DISPLAY", ":no-such-display");
  env.set("WAYLAND_DISPLAY", "no-such-wayland-socket");
  // Skip where this machine does have a display after all (SDL falls back to its offscreen
  // driver when none answers).
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
    std::string driver = SDL_GetCurrentVideoDriver();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (driver != "offscreen" && driver != "dummy") GTEST_SKIP() << "a display is available here";
  }
  auto app = make<RecordingApp>();
  app::Config config;
  config.windows.push_back(app::WindowConfig{});
  try {
    app->create(config);
    FAIL() << "created without a display";
  } catch (const app::NoDisplayError& e) {
    const std::string prefix = "No display available: ";
    const std::string suffix = ". Set SDL_VIDEODRIVER=dummy to run without a window.";
    const std::string& m = e.message();
    ASSERT_GT(m.size(), prefix.size() + suffix.size()) << m;  // SDL's reason is in between
    EXPECT_EQ(m.substr(0, prefix.size()), prefix);
    EXPECT_EQ(m.substr(m.size() - suffix.size()), suffix);
    EXPECT_EQ(m.find('\n'), std::string::npos);
  }
  EXPECT_TRUE(app->get_windows().empty());
  EXPECT_FALSE(app->running());

  // The dummy driver still runs headless in the same process.
  env.set("SDL_VIDEODRIVER", "dummy");
  auto headless = make<RecordingApp>();
  headless->create(config);
  EXPECT_TRUE(headless->headless());
}

namespace {

// A real window on an X server of the test's own, without a window manager (one would place
// its frame, not the window): headless runs have no SDL window to place.
class WindowPlacementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    desk = xdesktop::Desktop::start(1024, 768, windowManager(), why);
    if (!desk) GTEST_SKIP() << why;
    // A window on X loads the GL drivers too, which SDL unloads again: held, their one-time
    // allocations keep their names for the leak checker.
    testing_gl::HeadlessGL::keepDriverLoaded();
    env.set("SDL_VIDEODRIVER", "x11");
    env.set("DISPLAY", desk->display().c_str());
    app = make<RecordingApp>();
  }
  void TearDown() override {
    // The application lets go of the server before it stops.
    app = nullptr;
    desk = nullptr;
  }
  ui::Window& open(std::optional<int32_t> x = std::nullopt) {
    app::Config config;
    app::WindowConfig window;
    window.width = 800;
    window.height = 600;
    window.x = x;
    window.y = x;
    config.windows.push_back(window);
    app->create(config);
    return *app->get_window();
  }
  static SDL_Rect bounds(ui::Window& w) {
    SDL_Rect r{};
    SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(w.sdlWindow())), &r);
    return r;
  }
  virtual bool windowManager() const { return false; }
  std::unique_ptr<xdesktop::Desktop> desk;
  ScopedEnv env;
  Ref<RecordingApp> app;
};

TEST_F(WindowPlacementTest, ACentredWindowIsCentredAgainAfterAResize) {
  ui::Window& w = open();
  if (!w.sdlWindow()) GTEST_SKIP() << "no window";
  const SDL_Rect r = bounds(w);
  EXPECT_EQ(w.get_x(), r.x + (r.w - 800) / 2);
  w.resize(640, 400);
  EXPECT_EQ(w.get_x(), r.x + (r.w - 640) / 2);
  EXPECT_EQ(w.get_y(), r.y + (r.h - 400) / 2);
}

TEST_F(WindowPlacementTest, APlacedOrMovedWindowKeepsItsCornerThroughAResize) {
  ui::Window& placed = open(40);
  if (!placed.sdlWindow()) GTEST_SKIP() << "no window";
  placed.resize(640, 400);
  EXPECT_EQ(placed.get_x(), 40);
  EXPECT_EQ(placed.get_y(), 40);
  app = nullptr;  // one application at a time
  app = make<RecordingApp>();
  ui::Window& moved = open();
  moved.move(30, 20);
  moved.resize(640, 400);
  EXPECT_EQ(moved.get_x(), 30);
  EXPECT_EQ(moved.get_y(), 20);
}

TEST_F(WindowPlacementTest, AWindowMovedOrSizedPastTheScreenComesBackOntoIt) {
  ui::Window& w = open(40);
  if (!w.sdlWindow()) GTEST_SKIP() << "no window";
  SDL_Rect area{};
  SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(w.sdlWindow())), &area);
  w.move(area.x + area.w - 100, area.y + 10);
  EXPECT_EQ(w.get_x(), area.x + area.w - 800) << "moved only as far as it fits";
  w.move(area.x + 10, area.y + 10);
  w.resize(area.w - 20, 300);
  EXPECT_EQ(w.get_x(), area.x + 10) << "it fits where it stands";
  w.resize(area.w, 300);
  EXPECT_EQ(w.get_x(), area.x) << "its corner moved just enough";
  EXPECT_EQ(w.get_y(), area.y + 10);
}

// A larger size on the video page and its cancel: the window goes back where it stood, unless
// it was moved in between, which is then its place.
TEST_F(WindowPlacementTest, AWindowPushedAsideByALargerSizeGoesBackWhereItStoodOnceItFits) {
  ui::Window& w = open(150);
  if (!w.sdlWindow()) GTEST_SKIP() << "no window";
  SDL_Rect area{};
  SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(w.sdlWindow())), &area);
  w.resize(area.w, 576);
  EXPECT_EQ(w.get_x(), area.x) << "pushed aside";
  EXPECT_EQ(w.get_y(), 150);
  w.resize(800, 600);
  EXPECT_EQ(w.get_x(), 150) << "back where it stood";
  EXPECT_EQ(w.get_y(), 150);
  w.resize(area.w, 576);
  // Dragged by the player, past the window's back.
  SDL_SetWindowPosition(w.sdlWindow(), area.x + 30, 40);
  w.resize(800, 600);
  EXPECT_EQ(w.get_x(), area.x + 30) << "dragged there since";
  EXPECT_EQ(w.get_y(), 40);
}

// The same with a window manager, which grants full screen (without one it is refused).
class WindowFullScreenTest : public WindowPlacementTest {
 protected:
  bool windowManager() const override { return true; }
  // The client size, and whether it fits on the screen with the frame around it.
  static std::pair<std::pair<int32_t, int32_t>, bool> shown(ui::Window& w) {
    const auto size = w.drawableSize();
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowBordersSize(w.sdlWindow(), &top, &left, &bottom, &right);
    const SDL_Rect r = bounds(w);
    return {size, size.first + left + right <= r.w && size.second + top + bottom <= r.h};
  }
};

// Framed by the window manager after the system centred it, the client stands off the centre
// by the frame; that is no move of the player's: the window is centred again as it is framed,
// and a size change centres it anew. A real move is kept through the next size change.
TEST_F(WindowFullScreenTest, TheFramesOffsetIsNoMoveButAPlayersMoveIsKept) {
  ui::Window& w = open();
  if (!w.sdlWindow()) GTEST_SKIP() << "no window";
  const SDL_Rect r = bounds(w);
  const auto centred = [&](int width, int height) {
    return w.get_x() == r.x + (r.w - width) / 2 && w.get_y() == r.y + (r.h - height) / 2;
  };
  // The events an application's loop hands the window, until `done` holds (at most 4 s) and
  // at least 100 ms have gone by.
  const auto settle = [&](const std::function<bool()>& done) {
    for (int i = 0; i < 800; ++i) {
      SDL_PumpEvents();
      SDL_Event e;
      while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) > 0)
        if (e.window.event == SDL_WINDOWEVENT_MOVED) w.noteMoved();
      if (i > 20 && done()) return true;
      SDL_Delay(5);
    }
    return false;
  };
  const auto framed = [&] {
    int top = 0;
    SDL_GetWindowBordersSize(w.sdlWindow(), &top, nullptr, nullptr, nullptr);
    return top > 0;
  };
  if (!settle(framed)) GTEST_SKIP() << "the window manager framed no window";
  EXPECT_TRUE(settle([&] { return centred(800, 600); }))
      << "framed at " << w.get_x() << "," << w.get_y();
  for (const auto& [width, height] :
       {std::pair{640, 400}, std::pair{1000, 700}, std::pair{800, 600}}) {
    w.resize(width, height);
    EXPECT_TRUE(settle([&] { return centred(width, height); }))
        << width << "x" << height << " at " << w.get_x() << "," << w.get_y();
  }
  // Dragged by the player.
  SDL_SetWindowPosition(w.sdlWindow(), r.x + 30, r.y + 40);
  ASSERT_TRUE(settle([&] { return w.get_x() == r.x + 30 && w.get_y() == r.y + 40; }));
  w.resize(640, 400);
  settle([] { return true; });
  EXPECT_EQ(w.get_x(), r.x + 30);
  EXPECT_EQ(w.get_y(), r.y + 40);
}

// Out of full screen the window comes back at the size it had before, not at the screen's
// size the game gave its full screen, so it never stands larger than the screen with its
// frame while the game sets the size it wants next; a size asked for in full screen that fits
// as a window is the one it comes back at.
TEST_F(WindowFullScreenTest, LeavingFullScreenNeverShowsAWindowLargerThanTheScreen) {
  ui::Window& w = open();
  if (!w.sdlWindow()) GTEST_SKIP() << "no window";
  const SDL_Rect r = bounds(w);
  // As a player's window is, framed by the window manager before full screen is asked for.
  int top = 0;
  for (int i = 0; i < 2000 && top == 0; ++i) {
    SDL_PumpEvents();
    SDL_GetWindowBordersSize(w.sdlWindow(), &top, nullptr, nullptr, nullptr);
    if (top == 0) SDL_Delay(5);
  }
  if (!w.set_fullscreen(true)) GTEST_SKIP() << "the window manager refused full screen";
  w.resize(r.w, r.h);
  ASSERT_FALSE(w.set_fullscreen(false));
  auto [size, fits] = shown(w);
  EXPECT_TRUE(fits) << size.first << "x" << size.second;
  EXPECT_EQ(size, (std::pair{800, 600}));
  ASSERT_TRUE(w.set_fullscreen(true));
  w.resize(640, 400);
  ASSERT_FALSE(w.set_fullscreen(false));
  std::tie(size, fits) = shown(w);
  EXPECT_TRUE(fits) << size.first << "x" << size.second;
  EXPECT_EQ(size, (std::pair{640, 400}));
}

}  // namespace
