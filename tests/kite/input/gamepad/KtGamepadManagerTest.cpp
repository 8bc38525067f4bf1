/*
 * Drives the gamepad manager through simulated devices in the global GameInput service and checks
 * which pad each device gets. Plugging or unplugging a device reaches a listening manager at once,
 * while button states move on when update is called. The tests tell apart two numberings: the
 * slots in _gamepads, where a pad's id is its index, and the creation order that getByID reads.
 * The last part checks how a device name is turned into a controller model.
 */
#include "kite/input/gamepad/KtGamepadManager.h"

#include <gtest/gtest.h>

#include "kite/input/gamepad/KtGamepadInputID.h"
#include "kite/input/gamepad/mappings/XInputMapping.h"
#include "vellum/ui/GameInput.h"

using namespace kite::input::gamepad;
using kite::input::KtInputState;
using vellum::core::make;
using vellum::core::Ref;
using vellum::ui::GameInput;
using vellum::ui::GameInputDevice;
using ID = KtGamepadInputID;

namespace {

// Scripted devices plugged into the process-wide service; each test unplugs what it left.
class KtGamepadManagerTest : public ::testing::Test {
 protected:
  // GameInput outlives the single test, so devices left in it would show up in the next one. The
  // manager is destroyed first, which stops it listening before the devices go. It is null when a
  // test has released it itself.
  void TearDown() override {
    if (manager) manager->destroy();
    GameInput::removeAllDevices();
  }

  // Uses the name as the device's id as well. With a manager already listening, the pad exists by
  // the time this returns; without one, the device waits in the service until a manager is made.
  Ref<GameInputDevice> plug(const std::string& name) {
    auto d = make<GameInputDevice>(name, name);
    d->addStandardControls();
    GameInput::addDevice(d);
    return d;
  }

