#include "vexil/PartyData.h"

#include "vellum/core/Reflect.h"
#include "vexil/Character.h"
#include "vexil/CharacterClass.h"
#include "vexil/Inventory.h"
#include "vexil/InventoryEntry.h"
#include "vexil/Main.h"
#include "vexil/OmniData.h"

namespace com::corvanta::vexil {

vellum::core::Ref<CharacterClass> PartyData::getCharacterClass(const std::string& id) {
  if (!Main::OMNI || !Main::OMNI->list_classes) return nullptr;
  for (const auto& c : *Main::OMNI->list_classes)
    if (c && c->id == id) return c;
  return nullptr;
}

void PartyData::equipItemEntry(const vellum::core::Ref<InventoryEntry>&) {}

vellum::core::Ref<Character> PartyData::getHero(const std::string& cls) {
  if (cls == "mcguffin") return _mcguffin;
  if (!_list_classes || !_list_characters) return nullptr;
  for (size_t i = 0; i < _list_classes->size() && i < _list_characters->size(); ++i) {
    if ((*_list_classes)[i] != cls || !(*_list_characters)[i]) continue;
    for (const auto& c : *(*_list_characters)[i])
      if (c && c->isHero) return c;
    return nullptr;
  }
  return nullptr;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::PartyData, "com.corvanta.vexil.PartyData", vellum::core::Object) {
  c.constructor();
}
