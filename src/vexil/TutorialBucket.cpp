/*
 * Holds one tutorial's trigger, lock and display settings, with copy to duplicate a bucket and
 * fromXML to build one from a layout element.
 */
#include "vexil/TutorialBucket.h"

#include "kite/addons/ui/U.h"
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
  // The constructor takes just four of the values, so the id, the shown flag and the conditions
  // are carried over by hand. A field added to the class needs a line here too.
  auto c = vellum::core::make<TutorialBucket>(trigger, locked, unlocks, always_show);
  c->id = id;
  c->shownYet = shownYet;
  c->dont_show_conds = dont_show_conds;
  return c;
}

vellum::core::Ref<TutorialBucket> TutorialBucket::fromXML(const vellum::xml::XmlElement& element) {
  // Only the trigger is read from the element; the other settings take init's default arguments.
  return vellum::core::make<TutorialBucket>(U::xml_str(element, "trigger", true));
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::TutorialBucket, "com.corvanta.vexil.TutorialBucket",
                    vellum::core::Object) {
  c.constructor();
}
