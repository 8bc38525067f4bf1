/*
 * Holds the action sets in a list whose positions serve as their ids, while the register stores
 * such positions per device. Changes to the list or the register end in onChange, which has the
 * register mark the active sets again. On each update the register is handed the list. Sets come
 * in directly or from a JSON document, and removing one shifts the positions after it, so the
 * register must be corrected along with the list.
 */
#include "kite/input/actions/KtActionManager.h"

#include <algorithm>

#include "kite/KtG.h"
#include "kite/input/gamepad/KtGamepadManager.h"
#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::input::actions::KtActionManager, "kite.input.actions.KtActionManager",
                    vellum::core::Object) {
  c.accessor("numSets", &KtActionManager::get_numSets).constructor();
}

namespace kite::input::actions {

using vellum::core::make;
using vellum::core::Ref;

void KtActionManager::init() { register_ = make<ActionSetRegister>(); }

void KtActionManager::activateSet(int32_t index, KtInputDevice device, int32_t deviceID) {
  // The register exists from init until destroy; outside that time the call does nothing.
  if (!register_) return;
  register_->activate(index, device, deviceID);
  onChange();
}

int32_t KtActionManager::addSet(const Ref<KtActionSet>& set) {
  // Sets are compared as objects, so two different sets of the same name can both be held.
  if (!set || std::find(sets.begin(), sets.end(), set) != sets.end()) return -1;
  sets.push_back(set);
  onChange();
  return static_cast<int32_t>(sets.size()) - 1;
}

int32_t KtActionManager::getSetIndex(const std::string& name) const {
  for (size_t i = 0; i < sets.size(); ++i)
    if (sets[i]->name == name) return static_cast<int32_t>(i);
  return -1;
}

std::string KtActionManager::getSetName(int32_t index) const {
  auto s = getSet(index);
  // An empty result can mean either a bad index or a set with an empty name.
  return s ? s->name : std::string();
}

Ref<KtActionSet> KtActionManager::getSet(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= sets.size()) return nullptr;
  return sets[index];
}

Ref<KtActionSet> KtActionManager::getSetActivatedForDevice(KtInputDevice device,
                                                           int32_t deviceID) const {
  if (!register_) return nullptr;
  const ActionSetRegister& r = *register_;
  // A device list may be shorter than the id asked for; such an id gives -1, which getSet turns
  // into none.
  auto entry = [](const std::vector<int32_t>& list, int32_t id) {
    return id >= 0 && static_cast<size_t>(id) < list.size() ? list[id] : -1;
  };
  int32_t index = -1;
  switch (device) {
    case KtInputDevice::MOUSE: index = r.mouseSet; break;
    case KtInputDevice::KEYBOARD: index = r.keyboardSet; break;
    case KtInputDevice::GAMEPAD:
      if (deviceID == KtInputDeviceID::FIRST_ACTIVE)
        deviceID = kite::KtG::gamepads ? kite::KtG::gamepads->getFirstActiveGamepadID() : -1;
      if (deviceID == KtInputDeviceID::ALL)
        index = r.gamepadAllSet;
      else
        index = entry(r.gamepadSets, deviceID);
      break;
    case KtInputDevice::STEAM_CONTROLLER:
      index = deviceID == KtInputDeviceID::ALL ? r.steamControllerAllSet
                                               : entry(r.steamControllerSets, deviceID);
      break;
    case KtInputDevice::ALL:
      if (deviceID == KtInputDeviceID::ALL) index = r.gamepadAllSet;
      break;
    default: break;
  }
  return getSet(index);
}

int32_t KtActionManager::initFromJSON(const nlohmann::ordered_json& document,
                                      const KtActionDigital::Callback& digital,
                                      const KtActionAnalog::Callback& analog) {
  if (!document.is_object()) return 0;
  auto list = document.find("actionSets");
  if (list == document.end() || !list->is_array()) return 0;
  int32_t added = 0;
  // An element that is not a valid set is skipped and the rest still load: three elements, one
  // without a name, give 2. Loading the same document twice appends its sets twice, since each
  // load makes new objects.
  for (const auto& element : *list)
    if (auto set = KtActionSet::fromJSON(element, digital, analog))
      if (addSet(set) != -1) ++added;
  onChange();
  return added;
}

std::string KtActionManager::exportToJSON() const {
  auto list = nlohmann::ordered_json::array();
  for (const auto& set : sets) {
    nlohmann::ordered_json entry;
    entry["name"] = set->name;
    auto& digital = entry["digitalActions"] = nlohmann::ordered_json::array();
    if (set->digitalActions)
      for (const auto& a : *set->digitalActions) digital.push_back(a->name);
    // ordered_json stores an object's members in a vector, so adding this member can move the
    // digital array. The digital reference must not be used from here on.
    auto& analog = entry["analogActions"] = nlohmann::ordered_json::array();
    if (set->analogActions)
      for (const auto& a : *set->analogActions) analog.push_back(a->name);
    list.push_back(std::move(entry));
  }
  nlohmann::ordered_json doc;
  doc["actionSets"] = std::move(list);
  return doc.dump(1, '\t');
}

bool KtActionManager::removeSet(const Ref<KtActionSet>& set, bool destroy_) {
  auto it = std::find(sets.begin(), sets.end(), set);
  if (!set || it == sets.end()) return false;
  // The parameter may refer to the list element itself, which the erase would overwrite or end;
  // this copy keeps the set alive.
  Ref<KtActionSet> held = set;
  if (destroy_) held->destroy();
  // Destroying the set can run code that changes the list, so the earlier iterator is not reused
  // and the index comes from this second search.
  it = std::find(sets.begin(), sets.end(), held);
  if (it == sets.end()) return false;
  const auto index = static_cast<int32_t>(it - sets.begin());
  sets.erase(it);
  // This must come before onChange. If set 1 of 0 to 2 goes, the old set 2 is now at 1, and flags
  // computed from the old entries would point past it.
  if (register_) register_->removeIndex(index);
  onChange();
  return true;
}

bool KtActionManager::addAction(const Ref<KtAction>& action, int32_t index, KtInputType type) {
  bool added = false;
  if (auto set = getSet(index)) {
    // A failed cast gives null, which the set refuses, so an action of the wrong kind returns
    // false. Any type but DIGITAL takes the analog way.
    if (type == KtInputType::DIGITAL)
      added = set->addDigital(vellum::core::cast<KtActionDigital>(action));
    else
      added = set->addAnalog(vellum::core::cast<KtActionAnalog>(action));
  }
  onChange();
  return added;
}

bool KtActionManager::addDigitalAction(const Ref<KtActionDigital>& action, int32_t index) {
  return addAction(action, index, KtInputType::DIGITAL);
}

bool KtActionManager::addAnalogAction(const Ref<KtActionAnalog>& action, int32_t index) {
  return addAction(action, index, KtInputType::ANALOG);
}

void KtActionManager::onChange() {
  if (register_) register_->markActiveSets(sets);
}

void KtActionManager::update() {
  if (register_) register_->update(sets);
}

void KtActionManager::destroy() {
  std::vector<Ref<KtActionSet>> held;
  // The list is emptied before any set is destroyed, so code run by a destroy finds no sets here
  // and cannot disturb the loop.
  held.swap(sets);
  for (const auto& s : held) s->destroy();
  if (register_) register_->destroy();
  // With no register, later calls to update and onChange do nothing.
  register_ = nullptr;
}

}  // namespace kite::input::actions
