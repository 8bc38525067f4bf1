#include "vexil/hud/UI_BattlePreloadMenu.h"

#include <algorithm>

#include "vellum/core/Reflect.h"

namespace com::corvanta::vexil {

using kite::addons::ui::KtUI;
using vellum::core::Ref;
using vellum::xml::XmlElement;

namespace {
// Every "chrome" in the element and below it becomes a "region", attributes and content kept.
// (By name, not by replacing "<chrome" in its text: that also cut the names of elements that
// only begin with "chrome" and left their end tags unmatched.)
void chromeToRegion(XmlElement e) {
  if (e.name() == "chrome") e.rename("region");
  for (const XmlElement& c : e.elements()) chromeToRegion(c);
}
}  // namespace

void UI_BattlePreloadMenu::init(const XmlElement& data, IEventGetter* receiver,
                                const Ref<KtUI>& superIndex,
                                const std::shared_ptr<kite::addons::ui::ILexicon>& tongue,
                                const std::string& liquidMode) {
  KtUI::init(data, receiver, superIndex, tongue, liquidMode);
}

void UI_BattlePreloadMenu::destroy() {
  KtUI::destroy();
  _layout = nullptr;
}

Ref<KtUI> UI_BattlePreloadMenu::createUI(const XmlElement& element) {
  Ref<KtUI> child = KtUI::createUI(element);
  if (element && element.name() == "layout") _layout = child;
  return child;
}

XmlElement UI_BattlePreloadMenu::prune(const XmlElement& element) {
  // A copy: the document the layout was read from stays as it is.
  XmlElement e = element.copy();
  size_t i = 0;
  for (XmlElement c : e.elements()) {
    const std::string name = c.name();
    if (c.hasElement("preload")) {
      if (name == "chrome") chromeToRegion(c);
    } else if (std::find(std::begin(STRUCTURAL), std::end(STRUCTURAL), name) == std::end(STRUCTURAL)) {
      c.unparent();
      continue;
    }
    ++i;
  }
  return e;
}

Ref<kite::KtSprite> UI_BattlePreloadMenu::_loadLayout(const XmlElement& element) {
  return KtUI::_loadLayout(prune(element));
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::UI_BattlePreloadMenu,
                    "com.corvanta.vexil.UI_BattlePreloadMenu", kite::addons::ui::KtUI) {}
