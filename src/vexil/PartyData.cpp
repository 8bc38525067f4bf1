/*
 * Finds classes and spells by id in the hub's shared lists, passing over null entries and taking
 * the first match. Both lookups answer null when the hub or its list is absent, so they can be
 * called before the data is loaded.
 */
#include "vexil/PartyData.h"

#include "vellum/core/Reflect.h"
#include "vexil/Character.h"
#include "vexil/CharacterClass.h"
#include "vexil/Inventory.h"
#include "vexil/InventoryEntry.h"
#include "vexil/Main.h"
#include "vexil/OmniData.h"
#include "vexil/Spell.h"

namespace com::corvanta::vexil {

vellum::core::Ref<CharacterClass> PartyData::getCharacterClass(const std::string& id) {
  if (!Main::OMNI || !Main::OMNI->list_classes) return nullptr;
  for (const auto& c : *Main::OMNI->list_classes)
    if (c && c->id == id) return c;
  return nullptr;
}

void PartyData::equipItemEntry(const vellum::core::Ref<InventoryEntry>&) {}

vellum::core::Ref<Spell> PartyData::getSpell(const std::string& strId,
                                             const vellum::core::Ref<Character>&, int32_t level) {
  if (!Main::OMNI || !Main::OMNI->list_base_spells) return nullptr;
  for (const auto& base : *Main::OMNI->list_base_spells) {
    if (!base || base->str_id != strId) continue;
    // The copy keeps the shared base spell unchanged: asking for level 3 sets 3 on the copy only.
    // The caster plays no part in the result.
    auto spell = base->copy();
    if (level != -1) spell->level = level;
    return spell;
  }
  return nullptr;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::PartyData, "com.corvanta.vexil.PartyData", vellum::core::Object) {
  c.constructor();
}
