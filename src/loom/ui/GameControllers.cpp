/*
 * Keeps the list of open controllers in step with the game-input service: `open` adds a device to
 * both, `close` takes it out of both and then releases its SDL handle. Entries are looked up by
 * SDL's instance id, while `open` takes a device index, which can shift as devices come and go.
 */
#include "loom/ui/GameControllers.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "vellum/ui/GameInput.h"

namespace loom::ui {

namespace {

// Never destroyed, like the service's device list: nothing may close a controller at exit
// after SDL is gone; the application closes them when it shuts down.
std::vector<vellum::core::Ref<GameController>>& opened() {
  // The pointer is static and the vector is never deleted, so no destructor runs on it at exit.
  static auto* list = new std::vector<vellum::core::Ref<GameController>>();
  return *list;
}

}  // namespace

vellum::core::Ref<GameController> GameControllers::find(int32_t instanceId) {
  for (const auto& c : opened())
    if (c->instanceId() == instanceId) return c;
  return nullptr;
}

vellum::core::Ref<GameController> GameControllers::open(int32_t deviceIndex) {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return nullptr;
  if (deviceIndex < 0 || deviceIndex >= SDL_NumJoysticks()) return nullptr;
  if (!SDL_IsGameController(deviceIndex)) return nullptr;
  // Devices present when the layer starts are opened at once and reported again by SDL.
  int32_t instanceId = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  // Refusing an id already listed keeps ids unique here, which `find` and `close` rely on.
  if (instanceId < 0 || find(instanceId)) return nullptr;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) return nullptr;
  auto device = vellum::core::make<GameController>(controller, instanceId);
  opened().push_back(device);
  vellum::ui::GameInput::addDevice(device);
  return device;
}

void GameControllers::endFrame() {
  for (const auto& c : opened()) c->endFrame();
}

// `open` itself skips joysticks that are not controllers and those already open.
void GameControllers::openAll() {
  for (int32_t i = 0, n = SDL_NumJoysticks(); i < n; ++i) open(i);
}

// An unknown id does nothing, so a removal event for a device never opened here is harmless.
void GameControllers::close(int32_t instanceId) {
  auto& list = opened();
  auto it = std::find_if(list.begin(), list.end(),
                         [instanceId](const auto& c) { return c->instanceId() == instanceId; });
  if (it == list.end()) return;
  // This reference keeps the device alive after its list entry is erased.
  vellum::core::Ref<GameController> device = *it;
  list.erase(it);
  vellum::ui::GameInput::removeDevice(device);
  device->close();
}

// Each pass removes the entry it names, so the loop ends.
void GameControllers::closeAll() {
  while (!opened().empty()) close(opened().back()->instanceId());
}

int32_t GameControllers::attachVirtual(const char* name) {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  // One bit per axis: six axes give 0b111111.
  desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
  desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
  desc.name = name;
  return SDL_JoystickAttachVirtualEx(&desc);
}

}  // namespace loom::ui
