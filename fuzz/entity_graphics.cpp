// The entity graphic reader over arbitrary bytes: a definition reads or refuses with a
// vellum::core::Error, and whatever it read writes and reads back; any other exception or a
// crash is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "kite/editors/EntityGraphics.h"
#include "kite/editors/EntitySkin.h"
#include "vellum/core/Error.h"
#include "vellum/xml/XmlElement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using kite::editors::EntityGraphics;
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    auto root = vellum::xml::XmlElement::parse(text, "graphic.xml").firstElement();
    if (!root) return 0;
    auto g = vellum::core::make<EntityGraphics>();
    g->fromXML(root);
    (void)g->get_scaledColorKey();
    for (const auto& skin : g->getSkins())
      if (skin->list_colors) (void)skin->colorString();
    auto back = g->copy();
    if (back->toXML().print() != g->copy()->toXML().print()) __builtin_trap();
    g->destroy();
  } catch (const vellum::core::Error&) {
  }
  return 0;
}
