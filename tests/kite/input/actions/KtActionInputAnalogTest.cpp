// Analog inputs: the state matching table, the movement records under each trigger and axis
// mode, and the concrete gamepad, mouse and Steam inputs.
#include "kite/input/actions/KtActionInputAnalog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/addons/ui/CursorFixture.h"
#include "kite/input/actions/KtActionAnalog.h"
#include "kite/input/actions/KtActionInputAnalogClickAndDragMouseMotion.h"
#include "kite/input/actions/KtActionInputAnalogGamepad.h"
#include "kite/input/actions/KtActionInputAnalogMouseMotion.h"
#include "kite/input/actions/KtActionInputAnalogMousePosition.h"
#include "kite/input/actions/KtActionInputAnalogSteam.h"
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

// The first number is the trigger and the second the state of a movement record. The triggers 2
// and -1 are met by the settled states 1 and 0, not by the edge states 2 and -1 themselves, which
// sets analog inputs apart from the digital table. Triggers 0 and 1 accept both the settled state
// and its edge.
TEST(KtActionInputAnalog, CompareStateTable) {
  auto in = make<KtActionInputAnalog>();
  struct Case {
    int32_t first, second;
    bool match;
  };
  for (const Case& c :
       {Case{0, 0, true}, Case{0, -1, true}, Case{0, 1, false}, Case{0, 2, false}, Case{1, 1, true},
        Case{1, 2, true}, Case{1, 0, false}, Case{2, 2, false}, Case{2, 1, true}, Case{2, 0, false},
        Case{-1, 0, true}, Case{-1, -1, false}, Case{3, 1, false}, Case{1, 5, false}})
    EXPECT_EQ(in->compareState(c.first, c.second), c.match) << c.first << " " << c.second;
  EXPECT_EQ(in->deviceID, KtInputDeviceID::FIRST_ACTIVE);
  EXPECT_EQ(in->axis, KtInputAxis::EITHER_AXIS);
  // The base input answers false without touching the null action.
  EXPECT_FALSE(make<KtActionInput>()->check(nullptr)) << "the base never fires";
}

// Each row: axis, trigger, the (x, y) of each update and whether the check is met after it.
TEST(KtActionInputAnalog, MovementRecordsMeetTheTriggerUnderTheAxisMode) {
  // NaN compares unequal to every number, 0 included, so an axis holding it counts as moving.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    int32_t axis, trigger;
    std::vector<std::pair<double, double>> updates;
    std::string met;
  };
  // Take "x moving, just pressed": the first update makes the x record just pressed (2), which
  // trigger 2 refuses, and the next two leave it pressed (1), which it accepts, hence "011". Under
  // EITHER_AXIS the second axis can spoil an edge trigger: in "y just moved" x is pressed by the
  // second update but y has only started, so the result stays 0, while a y that is still lets x
  // through.
  const Case cases[] = {
      {"still x, just released", KtInputAxis::X_AXIS, -1, {{0, 0}, {0, 0}}, "11"},
      {"x returns to 0, just released", KtInputAxis::X_AXIS, -1, {{1, 0}, {0, 0}, {0, 0}}, "001"},
      {"x moving, just pressed", KtInputAxis::X_AXIS, 2, {{1, 0}, {1, 0}, {1, 0}}, "011"},
      {"x moving, pressed", KtInputAxis::X_AXIS, 1, {{1, 0}, {1, 0}, {0, 0}}, "110"},
      {"x moving, released", KtInputAxis::X_AXIS, 0, {{0, 0}, {1, 0}, {0, 0}}, "101"},
      {"NaN is movement", KtInputAxis::X_AXIS, 1, {{nan, 0}}, "1"},
      {"y only", KtInputAxis::Y_AXIS, 1, {{1, 0}, {0, 2}}, "01"},
      {"either, x moving y still", KtInputAxis::EITHER_AXIS, 2, {{1, 0}, {1, 0}}, "01"},
      {"either, both start", KtInputAxis::EITHER_AXIS, 2, {{1, 1}, {1, 1}}, "01"},
      {"either, y just moved", KtInputAxis::EITHER_AXIS, 2, {{1, 0}, {1, 1}}, "00"},
      {"either, pressed", KtInputAxis::EITHER_AXIS, 1, {{0, 0}, {0, 3}}, "01"},
      {"either, released", KtInputAxis::EITHER_AXIS, 0, {{1, 1}, {1, 0}}, "01"},
      {"either, both just released", KtInputAxis::EITHER_AXIS, -1, {{1, 1}, {0, 0}, {0, 0}}, "001"},
      {"either, other trigger", KtInputAxis::EITHER_AXIS, 5, {{1, 1}, {0, 0}}, "00"},
      {"both, one still", KtInputAxis::BOTH_AXES, 1, {{1, 0}, {1, 1}}, "01"},
      {"both, both just released", KtInputAxis::BOTH_AXES, -1, {{1, 1}, {0, 0}, {0, 0}}, "001"},
      {"unknown axis", 7, 1, {{1, 1}}, "0"},
  };
  for (const Case& c : cases) {
    // Made anew for each row, since the movement records carry their state from one update to the
    // next.
    auto in = make<KtActionInputAnalog>(KtInputDevice::UNKNOWN, 0, c.trigger, c.axis);
    std::string met;
    for (auto [vx, vy] : c.updates) {
      in->updateVals(vx, vy);
      // Checked after each single update, so the digits line up with the updates. The null action
      // means that only the answer is taken and no value is handed over.
      met += in->check(nullptr) ? "1" : "0";
    }
    EXPECT_EQ(met, c.met) << c.what;
  }
}

