// The map index and bonus table readers over arbitrary bytes: the text is read both as an
// index file (sites, rewards, terrain, hints, interactive objects, which are copied and reset)
// and as a bonus table, and the tile queries run on what was read. Everything must end in data
// or a vellum::core::Error.
#include <cstddef>
#include <cstdint>
#include <string>

#include "vellum/core/Error.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/InteractiveData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using com::corvanta::vexil::IndexData;
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    auto root = vellum::xml::XmlElement::parse(text, "index.xml").firstElement();
    if (!root) return 0;
    try {
      auto index = vellum::core::make<IndexData>(root);
      (void)index->getTileType("tile_meadow.png");
      (void)index->isTileLegal("gravel");
      (void)index->getPearlData("harrow_ford");
      if (index->interactives)
        for (const auto& [name, record] : *index->interactives) {
          auto copy = record->copy();
          copy->resetBaseValues();
          (void)copy->toString();
        }
      index->destroy();
    } catch (const vellum::core::Error&) {
    }
    auto bonus = vellum::core::make<IndexData>(
        vellum::xml::XmlElement::parse("<index/>", "index.xml").firstElement());
    bonus->parseBonus(root, false);
    bonus->parseBonus(root, true);
  } catch (const vellum::core::Error&) {
  }
  return 0;
}
