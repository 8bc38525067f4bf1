// Text looks read from layout elements: every element's font and border attributes through
// FontDef::fromXML and BorderDef::fromXML, the result cloned and printed. Everything must end
// in a value or a vellum::core::Error; any other exception or a crash is a finding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kite/addons/ui/BorderDef.h"
#include "kite/addons/ui/FontDef.h"
#include "vellum/core/Error.h"
#include "vellum/xml/XmlElement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    vellum::xml::XmlElement root = vellum::xml::XmlElement::parse(text, "fuzz.xml").firstElement();
    if (!root) return 0;
    std::vector<vellum::xml::XmlElement> queue{root};
    for (size_t i = 0; i < queue.size() && i < 1024; ++i) {
      try {
        auto def = kite::addons::ui::FontDef::fromXML(queue[i]);
        def->clone()->toString();
        def->fromStr(def->name);
        kite::addons::ui::BorderDef::fromXML(queue[i])->clone();
      } catch (const vellum::core::Error&) {
      }
      for (const auto& child : queue[i].elements()) queue.push_back(child);
    }
  } catch (const vellum::core::Error&) {
  }
  return 0;
}
