/*
 * Fills two maps keyed by image name from the alias entries of an XML file. init fixes the art
 * style first, because parse filters entries by it, and then hands over the root element. Parsing
 * adds to what the maps already hold; only destroy empties them.
 */
#include "vexil/util/CutsceneAliases.h"

#include "kite/addons/ui/U.h"
#include "vellum/core/Trace.h"

namespace com::corvanta::vexil {

using kite::addons::ui::U;
using vellum::xml::XmlElement;

void CutsceneAliases::init(bool hd) {
  isHD = hd;
  const XmlElement root = U::xml(DATA_ID, "xml", true, "assets/xml/", MAX_BYTES);
  if (!root) {
    vellum::core::Trace::trace(std::string("assets/xml/") + DATA_ID +
                               ".xml is missing: no cutscene image aliases");
    return;
  }
  // parse walks the children of what it gets, so a document node is first replaced by its root
  // element.
  parse(root.isDocument() ? root.firstElement() : root);
}

void CutsceneAliases::parse(const XmlElement& root) {
  for (const auto& entry : root.elements()) {
    if (entry.name() != "alias") continue;
    const std::string only = U::xml_str(entry, "if", true);
    if ((only == "hd" && !isHD) || (only == "original" && isHD)) continue;
    const std::string ids = U::xml_str(entry, "ids");
    const std::string src = U::xml_str(entry, "src");
    const std::string light = U::xml_str(entry, "light");
    // Each id exactly as written: a blank after a comma belongs to the next name.
    for (size_t from = 0;;) {
      const size_t comma = ids.find(',', from);
      const std::string id = ids.substr(from, comma == std::string::npos ? comma : comma - from);
      // With ids "a,b" and src "c", both a and b map to c; an empty src or light leaves an earlier
      // entry standing.
      if (!src.empty()) images[id] = src;
      if (!light.empty()) lights[id] = light;
      if (comma == std::string::npos) break;
      from = comma + 1;
    }
  }
}

void CutsceneAliases::destroy() {
  images.clear();
  lights.clear();
}

}  // namespace com::corvanta::vexil
