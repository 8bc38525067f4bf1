/*
 * Groups digital and analog actions under a name and updates them, digital ones first, while the
 * set is active. A set can be built from lists or from JSON, where each listed name becomes a new
 * action with the callback of its kind. The templates below serve both lists, so adding, removing
 * and attaching Steam controllers follow the same rules for each. Callbacks may alter the set
 * during an update or a destroy, which is why lists and actions are held or swapped out before
 * use.
 */
#include "kite/input/actions/KtActionSet.h"

#include <algorithm>

#include "kite/input/actions/KtActionInputAnalogSteam.h"
#include "kite/input/actions/KtActionInputDigitalSteam.h"
#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::input::actions::KtActionSet, "kite.input.actions.KtActionSet",
                    vellum::core::Object) {
  c.field("name", &KtActionSet::name).field("active", &KtActionSet::active).constructor();
}

namespace kite::input::actions {

using vellum::core::make;
using vellum::core::Ref;

namespace {

// A string as it stands, anything else as its JSON text.
std::string textOf(const nlohmann::ordered_json& v) {
  // The number 12 becomes the name "12"; a string is not dumped, since that would add quotes.
  return v.is_string() ? v.get<std::string>() : v.dump();
}

// Whether an action member is absent or an array; anything else spoils the set.
bool namesArray(const nlohmann::ordered_json& data, const char* member) {
  auto it = data.find(member);
  return it == data.end() || it->is_array();
}

// The names of an array member; an absent member names none.
std::vector<std::string> namesOf(const nlohmann::ordered_json& data, const char* member) {
  std::vector<std::string> out;
  auto it = data.find(member);
  if (it == data.end() || !it->is_array()) return out;
  for (const auto& e : *it) out.push_back(textOf(e));
  return out;
}

template <typename List>
nlohmann::ordered_json describe(const std::shared_ptr<List>& list) {
  auto out = nlohmann::ordered_json::array();
  if (!list) return out;
  // The three key and value pairs in braces become one JSON object per action.
  for (const auto& a : *list)
    out.push_back({{"type", static_cast<int>(a->type)},
                   {"name", a->name},
                   {"steamHandle", a->steamHandle}});
  return out;
}

// Takes the very same action out of the list, destroying it first when asked.
template <typename List, typename Action>
bool removeOnce(const std::shared_ptr<List>& list, const Action& action, bool destroy) {
  if (!action || !list) return false;
  auto it = std::find(list->begin(), list->end(), action);
  if (it == list->end()) return false;
  // The caller may have passed the list's own element, so this copy keeps the action valid through
  // the destroy and the erase.
  Action held = *it;
  if (destroy) held->destroy();
  // The destroy may have changed the list; find the action again.
  it = std::find(list->begin(), list->end(), held);
  if (it != list->end()) list->erase(it);
  // The action was in the list at the start, so this counts as removed even if its destroy already
  // took it out.
  return true;
}

// The Steam input of one controller on an action: added when attaching and missing, taken off
// (not destroyed) when detaching; the last matching input counts.
template <typename Action, typename MakeInput>
void attachOne(const Action& action, int32_t handle, bool attach, MakeInput makeInput) {
  // A handle of -1 means the action has no Steam counterpart, so there is nothing to attach.
  if (action->steamHandle == -1 || !action->inputs) return;
  Ref<KtActionInput> found;
  // Matching on device and controller handle makes attaching the same controller twice add one
  // input, and leaves those of other controllers alone.
  for (const auto& in : *action->inputs)
    if (in->device == KtInputDevice::STEAM_CONTROLLER && in->deviceID == handle) found = in;
  if (attach && !found)
    action->addInput(makeInput(action->steamHandle));
  else if (!attach && found)
    action->removeInput(found, false);
}

// Appends an action the list does not hold yet (the same object; names may repeat).
template <typename List, typename Action>
bool addOnce(const std::shared_ptr<List>& list, const Action& action) {
  if (!action || !list) return false;
  if (std::find(list->begin(), list->end(), action) != list->end()) return false;
  list->push_back(action);
  return true;
}

}  // namespace

void KtActionSet::init(const std::string& name_, std::shared_ptr<DigitalList> digital,
                       std::shared_ptr<AnalogList> analog) {
  name = name_;
  // A list passed in is shared, not copied: a caller who keeps the pointer changes this set's
  // actions through it.
  digitalActions = digital ? std::move(digital) : std::make_shared<DigitalList>();
  analogActions = analog ? std::move(analog) : std::make_shared<AnalogList>();
  // A new set starts active, so it can be updated without a manager.
  active = true;
}

Ref<KtActionSet> KtActionSet::fromJSON(const nlohmann::ordered_json& data,
                                       const KtActionDigital::Callback& digital,
                                       const KtActionAnalog::Callback& analog) {
  if (!data.is_object()) return nullptr;
  auto name = data.find("name");
  if (name == data.end()) return nullptr;
  // Both members are checked before any action is made, so a malformed one rejects the whole set
  // instead of leaving it half filled.
  if (!namesArray(data, "digitalActions") || !namesArray(data, "analogActions")) return nullptr;
  auto d = std::make_shared<DigitalList>();
  for (const auto& n : namesOf(data, "digitalActions")) d->push_back(make<KtActionDigital>(n, digital));
  auto a = std::make_shared<AnalogList>();
  for (const auto& n : namesOf(data, "analogActions")) a->push_back(make<KtActionAnalog>(n, analog));
  return make<KtActionSet>(textOf(*name), d, a);
}

// This form differs from the action file, which lists bare names. Given this text, fromJSON would
// take the whole JSON text of each action object as its name.
std::string KtActionSet::toJSON() const {
  nlohmann::ordered_json out;
  out["name"] = name;
  out["digitalActions"] = describe(digitalActions);
  out["analogActions"] = describe(analogActions);
  out["active"] = active;
  return out.dump(1, '\t');
}

void KtActionSet::attachSteamController(int32_t handle, bool attach) {
  // Each call passes just the list its type reads; a null list makes that call do nothing.
  attachSteamControllerSub(handle, attach, KtInputType::DIGITAL, digitalActions, nullptr);
  attachSteamControllerSub(handle, attach, KtInputType::ANALOG, nullptr, analogActions);
}

void KtActionSet::attachSteamControllerSub(int32_t handle, bool attach, KtInputType type,
                                           const std::shared_ptr<DigitalList>& digital,
                                           const std::shared_ptr<AnalogList>& analog) {
  if (type == KtInputType::DIGITAL) {
    if (!digital) return;
    for (size_t i = 0; i < digital->size(); ++i)
      attachOne((*digital)[i], handle, attach, [handle](int32_t steam) {
        // The new input fires on just pressed (2). The controller handle becomes its deviceID, by
        // which a later detach finds it.
        return make<KtActionInputDigitalSteam>(steam, 2, handle);
      });
  } else {
    if (!analog) return;
    for (size_t i = 0; i < analog->size(); ++i)
      attachOne((*analog)[i], handle, attach, [handle](int32_t steam) {
        return make<KtActionInputAnalogSteam>(steam, 1, KtInputAxis::EITHER_AXIS, handle);
      });
  }
}

bool KtActionSet::removeDigital(const Ref<KtActionDigital>& action, bool destroy_) {
  return removeOnce(digitalActions, action, destroy_);
}

bool KtActionSet::removeAnalog(const Ref<KtActionAnalog>& action, bool destroy_) {
  return removeOnce(analogActions, action, destroy_);
}

bool KtActionSet::addDigital(const Ref<KtActionDigital>& action) {
  return addOnce(digitalActions, action);
}

bool KtActionSet::addAnalog(const Ref<KtActionAnalog>& action) {
  return addOnce(analogActions, action);
}

void KtActionSet::update() {
  // The flag is read once, so a callback that turns the set off does not stop the current pass.
  if (!active) return;
  // By index with a held list: a callback may append actions or destroy the set.
  auto digital = digitalActions;
  // The size is read again on each pass, so an action appended by a callback is updated in the
  // same step. A destroy empties this shared list, which ends the loop.
  for (size_t i = 0; digital && i < digital->size(); ++i) {
    // The copy keeps the action alive if its own callback removes it from the list.
    Ref<KtActionDigital> a = (*digital)[i];
    a->update();
  }
  // This is fetched after the digital pass on purpose: if a digital callback destroyed the set,
  // the pointer is null and the loop is skipped.
  auto analog = analogActions;
  for (size_t i = 0; analog && i < analog->size(); ++i) {
    Ref<KtActionAnalog> a = (*analog)[i];
    a->update();
  }
}

void KtActionSet::destroy() {
  if (digitalActions) {
    DigitalList held;
    // Swapping the actions out first leaves the shared list empty, so code run by an action's
    // destroy cannot change the vector being walked.
    held.swap(*digitalActions);
    for (const auto& a : held) a->destroy();
  }
  if (analogActions) {
    AnalogList held;
    held.swap(*analogActions);
    for (const auto& a : held) a->destroy();
  }
  // With null lists, later updates and attachments do nothing, adding and removing return false,
  // and a second destroy finds nothing to do.
  digitalActions = nullptr;
  analogActions = nullptr;
}

}  // namespace kite::input::actions
