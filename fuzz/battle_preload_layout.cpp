// The measuring screen's pruning of a battle layout over arbitrary bytes: the text is read as
// a layout document and each "layout" element of it pruned as the measuring screen builds it.
// Everything must end in a pruned copy or a vellum::core::Error; a copy keeps only marked and
// structural children, and the document read is never changed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "FuzzSupport.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/hud/UI_BattlePreloadMenu.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using com::corvanta::vexil::UI_BattlePreloadMenu;
  using vellum::xml::XmlElement;
  fuzz::guarded([&] {
    auto doc = vellum::xml::XmlElement::parse(fuzz::text(data, size), "state_battle.xml");
    XmlElement root = doc.firstElement();
    if (!root) return;
    const std::string before = root.print();
    for (const XmlElement& layout : root.elements("layout")) {
      XmlElement pruned = UI_BattlePreloadMenu::prune(layout);
      for (const XmlElement& c : pruned.elements()) {
        const std::string name = c.name();
        const bool structural =
            std::find(std::begin(UI_BattlePreloadMenu::STRUCTURAL),
                      std::end(UI_BattlePreloadMenu::STRUCTURAL), name) !=
            std::end(UI_BattlePreloadMenu::STRUCTURAL);
        if (!structural && !c.hasElement("preload")) fuzz::broken("an unmarked element was kept");
        if (name == "chrome") fuzz::broken("a marked chrome was kept as chrome");
      }
    }
    if (root.print() != before) fuzz::broken("pruning changed the document read");
  });
  return 0;
}
