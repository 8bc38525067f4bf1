// Action sets from the action file's form, the device register, and actions fired by their
// inputs through the engine's keyboard, mouse and scripted pads.
#include "kite/input/actions/KtActionManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/addons/ui/CursorFixture.h"
#include "kite/input/actions/KtActionInputAnalogMouseMotion.h"
#include "kite/input/actions/KtActionInputDigitalGamepad.h"
#include "kite/input/actions/KtActionInputDigitalKeyboard.h"
#include "kite/input/gamepad/KtGamepadInputID.h"
#include "kite/input/gamepad/id/XInputID.h"
#include "kite/input/keyboard/KtKey.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/system/frontEnds/InputFrontEnd.h"

namespace kite::input::actions {
namespace {

using kite::input::gamepad::KtGamepadInputID;
using kite::input::gamepad::id::XInputID;
using kite::input::keyboard::KtKey;
using nlohmann::ordered_json;
using vellum::core::make;
using vellum::core::Ref;
using Strings = std::vector<std::string>;

ordered_json doc(const char* text) { return ordered_json::parse(text); }

std::string names(const KtActionManager& m) {
  std::string out;
  for (const auto& s : m.sets) {
    out += (out.empty() ? "" : " ") + s->name + (s->active ? "*" : "") + "(";
    for (size_t i = 0; i < s->digitalActions->size(); ++i)
      out += (i ? "," : "") + (*s->digitalActions)[i]->name;
    out += "|";
    for (size_t i = 0; i < s->analogActions->size(); ++i)
      out += (i ? "," : "") + (*s->analogActions)[i]->name;
    out += ")";
  }
  return out;
}

TEST(KtActionManager, ReadsTheActionFileFormAndTheFirstSetIsActive) {
  struct Case {
    const char* json;
    int32_t added;
    const char* sets;
  };
  const Case cases[] = {
      {R"({"actionSets":[{"name":"A","digitalActions":["up","down"],"analogActions":["move"]},
                         {"name":"B"}]})",
       2, "A*(up,down|move) B(|)"},
      // A set without a name is no set; non-string names are read as their JSON text.
      {R"({"actionSets":[{"digitalActions":["x"]},{"name":7,"digitalActions":[1,"a"]}]})", 1,
       "7*(1,a|)"},
      // A member that is there but no array spoils its set; the next one is still read.
      {R"({"actionSets":[{"name":"C","digitalActions":"up"},{"name":"E","analogActions":{}},
                         {"name":"F","analogActions":["look"]}]})",
       1, "F*(|look)"},
      {R"({"actionSets":[{"name":"D","digitalActions":["same","same"]}], "other":1})", 1,
       "D*(same,same|)"},
      {R"({"actionSets":{"name":"A"}})", 0, ""},
      {R"({"sets":[{"name":"A"}]})", 0, ""},
      {R"([{"name":"A"}])", 0, ""},
      {"null", 0, ""},
  };
  for (const Case& c : cases) {
    auto m = make<KtActionManager>();
    EXPECT_EQ(m->initFromJSON(doc(c.json), nullptr, nullptr), c.added) << c.json;
    EXPECT_EQ(names(*m), c.sets) << c.json;
  }
}

TEST(KtActionManager, NewSetsFollowTheOnesAlreadyHeldAndNamesFindTheFirst) {
  auto m = make<KtActionManager>();
  m->initFromJSON(doc(R"({"actionSets":[{"name":"A"},{"name":"B"}]})"), nullptr, nullptr);
  EXPECT_EQ(m->initFromJSON(doc(R"({"actionSets":[{"name":"A"},{"name":"C"},{"name":"D"}]})"),
                            nullptr, nullptr),
            3);
  EXPECT_EQ(m->get_numSets(), 5);
  EXPECT_EQ(m->getSetIndex("A"), 0);
  EXPECT_EQ(m->getSetIndex("C"), 3);
  EXPECT_EQ(m->getSetIndex("a"), -1);
  EXPECT_EQ(m->getSet(5), nullptr);
  EXPECT_EQ(m->getSet(-1), nullptr);
  EXPECT_EQ(m->getSetName(-1), "");
  EXPECT_EQ(m->addSet(m->getSet(1)), -1);
}

class KtActionManagerDeviceTest : public kite::addons::ui::testing::CursorFixture {
 protected:
  void SetUp() override {
    CursorFixture::SetUp();
    manager = make<KtActionManager>();
    manager->initFromJSON(
        doc(R"({"actionSets":[{"name":"A","digitalActions":["go"]},
                              {"name":"B","digitalActions":["go"],"analogActions":["look"]}]})"),
        KtActionDigital::Callback([this](KtActionDigital& a) { fired.push_back(a.name); }),
        KtActionAnalog::Callback([this](KtActionAnalog& a) {
          fired.push_back(a.name + " " + std::to_string(a.get_x()) + " " +
                          std::to_string(a.get_y()));
        }));
    KtG::inputs->add(manager);
  }
  const Ref<KtActionDigital>& go(int32_t set) { return manager->getSet(set)->digitalActions->at(0); }
  Strings stepFired() {
    fired.clear();
    step();
    return fired;
  }
  Ref<KtActionManager> manager;
  Strings fired;
};

