/*
 * Fills one line of criterion and reward text from a layout, optionally with an item icon, and
 * switches it between a locked and an unlocked look. init writes the same texts into the widgets
 * of both looks, so set_locked later only has to change the layout's mode. Events are used for
 * nothing but the click sound.
 */
#include "vexil/ui/Popup_MapPreview_BonusLine.h"

#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/math/KtPoint.h"
#include "vellum/core/Reflect.h"
#include "vellum/text/TextField.h"
#include "vexil/app/GameInput.h"
#include "vexil/data/OmniData.h"
#include "vexil/items/Item.h"
#include "vexil/items/ItemIndex.h"
#include "vexil/ui/LayoutWidgets.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::KtSprite;
using kite::addons::ui::KtUISprite;
using kite::addons::ui::KtUIText;
using vellum::core::Ref;

void Popup_MapPreview_BonusLine::init(const std::string& criterion, const std::string& reward,
                                      const Ref<Item>& item, const Ref<KtUI>& parent,
                                      const std::shared_ptr<kite::addons::ui::ILexicon>& tongue) {
  // The base starts from an empty element; the real layout is loaded by the next call, and the
  // widget lookups below depend on it.
  KtUI::init(XmlElement(), this, parent, tongue);
  load(KtUI::readLayout(LAYOUT));
  setScrollFactor(0, 0);
  for (const char* name : {"txt_title", "txt_title_locked"})
    LayoutWidgets::need<KtUIText>(*this, LAYOUT, name)->set_text(criterion);
  const auto body = LayoutWidgets::need<KtUIText>(*this, LAYOUT, "txt_body");
  body->set_text(reward);
  LayoutWidgets::need<KtUIText>(*this, LAYOUT, "txt_body_locked")->set_text(reward);
  const auto placeholder = LayoutWidgets::need<KtSprite>(*this, LAYOUT, "icon_placeholder");
  const auto hub = OmniData::OMNI;
  // Without an item, a hub or an item index, the layout's placeholder stays as it is.
  if (item && hub && hub->itemIndex) {
    auto icon = hub->itemIndex->getIcon(item->itemClass, item->itemType, item->level, false,
                                        placeholder->get_height(), nullptr, hub->isSpriteModeHD());
    if (icon) {
      // The icon is created after setScrollFactor ran above, so it needs its own zero factor.
      icon->scrollFactor->set(0, 0);
      replaceAsset("icon_placeholder", icon, true, true, true);
      // Measured after set_text. With a field 300 wide and text 100 wide, the blank left of the
      // text is (300 - 100) * 0.5 = 100, and the icon's width and the gap are taken off that.
      const double textWidth = body->textField ? body->textField->get_textWidth() : body->get_width();
      // Just left of the centred reward text.
      icon->set_x((body->get_width() - textWidth) * 0.5 - icon->get_width() - UU::pt600(5));
    }
  }
  set_locked(true);
}

bool Popup_MapPreview_BonusLine::set_locked(bool value) {
  locked = value;
  setMode(value ? "locked" : "unlocked");
  return value;
}

void Popup_MapPreview_BonusLine::getEvent(const std::string& name, const Sender&,
                                          const vellum::core::Dynamic&, const Params& params) {
  GameInput::checkClickSound(name, params.get());
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Popup_MapPreview_BonusLine,
                    "com.corvanta.vexil.Popup_MapPreview_BonusLine", kite::addons::ui::KtUI) {}
