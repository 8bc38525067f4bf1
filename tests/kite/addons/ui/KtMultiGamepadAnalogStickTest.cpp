// Stick halves as buttons on a scripted pad: pushed out, swung across and back through the
// dead zone; the direction names.
#include "kite/addons/ui/KtMultiGamepadAnalogStick.h"

#include <gtest/gtest.h>

#include <string>

#include "CursorFixture.h"
#include "kite/input/gamepad/KtGamepadInputID.h"
#include "kite/input/gamepad/id/XInputID.h"

namespace kite::addons::ui::testing {
namespace {

using kite::input::gamepad::KtGamepadInputID;
using kite::input::gamepad::id::XInputID;
using vellum::core::make;
using vellum::core::Ref;

constexpr int32_t LEFT_X = 0;  // the standard layout's first axis

// Makes both halves of the left stick's x axis on one plugged pad, so a single pushed value is
// read by two buttons and a test can compare them after the same step.
class KtMultiGamepadAnalogStickTest : public CursorFixture {
 protected:
  void SetUp() override {
    CursorFixture::SetUp();
    std::tie(device, pad) = plug();
    minus = half("left_analog_stick_x_minus");
    plus = half("left_analog_stick_x_plus");
  }
  Ref<KtMultiGamepadAnalogStick> half(const char* name) {
    return make<KtMultiGamepadAnalogStick>(pad, KtMultiGamepadAnalogStick::getStickInput(name));
  }
  // Sets the axis and runs one step, so each push is one sample and the "just" answers compare it
  // with the push before.
  void push(double value) {
    device->setControlValue(LEFT_X, value);
    step();
  }
  // "JP", "P", "JR" as they hold, joined.
  static std::string state(const Ref<KtMultiGamepadAnalogStick>& in) {
    // Each part carries its own trailing space, so a half that is newly out reads "JP P " and an
    // idle one gives an empty text.
    std::string s;
    if (in->justPressed()) s += "JP ";
    if (in->pressed()) s += "P ";
    if (in->justReleased()) s += "JR ";
    return s;
  }

