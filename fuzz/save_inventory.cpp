// A save slot's inventory section over arbitrary bytes: read as the save loader reads it, then
// counted, sorted, copied and destroyed. Everything must end in an inventory or a
// vellum::core::Error; any other exception or a crash is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "vellum/core/Error.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/items/Inventory.h"

using namespace com::corvanta::vexil;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    auto doc = vellum::xml::XmlElement::parse(text, "save");
    auto inventory = vellum::core::make<Inventory>();
    inventory->fromXML(doc.firstElement() ? doc.firstElement() : doc);
    (void)inventory->countItem();
    (void)inventory->countItem(enums::ItemClass::Weapon, "*", -1);
    inventory->sortInventory();
    inventory->copy()->destroy();
    inventory->destroy();
  } catch (const vellum::core::Error&) {
  }
  return 0;
}
