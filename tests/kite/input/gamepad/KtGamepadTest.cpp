/*
 * Tests a single gamepad from raw control values up to the named button, stick and trigger
 * queries. The fixture binds a device straight to a pad, so no slot handling by the manager is
 * involved; the manager supplies the global dead zone. A test writes raw values, runs one update
 * per step and reads the resulting states through the mapping table of the pad's model. The order
 * of steps matters, since a state such as just pressed lasts for one update.
 */
#include "kite/input/gamepad/KtGamepad.h"

#include <gtest/gtest.h>

#include "kite/input/gamepad/KtGamepadInputID.h"
#include "kite/input/gamepad/KtGamepadManager.h"
#include "kite/input/gamepad/mappings/LogitechMapping.h"
#include "kite/input/gamepad/mappings/PS4Mapping.h"
#include "kite/input/gamepad/mappings/PSVitaMapping.h"
#include "kite/input/gamepad/mappings/XInputMapping.h"
#include "vellum/ui/GameInput.h"

using namespace kite::input::gamepad;
using kite::input::KtInputState;
using vellum::core::make;
using vellum::core::Ref;
using vellum::ui::GameInputDevice;
using ID = KtGamepadInputID;
using S = KtInputState;

namespace {

// A pad on a scripted device in the standard layout (axes 0..5, buttons from 6).
class KtGamepadTest : public ::testing::Test {
 protected:
  // The device isn't added to GameInput, so the manager makes no second pad for it. It has to be
  // enabled by hand here, which the manager otherwise does when it adds a device.
  void SetUp() override {
    manager = make<KtGamepadManager>();
    device = make<GameInputDevice>("fake", "Fake Pad");
    device->addStandardControls();
    device->set_enabled(true);
    pad = make<KtGamepad>(0, manager.get(), KtGamepadModel::XINPUT);
    pad->bindDevice(device);
  }
  void TearDown() override { manager->destroy(); }

  // Writes the raw values and then runs exactly one update. Values stay on the device, so step()
  // with no arguments means everything is still held and just the states move on.
  void step(std::initializer_list<std::pair<int32_t, double>> values = {}) {
    for (auto [raw, v] : values) device->setControlValue(raw, v);
    pad->update();
  }

