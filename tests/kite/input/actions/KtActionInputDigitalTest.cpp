// Digital inputs: the common trigger table over mouse buttons, the wheel, wrapped input
// objects and Steam records, and the gamepad's choice of pads with its exact-state rule.
#include "kite/input/actions/KtActionInputDigital.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/addons/ui/CursorFixture.h"
#include "kite/input/actions/KtActionDigital.h"
#include "kite/input/actions/KtActionDigitalMouseWheel.h"
#include "kite/input/actions/KtActionInputDigitalGamepad.h"
#include "kite/input/actions/KtActionInputDigitalIKtInput.h"
#include "kite/input/actions/KtActionInputDigitalMouse.h"
#include "kite/input/actions/KtActionInputDigitalSteam.h"
#include "kite/input/actions/KtSteamController.h"
#include "kite/input/gamepad/KtGamepadInputID.h"
#include "kite/input/gamepad/id/XInputID.h"
#include "kite/input/mouse/KtMouse.h"

namespace kite::input::actions {
namespace {

using kite::input::KtInputState;
using kite::input::gamepad::KtGamepadInputID;
using kite::input::gamepad::id::XInputID;
using vellum::core::make;
using vellum::core::Ref;
using S = KtInputState;

// The order is part of the tables below: the n-th digit of a met string answers for the n-th state
// here, so a change of order must be made in both.
constexpr S STATES[] = {S::JUST_RELEASED, S::RELEASED, S::PRESSED, S::JUST_PRESSED};

// For each trigger, in which of the four states (just released, released, pressed, just
// pressed) a record meets it.
struct TriggerRow {
  int32_t trigger;
  const char* met;
};
// Trigger 1 takes both pressed states and 0 both released ones, while 2 and -1 take just their own
// edge. The unknown trigger 3 is met by nothing. The mouse, wrapped object and rule tests share
// these rows; the gamepad has its own, since it treats 0 differently.
constexpr TriggerRow TABLE[] = {{1, "0011"}, {0, "1100"}, {2, "0001"}, {-1, "1000"}, {3, "0000"}};

// The rule is a static function of trigger and state, so it is tried here without a device.
TEST(KtActionInputDigital, TheTriggerTableOverTheFourStates) {
  for (const TriggerRow& row : TABLE) {
    std::string met;
    for (S s : STATES) met += KtActionInputDigital::meetsTrigger(row.trigger, s) ? "1" : "0";
    EXPECT_EQ(met, row.met) << "trigger " << row.trigger;
  }
}

TEST(KtActionInputDigitalIKtInput, AnswersThroughTheObjectAndMeetsNothingOnceItIsGone) {
  for (const TriggerRow& row : TABLE) {
    // A fresh object for each trigger; its state is then set by hand, and the check reads it
    // without an update.
    auto record = make<kite::input::KtInput>(0);
    auto in = make<KtActionInputDigitalIKtInput>(record, row.trigger);
    EXPECT_EQ(in->device, KtInputDevice::IKTINPUT_OBJECT);
    std::string met;
    for (S s : STATES) {
      record->current = s;
      met += in->check(nullptr) ? "1" : "0";
    }
    EXPECT_EQ(met, row.met) << "trigger " << row.trigger;
  }
  // Held weakly: the input does not keep the object, and a gone one meets not even released.
  auto record = make<kite::input::KtInput>(0);
  // Trigger 0 is met by an idle object, so a later false can come only from the object being gone.
  auto in = make<KtActionInputDigitalIKtInput>(record, 0);
  EXPECT_TRUE(in->check(nullptr));
  std::weak_ptr<kite::input::KtInput> watch = record;
  // Drops the last strong reference. Had the input kept one too, the watch below would not expire.
  record = nullptr;
  EXPECT_TRUE(watch.expired());
  EXPECT_FALSE(in->check(nullptr));
  // This object stays alive to the end of the test, so the unmet check after destroy shows that
  // the input itself has let go.
  auto kept = make<kite::input::KtInput>(0);
  auto dropped = make<KtActionInputDigitalIKtInput>(kept, 0);
  dropped->destroy();
  EXPECT_TRUE(dropped->destroyed);
  EXPECT_FALSE(dropped->check(nullptr)) << "destroy lets go of the object";
  // Created without an object, the input behaves like one whose object is gone.
  EXPECT_FALSE(make<KtActionInputDigitalIKtInput>(nullptr, 0)->check(nullptr));
}

// The record stays released from frame to frame, so trigger 0 is met on all three frames ("111").
// Trigger -1 is never met, because there is no press from which the record could be just released.
TEST(KtActionInputDigitalSteam, OnlyTheReleasedTriggerIsEverMet) {
  for (const TriggerRow& row : TABLE) {
    auto in = make<KtActionInputDigitalSteam>(4, row.trigger);
    EXPECT_EQ(in->deviceID, KtInputDeviceID::FIRST_ACTIVE);
    std::string met;
    for (int frame = 0; frame < 3; ++frame) {
      in->update();
      met += in->check(nullptr) ? "1" : "0";
    }
    EXPECT_EQ(met, row.trigger == 0 ? "111" : "000") << "trigger " << row.trigger;
    EXPECT_FALSE(in->getSteamControllerData(KtInputDeviceID::FIRST_ACTIVE));
    EXPECT_FALSE(in->getSteamControllerData(0));
    // Looking up the first active controller finds none, but the stored id is not replaced by the
    // result, so a later lookup starts from the same request.
    EXPECT_EQ(in->deviceID, KtInputDeviceID::FIRST_ACTIVE) << "the request is kept";
  }
}

// Handles and sets are reported as -1, lists as empty. Callers can therefore run the same code
// with no Steam controller present.
TEST(KtSteamController, EveryHookAnswersThatNothingIsThere) {
  KtSteamController::init();
  EXPECT_TRUE(KtSteamController::controllers.empty());
  EXPECT_EQ(KtSteamController::getFirstActiveHandle(), -1);
  EXPECT_EQ(KtSteamController::getActionSetHandle("MenuControls"), -1);
  EXPECT_EQ(KtSteamController::getCurrentActionSet(0), -1);
  EXPECT_EQ(KtSteamController::getDigitalActionHandle("menu_up"), -1);
  EXPECT_EQ(KtSteamController::getAnalogActionHandle("move"), -1);
  EXPECT_TRUE(KtSteamController::getConnectedControllers().empty());
  EXPECT_FALSE(KtSteamController::getAnalogActionData(0, 1));
  // Digital data comes back as a plain record with both flags off, whereas the analog call above
  // returns an empty result that tests as false.
  auto data = KtSteamController::getDigitalActionData(0, 1);
  EXPECT_FALSE(data.bActive);
  EXPECT_FALSE(data.bState);
  // New metadata starts with -1 for its handle and set, the same mark the hooks use for nothing.
  auto metadata = make<KtSteamControllerMetadata>();
  EXPECT_EQ(metadata->handle, -1);
  EXPECT_EQ(metadata->actionSet, -1);
  EXPECT_FALSE(metadata->active);
}

class KtActionInputDigitalDeviceTest : public kite::addons::ui::testing::CursorFixture {};

// The ids are -1 for left, -2 for middle and -3 for right. The input looks at the mouse's own
// record during check, so the state can be changed between checks with no update.
TEST_F(KtActionInputDigitalDeviceTest, MouseButtonsByIdAndAnUnknownIdNever) {
  struct Button {
    int32_t id;
    Ref<kite::input::mouse::KtMouseButton> record;
  };
  for (const Button& b :
       {Button{-1, KtG::mouse->_leftButton}, Button{-2, KtG::mouse->_middleButton},
        Button{-3, KtG::mouse->_rightButton}}) {
    for (const TriggerRow& row : TABLE) {
      auto in = make<KtActionInputDigitalMouse>(b.id, row.trigger);
      std::string met;
      for (S s : STATES) {
        b.record->current = s;
        met += in->check(nullptr) ? "1" : "0";
      }
      // These records outlive the loop as part of the shared mouse, so they are returned to
      // released.
      b.record->current = S::RELEASED;
      EXPECT_EQ(met, row.met) << "button " << b.id << " trigger " << row.trigger;
    }
  }
  // Trigger 0 would be met by a button at rest, so false here means that an unknown id has no
  // record at all, not an idle one.
  EXPECT_FALSE(make<KtActionInputDigitalMouse>(-4, 0)->check(nullptr));
  EXPECT_FALSE(make<KtActionInputDigitalMouse>(0, 0)->check(nullptr));
}

TEST_F(KtActionInputDigitalDeviceTest, AWheelNotchIsJustPressedForOneFrameThenJustReleased) {
  struct Case {
    bool positive;
    std::vector<int32_t> wheel;  // the mouse's delta on each frame
    std::vector<S> states;
  };
  // Only the direction of the delta counts, not its size: 3 followed by 2 is one press held for
  // two frames. A delta of the opposite sign ends the press just as 0 does, so for the downward
  // input -1, -1, 1 reads just pressed, pressed, just released.
  const Case cases[] = {
      {true, {1, 0, 0}, {S::JUST_PRESSED, S::JUST_RELEASED, S::RELEASED}},
      {true, {-1, 0, 0}, {S::RELEASED, S::RELEASED, S::RELEASED}},
      {true, {3, 2, 0}, {S::JUST_PRESSED, S::PRESSED, S::JUST_RELEASED}},
      {false, {-1, -1, 1}, {S::JUST_PRESSED, S::PRESSED, S::JUST_RELEASED}},
  };
  for (const Case& c : cases) {
    auto in = make<KtActionDigitalMouseWheel>(c.positive, 2);
    EXPECT_EQ(in->sign, c.positive ? 1 : -1);
    std::vector<S> states;
    std::string met;
    for (int32_t delta : c.wheel) {
      // The delta must be set before update, which turns it into the state of the input's own
      // record.
      KtG::mouse->wheel = delta;
      in->update();
      states.push_back(in->input->current);
      met += in->check(nullptr) ? "1" : "0";
    }
    EXPECT_EQ(states, c.states) << c.wheel[0];
    EXPECT_EQ(met[0] == '1', c.states[0] == S::JUST_PRESSED) << c.wheel[0];
  }
  // Resets the shared mouse so that no notch is left over.
  KtG::mouse->wheel = 0;
}

// A row per case: the trigger, the gamepad id, and whether it is met on each of four steps:
// pad 0's A goes down, is held, goes up, stays up.
TEST_F(KtActionInputDigitalDeviceTest, GamepadButtonsChoosePadsAndCompareExactStates) {
  // The order of plugging gives the pads their indices, 0 and then 1. Only pad 0 is ever pressed;
  // pad 1 stays idle throughout.
  auto [first, pad0] = plug("Pad0");
  auto [second, pad1] = plug("Pad1");
  struct Case {
    const char* what;
    int32_t trigger, gamepad;
    const char* met;
  };
  // Trigger 0 fails only on the step where A is held, giving "1011". For all pads, one pad in the
  // right state is enough to meet pressed or just released, but not released: idle pad 1 alone
  // would give "1111", yet the row reads "1011" because pad 0 holds A on the second step.
  const Case cases[] = {
      {"pad 0 just pressed", 2, 0, "1000"},
      {"pad 0 pressed", 1, 0, "1100"},
      {"pad 0 just released", -1, 0, "0010"},
      // Exact states: released is met on the frame the button goes down.
      {"pad 0 released", 0, 0, "1011"},
      {"pad 1 released", 0, 1, "1111"},
      {"first active just pressed", 2, KtInputDeviceID::FIRST_ACTIVE, "1000"},
      // The step the button goes up no pad has input, so there is no first active pad.
      {"first active just released", -1, KtInputDeviceID::FIRST_ACTIVE, "0000"},
      {"first active released", 0, KtInputDeviceID::FIRST_ACTIVE, "1000"},
      {"all pads pressed", 1, KtInputDeviceID::ALL, "1100"},
      {"all pads released", 0, KtInputDeviceID::ALL, "1011"},
      {"all pads just released", -1, KtInputDeviceID::ALL, "0010"},
      {"index 2 of two pads", 0, 2, "0000"},
      {"no pad", 0, KtInputDeviceID::NONE, "0000"},
  };
  std::vector<Ref<KtActionInputDigitalGamepad>> inputs;
  for (const Case& c : cases)
    inputs.push_back(make<KtActionInputDigitalGamepad>(KtGamepadInputID::A, c.trigger, c.gamepad));
  std::vector<std::string> met(inputs.size());
  // Two steps down and two steps up take the button through just pressed, pressed, just released
  // and released.
  for (double value : {1.0, 1.0, 0.0, 0.0}) {
    first->setControlValue(XInputID::A, value);
    step();
    // All inputs are checked within the same step, so the rows differ by trigger and pad choice
    // alone.
    for (size_t i = 0; i < inputs.size(); ++i) met[i] += inputs[i]->check(nullptr) ? "1" : "0";
  }
  for (size_t i = 0; i < inputs.size(); ++i) EXPECT_EQ(met[i], cases[i].met) << cases[i].what;
}

}  // namespace
}  // namespace kite::input::actions
