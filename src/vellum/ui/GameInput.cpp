#include "vellum/ui/GameInput.h"

#include <algorithm>

#include "vellum/core/Reflect.h"
#include "vellum/events/GameInputEvent.h"

VELLUM_DEFINE_CLASS(vellum::ui::GameInput, "vellum.ui.GameInput", vellum::events::EventDispatcher) {
  c.accessor("numDevices", &GameInput::get_numDevices)
      .method("getDeviceAt", &GameInput::getDeviceAt)
      .constructor();
}

namespace vellum::ui {

namespace {

// Both lists outlive every static that may still use them at exit (the engine hub keeps
// its managers in statics of its own), so they are never destroyed.
std::vector<core::Ref<GameInputDevice>>& deviceList() {
  static auto* list = new std::vector<core::Ref<GameInputDevice>>();
  return *list;
}

// Live services, in creation order; each removes itself when it goes.
std::vector<GameInput*>& services() {
  static auto* list = new std::vector<GameInput*>();
  return *list;
}

}  // namespace

GameInput::~GameInput() {
  auto& list = services();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void GameInput::init() {
  services().push_back(this);
}

int32_t GameInput::get_numDevices() const {
  return static_cast<int32_t>(deviceList().size());
}

core::Ref<GameInputDevice> GameInput::getDeviceAt(int32_t index) const {
  const auto& list = deviceList();
  if (index < 0 || index >= static_cast<int32_t>(list.size())) return nullptr;
  return list[static_cast<size_t>(index)];
}

const std::vector<core::Ref<GameInputDevice>>& GameInput::devices() {
  return deviceList();
}

void GameInput::addDevice(const core::Ref<GameInputDevice>& device) {
  auto& list = deviceList();
  if (!device || std::find(list.begin(), list.end(), device) != list.end()) return;
  list.push_back(device);
  dispatchToAll(events::GameInputEvent::DEVICE_ADDED, device);
}

void GameInput::removeDevice(const core::Ref<GameInputDevice>& device) {
  auto& list = deviceList();
  auto it = std::find(list.begin(), list.end(), device);
  if (!device || it == list.end()) return;
  core::Ref<GameInputDevice> held = device;  // listeners may read it after it left the list
  list.erase(it);
  held->set_enabled(false);
  dispatchToAll(events::GameInputEvent::DEVICE_REMOVED, held);
}

void GameInput::removeAllDevices() {
  while (!deviceList().empty()) removeDevice(core::Ref<GameInputDevice>(deviceList().back()));
}

void GameInput::dispatchToAll(const char* type, const core::Ref<GameInputDevice>& device) {
  // A listener may create or drop services: work on the list as it stands, and skip any
  // service that went meanwhile.
  std::vector<std::weak_ptr<core::Object>> targets;
  for (GameInput* service : services()) targets.push_back(service->weak_from_this());
  for (auto& weak : targets) {
    auto strong = weak.lock();
    if (!strong) continue;
    auto* service = static_cast<GameInput*>(strong.get());
    auto event = core::make<events::GameInputEvent>(type, false, false, device);
    service->dispatchEvent(*event);
  }
}

}  // namespace vellum::ui
