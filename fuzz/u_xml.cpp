// The UI helpers' XML road over arbitrary bytes: the document parsed as a data file, every
// element's attributes through the readers, and the tree helpers on the result. Everything
// must end in a value or a vellum::core::Error; any other exception or a crash is a finding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kite/addons/ui/U.h"
#include "kite/math/KtPoint.h"
#include "vellum/core/Error.h"
#include "vellum/xml/XmlElement.h"

namespace {

using kite::addons::ui::U;
using vellum::xml::XmlElement;

template <typename F>
void guarded(F body) {
  try {
    body();
  } catch (const vellum::core::Error&) {
  }
}

void readAttributes(const XmlElement& e) {
  for (pugi::xml_attribute a = e.node().first_attribute(); a; a = a.next_attribute()) {
    const std::string name = a.name();
    const std::string value = a.value();
    U::xml_str(e, name, true);
    U::xml_i(e, name);
    U::xml_f(e, name);
    U::xml_bool(e, name);
    U::xml_gfx(e, name);
    U::xml_blend(e, name);
    U::xml_iArray(e, name);
    U::xml_fArray(e, name);
    if (auto p = U::xml_pt(e, name)) p->destroy();
    guarded([&] { U::xml_color(e, name); });
    guarded([&] { U::xml_colorArray(e, name); });
    guarded([&] { U::intStr_to_arr(value); });
    guarded([&] { U::intStr_to_arrStr(value); });
    U::perc_to_float(value);
    U::isStrNum(value);
    U::compareStringVars(value, "1", "float", "<=");
    U::bitStringDimensions(value);
    U::splitBitString(value);
    U::getKtKeyTextFromShortText(U::getShortTextFromKtKeyText(value));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    XmlElement root = XmlElement::parse(text, "fuzz.xml").firstElement();
    if (!root) return 0;
    U::xml_name(root);
    // Breadth first, bounded: the parser already caps depth and size.
    std::vector<XmlElement> queue{root};
    for (size_t i = 0; i < queue.size() && i < 4096; ++i) {
      readAttributes(queue[i]);
      for (const XmlElement& child : queue[i].elements()) queue.push_back(child);
    }
    U::formatXml(root);
    XmlElement copy = U::copyXml(root);
    if (XmlElement first = copy.firstElement()) {
      U::unparentXML(first);
      U::formatXml(copy);
      U::formatXml(first);
    }
  } catch (const vellum::core::Error&) {
  }
  return 0;
}
