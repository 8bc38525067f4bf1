/*
 * Builds the child layout of the battle screen and dresses its target-mode buttons. createUI makes
 * each child and keeps the latest one made from a "layout" element in _layout; showCharacterInfo
 * and initTarget work on that child and do nothing while it is null. The no-argument init
 * therefore has effect only once the layout has been built.
 */
#include "vexil/hud/UI_BattleMenu.h"

#include <algorithm>

#include "kite/addons/ui/KtUITypedButton.h"
#include "kite/addons/ui/U.h"
#include "vellum/core/Reflect.h"
#include "vexil/hud/UI_BattleDefenderMenu.h"

namespace com::corvanta::vexil {

using kite::addons::ui::KtUI;
using kite::addons::ui::KtUITypedButton;
using kite::addons::ui::U;
using vellum::core::Ref;

void UI_BattleMenu::init(const XmlElement& data, IEventGetter* receiver, const Ref<KtUI>& superIndex,
                         const std::shared_ptr<kite::addons::ui::ILexicon>& tongue,
                         const std::string& liquidMode) {
  KtUI::init(data, receiver, superIndex, tongue, liquidMode);
}

void UI_BattleMenu::destroy() {
  KtUI::destroy();
  _layout = nullptr;
}

Ref<KtUI> UI_BattleMenu::createUI(const XmlElement& element) {
  // Created from an empty element and loaded only at the end, so that the parent's _pointX and
  // _pointY are already in place when the child builds its content.
  Ref<KtUI> child = KtUI::createUI(XmlElement());
  if (element && element.name() == "layout") _layout = child;
  child->_pointX = _pointX;
  child->_pointY = _pointY;
  child->load(element);
  return child;
}

void UI_BattleMenu::init() { initTarget(); }

void UI_BattleMenu::showCharacterInfo(bool show) {
  if (!_layout) return;
  for (const char* group : {"info", "target", "boost"}) _layout->showGroup(group, show);
}

void UI_BattleMenu::initTarget() {
  if (!_layout) return;
  // The defender panel decorates its own target buttons.
  std::vector<Ref<UI_BattleDefenderMenu>> panels;
  for (const auto& widget : _layout->getAllAssets())
    if (auto panel = vellum::core::cast<UI_BattleDefenderMenu>(widget)) panels.push_back(panel);
  for (const auto& [mode, icon] : TARGET_ICONS) {
    const std::string name = std::string("target_") + mode;
    auto button = vellum::core::cast<KtUITypedButton>(_layout->getAsset(name));
    if (!button) continue;
    if (std::any_of(panels.begin(), panels.end(),
                    [&](const auto& panel) { return panel->getAsset(name) == button; }))
      continue;
    button->set_resize_ratio(-1);
    button->resize(button->get_width(), button->get_height() + 1);
    const double h = button->get_height();
    // A margin of 2 pixels on each side or a tenth of the height, whichever leaves less. A height
    // of 40 gives 32; a height of 30 gives exactly 24, which fails the test below, so such a
    // button keeps its present label.
    const double s = std::min(h - 4, h * 0.8);
    if (s > 24) {
      const std::string path = U::gfx(std::string("_hd/ui/doodads/stat_") + icon);
      auto label = button->get_spriteLabel();
      if (auto key = U::loadScaledImage(path, s, s); key && label) {
        label->loadGraphic(kite::system::KtGraphicAsset(*key));
        button->autoCenterLabel();
      }
    }
    // Needed without a new icon too, because the button has just grown by a pixel.
    button->autoCenterLabel();
  }
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::UI_BattleMenu, "com.corvanta.vexil.UI_BattleMenu",
                    kite::addons::ui::KtUI) {}
