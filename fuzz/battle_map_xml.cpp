// The battle map reader over arbitrary bytes: the text is read as a map's XML document at two
// difficulties and with offsets, as the battlefield and the battle preview read it. Everything
// must end in a map record or a vellum::core::Error.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/battle/BattleFieldUtility.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using com::corvanta::vexil::BattleFieldUtility;
  fuzz::guarded([&] {
    auto doc = vellum::xml::XmlElement::parse(fuzz::text(data, size), "assets/maps/fuzz.xml");
    for (const char* difficulty : {"casual", "special"}) {
      auto map = BattleFieldUtility::processXml(doc, 2, -3, difficulty);
      // What the image steps read of the record.
      (void)BattleFieldUtility::getTileLayerByColor(0xFF000000u, map->tileLayers);
      for (const auto& loc : map->startLocs)
        if (loc) (void)loc->toXML();
      for (const auto& loc : map->otherLocs) loc->destroy();
    }
  });
  return 0;
}
