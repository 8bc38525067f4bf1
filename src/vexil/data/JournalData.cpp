#include "vexil/data/JournalData.h"

#include "kite/addons/ui/U.h"
#include "vellum/core/Reflect.h"

namespace com::corvanta::vexil {

using kite::addons::ui::U;
using vellum::xml::XmlElement;

void JournalData::destroy() {
  if (styles) styles->clear();
  if (entries) entries->clear();
  styles = nullptr;
  entries = nullptr;
}

void JournalData::setupStyles(const XmlElement& root) {
  auto map = std::make_shared<ElementMap>();
  XmlElement section = root.element("styles");
  for (const XmlElement& e : section.elements()) {
    std::string kind = e.name();
    if (kind != "text" && kind != "link") continue;
    (*map)[kind + ":" + U::xml_str(e, "id", true)] = e;
  }
  styles = map;
}

void JournalData::setupJournal(const XmlElement& root) {
  auto map = std::make_shared<ElementMap>();
  for (const XmlElement& e : root.elements("entry"))
    (*map)[U::xml_str(e, "category", true) + ":" + U::xml_str(e, "page", true)] = e;
  entries = map;
}

XmlElement JournalData::getStyle(const std::string& kind, const std::string& id) {
  if (!styles) return XmlElement();
  auto it = styles->find(kind + ":" + id);
  return it == styles->end() ? XmlElement() : it->second;
}

XmlElement JournalData::getEntry(const std::string& name) {
  if (!entries) return XmlElement();
  auto it = entries->find(name);
  return it == entries->end() ? XmlElement() : it->second;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::JournalData, "com.corvanta.vexil.JournalData",
                    vellum::core::Object) {
  c.constructor();
}
