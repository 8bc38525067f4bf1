#include "vexil/tutorials/TutorialAction.h"

#include "vellum/core/Reflect.h"

namespace com::corvanta::vexil {

void TutorialAction::init(std::string id_, std::vector<std::string> params_) {
  id = std::move(id_);
  params = std::move(params_);
}

void TutorialAction::destroy() {
  id.clear();
  params.clear();
}

vellum::core::Ref<TutorialAction> TutorialAction::copy() {
  return vellum::core::make<TutorialAction>(id, params);
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::TutorialAction, "com.corvanta.vexil.TutorialAction",
                    vellum::core::Object) {
  c.constructor();
}
