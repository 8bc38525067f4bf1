#include "vexil/data/HotKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/KtState.h"
#include "kite/addons/ui/UITestUtil.h"
#include "kite/input/keyboard/KtKey.h"

namespace com::corvanta::vexil {
namespace {

using kite::input::keyboard::KtKey;
using vellum::core::make;
using vellum::core::Ref;

// A screen that polls one binding set in its update, as every game screen does.
class PollingState : public kite::KtState {
 public:
  Ref<HotKeys> keys;
  void update(double elapsed) override {
    if (keys) keys->checkKeys();
    kite::KtState::update(elapsed);
  }
};

Ref<HotKeys> bindings(const std::vector<std::tuple<std::string, std::string, int32_t>>& table) {
  auto list = std::make_shared<HotKeys::List>();
  for (const auto& [key, verb, value] : table) list->push_back(make<HotKey>(key, verb, value));
  return make<HotKeys>("test", HotKeyType::Keyboard, list);
}

class HotKeysTest : public kite::addons::ui::testing::UIFixture {
 protected:
  void SetUp() override {
    UIFixture::SetUp();
    state = make<PollingState>();
    open(state);
  }
  // Installs the set with a callback that logs "verb value state".
  void install(const Ref<HotKeys>& set, int32_t mode = HotKeys::MODE_GENERIC) {
    set->setCallback([this](const std::string& verb, int32_t value, int32_t st) {
      log.push_back(verb + " " + std::to_string(value) + " " + std::to_string(st));
    });
    set->setMode(mode);
    state->keys = set;
  }
  // Letters carry their character, as a real key event does.
  void press(int32_t code, const char* type = "keyDown") {
    key(type, code, code >= KtKey::A && code <= KtKey::Z ? code + 32 : 0);
  }
  std::vector<std::string> stepLog() {
    log.clear();
    step();
    return log;
  }
  Ref<PollingState> state;
  std::vector<std::string> log;
};

TEST_F(HotKeysTest, AKeyHeldThreeStepsReportsPressThenHoldsThenTheReleaseAlone) {
  install(bindings({{"space", "time", 0}}));
  key("keyDown", KtKey::SPACE);
  EXPECT_EQ(stepLog(), (std::vector<std::string>{"time 0 2", "time 0 1"}));
  EXPECT_EQ(stepLog(), (std::vector<std::string>{"time 0 1"}));
  EXPECT_EQ(stepLog(), (std::vector<std::string>{"time 0 1"}));
  key("keyUp", KtKey::SPACE);
  EXPECT_EQ(stepLog(), (std::vector<std::string>{"time 0 -1"}));
  EXPECT_TRUE(stepLog().empty());
}

TEST_F(HotKeysTest, OnlyTheBattleAndGenericModesPoll) {
  struct Case {
    int32_t mode;
    bool polls;
  };
  for (const Case& c : {Case{0, false}, Case{HotKeys::MODE_BATTLE, true},
                        Case{HotKeys::MODE_OVERWORLD, false}, Case{HotKeys::MODE_GENERIC, true}}) {
    install(bindings({{"space", "time", 0}}), c.mode);
    key("keyDown", KtKey::SPACE);
    EXPECT_EQ(!stepLog().empty(), c.polls) << "mode " << c.mode;
    key("keyUp", KtKey::SPACE);
    step();
  }
}

TEST_F(HotKeysTest, BindingsOnOneKeyFireInListOrderAndUnknownKeysNever) {
  install(bindings({{"r", "recall", 1}, {"nosuchkey", "menu", 0}, {"r", "boost", 1}}));
  press(KtKey::R);
  EXPECT_EQ(stepLog(),
            (std::vector<std::string>{"recall 1 2", "recall 1 1", "boost 1 2", "boost 1 1"}));
}

TEST_F(HotKeysTest, ACallbackReplacedDuringThePollGetsTheRestOfIt) {
  auto set = bindings({{"a", "first", 1}, {"b", "second", 1}});
  std::vector<std::string> late;
  set->setCallback([&](const std::string& verb, int32_t, int32_t st) {
    log.push_back(verb + " " + std::to_string(st));
    set->setCallback([&](const std::string& v, int32_t, int32_t s) {
      late.push_back(v + " " + std::to_string(s));
    });
  });
  set->setMode(HotKeys::MODE_GENERIC);
  state->keys = set;
  press(KtKey::A);
  press(KtKey::B);
  step();
  EXPECT_EQ(log, (std::vector<std::string>{"first 2"}));
  EXPECT_EQ(late, (std::vector<std::string>{"first 1", "second 2", "second 1"}));
}

TEST(HotKeys, GetHotKeyMatchesVerbAndValueExactlyAndTakesTheFirst) {
  auto set = bindings({{"left", "cursor_h", -1}, {"right", "cursor_h", 1}, {"d", "cursor_h", 1}});
  ASSERT_TRUE(set->getHotKey("cursor_h", 1));
  EXPECT_EQ(set->getHotKey("cursor_h", 1)->key, "RIGHT");
  EXPECT_EQ(set->getHotKey("cursor_h", -1)->key, "LEFT");
  EXPECT_FALSE(set->getHotKey("cursor_h", 0));
  EXPECT_FALSE(set->getHotKey("Cursor_h", 1));
}

}  // namespace
}  // namespace com::corvanta::vexil
