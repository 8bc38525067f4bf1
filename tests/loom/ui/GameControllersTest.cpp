/*
 * Plugs virtual SDL joysticks in and out and checks what the application's frame loop makes of
 * them: the device list, control values, and added and removed events. The fixture creates the
 * application first and then a listening service, whose two handlers write to one shared log, so
 * tests can check the order across both kinds of event. A change made through SDL is checked only
 * after frames have run. Devices are followed by SDL instance id, because device indexes shift
 * when one is unplugged.
 */
#include "loom/ui/GameControllers.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "loom/app/Application.h"
#include "vellum/events/GameInputEvent.h"
#include "vellum/ui/GameInput.h"

using namespace loom;
using loom::ui::GameController;
using loom::ui::GameControllers;
using vellum::core::make;
using vellum::core::Ref;
using vellum::events::Event;
using vellum::events::GameInputEvent;
using vellum::ui::GameInput;
using vellum::ui::GameInputDevice;

namespace {

// Calls `hook` in each frame, where the engine samples its pads.
class FrameHookApp : public app::Application {
 public:
  std::function<void()> hook;
  void onFrame() override {
    // An empty std::function throws when called, and most tests set no hook.
    if (hook) hook();
  }
};

// SDL's virtual joysticks, shaped as a standard game controller, driven through the
// application loop under the dummy video driver.
class GameControllersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app = make<FrameHookApp>();
    app::Config config;
    config.windows.push_back(app::WindowConfig{});
    app->create(config);
    // Skipping here leaves the test body out, but TearDown still runs, with `service` null and
    // `attached` empty.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) GTEST_SKIP() << "no game-controller layer";
    service = make<GameInput>();
    service->addEventListener(GameInputEvent::DEVICE_ADDED, [this](Event& e) {
      log.push_back("added " + static_cast<GameInputEvent&>(e).device->get_name());
    });
    service->addEventListener(GameInputEvent::DEVICE_REMOVED, [this](Event& e) {
      log.push_back("removed " + static_cast<GameInputEvent&>(e).device->get_name());
    });
  }
  void TearDown() override {
    // An id the test has already detached matches no joystick and is passed over. The frame that
    // follows lets the removals be handled while the application still exists.
    for (int32_t index : attached) detach(index);
    if (app) app->runFrames(1);
    app = nullptr;
    // The list is static, so a device left in it would show up in the next test.
    EXPECT_EQ(GameInput::devices().size(), 0u);
  }

  // Attaches a virtual controller and returns its SDL device index.
  int32_t attach(const char* name) {
    int32_t index = GameControllers::attachVirtual(name);
    EXPECT_GE(index, 0) << SDL_GetError();
    attached.push_back(SDL_JoystickGetDeviceInstanceID(index));
    return index;
  }
  void detach(int32_t instanceId) {
    for (int32_t i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == instanceId) SDL_JoystickDetachVirtual(i);
  }
  // SDL finds a joystick by instance id only while it is open, so a frame must have opened the
  // controller first.
  SDL_Joystick* joystick(const Ref<GameController>& c) {
    return SDL_JoystickFromInstanceID(c->instanceId());
  }

  Ref<FrameHookApp> app;
  Ref<GameInput> service;
  std::vector<std::string> log;
  // Instance ids in the order of attaching, not the indexes `attach` returns.
  std::vector<int32_t> attached;
};

TEST_F(GameControllersTest, APluggedControllerIsListedInTheStandardLayoutWithItsName) {
  attach("Logitech Dual Action");
  app->runFrames(1);
  ASSERT_EQ(service->get_numDevices(), 1);
  auto device = std::dynamic_pointer_cast<GameController>(service->getDeviceAt(0));
  ASSERT_TRUE(device);
  EXPECT_EQ(device->get_name(), "Logitech Dual Action");
  EXPECT_TRUE(device->get_standardLayout());
  // Exactly the controls the default table numbers: nothing at the stick-direction ids.
  EXPECT_EQ(device->get_numControls(), 21);
  EXPECT_FALSE(device->getControlAt(21));
  EXPECT_EQ(log, (std::vector<std::string>{"added Logitech Dual Action"}));

  SDL_Joystick* js = joystick(device);
  ASSERT_NE(js, nullptr);
  // The axis range is lopsided, yet both ends must read as exactly 1 and -1: dividing by 32768
  // alone would turn 32767 into about 0.99997.
  SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
  app->runFrames(1);
  // The ids checked here are SDL's axis number, or 6 plus its button number: right trigger 5, A 6
  // + 0, B 6 + 1, d-pad right 6 + 14 = 20.
  EXPECT_DOUBLE_EQ(device->getControlAt(0)->get_value(), 1.0);
  EXPECT_DOUBLE_EQ(device->getControlAt(1)->get_value(), -1.0);
  EXPECT_DOUBLE_EQ(device->getControlAt(5)->get_value(), 1.0);
  EXPECT_DOUBLE_EQ(device->getControlAt(6)->get_value(), 1.0);   // A
  EXPECT_DOUBLE_EQ(device->getControlAt(7)->get_value(), 0.0);   // B
  EXPECT_DOUBLE_EQ(device->getControlAt(20)->get_value(), 1.0);  // d-pad right
}

