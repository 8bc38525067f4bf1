// The colour index reader over arbitrary bytes: it fills an index or refuses with a
// vellum::core::Error; any other exception or a crash is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "kite/editors/ColorIndex.h"
#include "kite/editors/ColorPalette.h"
#include "vellum/core/Error.h"
#include "vellum/xml/XmlElement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    auto root = vellum::xml::XmlElement::parse(text, "colors.xml").firstElement();
    if (!root) return 0;
    auto index = vellum::core::make<kite::editors::ColorIndex>();
    index->fromXML(root);
    for (const auto& label : index->getPaletteList())
      if (auto palette = index->getPalette(label->name)) (void)palette->toString();
    index->updateFromSwatches(index->getSwatchList(), false);
    index->destroy();
  } catch (const vellum::core::Error&) {
  }
  return 0;
}
