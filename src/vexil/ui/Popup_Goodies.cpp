/*
 * Puts an item's icon, name and sparkles into a confirmation dialog, from one comma-separated
 * text. init keeps the text, postCreate arranges the buttons and passes it to showItem, and
 * showItem looks the item up through giftOf before it changes the layout. A failed lookup leads to
 * hideItem, which leaves a plain dialog. Sparkles come last, as addSparkle places them from the
 * icon's own position and size.
 */
#include "vexil/ui/Popup_Goodies.h"

#include <cmath>
#include <set>

#include "kite/KtG.h"
#include "kite/addons/ui/IKtUIButton.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/math/KtRandom.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/Trace.h"
#include "vexil/data/OmniData.h"
#include "vexil/effects/Effect.h"
#include "vexil/effects/Factory_Effect.h"
#include "vexil/enums/ItemClasses.h"
#include "vexil/items/Item.h"
#include "vexil/items/ItemIndex.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/LexiconEx.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::KtSprite;
using vellum::core::Ref;

namespace {

// An effect's missing animation is said once per name for the process' dialogs.
void sayOnce(const std::string& name) {
  static std::set<std::string> said;
  // insert reports true in `second` for a new name alone. The static set outlives the dialog, so
  // opening another does not repeat the message.
  if (said.insert(name).second)
    vellum::core::Trace::trace(vellum::core::Dynamic(
        "Popup_Goodies: the effect " + name + " has no animation " + name + ", no sparkles"));
}

}  // namespace

void Popup_Goodies::init(const std::string& title, const std::string& body,
                         const std::optional<std::string>& eventCode,
                         const std::optional<Button>& affirm, const std::optional<Button>& cancel,
                         const std::string& itemStr_, bool doShiny_) {
  Popup_Confirmation::init(title, body, eventCode, affirm, cancel, std::nullopt, 0.5, nullptr,
                           vellum::core::Dynamic());
  _xml_id = std::string(LAYOUT);
  itemStr = itemStr_;
  doShiny = doShiny_;
}

void Popup_Goodies::postCreate() {
  Popup_Confirmation::postCreate();
  if (!_ui) return;
  for (const Ref<KtSprite>& b : {_btn_affirm, _btn_alt, _btn_cancel}) {
    if (auto* button = dynamic_cast<kite::addons::ui::IKtUIButton*>(b.get()))
      button->autoCenterLabel();
  }
  Ref<KtSprite> panel = needWidget("back");
  needWidget("icon");
  needWidget("icon_text");
  // With both buttons shown, affirm starts 40 units in from the panel's left edge and cancel ends
  // 60 units in from its right edge. A button shown alone is not moved here.
  if (_btn_affirm && _btn_cancel && _btn_affirm->visible && _btn_cancel->visible) {
    _btn_affirm->set_x(panel->x + UU::pt600(40));
    _btn_cancel->set_x(panel->x + panel->get_width() - UU::pt600(60) - _btn_cancel->get_width());
  }
  if (itemStr.empty())
    hideItem();
  else
    showItem(itemStr, doShiny);
}

void Popup_Goodies::hideItem() {
  if (!_ui) return;
  if (auto name = std::dynamic_pointer_cast<kite::addons::ui::KtUIText>(
          _ui->getAsset("icon_text", true)))
    name->set_text("");
  if (Ref<KtSprite> icon = _ui->getAsset("icon", true)) icon->set_visible(false);
}

// The first field is skipped: "_,c,t,2" asks the index for type t of class c at level 2. A missing
// field reads as empty, and a missing or unreadable level as 0. A text with no comma names no
// item.
Ref<Item> Popup_Goodies::giftOf(const std::string& text) {
  OmniData* hub = OmniData::OMNI.get();
  if (text.find(',') == std::string::npos || !hub || !hub->itemIndex) return nullptr;
  const std::vector<std::string> fields = Conventions::split(text, ',');
  auto field = [&](size_t i) { return i < fields.size() ? fields[i] : std::string(); };
  int32_t level = 0;
  if (!Conventions::readInt(field(3), level)) level = 0;
  return hub->itemIndex->getItem(enums::ItemClasses::fromString(field(1)), field(2), level);
}

