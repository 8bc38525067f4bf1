/*
 * Stores a tutorial action's name and parameters, and tells battle rules from page helpers by a
 * fixed list of names.
 */
#include "vexil/tutorials/TutorialAction.h"

#include <string_view>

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

bool TutorialAction::isRule(const std::string& id) {
  static constexpr std::string_view RULES[] = {"guarantee_psi", "spawn", "summon",
                                               "friend_spell", "setdefval"};
  // The match is exact and case-sensitive: "spawn" is a rule, "Spawn" is not. A new rule must be
  // listed here, or it counts as a page helper.
  for (const auto rule : RULES)
    if (id == rule) return true;
  return false;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::TutorialAction, "com.corvanta.vexil.TutorialAction",
                    vellum::core::Object) {
  c.constructor();
}