TEST(KtActionInputAnalog, AMetInputHandsBothValuesWhateverItsAxisAndNeverOverwrites) {
  auto action = make<KtActionAnalog>("look");
  // The trigger watches x alone, yet the check below delivers y as well.
  auto in = make<KtActionInputAnalog>(KtInputDevice::UNKNOWN, 0, 1, KtInputAxis::X_AXIS);
  in->updateVals(5, 7);
  ASSERT_TRUE(in->check(action.get()));
  EXPECT_EQ(action->_x, 5);
  EXPECT_EQ(action->_y, 7);
  // The action still holds 5 and 7 here, and a met check fills empty values only.
  in->updateVals(8, 9);
  in->check(action.get());
  EXPECT_EQ(action->_x, 5) << "a value already handed over stays";
  // With x back at 0 its record is just released, which trigger 1 refuses although y is still 9.
  in->updateVals(0, 9);
  // Emptied first, because a leftover 7 in _y would hide whether the unmet check wrote something.
  action->_x.reset();
  action->_y.reset();
  EXPECT_FALSE(in->check(action.get()));
  EXPECT_FALSE(action->_y) << "an unmet input hands nothing";
}

class KtActionInputAnalogDeviceTest : public kite::addons::ui::testing::CursorFixture {
 protected:
  // Writes the position straight into the global mouse, which the inputs read in their update, so
  // no mouse event is needed.
  void mouseAt(int32_t x, int32_t y) {
    KtG::mouse->x = x;
    KtG::mouse->y = y;
  }
};

