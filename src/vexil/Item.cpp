/*
 * Gives an item an empty name until a subclass overrides it, and registers the class.
 */
#include "vexil/Item.h"

#include "vellum/core/Reflect.h"

namespace com::corvanta::vexil {

std::string Item::get_name() { return {}; }

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Item, "com.corvanta.vexil.Item", vellum::core::Object) {
  c.constructor();
}
