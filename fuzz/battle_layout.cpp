// The saved battle formation over arbitrary bytes: the text is read as a save document whose
// root may hold a `battle_layout` element, as loading a game reads it, then written and read
// back. Everything must end in a layout or a vellum::core::Error; the switched-off attack
// lists never grow past the level-up table's MAX_BOOST.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/battle/BattleLayout.h"
#include "vexil/party/LevelUpTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace com::corvanta::vexil;
  fuzz::guarded([&] {
    auto doc = vellum::xml::XmlElement::parse(fuzz::text(data, size), "save.xml");
    auto layout = vellum::core::make<BattleLayout>();
    if (layout->fromXML(doc.firstElement())) fuzz::broken("fromXML reported a failure");
    const size_t cap = static_cast<size_t>(LevelUpTable::hubMaxBoost());
    for (const auto& [id, entry] : layout->map)
      if (entry->attacksDisabled && entry->attacksDisabled->size() != cap)
        fuzz::broken("a switched-off attack list grew past MAX_BOOST");
    auto written = layout->toXML();
    auto back = vellum::core::make<BattleLayout>();
    back->fromXML(vellum::xml::XmlElement::parse("<save>" + written.print() + "</save>", "again.xml")
                      .firstElement());
    layout->destroy();
    back->destroy();
  });
  return 0;
}
