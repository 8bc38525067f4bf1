#include "vexil/ui/UI_Achievement.h"

#include <algorithm>
#include <cmath>

#include "kite/KtSprite.h"
#include "kite/addons/ui/KtUIBar.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/U.h"
#include "vellum/core/Ascii.h"
#include "vellum/core/Num.h"
#include "vexil/app/VEXILPopUp.h"
#include "vexil/ui/Popup_Confirmation.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::addons::ui::KtUIButton;
using kite::addons::ui::U;
using vellum::core::make;
using vellum::core::Ref;

void UI_Achievement::init(const Text& titleText, const Text& bodyText,
                          const Ref<kite::addons::ui::KtUIBar>& progressBar,
                          const Text& barLabel, const Text& btnLabel) {
  KtUIGroup::init(0, 0);
  title = titleText;
  body = bodyText;
  bar = progressBar;
  barText = barLabel;
  btnText = btnLabel;
  const double size = pictureSize();
  icon = make<kite::KtSprite>();
  icon->makeGraphic(1, 1, 0);
  icon->set_visible(false);
  add(icon);
  const double left = size + GAP;
  double y = 0;
  if (title) {
    title->set_x(left);
    title->set_y(y);
    y += title->get_height();
    add(title);
  }
  if (body) {
    body->set_x(left);
    body->set_y(y);
    add(body);
  }
  if (bar) {
    bar->set_x(left);
    bar->set_y(size - bar->get_height());
    add(bar);
    if (barText) {
      barText->set_x(left);
      barText->set_fieldWidth(bar->get_width());
      barText->set_y(size - bar->get_height() + (bar->get_height() - barText->get_height()) / 2);
      add(barText);
    }
  }
  const double right = left + (bar ? bar->get_width() : title ? title->get_width() : 0) + GAP;
  btn = make<KtUIButton>(0, 0, std::string(), [this] { onClickBtn(); });
  if (btnText) btn->set_label(btnText);
  btn->set_x(right);
  btn->set_y((size - btn->get_height()) / 2);
  add(btn);
}

double UI_Achievement::pictureSize() const {
  double size = 0;
  if (title) size += title->get_height();
  if (body) size += body->get_height();
  if (bar) size += bar->get_height();
  return std::max(size, 16.0);
}

std::string UI_Achievement::picturePath(const std::string& achievementId, bool isAchieved) {
  return "_hd/ui/achievements/" + vellum::core::Ascii::lower(achievementId) +
         (isAchieved ? "" : "_null");
}

std::string UI_Achievement::percentText(double value) {
  if (!(value > 0)) return "0%";
  // A hair over the product, so 0.29 shows 29 and not the 28 of its binary value.
  return std::to_string(vellum::core::Num::floorInt(std::min(value, 1.0) * 100 + 1e-9)) + "%";
}

void UI_Achievement::setAchievement(const std::string& achievementId, const std::string& titleText,
                                    const std::string& desc, bool isAchieved, double value) {
  id = achievementId;
  achieved = isAchieved;
  progress = value > 0 ? std::min(value, 1.0) : 0;
  if (title) title->set_text(titleText);
  if (body) body->set_text(desc);
  if (bar) bar->set_percent(progress * 100);
  if (barText) barText->set_text(percentText(progress));
  if (icon) {
    const double size = pictureSize();
    const auto key = U::loadImageScaleToHeight(U::gfx(picturePath(id, achieved)), size);
    if (key) {
      const double ix = icon->x, iy = icon->y;
      icon->loadGraphic(*key);
      icon->set_x(ix);
      icon->set_y(iy);
    }
    icon->set_visible(key.has_value() && visible);
  }
}

void UI_Achievement::onClickBtn() {
  auto page = owner.lock();
  if (!page || page->destroyed) return;
  page->openSubState(make<Popup_Confirmation>(
      UU::sysTxt("$MISC_YOU_SURE", "", true), UU::sysTxt("$MISC_DELETE_ACHIEVEMENT", "", true),
      std::string(EVENT), Popup_Confirmation::Button{"$MISC_OKAY", id},
      Popup_Confirmation::Button{"$MISC_CANCEL", "cancel"}, std::nullopt, 0.5, nullptr,
      vellum::core::Dynamic(id)));
}

void UI_Achievement::destroy() {
  owner.reset();
  title = body = barText = btnText = nullptr;
  bar = nullptr;
  icon = nullptr;
  btn = nullptr;
  KtUIGroup::destroy();
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::UI_Achievement, "com.corvanta.vexil.UI_Achievement",
                    kite::group::KtTypedSpriteGroupBase) {}