TEST_F(GameControllersTest, UnpluggingTheFirstOfTwoClosesTheGapAndKeepsTheSecond) {
  attach("Pad One");
  attach("Pad Two");
  app->runFrames(1);
  ASSERT_EQ(service->get_numDevices(), 2);
  auto second = std::dynamic_pointer_cast<GameController>(service->getDeviceAt(1));
  ASSERT_TRUE(second);
  // No frame runs between this press and the unplugging, so one frame has to handle both.
  SDL_JoystickSetVirtualButton(joystick(second), SDL_CONTROLLER_BUTTON_B, 1);

  detach(attached[0]);
  app->runFrames(1);
  ASSERT_EQ(service->get_numDevices(), 1);
  // The same object moves from index 1 to 0, and its B button still follows its own joystick.
  EXPECT_EQ(service->getDeviceAt(0), second);
  EXPECT_DOUBLE_EQ(second->getControlAt(7)->get_value(), 1.0);
  EXPECT_EQ(log, (std::vector<std::string>{"added Pad One", "added Pad Two", "removed Pad One"}));
}

TEST_F(GameControllersTest, AControllerOpenedAtStartIsNotOpenedAgainByItsEvent) {
  // The service is already listening, so a second opening would show as a second log entry.
  attach("Early Pad");
  GameControllers::openAll();  // what the application does when the layer starts
  app->runFrames(2);           // SDL's own "added" event for the device follows
  EXPECT_EQ(service->get_numDevices(), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"added Early Pad"}));
}

TEST_F(GameControllersTest, AButtonTappedBetweenTwoFramesReadsDownInOneFrameAndUpInTheNext) {
  attach("Tap Pad");
  app->runFrames(1);
  ASSERT_EQ(service->get_numDevices(), 1);
  auto device = std::dynamic_pointer_cast<GameController>(service->getDeviceAt(0));
  ASSERT_TRUE(device);
  std::vector<double> a, b;
  app->hook = [&] {
    a.push_back(device->getControlAt(6)->get_value());
    b.push_back(device->getControlAt(7)->get_value());
  };
  SDL_Joystick* js = joystick(device);
  ASSERT_NE(js, nullptr);
  // A pressed and let go before the frame: SDL's state says up by the time it is sampled.
  SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_A, 1);
  // Pumping after each change makes SDL see the press and the release separately; set back to
  // back, they would leave no trace.
  SDL_PumpEvents();
  SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_A, 0);
  SDL_PumpEvents();
  // B held over two frames reads down in both, then up.
  SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_B, 1);
  app->runFrames(2);
  SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_B, 0);
  app->runFrames(1);
  // One entry per frame: the tap shows in the first, though A is already up by then.
  EXPECT_EQ(a, (std::vector<double>{1, 0, 0}));
  EXPECT_EQ(b, (std::vector<double>{1, 1, 0}));

  // A press event pushed on the queue counts the same way.
  a.clear();
  SDL_Event e{};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  // Controller button events carry the instance id here, not the device index.
  e.cbutton.which = device->instanceId();
  e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  e.cbutton.state = SDL_PRESSED;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  // SDL copies an event when it is pushed, so the same struct can be changed for the release. The
  // joystick itself is untouched, so the 1 read below can come only from the queue.
  e.type = SDL_CONTROLLERBUTTONUP;
  e.cbutton.state = SDL_RELEASED;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  app->runFrames(2);
  EXPECT_EQ(a, (std::vector<double>{1, 0}));
  // TearDown runs another frame after this body's locals are gone, and the hook refers to them.
  app->hook = nullptr;
}

}  // namespace