  Ref<vellum::ui::GameInputDevice> device;
  Ref<kite::input::gamepad::KtGamepad> pad;
  Ref<KtMultiGamepadAnalogStick> minus, plus;
};

TEST_F(KtMultiGamepadAnalogStickTest, PushedOutSwungAcrossAndBack) {
  push(-0.8);
  EXPECT_EQ(state(minus), "JP P ");
  EXPECT_EQ(state(plus), "");
  push(-0.7);
  EXPECT_EQ(state(minus), "P ");
  push(0.8);  // across without resting in between
  // The edge answers follow the whole axis while the held answer follows the sign: from -0.7 to
  // 0.8 minus simply stops being held, with no release, and plus is held with no press.
  EXPECT_EQ(state(minus), "");
  EXPECT_EQ(state(plus), "P ") << "the axis never left its dead zone anew";
  push(0.9);
  EXPECT_EQ(state(plus), "P ");
  push(0);
  EXPECT_EQ(state(plus), "JR ");
  // Minus reports the release too, though the last values before rest, 0.8 and 0.9, were on the
  // other side.
  EXPECT_EQ(state(minus), "JR ") << "both halves come back to rest together";
  push(0);
  EXPECT_EQ(state(plus), "");
}

TEST_F(KtMultiGamepadAnalogStickTest, TheDeadZoneItselfIsAtRest) {
  ASSERT_DOUBLE_EQ(pad->get_deadZone(), 0.15);
  struct Case {
    double value;
    bool minusPressed, plusPressed;
  };
  // The bound is strict: exactly 0.15 either way is still rest, and 0.1501 is out on the side of
  // its sign.
  for (const Case& c : {Case{0.15, false, false}, Case{0.1501, false, true},
                        Case{-0.15, false, false}, Case{-0.1501, true, false}}) {
    push(0);
    push(c.value);
    EXPECT_EQ(minus->pressed(), c.minusPressed) << c.value;
    EXPECT_EQ(plus->pressed(), c.plusPressed) << c.value;
    EXPECT_EQ(minus->justPressed(), c.minusPressed) << c.value;
    EXPECT_EQ(plus->justPressed(), c.plusPressed) << c.value;
  }
}

TEST_F(KtMultiGamepadAnalogStickTest, CombosAreButtonsOfThePad) {
  // The vector's (count, value) form gives a list of one entry, A. The stick alone must not fire
  // while A is up.
  auto combo = make<KtMultiGamepadAnalogStick>(
      pad, KtMultiGamepadAnalogStick::getStickInput("left_analog_stick_x_plus"),
      std::make_shared<std::vector<int32_t>>(1, KtGamepadInputID::A));
  push(0.8);
  EXPECT_FALSE(combo->justPressed());
  EXPECT_FALSE(combo->pressed());
  device->setControlValue(XInputID::A, 1);
  push(0.8);
  EXPECT_TRUE(combo->pressed());
  combo->destroy();
  // Both references are dropped, so the check below has to answer false without a pad or a record
  // to read.
  EXPECT_EQ(combo->sInput, nullptr);
  EXPECT_EQ(combo->gamepad, nullptr);
  EXPECT_FALSE(combo->checkPressed());
}

TEST_F(KtMultiGamepadAnalogStickTest, AStickRecordOfAnotherIdNeverFires) {
  // The record is well formed but its id is not a stick's, so a full push out and back gives no
  // press, hold or release.
  auto odd =
      make<KtMultiGamepadAnalogStick>(pad, make<StickInput>(KtGamepadInputID::DPAD, XY::X, true));
  push(0.8);
  push(0);
  EXPECT_FALSE(odd->checkJustPressed());
  EXPECT_FALSE(odd->checkPressed());
  EXPECT_FALSE(odd->checkJustReleased());
  EXPECT_FALSE(make<KtMultiGamepadAnalogStick>(nullptr, make<StickInput>(19, XY::X, true))
                   ->checkJustReleased());
}

TEST(KtMultiGamepadAnalogStick, DirectionNamesInAnyCase) {
  struct Case {
    const char* name;
    int32_t id;
    XY axis;
    bool positive;
  };
  // 19 is the left stick's id and 20 the right's; the mixed capitals show that letter case is
  // ignored.
  for (const Case& c : {Case{"left_analog_stick_x_minus", 19, XY::X, false},
                        Case{"left_analog_stick_x_plus", 19, XY::X, true},
                        Case{"LEFT_ANALOG_STICK_Y_MINUS", 19, XY::Y, false},
                        Case{"left_analog_stick_y_plus", 19, XY::Y, true},
                        Case{"Right_Analog_Stick_X_Minus", 20, XY::X, false},
                        Case{"right_analog_stick_x_plus", 20, XY::X, true},
                        Case{"right_analog_stick_y_minus", 20, XY::Y, false},
                        Case{"right_analog_stick_y_plus", 20, XY::Y, true}}) {
    auto s = KtMultiGamepadAnalogStick::getStickInput(std::string(c.name));
    ASSERT_TRUE(s) << c.name;
    EXPECT_EQ(s->id, c.id) << c.name;
    EXPECT_EQ(s->axis, c.axis) << c.name;
    EXPECT_EQ(s->positive, c.positive) << c.name;
  }
  EXPECT_NE(KtMultiGamepadAnalogStick::getStickInput(std::string("left_analog_stick_x_plus")),
            KtMultiGamepadAnalogStick::getStickInput(std::string("left_analog_stick_x_plus")))
      << "a new record every call";
  // A name has to hold side, axis and sign; with one of them left out there is no record at all.
  for (const char* bad : {"left_analog_stick_x", "left_analog_stick", "", "x_plus"})
    EXPECT_FALSE(KtMultiGamepadAnalogStick::getStickInput(std::string(bad))) << bad;
  EXPECT_FALSE(KtMultiGamepadAnalogStick::getStickInput(std::nullopt));
  EXPECT_EQ(vellum::core::Enum<XY>::fromString("Y"), XY::Y);
  EXPECT_EQ(vellum::core::Enum<XY>::toInt(XY::Y), 1);
}

}  // namespace
}  // namespace kite::addons::ui::testing