// The travel since the last update is divided by the pixels per unit, and a result below the dead
// zone of 0.1 becomes 0. One pixel at 10 per unit is 0.1 and passes; at 20 per unit it is 0.05 and
// is dropped.
TEST_F(KtActionInputAnalogDeviceTest, MouseMotionIsTravelInUnitsPastTheDeadZone) {
  struct Case {
    const char* what;
    int32_t ppu;
    bool invertY, invertX;
    std::vector<std::pair<int32_t, int32_t>> positions;
    double x, y;  // after the last update
  };
  const Case cases[] = {
      {"the first update measures from (0, 0)", 10, false, false, {{300, 200}}, 30, 20},
      {"one pixel equals the dead zone and passes",
       10,
       false,
       false,
       {{300, 200}, {301, 200}},
       0.1,
       0},
      {"one pixel at 20 is below it", 20, false, false, {{300, 200}, {301, 199}}, 0, 0},
      {"0 pixels per unit divide by 1", 0, false, false, {{5, 0}, {8, 1}}, 3, 1},
      {"negative pixels per unit divide by 1", -1, false, false, {{5, 2}}, 5, 2},
      {"inverted x", 10, false, true, {{0, 0}, {20, 20}}, -2, 2},
      {"inverted y", 10, true, false, {{0, 0}, {20, 20}}, 2, -2},
  };
  for (const Case& c : cases) {
    auto in = make<KtActionInputAnalogMouseMotion>(1, KtInputAxis::EITHER_AXIS, c.ppu, 0.1,
                                                   c.invertY, c.invertX);
    // Values below 1 are raised to 1 on construction, which rules out a division by zero and a
    // flipped sign.
    EXPECT_EQ(in->pixelsPerUnit, c.ppu < 1 ? 1 : c.ppu) << c.what;
    // Every position gets its own update, as each one is the starting point for measuring the
    // next.
    for (auto [x, y] : c.positions) {
      mouseAt(x, y);
      in->update();
    }
    EXPECT_DOUBLE_EQ(in->x, c.x) << c.what;
    EXPECT_DOUBLE_EQ(in->y, c.y) << c.what;
  }
}

// The position is followed even while the button is up. In the third step the mouse goes from 400
// to 420 and yields 2; measured from the last held position it would be a far larger jump. The
// frame of the press already counts, the frame of the release no longer does.
TEST_F(KtActionInputAnalogDeviceTest, ClickAndDragCountsOnlyTravelWhileTheButtonIsHeld) {
  struct Case {
    int32_t button;
    Ref<kite::input::mouse::KtMouseButton> record;
  };
  for (const Case& c : {Case{-1, KtG::mouse->_leftButton}, Case{-3, KtG::mouse->_rightButton}}) {
    auto in = make<KtActionInputAnalogClickAndDragMouseMotion>(c.button, 1);
    std::vector<std::string> got;
    auto at = [&](int32_t x, int32_t y, KtInputState s) {
      mouseAt(x, y);
      // The state has to be in place before update, which decides there whether the travel counts.
      c.record->current = s;
      in->update();
      // The cast is there for a short text form; the travels used here come out as whole units.
      got.push_back(std::to_string(static_cast<int>(in->x)) + "," +
                    std::to_string(static_cast<int>(in->y)) + (in->check(nullptr) ? "+" : "-"));
    };
    at(300, 200, KtInputState::RELEASED);
    at(400, 100, KtInputState::RELEASED);
    at(420, 100, KtInputState::JUST_PRESSED);
    at(420, 150, KtInputState::PRESSED);
    at(420, 150, KtInputState::PRESSED);
    at(0, 0, KtInputState::JUST_RELEASED);
    EXPECT_EQ(got, (std::vector<std::string>{"0,0-", "0,0-", "2,0+", "0,5+", "0,0-", "0,0-"}))
        << "button " << c.button;
    // The record belongs to the shared mouse, so it is put back before the next button or check
    // uses it.
    c.record->current = KtInputState::RELEASED;
  }
  // Another button id is never held.
  auto odd = make<KtActionInputAnalogClickAndDragMouseMotion>(-4, 1);
  // The left button is held while the mouse moves, so a fallback to it for an unknown id would
  // show up as travel.
  KtG::mouse->_leftButton->current = KtInputState::PRESSED;
  mouseAt(50, 50);
  odd->update();
  EXPECT_EQ(odd->x, 0);
}

// Here movement means a value differing from the one before, not a value other than 0. A y of 40
// is just pressed when it first appears, just released when it repeats, then released, while y
// itself stays 40.
TEST_F(KtActionInputAnalogDeviceTest, MousePositionMovesWhileItsValueChanges) {
  auto in = make<KtActionInputAnalogMousePosition>(1);
  EXPECT_EQ(in->inputID, -1);
  mouseAt(0, 40);
  in->update();
  EXPECT_EQ(in->xMoved->current, KtInputState::RELEASED) << "0 is the value it starts with";
  EXPECT_EQ(in->yMoved->current, KtInputState::JUST_PRESSED);
  in->update();
  EXPECT_EQ(in->yMoved->current, KtInputState::JUST_RELEASED);
  in->update();
  EXPECT_EQ(in->yMoved->current, KtInputState::RELEASED);
  EXPECT_FALSE(in->check(nullptr));
  EXPECT_EQ(in->y, 40) << "a still mouse keeps its position";
  // From 40 back to 0 the y value changes, which makes its record just pressed and meets trigger
  // 1.
  mouseAt(0, 0);
  in->update();
  EXPECT_TRUE(in->check(nullptr)) << "a change to 0 is movement";
}

