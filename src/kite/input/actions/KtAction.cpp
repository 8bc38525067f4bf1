/*
 * Decides once per frame whether a named command is on by polling its inputs. checkFrame compares
 * the game's _total with the stored stamp: a new value reads the inputs, an equal one returns the
 * stored result. The derived kinds use its evaluated flag to decide whether to call back.
 */
#include "kite/input/actions/KtAction.h"

#include <algorithm>

#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "vellum/core/Enum.h"
#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::input::actions::KtAction, "kite.input.actions.KtAction",
                    vellum::core::Object) {
  c.field("name", &KtAction::name).field("fire", &KtAction::fire).constructor();
}

namespace kite::input::actions {

using vellum::core::Ref;

void KtAction::init(KtInputType type_, const std::string& name_) {
  type = type_;
  name = name_;
  inputs.emplace();
}

std::string KtAction::toString() {
  return "KtAction(" + std::string(vellum::core::Enum<KtInputType>::toString(type)) +
         ") name:" + name;
}

void KtAction::removeInput(const Ref<KtActionInput>& input, bool destroy_) {
  if (inputs) {
    auto it = std::find(inputs->begin(), inputs->end(), input);
    if (it != inputs->end()) inputs->erase(it);
  }
  if (destroy_ && input) input->destroy();
}

bool KtAction::check() {
  bool evaluated = false;
  return checkFrame(evaluated);
}

bool KtAction::checkFrame(bool& evaluated) {
  _x.reset();
  _y.reset();
  evaluated = false;
  int32_t stamp = kite::KtG::game ? kite::KtG::game->_total : 0;
  if (_timestamp == stamp) {
    fire = _check;
    return _check;
  }
  evaluated = true;
  // Stored before the inputs are read, so a check made from within an input's update returns at
  // once instead of starting a second walk.
  _timestamp = stamp;
  _check = false;
  if (inputs) {
    // Last to first, so removing a destroyed input leaves the rest of the walk in place.
    for (size_t i = inputs->size(); i-- > 0;) {
      // An input's update may have destroyed this action or shortened its list.
      if (!inputs) break;
      if (i >= inputs->size()) continue;
      // An own reference: the input stays alive through update and check even if the list drops
      // it.
      Ref<KtActionInput> input = (*inputs)[i];
      if (input->destroyed) {
        inputs->erase(inputs->begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      input->update();
      // There is no early exit once one is met, since the remaining inputs still need their update
      // for this frame.
      if (input->check(this)) _check = true;
    }
  }
  fire = _check;
  return _check;
}

void KtAction::update() { (void)check(); }

void KtAction::destroy() {
  if (inputs) {
    // The list is emptied before the inputs are destroyed, so one that calls removeInput meanwhile
    // cannot disturb the loop.
    std::vector<Ref<KtActionInput>> held;
    held.swap(*inputs);
    for (const auto& input : held) input->destroy();
  }
  inputs.reset();
}

bool KtAction::match(const KtAction& other) const {
  return name == other.name && steamHandle == other.steamHandle;
}

KtAction& KtAction::addGenericInput(const Ref<KtActionInput>& input) {
  // Null, an input already held and any input after destroy are ignored without notice.
  if (input && inputs && !checkExists(input)) inputs->push_back(input);
  return *this;
}

bool KtAction::checkExists(const Ref<KtActionInput>& input) const {
  return inputs && std::find(inputs->begin(), inputs->end(), input) != inputs->end();
}

}  // namespace kite::input::actions