TEST_F(KtActionManagerDeviceTest, ActivatingASetForAllDevicesMakesItTheOnlyActiveOne) {
  EXPECT_TRUE(manager->getSet(0)->active);
  EXPECT_FALSE(manager->getSet(1)->active);
  manager->activateSet(1, KtInputDevice::ALL);
  EXPECT_FALSE(manager->getSet(0)->active);
  EXPECT_TRUE(manager->getSet(1)->active);
  EXPECT_EQ(manager->getSetActivatedForDevice(KtInputDevice::ALL), manager->getSet(1));
  EXPECT_EQ(manager->getSetActivatedForDevice(KtInputDevice::ALL, 0), nullptr);
  EXPECT_EQ(manager->getSetActivatedForDevice(KtInputDevice::MOUSE), manager->getSet(1));
  EXPECT_EQ(manager->getSetActivatedForDevice(KtInputDevice::KEYBOARD), manager->getSet(1));
  EXPECT_EQ(manager->getSetActivatedForDevice(KtInputDevice::GAMEPAD), manager->getSet(1));

  // One gamepad's entry: the list grows to reach it, and both sets are active.
  manager->activateSet(0, KtInputDevice::GAMEPAD, 2);
  EXPECT_EQ(manager->register_->gamepadAllSet, 1);
  manager->activateSet(-1, KtInputDevice::GAMEPAD, KtInputDeviceID::ALL);
  manager->activateSet(0, KtInputDevice::GAMEPAD, 2);
  EXPECT_EQ(manager->register_->gamepadSets, (std::vector<int32_t>{-1, -1, 0}));
  EXPECT_TRUE(manager->getSet(0)->active);
  EXPECT_TRUE(manager->getSet(1)->active);
  EXPECT_EQ(manager->getSetActivatedForDevice(KtInputDevice::GAMEPAD, 2), manager->getSet(0));
  EXPECT_EQ(manager->getSetActivatedForDevice(KtInputDevice::GAMEPAD, 7), nullptr);
  manager->activateSet(0, KtInputDevice::GAMEPAD, KtInputDeviceID::NONE);
  EXPECT_FALSE(manager->getSet(0)->active);
  // No Steam controller is ever the first active one.
  manager->activateSet(0, KtInputDevice::STEAM_CONTROLLER, KtInputDeviceID::FIRST_ACTIVE);
  EXPECT_FALSE(manager->getSet(0)->active);
  EXPECT_EQ(manager->getSetActivatedForDevice(KtInputDevice::STEAM_CONTROLLER,
                                              KtInputDeviceID::FIRST_ACTIVE),
            nullptr);
}

TEST_F(KtActionManagerDeviceTest, ADigitalActionFiresOnceWhenAKeyReachesItsTrigger) {
  go(0)->addInput(make<KtActionInputDigitalKeyboard>(KtKey::SPACE, 2));
  go(0)->addInput(make<KtActionInputDigitalKeyboard>(KtKey::ENTER, 2));
  down(KtKey::SPACE);
  down(KtKey::ENTER);
  EXPECT_EQ(stepFired(), Strings{"go"}) << "two inputs met, one firing";
  EXPECT_EQ(stepFired(), Strings{}) << "held is no longer just pressed";
  up(KtKey::SPACE);
  up(KtKey::ENTER);
  step();
  // An inactive set evaluates nothing.
  manager->activateSet(1, KtInputDevice::ALL);
  down(KtKey::SPACE);
  EXPECT_EQ(stepFired(), Strings{});
}

TEST_F(KtActionManagerDeviceTest, KeyboardTriggersAndAnUntrackedKey) {
  struct Case {
    int32_t trigger;
    Strings fired;  // per step: down, held, up, released
  };
  for (const Case& c : {Case{2, {"1", "0", "0", "0"}}, Case{1, {"1", "1", "0", "0"}},
                        Case{-1, {"0", "0", "1", "0"}}, Case{0, {"0", "0", "1", "1"}}}) {
    auto action = make<KtActionDigital>("k");
    action->addInput(make<KtActionInputDigitalKeyboard>(KtKey::SPACE, c.trigger));
    auto untracked = make<KtActionDigital>("u");
    untracked->addInput(make<KtActionInputDigitalKeyboard>(9999, 0));
    Strings got;
    down(KtKey::SPACE);
    step();
    got.push_back(action->check() ? "1" : "0");
    EXPECT_FALSE(untracked->check()) << "not even released";
    step();
    got.push_back(action->check() ? "1" : "0");
    up(KtKey::SPACE);
    step();
    got.push_back(action->check() ? "1" : "0");
    step();
    got.push_back(action->check() ? "1" : "0");
    EXPECT_EQ(got, c.fired) << "trigger " << c.trigger;
  }
}

TEST_F(KtActionManagerDeviceTest, AGamepadButtonFiresItsActionAndAPastTheEndPadNever) {
  auto [device, pad] = plug();
  go(0)->addInput(make<KtActionInputDigitalGamepad>(KtGamepadInputID::A, 2, 0));
  auto far = make<KtActionDigital>("far");
  far->addInput(make<KtActionInputDigitalGamepad>(KtGamepadInputID::A, 1, 2));
  device->setControlValue(XInputID::A, 1);
  EXPECT_EQ(stepFired(), Strings{"go"});
  EXPECT_FALSE(far->check());
  EXPECT_EQ(stepFired(), Strings{});
  // A released trigger on a pad is met while the button goes down, as the pads compare
  // exact states.
  device->setControlValue(XInputID::A, 0);
  step();
  auto released = make<KtActionDigital>("r");
  released->addInput(make<KtActionInputDigitalGamepad>(KtGamepadInputID::A, 0, 0));
  device->setControlValue(XInputID::A, 1);
  step();
  EXPECT_TRUE(released->check());
  step();
  EXPECT_FALSE(released->check());
}

}  // namespace
}  // namespace kite::input::actions
