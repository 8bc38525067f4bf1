// The spells table over arbitrary bytes, baked as the start-up bakes it: the bake must end in a
// list of spells or a vellum::core::Error; then every spell is copied, described and its actions
// asked for their flavours, as the party and the battle do.
#include <cstddef>
#include <cstdint>
#include <string>

#include "vellum/core/Error.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/app/DataLoader.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/spells/Spell.h"
#include "vexil/spells/SpellAction.h"

using namespace com::corvanta::vexil;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (OmniData::OMNI = vellum::core::make<OmniData>(), true);
  (void)ready;
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto loader = vellum::core::make<DataLoader>(OmniData::OMNI);
  OmniData::OMNI->list_base_spells = nullptr;
  try {
    auto doc = vellum::xml::XmlElement::parse(text, "spells.xml");
    loader->_bakeSpells(doc.firstElement());
  } catch (const vellum::core::Error&) {
    return 0;
  }
  for (const auto& spell : *OmniData::OMNI->list_base_spells) {
    spell->level = 3;
    auto copy = spell->copy();
    (void)copy->getText(1, 2, 3, 2, 3, 4);
    for (const auto& action : *copy->spellActions) {
      (void)action->getFlavorList(*copy, 1);
      (void)action->getValueI("targets", copy.get(), 1);
    }
    copy->destroy();
  }
  return 0;
}
