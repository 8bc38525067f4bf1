// One step of the input-action manager over the game's action file ("MenuControls", eleven
// digital actions) with 40 inputs bound: keys, buttons of two scripted pads, mouse buttons and
// the wheel, as a menu screen binds them. Each step has a new frame stamp, so every action
// evaluates all its inputs. Reports the time per step and the heap allocations per step; the
// target is none. Allocations are counted by replacing the global operator new of this binary.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "BenchGame.h"
#include "CountingAllocator.h"
#include "kite/input/actions/ActionFile.h"
#include "kite/input/actions/KtActionDigitalMouseWheel.h"
#include "kite/input/actions/KtActionInputDigitalGamepad.h"
#include "kite/input/actions/KtActionInputDigitalKeyboard.h"
#include "kite/input/actions/KtActionInputDigitalMouse.h"
#include "kite/input/actions/KtActionManager.h"
#include "kite/input/gamepad/KtGamepadInputID.h"
#include "kite/input/keyboard/KtKey.h"
#include "kite/system/frontEnds/InputFrontEnd.h"
#include "vellum/ui/GameInput.h"
#include "vellum/ui/GameInputDevice.h"

namespace {

using namespace kite::input::actions;
using kite::input::gamepad::KtGamepadInputID;
using kite::input::keyboard::KtKey;
using vellum::core::make;

constexpr int INPUTS = 40;

void BM_ActionManagerStep(benchmark::State& state) {
  bench::Game game;
  for (const char* name : {"Pad0", "Pad1"}) {
    auto d = make<vellum::ui::GameInputDevice>(name, name);
    d->addStandardControls();
    vellum::ui::GameInput::addDevice(d);
  }
  std::ifstream file(std::string(EV_SOURCE_DIR) + "/assets/xml/actions.json");
  std::stringstream text;
  text << file.rdbuf();
  auto manager = make<KtActionManager>();
  int64_t fired = 0;
  manager->initFromJSON(ActionFile::read(text.str(), "actions.json"),
                        KtActionDigital::Callback([&fired](KtActionDigital&) { ++fired; }),
                        nullptr);
  manager->activateSet(manager->getSetIndex("MenuControls"), KtInputDevice::ALL);
  const auto& actions = *manager->getSet(0)->digitalActions;
  const int32_t keys[] = {KtKey::UP,       KtKey::DOWN,   KtKey::LEFT, KtKey::RIGHT,
                          KtKey::ENTER,    KtKey::ESCAPE, KtKey::X,    KtKey::PAGEUP,
                          KtKey::PAGEDOWN, KtKey::I,      KtKey::M};
  const int32_t buttons[] = {KtGamepadInputID::DPAD_UP,
                             KtGamepadInputID::DPAD_DOWN,
                             KtGamepadInputID::DPAD_LEFT,
                             KtGamepadInputID::DPAD_RIGHT,
                             KtGamepadInputID::A,
                             KtGamepadInputID::B,
                             KtGamepadInputID::X,
                             KtGamepadInputID::LEFT_SHOULDER,
                             KtGamepadInputID::RIGHT_SHOULDER,
                             KtGamepadInputID::Y,
                             KtGamepadInputID::START};
  int bound = 0;
  for (size_t i = 0; i < actions.size() && bound < INPUTS; ++i, bound += 3) {
    actions[i]->addInput(make<KtActionInputDigitalKeyboard>(keys[i % 11], 2));
    actions[i]->addInput(make<KtActionInputDigitalGamepad>(buttons[i % 11], 2, 0));
    actions[i]->addInput(
        make<KtActionInputDigitalGamepad>(buttons[i % 11], 1, KtInputDeviceID::FIRST_ACTIVE));
  }
  // 33 so far; the rest on the mouse.
  actions[7]->addInput(make<KtActionDigitalMouseWheel>(false, 2));
  actions[8]->addInput(make<KtActionDigitalMouseWheel>(true, 2));
  actions[4]->addInput(make<KtActionInputDigitalMouse>(-1, 2));
  actions[5]->addInput(make<KtActionInputDigitalMouse>(-3, 2));
  actions[6]->addInput(make<KtActionInputDigitalMouse>(-2, 2));
  actions[0]->addInput(make<KtActionInputDigitalGamepad>(KtGamepadInputID::LEFT_STICK_DIGITAL_UP, 2,
                                                         KtInputDeviceID::ALL));
  actions[1]->addInput(make<KtActionInputDigitalGamepad>(KtGamepadInputID::LEFT_STICK_DIGITAL_DOWN,
                                                         2, KtInputDeviceID::ALL));
  bound = 0;
  for (const auto& a : actions) bound += static_cast<int>(a->inputs->size());

  game.frame();
  const uint64_t before = countingAllocator::allocations.load();
  for (auto _ : state) {
    // A new frame stamp without the rest of the frame: only the manager's step is measured.
    game.game->_total += 17;
    manager->update();
  }
  const uint64_t allocations = countingAllocator::allocations.load() - before;
  benchmark::DoNotOptimize(fired);

  const double steps = static_cast<double>(state.iterations());
  state.counters["allocs_per_step"] = benchmark::Counter(static_cast<double>(allocations) / steps);
  state.counters["inputs"] = bound;
  manager->destroy();
  vellum::ui::GameInput::removeAllDevices();
}

BENCHMARK(BM_ActionManagerStep)->Unit(benchmark::kNanosecond);

}  // namespace
