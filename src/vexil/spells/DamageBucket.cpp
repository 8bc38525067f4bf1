/*
 * Carries an amount of damage with its own copies of the flavours, so later edits to the caller's
 * list or its entries do not reach the bucket.
 */
#include "vexil/spells/DamageBucket.h"

#include "vellum/core/Reflect.h"
#include "vexil/spells/CreatureAttackFlavor.h"

namespace com::corvanta::vexil {

void DamageBucket::init(double damage_, const std::shared_ptr<Flavors>& flavors_, bool showSmack_,
                        const vellum::core::Ref<CreatureSprite>& source) {
  damage = damage_;
  timestamp = 0;
  flavors = std::make_shared<Flavors>();
  // A null list gives an empty one. A null entry stays null in its place, so readers must allow
  // for it.
  if (flavors_)
    for (const auto& f : *flavors_) flavors->push_back(f ? f->copy() : nullptr);
  showSmack = showSmack_;
  ptr_source = source;
}

void DamageBucket::destroy() {
  ptr_source.reset();
  if (flavors) flavors->clear();
  // After this the list is null, not just empty.
  flavors = nullptr;
  damage = 0;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::DamageBucket, "com.corvanta.vexil.DamageBucket",
                    vellum::core::Object) {
  using B = com::corvanta::vexil::DamageBucket;
  c.field("damage", &B::damage)
      .field("showSmack", &B::showSmack)
      .field("timestamp", &B::timestamp)
      .constructor();
}
