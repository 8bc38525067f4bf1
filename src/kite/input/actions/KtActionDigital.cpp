/*
 * Joins a callback to the per-frame check of an on/off command. update is inherited and reaches
 * the check here through the virtual call, so polling by update or by check calls back alike.
 */
#include "kite/input/actions/KtActionDigital.h"

#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::input::actions::KtActionDigital, "kite.input.actions.KtActionDigital",
                    kite::input::actions::KtAction) {
  c.constructor();
}

namespace kite::input::actions {

void KtActionDigital::init(const std::string& name_, const Callback& callback_) {
  KtAction::init(KtInputType::DIGITAL, name_);
  callback = callback_;
}

KtActionDigital& KtActionDigital::addInput(const vellum::core::Ref<KtActionInputDigital>& input) {
  addGenericInput(input);
  return *this;
}

bool KtActionDigital::check() {
  bool evaluated = false;
  bool result = checkFrame(evaluated);
  // A repeated check in the same frame returns the frame's result without calling back.
  if (result && evaluated && callback) callback(*this);
  return result;
}

void KtActionDigital::destroy() {
  // Cleared before the base destroys the inputs, so a check made meanwhile has nothing to call.
  callback = nullptr;
  KtAction::destroy();
}

}  // namespace kite::input::actions
