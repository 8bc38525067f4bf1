// The items table over arbitrary bytes: parsed as the data loader parses a table and baked into
// a hub of its own, then every kind looked up. Everything must end in a catalogue or a
// vellum::core::Error; any other exception or a crash is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "vellum/core/Error.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/app/DataLoader.h"
#include "vexil/data/OmniData.h"
#include "vexil/items/InventoryEntry.h"
#include "vexil/items/Item.h"
#include "vexil/items/ItemDef.h"
#include "vexil/items/ItemIndex.h"

using namespace com::corvanta::vexil;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    auto hub = vellum::core::make<OmniData>();
    auto loader = vellum::core::make<DataLoader>(hub);
    loader->myXML = vellum::xml::XmlElement::parse(text, "items.xml").firstElement();
    loader->_bakeItems();
    auto index = hub->itemIndex;
    for (const auto& def : *index->defs) {
      (void)def->toString();
      try {
        (void)def->getPrimaryStat();
      } catch (const vellum::core::Error&) {
      }
    }
    for (const auto& [key, items] : index->item_lists)
      for (const auto& item : *items) {
        (void)index->getItemStats(item);
        (void)index->getItemFromInventoryEntry(item->getEntry());
        (void)index->getItem(enums::ItemClass::Any, item->itemType, item->level);
      }
  } catch (const vellum::core::Error&) {
  }
  return 0;
}
