#include "vexil/tutorials/TutorialBucket.h"

#include "kite/addons/ui/U.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"

namespace com::corvanta::vexil {

using kite::addons::ui::U;

void TutorialBucket::init(std::string trigger_, bool locked_, std::string unlocks_,
                          bool always_show_) {
  trigger = std::move(trigger_);
  locked = locked_;
  unlocks = std::move(unlocks_);
  always_show = always_show_;
}

void TutorialBucket::destroy() {}

vellum::core::Ref<TutorialBucket> TutorialBucket::copy() {
  auto c = vellum::core::make<TutorialBucket>(trigger, locked, unlocks, always_show);
  c->id = id;
  c->shownYet = shownYet;
  c->dont_show_conds = dont_show_conds;
  c->t_values = t_values;
  return c;
}

vellum::core::Ref<TutorialBucket> TutorialBucket::fromXML(const vellum::xml::XmlElement& element) {
  auto bucket = vellum::core::make<TutorialBucket>(U::xml_str(element, "trigger", true));
  for (const auto& v : element.elements("value")) {
    const std::string name = U::xml_str(v, "name");
    if (name.empty())
      throw vellum::core::Error("tutorial \"" + U::xml_str(element, "id") +
                                "\": a value without a name");
    if (bucket->t_values.size() >= MAX_VALUES)
      throw vellum::core::Error("tutorial \"" + U::xml_str(element, "id") +
                                "\": more than 64 values");
    bucket->t_values.push_back(
        vellum::core::make<StructStringStringPair>(name, U::xml_str(v, "value")));
  }
  return bucket;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::TutorialBucket, "com.corvanta.vexil.TutorialBucket",
                    vellum::core::Object) {
  c.constructor();
}
