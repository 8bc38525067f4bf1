#include "kite/input/gamepad/KtGamepadManager.h"

#include <algorithm>

#include "kite/util/KtDestroyUtil.h"
#include "vellum/core/Ascii.h"
#include "vellum/core/Reflect.h"
#include "vellum/events/GameInputEvent.h"

VELLUM_DEFINE_CLASS(kite::input::gamepad::KtGamepadManager, "kite.input.gamepad.KtGamepadManager",
                    vellum::core::Object) {
  c.field("firstActive", &KtGamepadManager::firstActive)
      .field("lastActive", &KtGamepadManager::lastActive)
      .accessor("numActiveGamepads", &KtGamepadManager::get_numActiveGamepads)
      .method("getByID", &KtGamepadManager::getByID)
      .method("getFirstActiveGamepadID", &KtGamepadManager::getFirstActiveGamepadID)
      .method("anyInput", &KtGamepadManager::anyInput)
      .constructor();
}

namespace kite::input::gamepad {

using vellum::core::make;
using vellum::core::Ref;
using vellum::events::GameInputEvent;
using vellum::ui::GameInputDevice;

namespace {

using Listener = vellum::core::Callable<void(vellum::events::Event&)>;

bool contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

const Ref<vellum::ui::GameInput>& KtGamepadManager::_gameInput() {
  // Never destroyed: the hub's manager lives in a static that goes after this one at exit.
  static const auto* service = new Ref<vellum::ui::GameInput>(make<vellum::ui::GameInput>());
  return *service;
}

KtGamepadManager::~KtGamepadManager() {
  removeListeners();
}

void KtGamepadManager::init() {
  _gamepads = make<std::vector<Ref<KtGamepad>>>();
  _activeGamepads.clear();
  firstActive = nullptr;
  lastActive = nullptr;
  globalDeadZone.reset();
  _onAdded = Listener::bind(this, &KtGamepadManager::onDeviceAdded);
  _onRemoved = Listener::bind(this, &KtGamepadManager::onDeviceRemoved);
  const auto& service = _gameInput();
  service->addEventListener(GameInputEvent::DEVICE_ADDED, _onAdded);
  service->addEventListener(GameInputEvent::DEVICE_REMOVED, _onRemoved);
  for (int32_t i = 0, n = service->get_numDevices(); i < n; ++i)
    addGamepad(service->getDeviceAt(i));
}

void KtGamepadManager::removeListeners() {
  const auto& service = _gameInput();
  if (_onAdded) service->removeEventListener(GameInputEvent::DEVICE_ADDED, _onAdded);
  if (_onRemoved) service->removeEventListener(GameInputEvent::DEVICE_REMOVED, _onRemoved);
  _onAdded = nullptr;
  _onRemoved = nullptr;
}

KtGamepad* KtGamepadManager::padAt(int32_t id) const {
  if (!_gamepads || id < 0 || static_cast<size_t>(id) >= _gamepads->size()) return nullptr;
  return (*_gamepads)[static_cast<size_t>(id)].get();
}

Ref<KtGamepad> KtGamepadManager::getByID(int32_t id) {
  if (id < 0 || static_cast<size_t>(id) >= _activeGamepads.size()) return nullptr;
  return _activeGamepads[static_cast<size_t>(id)];
}

void KtGamepadManager::removeByID(int32_t id) {
  if (!padAt(id)) return;
  Ref<KtGamepad> pad = (*_gamepads)[static_cast<size_t>(id)];
  kite::util::KtDestroyUtil::destroy(pad);
  (*_gamepads)[static_cast<size_t>(id)] = nullptr;
  auto it = std::find(_activeGamepads.begin(), _activeGamepads.end(), pad);
  if (it != _activeGamepads.end()) *it = nullptr;
  if (lastActive == pad) lastActive = nullptr;
  if (firstActive == pad) firstActive = nullptr;
}

Ref<KtGamepad> KtGamepadManager::createByID(int32_t id, std::optional<KtGamepadModel> model) {
  if (!_gamepads || id < 0) return nullptr;
  auto& table = *_gamepads;
  Ref<KtGamepad> pad = padAt(id) ? table[static_cast<size_t>(id)] : nullptr;
  if (!pad) {
    pad = make<KtGamepad>(id, this, model, std::nullopt);
    if (static_cast<size_t>(id) >= table.size()) table.resize(static_cast<size_t>(id) + 1);
    table[static_cast<size_t>(id)] = pad;
    auto hole = std::find(_activeGamepads.begin(), _activeGamepads.end(), nullptr);
    if (hole != _activeGamepads.end())
      *hole = pad;
    else
      _activeGamepads.push_back(pad);
  }
  lastActive = pad;
  if (!firstActive) firstActive = pad;
  return pad;
}

std::vector<int32_t> KtGamepadManager::getActiveGamepadIDs(std::vector<int32_t> list) {
  if (_gamepads)
    for (const auto& pad : *_gamepads)
      if (pad && pad->anyInput()) list.push_back(pad->id);
  return list;
}

std::vector<Ref<KtGamepad>> KtGamepadManager::getActiveGamepads(std::vector<Ref<KtGamepad>> list) {
  if (_gamepads)
    for (const auto& pad : *_gamepads)
      if (pad && pad->anyInput()) list.push_back(pad);
  return list;
}

int32_t KtGamepadManager::getFirstActiveGamepadID() {
  auto pad = getFirstActiveGamepad();
  return pad ? pad->id : -1;
}

Ref<KtGamepad> KtGamepadManager::getFirstActiveGamepad() {
  if (_gamepads)
    for (const auto& pad : *_gamepads)
      if (pad && pad->anyInput()) return pad;
  return nullptr;
}

bool KtGamepadManager::anyButton(KtInputState state) {
  if (_gamepads)
    for (const auto& pad : *_gamepads)
      if (pad && pad->anyButton(state)) return true;
  return false;
}

bool KtGamepadManager::anyInput() {
  if (_gamepads)
    for (const auto& pad : *_gamepads)
      if (pad && pad->anyInput()) return true;
  return false;
}

bool KtGamepadManager::anyPressed(int32_t id) {
  return anyHasState(id, KtInputState::PRESSED);
}
bool KtGamepadManager::anyJustPressed(int32_t id) {
  return anyHasState(id, KtInputState::JUST_PRESSED);
}
bool KtGamepadManager::anyJustReleased(int32_t id) {
  return anyHasState(id, KtInputState::JUST_RELEASED);
}

bool KtGamepadManager::anyHasState(int32_t id, KtInputState state) {
  if (_gamepads)
    for (const auto& pad : *_gamepads)
      if (pad && pad->checkStatusRaw(pad->mapping->getRawID(id), state)) return true;
  return false;
}

double KtGamepadManager::anyMovedXAxis(const Ref<KtGamepadAnalogStick>& stick) {
  if (_gamepads)
    for (const auto& pad : *_gamepads)
      if (pad)
        if (double v = pad->getXAxisRaw(stick); v != 0) return v;
  return 0;
}

double KtGamepadManager::anyMovedYAxis(const Ref<KtGamepadAnalogStick>& stick) {
  if (_gamepads)
    for (const auto& pad : *_gamepads)
      if (pad)
        if (double v = pad->getYAxisRaw(stick); v != 0) return v;
  return 0;
}

void KtGamepadManager::destroy() {
  if (_gamepads) kite::util::KtDestroyUtil::destroyArray(*_gamepads);
  firstActive = nullptr;
  lastActive = nullptr;
  _gamepads = nullptr;
  removeListeners();
}

void KtGamepadManager::reset() {
  if (!_gamepads) return;
  Ref<std::vector<Ref<KtGamepad>>> held = _gamepads;
  for (size_t i = 0; i < held->size(); ++i)
    if (auto pad = (*held)[i]) pad->reset();
}

void KtGamepadManager::onDeviceAdded(vellum::events::Event& event) {
  if (auto* e = dynamic_cast<GameInputEvent*>(&event)) addGamepad(e->device);
}

void KtGamepadManager::onDeviceRemoved(vellum::events::Event& event) {
  if (auto* e = dynamic_cast<GameInputEvent*>(&event)) removeGamepad(e->device);
}

int32_t KtGamepadManager::findGamepadIndex(const Ref<GameInputDevice>& device) {
  if (!device) return -1;
  const auto& service = _gameInput();
  for (int32_t i = 0, n = service->get_numDevices(); i < n; ++i)
    if (service->getDeviceAt(i) == device) return i;
  return -1;
}

int32_t KtGamepadManager::firstFreeID() const {
  auto& table = *_gamepads;
  for (size_t i = 0; i < table.size(); ++i)
    if (!table[i]) return static_cast<int32_t>(i);
  return static_cast<int32_t>(table.size());
}

void KtGamepadManager::addGamepad(const Ref<GameInputDevice>& device) {
  if (!device) return;
  device->set_enabled(true);
  int32_t id = findGamepadIndex(device);
  if (id < 0 || !_gamepads) return;
  // The service closes the gap a removed device leaves, so the position may be the id of a
  // pad still bound to another device. That pad keeps its slot; the new device takes the
  // first free one.
  if (auto* held = padAt(id)) {
    auto other = held->device();
    if (other && other != device) id = firstFreeID();
  }
  auto pad = createByID(id, getModelFromDeviceName(device->get_name()));
  pad->bindDevice(device);
}

KtGamepadModel KtGamepadManager::getModelFromDeviceName(const std::string& name) {
  std::string n;
  n.reserve(name.size());
  for (char ch : name) {
    if (ch == '-' || ch == '_') continue;
    n.push_back(vellum::core::Ascii::lower(ch));
  }
  if (contains(n, "ouya")) return KtGamepadModel::OUYA;
  if (contains(n, "wireless controller") || contains(n, "ps4")) return KtGamepadModel::PS4;
  if (contains(n, "logitech")) return KtGamepadModel::LOGITECH;
  if ((contains(n, "xbox") && contains(n, "360")) || contains(n, "xinput"))
    return KtGamepadModel::XINPUT;
  if (contains(n, "nintendo rvlcnt01tr") || contains(n, "nintendo rvlcnt01"))
    return KtGamepadModel::WII_REMOTE;
  if (contains(n, "mayflash wiimote pc adapter")) return KtGamepadModel::MAYFLASH_WII_REMOTE;
  if (contains(n, "mfi")) return KtGamepadModel::MFI;
  return KtGamepadModel::UNKNOWN;
}

void KtGamepadManager::removeGamepad(const Ref<GameInputDevice>& device) {
  if (!device || !_gamepads) return;
  for (size_t i = 0, n = _gamepads->size(); i < n && _gamepads; ++i) {
    auto* pad = padAt(static_cast<int32_t>(i));
    if (pad && pad->device() == device) removeByID(static_cast<int32_t>(i));
  }
}

void KtGamepadManager::update() {
  if (!_gamepads) return;
  Ref<std::vector<Ref<KtGamepad>>> held = _gamepads;
  for (size_t i = 0; i < held->size(); ++i)
    if (auto pad = (*held)[i]) pad->update();
}

void KtGamepadManager::onFocus() {}

void KtGamepadManager::onFocusLost() {
  reset();
}

int32_t KtGamepadManager::get_numActiveGamepads() {
  if (!_gamepads) return 0;
  return static_cast<int32_t>(std::count_if(_gamepads->begin(), _gamepads->end(),
                                            [](const auto& p) { return p != nullptr; }));
}

}  // namespace kite::input::gamepad
