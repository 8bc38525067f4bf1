// The multi-inputs of the cursor: combos and forbiddens over the engine keyboard and a scripted
// pad, and equality by exact class and containment.
#include "kite/addons/ui/KtBaseMultiInput.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CursorFixture.h"
#include "kite/addons/ui/KtMultiGamepad.h"
#include "kite/addons/ui/KtMultiGamepadAnalogStick.h"
#include "kite/addons/ui/KtMultiKey.h"
#include "kite/input/gamepad/KtGamepadInputID.h"
#include "kite/input/gamepad/id/XInputID.h"
#include "kite/input/keyboard/KtKey.h"

namespace kite::addons::ui::testing {
namespace {

using kite::input::gamepad::KtGamepadInputID;
using kite::input::gamepad::id::XInputID;
using kite::input::keyboard::KtKey;
using vellum::core::make;
using vellum::core::Ref;
using Codes = KtBaseMultiInput::Codes;

// Makes a shared list from a braced literal. The lists are passed by pointer, so a null pointer
// (no list) and a pointer to an empty vector are different inputs, and the tests below rely on
// that difference.
Codes codes(std::vector<int32_t> list) {
  return std::make_shared<std::vector<int32_t>>(list);
}

// After the events and a step, what the step saw: the three queries of a Tab binding.
struct Seen {
  // Rows fill this by position. Being pressed and being just pressed can overlap: a key reports
  // both in its first step, while a pad button reports just pressed alone.
  bool justPressed, pressed, justReleased;
};

class KtBaseMultiInputTest : public CursorFixture {
 protected:
  // Reads the three answers without advancing the game, so it belongs after a step() that has
  // taken in the events sent before it.
  Seen seen(const Ref<KtBaseMultiInput>& in) {
    return {in->justPressed(), in->pressed(), in->justReleased()};
  }
};

// TAB really goes down here, so the three false answers come from the bare class and not from a
// quiet keyboard. Its condition check still passes, because null lists set no condition.
TEST_F(KtBaseMultiInputTest, ABareInputIsNeverPressed) {
  auto bare = make<KtBaseMultiInput>();
  down(KtKey::TAB);
  step();
  EXPECT_FALSE(bare->justPressed());
  EXPECT_FALSE(bare->pressed());
  EXPECT_FALSE(bare->justReleased());
  EXPECT_TRUE(bare->passCombosAndForbiddens()) << "no lists: no conditions";
}

// Tab with combos or forbiddens; Shift (16) is held or goes down with Tab, Control (17) never.
struct ComboCase {
  const char* name;
  // nullopt becomes a null pointer and an empty vector becomes an empty list. Keep the two apart
  // when adding rows: as combos, none lets Tab fire, while an empty list blocks the press.
  std::optional<std::vector<int32_t>> combos, forbiddens;
  // When set, Shift goes down just before Tab with no step between them, and it stays down through
  // Tab's release.
  bool shiftHeld;
  // The test compares justPressed and pressed from this value; its justReleased is not looked at.
  Seen onPress;    // the step in which Tab goes down
  // Here justReleased is what the test compares. For justPressed it expects false in any row, and
  // pressed is left unchecked.
  Seen onRelease;  // the step in which Tab goes up, Shift still as it was
};
// A row in a test's line: its name, not its bytes.
void PrintTo(const ComboCase& c, std::ostream* out) { *out << c.name; }

// Inherits the pad and keyboard helpers and adds a ComboCase per run. The plain tests stay on the
// base fixture so that they are not repeated for each row.
class KtMultiKeyComboTest : public KtBaseMultiInputTest,
                            public ::testing::WithParamInterface<ComboCase> {};

TEST_P(KtMultiKeyComboTest, PressAndReleaseFollowTheLists) {
  const ComboCase& c = GetParam();
  // Passes nullptr for an absent list instead of an empty one, which would turn the "NoLists" row
  // into "EmptyCombosNeverFire".
  auto tab = make<KtMultiKey>(KtKey::TAB, c.combos ? codes(*c.combos) : nullptr,
                              c.forbiddens ? codes(*c.forbiddens) : nullptr);
  // Shift and Tab share one step, so a combo or forbidden key that goes down together with the
  // main key already counts.
  if (c.shiftHeld) down(KtKey::SHIFT);
  down(KtKey::TAB);
  step();
  Seen p = seen(tab);
  EXPECT_EQ(p.justPressed, c.onPress.justPressed);
  EXPECT_EQ(p.pressed, c.onPress.pressed) << "a key is already pressed in its first step";
  // Shift is left down on purpose: "ForbiddenHeldRefusesAll" needs it held to show that a
  // forbidden key blocks the release too.
  up(KtKey::TAB);
  step();
  Seen r = seen(tab);
  EXPECT_FALSE(r.justPressed);
  EXPECT_EQ(r.justReleased, c.onRelease.justReleased);
}

// Combos need one held key out of the list: {17, 16} passes with Shift alone. An empty combo list
// has no key that could be held, so the press fails, yet justReleased is true because the release
// skips the combos. Forbiddens work the other way: one held key refuses press and release, and an
// empty list refuses nothing.
INSTANTIATE_TEST_SUITE_P(Cases, KtMultiKeyComboTest,
                         ::testing::Values(ComboCase{"NoLists",
                                                     std::nullopt,
                                                     std::nullopt,
                                                     false,
                                                     {true, true, false},
                                                     {false, false, true}},
                                           ComboCase{"EmptyCombosNeverFire",
                                                     std::vector<int32_t>{},
                                                     std::nullopt,
                                                     true,
                                                     {false, false, false},
                                                     {false, false, true}},
                                           ComboCase{"ComboHeld",
                                                     std::vector<int32_t>{16},
                                                     std::nullopt,
                                                     true,
                                                     {true, true, false},
                                                     {false, false, true}},
                                           ComboCase{"ComboMissing",
                                                     std::vector<int32_t>{16},
                                                     std::nullopt,
                                                     false,
                                                     {false, false, false},
                                                     {false, false, true}},
                                           ComboCase{"OneComboOfTwoIsEnough",
                                                     std::vector<int32_t>{17, 16},
                                                     std::nullopt,
                                                     true,
                                                     {true, true, false},
                                                     {false, false, true}},
                                           ComboCase{"ForbiddenHeldRefusesAll",
                                                     std::nullopt,
                                                     std::vector<int32_t>{16},
                                                     true,
                                                     {false, false, false},
                                                     {false, false, false}},
                                           ComboCase{"ForbiddenNotHeld",
                                                     std::nullopt,
                                                     std::vector<int32_t>{16},
                                                     false,
                                                     {true, true, false},
                                                     {false, false, true}},
                                           ComboCase{"EmptyForbiddensActAsNone",
                                                     std::nullopt,
                                                     std::vector<int32_t>{},
                                                     true,
                                                     {true, true, false},
                                                     {false, false, true}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Combos are checked against the current step, not remembered from the press. Step one has Tab
// without Shift, so nothing fires; in step two Shift arrives, but Tab is no longer just pressed,
// so pressed() alone turns true.
TEST_F(KtBaseMultiInputTest, AComboPressedAfterTheKeyGivesPressedButNotJustPressed) {
  auto tab = make<KtMultiKey>(KtKey::TAB, codes({KtKey::SHIFT}));
  down(KtKey::TAB);
  step();
  EXPECT_FALSE(tab->justPressed());
  down(KtKey::SHIFT);
  step();
  EXPECT_FALSE(tab->justPressed());
  EXPECT_TRUE(tab->pressed()) << "both held";
  // Both keys go up in the same step, so the combo is gone when the release is asked about.
  // justReleased() is still true.
  up(KtKey::SHIFT);
  up(KtKey::TAB);
  step();
  EXPECT_TRUE(tab->justReleased()) << "the combo is not consulted on release";
}

// Follows button A through press, hold and release, one step for each, since a pad button moves
// from just pressed to pressed on the next step. This differs from KtMultiKey, where both are true
// at once.
TEST_F(KtBaseMultiInputTest, APadButtonIsNotPressedInTheStepOfThePress) {
  auto [device, pad] = plug();
  auto a = make<KtMultiGamepad>(pad, KtGamepadInputID::A);
  auto shouldered =
      make<KtMultiGamepad>(pad, KtGamepadInputID::A, codes({KtGamepadInputID::LEFT_SHOULDER}));
  // The shoulder and A change before the same step, so for the combo a button that is itself just
  // pressed has to count as held.
  device->setControlValue(XInputID::LB, 1);
  device->setControlValue(XInputID::A, 1);
  step();
  EXPECT_TRUE(a->justPressed());
  EXPECT_FALSE(a->pressed()) << "the pad's state is exact: just pressed only";
  EXPECT_TRUE(shouldered->justPressed()) << "a combo going down in the same step counts";
  step();
  EXPECT_FALSE(a->justPressed());
  EXPECT_TRUE(a->pressed());
  device->setControlValue(XInputID::A, 0);
  step();
  EXPECT_TRUE(a->justReleased());
  EXPECT_FALSE(a->pressed());

  // LB was set to 1 above and has not been put back to 0, so the shoulder is still held when A
  // goes down again. That held button is what makes the new binding refuse the press.
  auto forbidden = make<KtMultiGamepad>(pad, KtGamepadInputID::A, nullptr,
                                        codes({KtGamepadInputID::LEFT_SHOULDER}));
  device->setControlValue(XInputID::A, 1);
  step();
  EXPECT_FALSE(forbidden->justPressed()) << "the shoulder button is held";
  // After destroy the field holds no pad, and the checks answer false instead of reaching through
  // the null pointer. An input built with a null pad behaves the same way.
  a->destroy();
  EXPECT_EQ(a->gamepad, nullptr);
  EXPECT_FALSE(a->checkJustPressed());
  EXPECT_FALSE(a->checkCombos(false)) << "every hook is false without a pad";
  EXPECT_FALSE(make<KtMultiGamepad>(nullptr, KtGamepadInputID::A)->checkForbiddens(false));
}

TEST_F(KtBaseMultiInputTest, EqualityIsByExactClassAndContainment) {
  // Builds a key input whose lists default to null, so key(9) has no lists while key(9, codes({}))
  // has an empty one.
  auto key = [](int32_t code, Codes combos = nullptr, Codes forbiddens = nullptr) {
    return make<KtMultiKey>(code, combos, forbiddens);
  };
  // equals asks whether each code on the left is found on the right. {1} is inside {2, 1, 1}, so
  // one equals oneTwo; turned round, 2 is missing from {1} and the answer is false. Order and
  // repeats do not matter, and equality here is not symmetric.
  auto one = key(9, codes({1}));
  auto oneTwo = key(9, codes({2, 1, 1}));
  EXPECT_TRUE(one->equals(oneTwo));
  EXPECT_FALSE(oneTwo->equals(one)) << "containment does not hold both ways";
  EXPECT_TRUE(one->equals(one));
  EXPECT_FALSE(one->equals(nullptr));
  // A null list and an empty one differ in both directions, although an empty list is contained in
  // any other list, as the {3} line shows.
  EXPECT_FALSE(key(9)->equals(key(9, codes({}))));
  EXPECT_FALSE(key(9, codes({}))->equals(key(9)));
  EXPECT_TRUE(key(9, codes({}))->equals(key(9, codes({3}))));
  EXPECT_FALSE(key(9)->equals(key(10)));
  // Forbiddens are compared as well: a list against none fails, and so does {16} against {17}.
  EXPECT_FALSE(key(9, nullptr, codes({16}))->equals(key(9)));
  EXPECT_FALSE(key(9, nullptr, codes({16}))->equals(key(9, nullptr, codes({17}))));

  auto [device, pad] = plug();
  auto [device2, pad2] = plug("Pad 2");
  // Both inputs carry code 0, so the class is the sole difference that can make them unequal.
  EXPECT_FALSE(key(0)->equals(make<KtMultiGamepad>(pad, 0))) << "other class, same code";
  EXPECT_TRUE(make<KtMultiGamepad>(pad, 0)->equals(make<KtMultiGamepad>(pad2, 0)))
      << "the pad is not compared";
  auto stick = [&](const char* name) {
    return make<KtMultiGamepadAnalogStick>(pad, KtMultiGamepadAnalogStick::getStickInput(name));
  };
  // The two names give different axes and directions of the left stick and still compare equal.
  // The right stick differs, so which stick it is does take part.
  EXPECT_TRUE(stick("left_analog_stick_x_minus")->equals(stick("LEFT_ANALOG_STICK_Y_PLUS")))
      << "the stick record is not compared";
  EXPECT_FALSE(stick("left_analog_stick_x_minus")->equals(stick("right_analog_stick_x_minus")));
  EXPECT_FALSE(stick("left_analog_stick_x_minus")->equals(make<KtMultiGamepad>(pad, 19)));
}

TEST_F(KtBaseMultiInputTest, DestroyDropsTheListsButLeavesThemToTheirBuilder) {
  Codes shift = codes({KtKey::SHIFT});
  // One list serves as both combos and forbiddens. Destroying the input, even twice, resets its
  // two pointers and leaves the contents as the builder made them, so a list can be shared between
  // inputs.
  auto tab = make<KtMultiKey>(KtKey::TAB, shift, shift);
  tab->destroy();
  tab->destroy();
  EXPECT_EQ(tab->combos, nullptr);
  EXPECT_EQ(tab->forbiddens, nullptr);
  EXPECT_EQ(*shift, std::vector<int32_t>{KtKey::SHIFT});
}

}  // namespace
}  // namespace kite::addons::ui::testing
