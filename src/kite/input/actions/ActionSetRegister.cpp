/*
 * Records which action set each input device uses, as indexes into a list of sets that callers
 * pass in, and runs the sets in use. activate and removeIndex change only the indexes;
 * markActiveSets turns them into the sets' active flags, and update runs the sets so flagged. A
 * new index therefore has no effect on update until markActiveSets or syncDevice has run with the
 * same list.
 */
#include "kite/input/actions/ActionSetRegister.h"

#include "kite/KtG.h"
#include "kite/input/actions/KtSteamController.h"
#include "kite/input/gamepad/KtGamepadManager.h"
#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::input::actions::ActionSetRegister,
                    "kite.input.actions.ActionSetRegister", vellum::core::Object) {
  c.field("mouseSet", &ActionSetRegister::mouseSet)
      .field("keyboardSet", &ActionSetRegister::keyboardSet)
      .field("gamepadAllSet", &ActionSetRegister::gamepadAllSet)
      .constructor();
}

namespace kite::input::actions {

namespace {

// Device ids of this size would grow the per-device list past any real device count.
constexpr int32_t MAX_DEVICE_ID = 1024;

}  // namespace

void ActionSetRegister::init() { KtSteamController::init(); }

void ActionSetRegister::removeIndex(int32_t index) {
  // With index 2 removed, entries 1, 2 and 3 become 1, -1 and 2; an entry of -1 stays as it is.
  auto follow = [index](int32_t& e) {
    if (e == index)
      e = -1;
    else if (e > index)
      --e;
  };
  follow(mouseSet);
  follow(keyboardSet);
  follow(gamepadAllSet);
  follow(steamControllerAllSet);
  for (auto& e : gamepadSets) follow(e);
  for (auto& e : steamControllerSets) follow(e);
}

void ActionSetRegister::changeSteamControllerActionSet(int32_t controllerHandle, int32_t index,
                                                       const Sets& sets) {
  const int32_t current = KtSteamController::getCurrentActionSet(controllerHandle);
  if (current == index) return;
  // Null for an index outside the list, so a stale current index detaches nothing.
  auto at = [&sets](int32_t i) {
    return i >= 0 && static_cast<size_t>(i) < sets.size() ? sets[i] : nullptr;
  };
  if (current != -1)
    if (auto from = at(current)) from->attachSteamController(controllerHandle, false);
  if (auto to = at(index)) to->attachSteamController(controllerHandle, true);
}

// NONE takes the index out of the per-device entries and leaves the shared one untouched; ALL sets
// the shared entry and wipes the per-device ones. Any other id, once FIRST_ACTIVE is resolved,
// must lie in 0 to 1023 or nothing changes.
void ActionSetRegister::activateIn(int32_t index, int32_t deviceID, int32_t firstActive,
                                   int32_t& all, std::vector<int32_t>& entries) {
  if (deviceID == KtInputDeviceID::NONE) {
    clearSetFromArray(index, entries);
    return;
  }
  if (deviceID == KtInputDeviceID::ALL) {
    all = index;
    clearSetFromArray(-1, entries);
    return;
  }
  if (deviceID == KtInputDeviceID::FIRST_ACTIVE) deviceID = firstActive;
  if (deviceID < 0 || deviceID >= MAX_DEVICE_ID) return;
  // Grows just far enough: id 3 on an empty list gives four entries of -1, the last of which then
  // takes the index.
  if (entries.size() <= static_cast<size_t>(deviceID)) entries.resize(deviceID + 1, -1);
  entries[deviceID] = index;
}

void ActionSetRegister::activate(int32_t index, KtInputDevice device, int32_t deviceID) {
  switch (device) {
    case KtInputDevice::MOUSE: mouseSet = index; break;
    case KtInputDevice::KEYBOARD: keyboardSet = index; break;
    case KtInputDevice::GAMEPAD: {
      int32_t first = -1;
      // Without a gamepad manager first stays -1, which activateIn drops by its range check.
      if (deviceID == KtInputDeviceID::FIRST_ACTIVE && kite::KtG::gamepads)
        first = kite::KtG::gamepads->getFirstActiveGamepadID();
      activateIn(index, deviceID, first, gamepadAllSet, gamepadSets);
      break;
    }
    case KtInputDevice::STEAM_CONTROLLER:
      // No Steam controller is ever active.
      activateIn(index, deviceID, -1, steamControllerAllSet, steamControllerSets);
      break;
    case KtInputDevice::ALL:
      activate(index, KtInputDevice::MOUSE, deviceID);
      activate(index, KtInputDevice::KEYBOARD, deviceID);
      activate(index, KtInputDevice::GAMEPAD, deviceID);
      break;
    default: break;
  }
}

void ActionSetRegister::clearSetFromArray(int32_t index, std::vector<int32_t>& entries) {
  for (auto& e : entries)
    if (index == -1 || e == index) e = -1;
}

void ActionSetRegister::markActiveSets(const Sets& sets) {
  // Cleared first because syncDevice only switches flags on; a set that no device names ends up
  // inactive.
  for (const auto& s : sets) s->active = false;
  syncDevice(KtInputDevice::MOUSE, sets);
  syncDevice(KtInputDevice::KEYBOARD, sets);
  syncDevice(KtInputDevice::GAMEPAD, sets);
  syncDevice(KtInputDevice::STEAM_CONTROLLER, sets);
}

void ActionSetRegister::syncDevice(KtInputDevice device, const Sets& sets) {
  auto mark = [&](int32_t i) {
    if (i >= 0 && static_cast<size_t>(i) < sets.size()) sets[i]->active = true;
    return i >= 0 && static_cast<size_t>(i) < sets.size();
  };
  switch (device) {
    case KtInputDevice::MOUSE: mark(mouseSet); break;
    case KtInputDevice::KEYBOARD: mark(keyboardSet); break;
    case KtInputDevice::GAMEPAD:
      // Per-device entries count only while the shared entry names no set in the list.
      if (!mark(gamepadAllSet))
        for (int32_t e : gamepadSets) mark(e);
      break;
    case KtInputDevice::STEAM_CONTROLLER:
      updateSteamInputs();
      if (!mark(steamControllerAllSet))
        for (int32_t e : steamControllerSets) mark(e);
      break;
    default: break;
  }
}

void ActionSetRegister::update(const Sets& sets) {
  _activeAtStart.resize(sets.size());
  for (size_t i = 0; i < sets.size(); ++i) _activeAtStart[i] = sets[i] && sets[i]->active;
  // Both lengths are tested again on each pass because a callback run by a set's update may change
  // them.
  for (size_t i = 0; i < sets.size() && i < _activeAtStart.size(); ++i) {
    if (!_activeAtStart[i]) continue;
    // An own reference, so the set outlives its update even if a callback takes it off the list.
    vellum::core::Ref<KtActionSet> s = sets[i];
    s->update();
  }
}

void ActionSetRegister::destroy() {
  gamepadSets.clear();
  steamControllerSets.clear();
}

}  // namespace kite::input::actions