  // Declared before the pad and so destroyed after it, because the pad is given a plain pointer to
  // the manager.
  Ref<KtGamepadManager> manager;
  Ref<GameInputDevice> device;
  Ref<KtGamepad> pad;
};

TEST_F(KtGamepadTest, ANewPadHasTheDefaults) {
  auto bare = make<KtGamepad>(3, manager.get());
  EXPECT_DOUBLE_EQ(bare->get_deadZone(), 0.15);
  EXPECT_EQ(bare->deadZoneMode, KtGamepadDeadZoneMode::INDEPENDENT_AXES);
  EXPECT_EQ(bare->model, KtGamepadModel::XINPUT);
  EXPECT_EQ(bare->detectedModel, KtGamepadModel::XINPUT);
  EXPECT_FALSE(bare->attachment);
  EXPECT_TRUE(bare->connected);
  EXPECT_FALSE(bare->get_name());
  EXPECT_EQ(pad->get_name(), "Fake Pad");
}

TEST_F(KtGamepadTest, TheManagersDeadZoneWinsWhileSet) {
  // globalDeadZone is optional. While it has a value it hides the pad's own setting, which is kept
  // and counts again after the reset.
  manager->globalDeadZone = 0.2;
  pad->set_deadZone(0.3);
  EXPECT_DOUBLE_EQ(pad->get_deadZone(), 0.2);
  manager->globalDeadZone.reset();
  EXPECT_DOUBLE_EQ(pad->get_deadZone(), 0.3);
}

TEST_F(KtGamepadTest, AControlExactlyAtTheDeadZoneIsNeitherPressedNorReleased) {
  // Both comparisons with the dead zone of 0.15 are strict: 0.151 presses and 0.149 releases. At
  // exactly 0.15 neither applies, so the state just moves from just pressed to pressed.
  step({{4, 0.151}});
  EXPECT_TRUE(pad->checkStatusRaw(4, S::JUST_PRESSED));
  step({{4, 0.15}});
  EXPECT_TRUE(pad->checkStatusRaw(4, S::PRESSED));  // only advanced
  step({{4, 0.149}});
  EXPECT_TRUE(pad->checkStatusRaw(4, S::JUST_RELEASED));
}

TEST_F(KtGamepadTest, AButtonIsJustPressedForOneStepThenPressed) {
  step({{6, 1}});
  EXPECT_TRUE(pad->justPressed->get_A());
  // The pressed list matches the settled state alone, while anyPressed counts a button from the
  // step in which it goes down.
  EXPECT_FALSE(pad->pressed->get_A());
  EXPECT_TRUE(pad->anyPressed({ID::A}));
  EXPECT_TRUE(pad->justPressed->get_ANY());
  step();
  EXPECT_TRUE(pad->pressed->get_A());
  EXPECT_FALSE(pad->justPressed->get_A());
  EXPECT_TRUE(pad->anyPressed({ID::A}));
  step({{6, 0}});
  EXPECT_TRUE(pad->justReleased->get_A());
  EXPECT_TRUE(pad->checkStatus(ID::A, S::JUST_RELEASED));
}

// A stick move on one axis and the direction it should press or release. -1 equals neither 23 nor
// 24, so it expects no change for both.
struct StickCase {
  double from, to;
  int32_t pressedRaw;   // -1: none newly pressed
  int32_t releasedRaw;  // -1: none newly released
};
// A row in a test's line: the stick's move, not its bytes.
void PrintTo(const StickCase& c, std::ostream* out) { *out << c.from << " to " << c.to; }

class KtGamepadStickTest : public KtGamepadTest, public ::testing::WithParamInterface<StickCase> {};

// Left stick x is axis 0; its right and left directions are raw 24 and 23.
TEST_P(KtGamepadStickTest, ThresholdCrossingsPressAndReleaseDirections) {
  auto c = GetParam();
  // Brings the stick to its starting position. From 0.6, the first step makes direction 24 just
  // pressed and the second makes it pressed, so that what is seen after the move comes from the
  // move alone.
  step({{0, c.from}});
  step();  // settle the just-states
  step({{0, c.to}});
  for (int32_t raw : {23, 24}) {
    bool pressed = raw == c.pressedRaw;
    bool released = raw == c.releasedRaw;
    EXPECT_EQ(pad->checkStatusRaw(raw, S::JUST_PRESSED), pressed) << raw;
    EXPECT_EQ(pad->checkStatusRaw(raw, S::JUST_RELEASED), released) << raw;
  }
}

INSTANTIATE_TEST_SUITE_P(Crossings, KtGamepadStickTest,
                         ::testing::Values(StickCase{0.4, 0.6, 24, -1}, StickCase{0.6, 0.5, -1, 24},
                                           StickCase{0.6, 0.7, -1, -1},
                                           StickCase{-0.4, -0.6, 23, -1},
                                           StickCase{0.6, -0.6, 23, 24}));

TEST_F(KtGamepadTest, AFlippedAxisPressesTheOppositeDirection) {
  pad->set_model(KtGamepadModel::PSVITA);
  auto vita = make<GameInputDevice>("raw", "Vita");
  // Plain controls instead of the standard set, so that binding keeps the PSVita table. A standard
  // layout would be read through the XInput table, which flips no axis.
  for (int i = 0; i < 21; ++i) vita->addControl("c", -1, 1);
  vita->set_enabled(true);
  pad->bindDevice(vita);
  ASSERT_TRUE(std::dynamic_pointer_cast<mappings::PSVitaMapping>(pad->mapping));
  // Axis 1 is flipped in the PSVita table, so 0.6 from the device becomes -0.6. Negative y is up,
  // which is raw 21.
  vita->setControlValue(1, 0.6);
  pad->update();
  EXPECT_TRUE(pad->checkStatusRaw(21, S::JUST_PRESSED));  // up
  EXPECT_DOUBLE_EQ(pad->getAxisValue(1), -0.6);
}

TEST_F(KtGamepadTest, FirstPressedRawIdIsTheFirstHeldButton) {
  EXPECT_EQ(pad->firstPressedRawID(), -1);
  step({{7, 1}});
  step();
  EXPECT_EQ(pad->firstPressedRawID(), 7);  // buttons 0..6 exist and are released
  EXPECT_EQ(pad->firstPressedID(), ID::B);
  // The search goes by raw id and not by the order of pressing: 6 went down after 7 but is found
  // first.
  step({{6, 1}});
  EXPECT_EQ(pad->firstPressedRawID(), 6);  // just pressed counts as held
  EXPECT_EQ(pad->firstJustPressedRawID(), 6);
}

TEST_F(KtGamepadTest, GetButtonRefusesNegativeAndAbsurdIds) {
  EXPECT_FALSE(pad->getButton(-1));
  EXPECT_FALSE(pad->getButton(-5));
  EXPECT_FALSE(pad->getButton(KtGamepad::MAX_RAW_ID + 1));
  EXPECT_FALSE(pad->getButton(INT32_MAX));
  // The refused ids must not have grown the list. An accepted id does: asking for 30 fills the
  // list up to that index, which makes 31 entries.
  EXPECT_TRUE(pad->buttons->empty());
  EXPECT_FALSE(pad->checkStatusRaw(-5, S::RELEASED));
  EXPECT_EQ(pad->getButton(30)->ID, 30);
  EXPECT_EQ(pad->buttons->size(), 31u);
}

TEST_F(KtGamepadTest, ADeviceClaimingHugeControlCountsStaysBounded) {
  auto big = make<GameInputDevice>("big", "Big");
  // Far more controls than the pad tracks. The button list must end at MAX_RAW_ID instead of
  // growing with the count the device reports.
  for (int i = 0; i < 2000; ++i) big->addControl("c", 0, 1);
  big->setControlValue(1999, 1);
  pad->bindDevice(big);
  pad->update();
  EXPECT_EQ(pad->buttons->size(), size_t(KtGamepad::MAX_RAW_ID + 1));
}

TEST_F(KtGamepadTest, CircularDeadZoneKeepsADiagonalPush) {
  // Each axis alone is below 0.15, so independent axes give 0. The length of the push is the
  // square root of 0.12² + 0.12², about 0.17, which is outside the circle. The value then comes
  // through as 0.12, without rescaling.
  device->setControlValue(0, 0.12);
  device->setControlValue(1, 0.12);
  auto stick = pad->mapping->leftStick;
  EXPECT_DOUBLE_EQ(pad->getAnalogXAxisValue(stick), 0);
  pad->deadZoneMode = KtGamepadDeadZoneMode::CIRCULAR;
  EXPECT_DOUBLE_EQ(pad->getAnalogXAxisValue(stick), 0.12);
  EXPECT_DOUBLE_EQ(pad->analog->value->get_LEFT_STICK_Y(), 0.12);
  device->set_enabled(false);
  EXPECT_DOUBLE_EQ(pad->getAxisValue(0), 0);
}

TEST_F(KtGamepadTest, ModelChangesSwapTheMappingButNotTheDetectedModel) {
  // No device is bound, so the table follows the model freely. UNKNOWN has no table of its own and
  // falls back to XInput.
  auto loose = make<KtGamepad>(1, manager.get(), KtGamepadModel::XINPUT);
  loose->set_model(KtGamepadModel::PS4);
  EXPECT_TRUE(std::dynamic_pointer_cast<mappings::PS4Mapping>(loose->mapping));
  EXPECT_EQ(loose->detectedModel, KtGamepadModel::XINPUT);
  loose->set_model(KtGamepadModel::UNKNOWN);
  EXPECT_TRUE(std::dynamic_pointer_cast<mappings::XInputMapping>(loose->mapping));
  loose->set_model(KtGamepadModel::LOGITECH);
  EXPECT_TRUE(std::dynamic_pointer_cast<mappings::LogitechMapping>(loose->mapping));
}

// SDL presents every controller in the standard layout, so a pad named for another model is
// read through the XInput table; the model stays as named for the button pictures.
TEST_F(KtGamepadTest, AStandardLayoutDeviceIsReadThroughTheXInputTable) {
  auto logi = make<KtGamepad>(1, manager.get(), KtGamepadModel::LOGITECH);
  EXPECT_TRUE(std::dynamic_pointer_cast<mappings::LogitechMapping>(logi->mapping));
  logi->bindDevice(device);
  EXPECT_TRUE(std::dynamic_pointer_cast<mappings::XInputMapping>(logi->mapping));
  EXPECT_EQ(logi->model, KtGamepadModel::LOGITECH);
  EXPECT_EQ(logi->detectedModel, KtGamepadModel::LOGITECH);
  // The table decides what raw 6 means: A for XInput, but the left trigger in the Logitech table.
  device->setControlValue(6, 1);  // SDL's A
  logi->update();
  EXPECT_TRUE(logi->justPressed->get_A());
  logi->set_model(KtGamepadModel::PS4);  // PS4's table fits the layout
  EXPECT_TRUE(std::dynamic_pointer_cast<mappings::PS4Mapping>(logi->mapping));
}

TEST_F(KtGamepadTest, ResetReleasesButDirectionsWaitForANewCrossing) {
  step({{0, 0.8}, {6, 1}});
  step();
  // The device still reports 0.8 and a held button; reset changes the pad's states alone. On the
  // next step the button and the axis are compared with the dead zone and become just pressed
  // again. A direction needs the axis to cross 0.5 between two steps, and 0.8 to 0.8 doesn't.
  pad->reset();
  EXPECT_TRUE(pad->checkStatusRaw(6, S::RELEASED));
  EXPECT_TRUE(pad->checkStatusRaw(24, S::RELEASED));
  step();
  EXPECT_TRUE(pad->checkStatusRaw(6, S::JUST_PRESSED));
  EXPECT_TRUE(pad->checkStatusRaw(0, S::JUST_PRESSED));
  EXPECT_TRUE(pad->checkStatusRaw(24, S::RELEASED));
}

TEST_F(KtGamepadTest, StickStatesNeedTheOtherAxisAtRest) {
  // The stick counts as just moved when one axis leaves the dead zone while the other is inside
  // it, and as just released when the last axis returns. The steps below move x out, y out, x back
  // and y back; the first and the last of these change the stick's state.
  step({{0, 0.5}});
  EXPECT_TRUE(pad->analog->justMoved->get_LEFT_STICK());  // x left, y inside
  step();
  EXPECT_FALSE(pad->analog->justMoved->get_LEFT_STICK());
  step({{1, 0.5}});
  EXPECT_FALSE(pad->analog->justMoved->get_LEFT_STICK());  // x was already out
  step({{0, 0}});
  EXPECT_FALSE(pad->analog->justReleased->get_LEFT_STICK());  // y still out
  step({{1, 0}});
  EXPECT_TRUE(pad->analog->justReleased->get_LEFT_STICK());
  // A is a button and has no stick description, so the stick queries answer false and 0 for it.
  EXPECT_FALSE(pad->analog->justMoved->checkXY(ID::A));
  EXPECT_DOUBLE_EQ(pad->analog->value->getXAxis(ID::A), 0);
}

TEST_F(KtGamepadTest, PointerAndMotionListsAnswerZeroWithoutSupport) {
  // Raw 4 is the left trigger in the XInput table. It has an analog value and, beyond the dead
  // zone, also a button state.
  step({{4, 0.9}});
  EXPECT_FALSE(pad->pointer->get_isSupported());
  EXPECT_DOUBLE_EQ(pad->pointer->get_X(), 0);
  EXPECT_DOUBLE_EQ(pad->motion->get_TILT_PITCH(), 0);
  EXPECT_DOUBLE_EQ(pad->analog->value->get_LEFT_TRIGGER(), 0.9);
  EXPECT_TRUE(pad->pressed->get_LEFT_TRIGGER() || pad->justPressed->get_LEFT_TRIGGER());
}

TEST_F(KtGamepadTest, DestroyEndsThePadAndIsSafeTwice) {
  // One step first, so that the pad has a filled button list to give up.
  step({{6, 1}});
  pad->destroy();
  pad->destroy();
  EXPECT_FALSE(pad->connected);
  EXPECT_FALSE(pad->buttons);
  EXPECT_EQ(pad->manager, nullptr);
  pad->update();  // no buttons: nothing happens
  EXPECT_EQ(pad->firstPressedRawID(), -1);
}

}  // namespace
