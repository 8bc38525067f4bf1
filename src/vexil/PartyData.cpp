#include "vexil/PartyData.h"

#include "vellum/core/Reflect.h"
#include "vexil/Character.h"
#include "vexil/Inventory.h"
#include "vexil/InventoryEntry.h"

namespace com::corvanta::vexil {

void PartyData::equipItemEntry(const vellum::core::Ref<InventoryEntry>&) {}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::PartyData, "com.corvanta.vexil.PartyData", vellum::core::Object) {
  c.constructor();
}
