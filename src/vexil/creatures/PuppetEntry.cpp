/*
 * Builds a puppet's record from an XML element and prints it as one line of text.
 */
#include "vexil/creatures/PuppetEntry.h"

#include "kite/addons/ui/U.h"
#include "vellum/core/Reflect.h"

namespace com::corvanta::vexil {

using kite::addons::ui::U;

vellum::core::Ref<PuppetEntry> PuppetEntry::fromXML(const vellum::xml::XmlElement& element) {
  auto p = vellum::core::make<PuppetEntry>();
  p->name = U::xml_name(element);
  p->graphic = U::xml_str(element, "graphic");
  p->skin = U::xml_str(element, "skin");
  // Without a list colors stays null and prints as "null", while an empty list prints as "[]";
  // callers must test the pointer before reading it.
  if (auto list = U::xml_colorArray(element, "colors")) {
    p->colors = std::make_shared<std::vector<uint32_t>>();
    p->colors->reserve(list->size());
    for (const auto& c : *list) p->colors->push_back(static_cast<uint32_t>(c));
  }
  return p;
}

std::string PuppetEntry::toString() {
  std::string list = "null";
  if (colors) {
    list = "[";
    for (size_t i = 0; i < colors->size(); ++i) {
      if (i) list += ",";
      // The cast makes colours with a high top bit print as negative numbers: 0xFFFF0000 prints as
      // -65536.
      list += std::to_string(static_cast<int32_t>((*colors)[i]));
    }
    list += "]";
  }
  return "{name:" + name + ",graphic:" + graphic + ",skin:" + skin + ",colors:" + list + "}";
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::PuppetEntry, "com.corvanta.vexil.PuppetEntry",
                    vellum::core::Object) {
  c.constructor();
}
