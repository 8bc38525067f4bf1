/*
 * Adds a callback and an x/y value to the per-frame check. Met analog inputs fill _x and _y while
 * checkFrame runs, so the callback finds them set.
 */
#include "kite/input/actions/KtActionAnalog.h"

#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::input::actions::KtActionAnalog, "kite.input.actions.KtActionAnalog",
                    kite::input::actions::KtAction) {
  c.accessor("x", &KtActionAnalog::get_x).accessor("y", &KtActionAnalog::get_y).constructor();
}

namespace kite::input::actions {

void KtActionAnalog::init(const std::string& name_, const Callback& callback_) {
  KtAction::init(KtInputType::ANALOG, name_);
  callback = callback_;
}

KtActionAnalog& KtActionAnalog::addInput(const vellum::core::Ref<KtActionInputAnalog>& input) {
  addGenericInput(input);
  return *this;
}

std::string KtActionAnalog::toString() {
  // An axis with no value prints null, where get_x and get_y give 0.
  auto text = [](const std::optional<double>& v) {
    return v ? vellum::core::Num::toText(*v) : std::string("null");
  };
  return KtAction::toString() + " x/y:" + text(_x) + "," + text(_y);
}

bool KtActionAnalog::check() {
  bool evaluated = false;
  bool result = checkFrame(evaluated);
  // A repeated check in the same frame returns the frame's result without calling back.
  if (result && evaluated && callback) callback(*this);
  return result;
}

void KtActionAnalog::update() {
  _x.reset();
  _y.reset();
  // The base update calls the virtual check, so this path also runs the callback.
  KtAction::update();
}

void KtActionAnalog::destroy() {
  // Dropped before the inputs go, so a check made while they are destroyed has nothing to call.
  callback = nullptr;
  KtAction::destroy();
}

}  // namespace kite::input::actions