  Ref<KtGamepadManager> manager;
};

TEST_F(KtGamepadManagerTest, DevicesPresentAtStartGetPadsInTheServicesOrder) {
  auto a = plug("Pad A");
  auto b = plug("Pad B");
  manager = make<KtGamepadManager>();
  EXPECT_EQ(manager->get_numActiveGamepads(), 2);
  ASSERT_TRUE(manager->firstActive);
  EXPECT_EQ(manager->firstActive->id, 0);
  EXPECT_EQ(manager->lastActive->id, 1);
  EXPECT_EQ(manager->firstActive->device(), a);
  EXPECT_TRUE(a->get_enabled());
  // Here active means input in use, not merely connected: both pads are present, but nothing is
  // held, so there is no such pad and the id is -1.
  EXPECT_FALSE(manager->getFirstActiveGamepad());
  EXPECT_EQ(manager->getFirstActiveGamepadID(), -1);
}

TEST_F(KtGamepadManagerTest, TheSecondPadStaysHeldWhenTheFirstIsUnplugged) {
  manager = make<KtGamepadManager>();
  auto a = plug("Pad A");
  auto b = plug("Pad B");
  auto padB = manager->_gamepads->at(1);
  b->setControlValue(6, 1);  // A held on the second pad
  // Two updates are needed: the first makes the button just pressed, and the manager's anyPressed
  // matches from the second on.
  manager->update();
  manager->update();
  EXPECT_TRUE(manager->anyPressed(ID::A));

  GameInput::removeDevice(a);
  EXPECT_EQ(manager->get_numActiveGamepads(), 1);
  EXPECT_FALSE(manager->_gamepads->at(0));
  // Removing the first pad clears firstActive instead of moving it on to pad B. It is set again
  // when the next device connects.
  EXPECT_FALSE(manager->firstActive);
  EXPECT_EQ(manager->_gamepads->at(1), padB);
  manager->update();
  EXPECT_TRUE(padB->pressed->get_A());
  EXPECT_EQ(manager->getFirstActiveGamepadID(), 1);

  // The service moved B to position 1 -> 0; a new device now has position 1, which is B's id.
  // B keeps its pad; the newcomer takes the free slot.
  auto c = plug("Pad C");
  EXPECT_EQ(manager->_gamepads->at(1), padB);
  EXPECT_EQ(padB->device(), b);
  ASSERT_TRUE(manager->_gamepads->at(0));
  EXPECT_EQ(manager->_gamepads->at(0)->device(), c);
  // getByID goes by creation order and _gamepads by slot. They agree here because the newcomer
  // filled hole 0 in both.
  EXPECT_EQ(manager->getByID(0), manager->_gamepads->at(0));  // the hole in creation order
  manager->update();
  EXPECT_TRUE(padB->pressed->get_A());
  EXPECT_TRUE(manager->firstActive);
}

TEST_F(KtGamepadManagerTest, AddingTheSameDeviceTwiceKeepsItsPad) {
  manager = make<KtGamepadManager>();
  auto a = plug("Wireless Controller");
  auto pad = manager->_gamepads->at(0);
  // The name "Wireless Controller" was detected as PS4. Overriding the model first shows that
  // adding the device again neither makes a new pad nor resets the chosen model.
  pad->set_model(KtGamepadModel::XINPUT);
  manager->addGamepad(a);
  EXPECT_EQ(manager->_gamepads->at(0), pad);
  EXPECT_EQ(manager->get_numActiveGamepads(), 1);
  EXPECT_EQ(pad->model, KtGamepadModel::XINPUT);
  EXPECT_EQ(pad->detectedModel, KtGamepadModel::PS4);
  EXPECT_EQ(manager->lastActive, pad);
}

TEST_F(KtGamepadManagerTest, UnknownAndUnlistedDevicesAreHandledQuietly) {
  manager = make<KtGamepadManager>();
  auto stray = make<GameInputDevice>("x", "Stray");
  // The stray device was never given to GameInput. The manager still enables it, but makes no pad
  // for it.
  manager->addGamepad(stray);
  EXPECT_TRUE(stray->get_enabled());
  EXPECT_EQ(manager->get_numActiveGamepads(), 0);
  manager->addGamepad(nullptr);
  manager->removeGamepad(nullptr);
  manager->removeGamepad(stray);
  EXPECT_EQ(manager->findGamepadIndex(nullptr), -1);
}

TEST_F(KtGamepadManagerTest, ANewPadTakesTheFirstHoleOfTheCreationOrder) {
  manager = make<KtGamepadManager>();
  for (int i = 0; i < 3; ++i) manager->createByID(i);
  manager->removeByID(0);
  manager->removeByID(2);
  // After the removals the creation order is hole, 1, hole. The new pad has id 2 but goes into
  // position 0, so getByID(0) returns it and getByID(2) finds nothing.
  auto pad = manager->createByID(2);
  EXPECT_EQ(manager->getByID(0), pad);
  EXPECT_FALSE(manager->getByID(2));
  EXPECT_FALSE(manager->getByID(-1));
  EXPECT_EQ(manager->firstActive, pad);
}

TEST_F(KtGamepadManagerTest, PressedMatchesOnlyFromTheStepAfterTheButtonWentDown) {
  manager = make<KtGamepadManager>();
  auto a = plug("Pad");
  a->setControlValue(6, 1);
  manager->update();
  EXPECT_TRUE(manager->anyButton());
  // The manager's anyPressed is stricter than the pad's own method of that name, which also
  // accepts a button that went down in this step.
  EXPECT_FALSE(manager->anyPressed(ID::A));
  EXPECT_TRUE(manager->anyJustPressed(ID::A));
  manager->update();
  EXPECT_TRUE(manager->anyPressed(ID::A));
  // The ids found are appended to the list passed in, so 7 stays in front and pad 0 follows.
  EXPECT_EQ(manager->getActiveGamepadIDs({7}), (std::vector<int32_t>{7, 0}));
  manager->onFocusLost();
  EXPECT_FALSE(manager->anyButton());
}

TEST_F(KtGamepadManagerTest, AnyMovedAxisGivesTheFirstNonZeroValue) {
  manager = make<KtGamepadManager>();
  auto stick = make<mappings::XInputMapping>()->leftStick;
  EXPECT_DOUBLE_EQ(manager->anyMovedXAxis(stick), 0);
  auto a = plug("Pad");
  a->setControlValue(0, -0.5);
  // No update has run: axis values are read straight from the device, unlike button states. -0.5
  // is well outside the default dead zone of 0.15.
  EXPECT_DOUBLE_EQ(manager->anyMovedXAxis(stick), -0.5);
  EXPECT_DOUBLE_EQ(manager->anyMovedYAxis(stick), 0);
}

TEST_F(KtGamepadManagerTest, DestroyReleasesThePadsAndStopsListening) {
  manager = make<KtGamepadManager>();
  plug("Pad");
  auto pad = manager->_gamepads->at(0);
  manager->destroy();
  // A second destroy must do nothing, because owners such as TearDown may call it again.
  manager->destroy();
  EXPECT_FALSE(pad->connected);
  EXPECT_FALSE(manager->_gamepads);
  plug("Another");  // no longer heard
  // The pad list is gone by now, so update and the pad count have to cope with its absence.
  manager->update();
  EXPECT_EQ(manager->get_numActiveGamepads(), 0);
  manager = nullptr;
}

struct NameCase {
  const char* name;
  KtGamepadModel model;
};
// A row in a test's line: the pad's name, not its bytes (a pointer's among them).
void PrintTo(const NameCase& c, std::ostream* out) { *out << '"' << c.name << '"'; }

class KtGamepadManagerNameTest : public ::testing::TestWithParam<NameCase> {};

// This fixture has no TearDown of its own, so the test destroys its manager itself to stop it
// listening to the global service.
TEST_P(KtGamepadManagerNameTest, TheModelIsGuessedFromTheNormalisedName) {
  auto manager = make<KtGamepadManager>();
  EXPECT_EQ(manager->getModelFromDeviceName(GetParam().name), GetParam().model);
  manager->destroy();
}

// A hyphen doesn't stand for a space: "PS-4 Pad" still gives PS4, but "Wireless-Controller" no
// longer matches. Where two models would fit, the more specific row shows which wins: "Logitech
// XInput" is LOGITECH, and a Mayflash Wiimote adapter isn't a plain Wii remote.
INSTANTIATE_TEST_SUITE_P(
    Names, KtGamepadManagerNameTest,
    ::testing::Values(NameCase{"Wireless Controller", KtGamepadModel::PS4},
                      NameCase{"Wireless-Controller", KtGamepadModel::UNKNOWN},
                      NameCase{"PS-4 Pad", KtGamepadModel::PS4},
                      NameCase{"X-Input Device", KtGamepadModel::XINPUT},
                      NameCase{"XBOX 360 For Windows", KtGamepadModel::XINPUT},
                      NameCase{"Xbox One", KtGamepadModel::UNKNOWN},
                      NameCase{"Nintendo RVL-CNT-01", KtGamepadModel::WII_REMOTE},
                      NameCase{"Mayflash Wiimote PC Adapter", KtGamepadModel::MAYFLASH_WII_REMOTE},
                      NameCase{"Logitech XInput", KtGamepadModel::LOGITECH},
                      NameCase{"OUYA Game Controller", KtGamepadModel::OUYA},
                      NameCase{"MFi Pad", KtGamepadModel::MFI}));

}  // namespace
