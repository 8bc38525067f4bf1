/*
 * Answers each lookup with null whatever the arguments, so callers such as Main::getItem must cope
 * with a missing item unless a subclass overrides getItem.
 */
#include "vexil/ItemIndex.h"

#include "vellum/core/Reflect.h"
#include "vexil/Item.h"

namespace com::corvanta::vexil {

vellum::core::Ref<Item> ItemIndex::getItem(enums::ItemClass, const std::string&, int32_t) {
  return nullptr;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::ItemIndex, "com.corvanta.vexil.ItemIndex",
                    vellum::core::Object) {
  c.constructor();
}
