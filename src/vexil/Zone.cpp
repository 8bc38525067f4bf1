/*
 * Keeps a radius and its square in step, so changes have to go through the setters: writing radius
 * directly would leave radius2 at its old value. The owner is held by weak reference.
 */
#include "vexil/Zone.h"

#include "vexil/VEXILEntitySprite.h"

namespace com::corvanta::vexil {

void Zone::init(const vellum::core::Ref<VEXILEntitySprite>& owner) {
  KtObject::init();
  ptr_owner = owner;
}

vellum::core::Ref<VEXILEntitySprite> Zone::set_ptr_owner(
    const vellum::core::Ref<VEXILEntitySprite>& owner) {
  ptr_owner = owner;
  return owner;
}

double Zone::set_radius(double value) {
  radius = value;
  radius2 = value * value;
  return value;
}

double Zone::set_min_radius(double value) {
  min_radius = value;
  min_radius2 = value * value;
  return value;
}

void Zone::destroy() {
  KtObject::destroy();
  ptr_owner.reset();
}

}  // namespace com::corvanta::vexil