TEST_F(KtActionInputAnalogDeviceTest, GamepadAxesByTheirIdAndPad) {
  auto [device, pad] = plug();
  // No device id is given, so this input follows the first active pad, which exists only while
  // some pad has input.
  auto trigger = make<KtActionInputAnalogGamepad>(KtGamepadInputID::LEFT_TRIGGER, 1);
  auto all = make<KtActionInputAnalogGamepad>(KtGamepadInputID::LEFT_TRIGGER, 1,
                                              KtInputAxis::EITHER_AXIS, KtInputDeviceID::ALL);
  auto button =
      make<KtActionInputAnalogGamepad>(KtGamepadInputID::A, 1, KtInputAxis::EITHER_AXIS, 0);
  auto dpad =
      make<KtActionInputAnalogGamepad>(KtGamepadInputID::DPAD_UP, 1, KtInputAxis::EITHER_AXIS, 0);
  auto none = make<KtActionInputAnalogGamepad>(KtGamepadInputID::LEFT_TRIGGER, 1,
                                               KtInputAxis::EITHER_AXIS, KtInputDeviceID::NONE);
  // Five inputs with different ids or pads are updated side by side, so they all see the same
  // frame.
  auto updateAll = [&] {
    for (const auto& in : {trigger, all, button, dpad, none}) in->update();
  };
  step();
  updateAll();
  EXPECT_EQ(trigger->x, 0) << "no pad has input, so no first active one";
  EXPECT_EQ(trigger->xMoved->current, KtInputState::RELEASED);
  device->setControlValue(XInputID::LEFT_TRIGGER, 1);
  device->setControlValue(XInputID::A, 1);
  device->setControlValue(XInputID::DPAD_UP, 1);
  step();
  // Values written by hand show which inputs keep what they hold.
  for (const auto& in : {all, button, dpad}) in->x = 9;
  // The same 9 as in the others, but this input overwrites it with 0 instead of leaving it alone.
  none->x = 9;
  updateAll();
  // Only the sign is checked, so the test does not depend on how the pad scales the value.
  EXPECT_GT(trigger->x, 0);
  EXPECT_EQ(trigger->y, 0) << "a trigger has no y";
  EXPECT_TRUE(trigger->check(nullptr));
  EXPECT_EQ(all->x, 9) << "all pads at once read nothing";
  EXPECT_EQ(button->x, 9) << "a button is no axis";
  EXPECT_EQ(dpad->x, 9);
  EXPECT_EQ(none->x, 0) << "no pad gives 0";
  // The 9 was written past updateVals, so the movement record never heard of it.
  EXPECT_EQ(all->xMoved->current, KtInputState::RELEASED);
}

// Its update leaves x at 0 and its records released, and trigger 1 needs pressed or just pressed.
// Without an explicit id this input asks for all controllers, unlike the digital Steam input,
// which asks for the first active one.
TEST(KtActionInputAnalogSteam, ReadsNothingSoItsPressedTriggerIsNeverMet) {
  auto in = make<KtActionInputAnalogSteam>(5, 1);
  EXPECT_EQ(in->device, KtInputDevice::STEAM_CONTROLLER);
  EXPECT_EQ(in->inputID, 5);
  EXPECT_EQ(in->deviceID, KtInputDeviceID::ALL);
  EXPECT_EQ(in->axis, KtInputAxis::EITHER_AXIS);
  for (int i = 0; i < 3; ++i) {
    in->update();
    EXPECT_FALSE(in->check(nullptr));
  }
  EXPECT_EQ(in->x, 0);
}

}  // namespace
}  // namespace kite::input::actions