void Popup_Goodies::showItem(const std::string& text, bool shiny) {
  if (text.find(',') == std::string::npos || !_ui) {
    hideItem();
    return;
  }
  Ref<KtSprite> placeholder = _ui->getAsset("icon", true);
  OmniData* hub = OmniData::OMNI.get();
  if (!placeholder || !hub || !hub->itemIndex) {
    hideItem();
    return;
  }
  const bool hd = hub->isSpriteModeHD();
  // The item first: an icon is cut from its kind's strip by level, so an unknown level has none.
  Ref<Item> item = giftOf(text);
  // The placeholder's height is handed on as the icon's, so the layout decides the size.
  Ref<kite::addons::ui::KtUISprite> icon =
      item ? hub->itemIndex->getIcon(item->itemClass, item->itemType, item->level, true,
                                     placeholder->get_height(), nullptr, hd)
           : nullptr;
  if (!icon || !item) {
    hideItem();
    return;
  }
  // Item and icon are both known from here on, so no name is set for an icon that cannot be shown.
  if (auto name = std::dynamic_pointer_cast<kite::addons::ui::KtUIText>(
          _ui->getAsset("icon_text", true))) {
    // The item's own name stands in when there is no locale data or the lookup gives nothing.
    const std::string shown =
        hub->LOCALE_DATA ? hub->LOCALE_DATA->get(item->_name, std::string("items"), true)
                               .value_or(item->_name)
                         : item->_name;
    name->set_text(shown);
  }
  _ui->replaceAsset("icon", icon, true, true, true);
  _itemIcon = icon;
  if (!shiny) return;
  for (int32_t i = 0; i < SPARKLES; ++i) addSparkle(icon);
}

void Popup_Goodies::addSparkle(const Ref<KtSprite>& icon) {
  OmniData* hub = OmniData::OMNI.get();
  if (!hub || !hub->factory_effect) return;
  Ref<Effect> sparkle = hub->factory_effect->get("twinkle", UU::pt600(1));
  if (!sparkle) return;
  // Without the animation the effect is killed before it joins the dialog or _sparkles.
  if (!sparkle->animation || !sparkle->animation->getByName("twinkle")) {
    sayOnce("twinkle");
    sparkle->kill();
    return;
  }
  const double halfW = sparkle->get_width() / 2, halfH = sparkle->get_height() / 2;
  // The ranges keep the sparkle's centre within the icon. For an icon at x 100, 60 wide, and a
  // sparkle 20 wide, the left edge falls between 90 and 150, which puts the centre between 100 and
  // 160.
  const auto lowX = static_cast<int32_t>(std::trunc(icon->x - halfW));
  const auto highX = static_cast<int32_t>(std::trunc(icon->x + icon->get_width() - halfW));
  const auto lowY = static_cast<int32_t>(std::trunc(icon->y - halfH));
  const auto highY = static_cast<int32_t>(std::trunc(icon->y + icon->get_height() - halfH));
  const int32_t x = kite::KtG::random->int_(lowX, highX);
  const int32_t y = kite::KtG::random->int_(lowY, highY);
  sparkle->set_x(x);
  sparkle->set_y(y);
  add(sparkle);
  sparkle->set_visible(true);
  sparkle->animation->play(std::string("twinkle"), true, false, -1);
  _sparkles.push_back(sparkle);
}

void Popup_Goodies::destroy() {
  // The dialog lets go of its own references before the base destroys the rest.
  _sparkles.clear();
  _itemIcon = nullptr;
  Popup_Confirmation::destroy();
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Popup_Goodies, "com.corvanta.vexil.Popup_Goodies",
                    com::corvanta::vexil::Popup_Confirmation) {
  c.constructor();
}
