// Keys from the platform's queue reach a game screen's hot-key handler: SDL events through the
// application's loop and the engine keyboard to the set's poll, headless.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "kite/KtG.h"
#include "vexil/AppRoadFixture.h"
#include "vexil/app/Main.h"
#include "vexil/app/VEXILState.h"
#include "vexil/data/HotKey.h"
#include "vexil/data/HotKeys.h"
#include "vexil/data/OmniData.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using vellum::core::make;

// Installs its own handler once created, as the battle screen does.
class KeyedScreen : public VEXILState {
 public:
  std::vector<std::string> heard;
  void create() override {
    VEXILState::create();
    OmniData::OMNI->the_hotkeys->setCallback(HotKeys::Callback::bind(this, &KeyedScreen::onKeys));
    OmniData::OMNI->the_hotkeys->setMode(HotKeys::MODE_BATTLE);
  }
  void onKeys(const std::string& verb, int32_t value, int32_t state) {
    heard.push_back(verb + " " + std::to_string(value) + " " + std::to_string(state));
  }
};

class HotKeysRoadTest : public testing::AppRoadFixture {
 protected:
  static void queue(uint32_t type, int32_t sym, SDL_Scancode scan) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scan;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  // What the screen heard in the next frame.
  std::vector<std::string> frame() {
    screen->heard.clear();
    pump(1);
    return screen->heard;
  }
  vellum::core::Ref<KeyedScreen> screen;
};

TEST_F(HotKeysRoadTest, AKeyFromTheQueueIsPressedHeldAndReleasedAtTheScreensHandler) {
  auto list = std::make_shared<HotKeys::List>();
  list->push_back(make<HotKey>("q", "recall", 1));
  list->push_back(make<HotKey>("w", "boost", 1));
  list->push_back(make<HotKey>("q", "boost", 0));
  hub->the_hotkeys = make<HotKeys>("keys", HotKeyType::Keyboard, list);
  screen = make<KeyedScreen>();
  screen->_xml_id = "ui/sample_screen";
  KtG::switchState(screen);
  pump(2);
  ASSERT_EQ(KtG::get_state(), screen);
  EXPECT_TRUE(frame().empty());
  queue(SDL_KEYDOWN, SDLK_q, SDL_SCANCODE_Q);
  EXPECT_EQ(frame(),
            (std::vector<std::string>{"recall 1 2", "recall 1 1", "boost 0 2", "boost 0 1"}));
  EXPECT_EQ(frame(), (std::vector<std::string>{"recall 1 1", "boost 0 1"}));
  EXPECT_EQ(frame(), (std::vector<std::string>{"recall 1 1", "boost 0 1"}));
  queue(SDL_KEYUP, SDLK_q, SDL_SCANCODE_Q);
  EXPECT_EQ(frame(), (std::vector<std::string>{"recall 1 -1", "boost 0 -1"}));
  EXPECT_TRUE(frame().empty());
}

}  // namespace
}  // namespace com::corvanta::vexil
