/*
 * Builds one bonus mission's row from a layout that holds two sets of widgets, one for an open
 * mission and one for a locked one. init loads the layout, puts in stars of the current art style
 * and fills only the open set. setLocked then copies those texts to the locked set and shows one
 * set or the other, so it has to follow init and any change of text. The star's colour is chosen
 * apart from the lock.
 */
#include "vexil/ui/Popup_BonusMissions_Row.h"

#include <cmath>

#include "kite/addons/ui/ILexicon.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/U.h"
#include "kite/math/KtPoint.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vexil/data/BonusData.h"
#include "vexil/data/OmniData.h"
#include "vexil/ui/LayoutWidgets.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::KtSprite;
using kite::addons::ui::KtUIButton;
using kite::addons::ui::KtUISprite;
using kite::addons::ui::KtUIText;
using kite::addons::ui::U;
using vellum::core::make;
using vellum::core::Ref;

// Smoothed only for the high-definition art. It sets its own scroll factor, because init makes the
// stars after it has set the row's.
Ref<KtUISprite> Popup_BonusMissions_Row::worldStar(const std::string& color, double height) {
  const bool hd = OmniData::OMNI && OmniData::OMNI->isSpriteModeHD();
  auto sprite = make<KtUISprite>(0.0, 0.0);
  const std::string path = U::gfx(std::string(hd ? "_hd" : "_orig") + "/worldmap/star_" + color);
  if (auto key = U::loadImageScaleToHeight(path, height, {.smooth = hd})) sprite->loadGraphic(*key);
  sprite->scrollFactor->set(0, 0);
  return sprite;
}

void Popup_BonusMissions_Row::init(double x_, double y_, const Ref<BonusData>& mission,
                                   const Ref<KtUI>& parent,
                                   const std::shared_ptr<kite::addons::ui::ILexicon>& tongue) {
  KtUI::init(XmlElement(), this, parent, tongue);
  load(KtUI::readLayout(LAYOUT));
  bonus = mission;
  setScrollFactor(0, 0);
  set_x(x_);
  set_y(y_);
  btnSelect = LayoutWidgets::need<KtUIButton>(*this, LAYOUT, "btn_select");
  btnLocked = LayoutWidgets::need<KtUIButton>(*this, LAYOUT, "btn_locked");
  btnLocked->set_active(false);
  // Whole coordinates, cut toward zero once the row is in place: 12.7 becomes 12.
  for (const auto& button : {btnSelect, btnLocked}) {
    button->set_x(std::trunc(button->x));
    button->set_y(std::trunc(button->y));
  }
  for (const char* color : {"gold", "blue"}) {
    const std::string name = std::string("icon_star_") + color;
    const auto old = LayoutWidgets::need<KtSprite>(*this, LAYOUT, name);
    // The layout's star gives its height to the replacement, so it is read before the swap. The
    // member has to hold the new star, since that is the one setStarColor shows or hides.
    auto star = worldStar(color, old->get_height());
    replaceAsset(name, star, true, true, true);
    (std::string(color) == "gold" ? starGold : starBlue) = star;
  }
  txtChallenge = LayoutWidgets::need<KtUIText>(*this, LAYOUT, "txt_challenge");
  txtChallengeLocked = LayoutWidgets::need<KtUIText>(*this, LAYOUT, "txt_challenge_locked");
  txtStarsCount = LayoutWidgets::need<KtUIText>(*this, LAYOUT, "txt_stars_count");
  txtStarsCountLocked = LayoutWidgets::need<KtUIText>(*this, LAYOUT, "txt_stars_count_locked");
  const std::string title = mission ? mission->title : std::string();
  // The title serves as the lookup key, and is itself shown when there is no lexicon or no
  // translation.
  txtChallenge->set_text(tongue ? tongue->get(title, std::string("ui"), true).value_or(title) : title);
  txtStarsCount->set_text(": " + std::to_string(mission ? mission->min_stars : 0));
  setStarColor(mission ? mission->star_color : std::string());
}

void Popup_BonusMissions_Row::setStarColor(const std::string& color) {
  // Checked before either star changes, so a refused colour leaves both as they were. The empty
  // colour that stands for a null mission is refused too.
  if (color != "gold" && color != "blue")
    throw vellum::core::Error("bonus mission \"" + (bonus ? bonus->id : std::string()) +
                              "\": unknown star color \"" + color + "\"");
  if (starGold) starGold->set_visible(color == "gold");
  if (starBlue) starBlue->set_visible(color == "blue");
}

void Popup_BonusMissions_Row::setLocked(bool locked) {
  btnLocked->set_visible(locked);
  btnSelect->set_visible(!locked);
  txtChallenge->set_visible(!locked);
  txtChallengeLocked->set_visible(locked);
  txtChallengeLocked->set_text(txtChallenge->text);
  txtStarsCount->set_visible(!locked);
  txtStarsCountLocked->set_visible(locked);
  txtStarsCountLocked->set_text(txtStarsCount->text);
}

// Empty, so the row itself acts on no event that reaches it here.
void Popup_BonusMissions_Row::getEvent(const std::string&, const Sender&,
                                       const vellum::core::Dynamic&, const Params&) {}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Popup_BonusMissions_Row,
                    "com.corvanta.vexil.Popup_BonusMissions_Row", kite::addons::ui::KtUI) {}
