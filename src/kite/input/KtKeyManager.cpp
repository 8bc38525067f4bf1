/*
 * Turns stage key events into state changes on per-code records and answers queries from those
 * records. An event passes from the private handlers through code resolution and the propagation
 * check to the record's press or release, and update then ages the records. Each record sits in an
 * array, which gives scans their order, and in a map, which finds it by code. After destroy both
 * tables stay empty, because the handlers and addKey then do nothing.
 */
#include "kite/input/KtKeyManager.h"

#include <algorithm>

#include "vellum/Lib.h"
#include "vellum/core/Callable.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/Stage.h"
#include "vellum/events/KeyboardEvent.h"

namespace kite::input {

using vellum::core::Callable;
using vellum::core::make;
using vellum::core::Ref;
using vellum::events::Event;
using vellum::events::KeyboardEvent;
using S = KtInputState;

void KtKeyManager::init(const KeyListMaker& keyListMaker) {
  if (auto stage = vellum::Lib::get_stage()) {
    // Held weakly, so the manager does not keep the stage alive. destroy unregisters only if the
    // stage still exists.
    _stage = stage;
    stage->addEventListener(KeyboardEvent::KEY_DOWN,
                            Callable<void(Event&)>::bind(this, &KtKeyManager::handleKeyDown));
    stage->addEventListener(KeyboardEvent::KEY_UP,
                            Callable<void(Event&)>::bind(this, &KtKeyManager::handleKeyUp));
  }
  // A subclass can supply its own list type through the maker; without one the plain list is used.
  // The lists may be made before any record is added, since they read the manager only when asked.
  auto makeList = [&](S state) {
    return keyListMaker ? keyListMaker(state, this) : make<KtBaseKeyList>(state, this);
  };
  pressed = makeList(S::PRESSED);
  justPressed = makeList(S::JUST_PRESSED);
  justReleased = makeList(S::JUST_RELEASED);
}

bool KtKeyManager::anyPressed(const std::optional<std::vector<int32_t>>& keys) const {
  return checkKeyArrayState(keys, S::PRESSED);
}

bool KtKeyManager::anyJustPressed(const std::optional<std::vector<int32_t>>& keys) const {
  return checkKeyArrayState(keys, S::JUST_PRESSED);
}

bool KtKeyManager::anyJustReleased(const std::optional<std::vector<int32_t>>& keys) const {
  return checkKeyArrayState(keys, S::JUST_RELEASED);
}

int32_t KtKeyManager::firstPressed() const {
  for (const auto& key : _keyListArray)
    if (key && key->get_pressed()) return key->ID;
  return -1;
}

int32_t KtKeyManager::firstJustPressed() const {
  for (const auto& key : _keyListArray)
    if (key && key->get_justPressed()) return key->ID;
  return -1;
}

int32_t KtKeyManager::firstJustReleased() const {
  for (const auto& key : _keyListArray)
    if (key && key->get_justReleased()) return key->ID;
  return -1;
}

bool KtKeyManager::checkStatus(int32_t keyCode, KtInputState status) const {
  auto key = getKey(keyCode);
  // The record decides what matches, so a query for PRESSED also accepts a key in JUST_PRESSED.
  return key && key->hasState(status);
}

std::vector<Ref<KtInput>> KtKeyManager::getIsDown() const {
  std::vector<Ref<KtInput>> down;
  for (const auto& key : _keyListArray)
    if (key && key->get_pressed()) down.push_back(key);
  return down;
}

void KtKeyManager::destroy() {
  _keyListArray.clear();
  _keyListMap.clear();
  // The tables are cleared on every call, but the listeners are removed only on the first.
  if (_destroyed) return;
  _destroyed = true;
  // Unregistered here so that no event reaches the emptied tables.
  if (auto stage = _stage.lock()) {
    // Event type, object and method must stay the same as in init's registration.
    stage->removeEventListener(KeyboardEvent::KEY_DOWN,
                               Callable<void(Event&)>::bind(this, &KtKeyManager::handleKeyDown));
    stage->removeEventListener(KeyboardEvent::KEY_UP,
                               Callable<void(Event&)>::bind(this, &KtKeyManager::handleKeyUp));
  }
  _stage.reset();
}

void KtKeyManager::reset() {
  // A copy: a release may run game code that changes the array.
  auto keys = _keyListArray;
  for (const auto& key : keys)
    if (key) key->release();
}

void KtKeyManager::update() {
  // By index with a held reference: a key's update may change the list, and an idle frame
  // allocates nothing.
  for (size_t i = 0; i < _keyListArray.size(); ++i) {
    vellum::core::Ref<KtInput> key = _keyListArray[i];
    if (key) key->update();
  }
}

bool KtKeyManager::checkKeyArrayState(const std::optional<std::vector<int32_t>>& keys,
                                      KtInputState state) const {
  // No array and an empty array both give false. The scan ends at the first code that matches.
  if (!keys) return false;
  for (int32_t code : *keys)
    if (checkStatus(code, state)) return true;
  return false;
}

void KtKeyManager::onKeyUp(KeyboardEvent& event) {
  int32_t code = resolveKeyCode(event);
  // Runs before the enabled test, so listed keys are held back from other listeners even while the
  // manager is disabled.
  handlePreventDefaultKeys(code, event);
  if (!enabled) return;
  if (auto key = getKey(code)) key->release();
}

void KtKeyManager::onKeyDown(KeyboardEvent& event) {
  int32_t code = resolveKeyCode(event);
  handlePreventDefaultKeys(code, event);
  if (!enabled) return;
  if (auto key = getKey(code)) key->press();
}

void KtKeyManager::handlePreventDefaultKeys(int32_t keyCode, KeyboardEvent& event) {
  auto key = getKey(keyCode);
  // A listed code has an effect only if it also has a record: with 32 in the list but no record
  // for 32, the event travels on.
  if (!key || !preventDefaultKeys) return;
  const auto& keys = *preventDefaultKeys;
  if (std::find(keys.begin(), keys.end(), key->ID) == keys.end()) return;
  event.stopImmediatePropagation();
  event.stopPropagation();
}

bool KtKeyManager::inKeyArray(const std::optional<std::vector<int32_t>>& keys,
                              int32_t keyCode) const {
  // An absent array matches nothing, while one entry of -2 is enough to match: {-2} accepts 65,
  // and {32} does not.
  if (!keys) return false;
  for (int32_t code : *keys)
    if (code == keyCode || code == -2) return true;
  return false;
}

// Both key handlers take their code from here, so a subclass can remap events by overriding this
// one method.
int32_t KtKeyManager::resolveKeyCode(KeyboardEvent& event) {
  return event.keyCode;
}

// Goes straight to the record: neither enabled nor preventDefaultKeys is consulted.
void KtKeyManager::updateKeyStates(int32_t keyCode, bool down) {
  auto key = getKey(keyCode);
  if (!key) return;
  if (down)
    key->press();
  else
    key->release();
}

void KtKeyManager::onFocus() {}

// A key let go while the focus is elsewhere may send no key-up event, so held keys are released
// here instead of staying down.
void KtKeyManager::onFocusLost() {
  reset();
}

Ref<KtInput> KtKeyManager::getKey(int32_t keyCode) const {
  auto it = _keyListMap.find(keyCode);
  return it == _keyListMap.end() ? nullptr : it->second;
}

void KtKeyManager::addKey(const Ref<KtInput>& key) {
  // Additions after destroy are refused, so that the emptied tables stay empty.
  if (!key || _destroyed) return;
  _keyListArray.push_back(key);
  // A second record with the same ID replaces the first in the map, but both stay in the array and
  // both are updated.
  _keyListMap[key->ID] = key;
}

void KtKeyManager::handleKeyDown(Event& event) {
  // Covers a call that still arrives after destroy, for example from a dispatch already under way.
  if (_destroyed) return;
  if (auto* e = dynamic_cast<KeyboardEvent*>(&event)) onKeyDown(*e);
}

void KtKeyManager::handleKeyUp(Event& event) {
  if (_destroyed) return;
  if (auto* e = dynamic_cast<KeyboardEvent*>(&event)) onKeyUp(*e);
}

}  // namespace kite::input

VELLUM_DEFINE_CLASS(kite::input::KtKeyManager, "kite.input.KtKeyManager", vellum::core::Object) {
  using kite::input::KtKeyManager;
  c.field("enabled", &KtKeyManager::enabled)
      .method("firstPressed", &KtKeyManager::firstPressed)
      .method("firstJustPressed", &KtKeyManager::firstJustPressed)
      .method("firstJustReleased", &KtKeyManager::firstJustReleased);
}
