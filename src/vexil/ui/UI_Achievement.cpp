/*
 * Builds a picture, texts, a progress bar and a hover button into one row, then refills that row
 * for whichever achievement it is given. The layout is measured from the blank picture, so the
 * picture is made first and the button is added last, over it. Refilling swaps the picture, texts
 * and bar values, then places the description and the percentage again, because both positions
 * depend on the size of a text that has just changed. A click only opens a question carrying the
 * row's id; the row itself resets nothing. The widgets handed in may be null, and each use tests
 * for that.
 */
#include "vexil/ui/UI_Achievement.h"

#include <algorithm>
#include <cmath>

#include "kite/KtG.h"
#include "kite/KtSprite.h"
#include "kite/KtState.h"
#include "kite/addons/ui/IKtUIState.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIBar.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/U.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/ui/KtButtonEvent.h"
#include "vellum/core/Ascii.h"
#include "vellum/core/Num.h"
#include "vellum/display/BitmapData.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::KtG;
using kite::addons::ui::KtUIButton;
using kite::addons::ui::U;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;

// At a height of 1200 the gap is 5 pixels; at 600 the product is 2.5 and the gap 2.
int32_t UI_Achievement::pad() { return Num::toInt(KtG::height * 5 / 1200.0, 0); }

// Falls back from the asked picture to the blank one, and from that to a transparent square of 48
// pixels at height 1200 (24 at 600, at least 1), so the row still has a picture size to lay itself
// out from.
void UI_Achievement::showPicture(const std::string& path) {
  const double factor = KtG::height / 1200.0;
  auto key = U::loadMonoScaledImage(U::gfx(path), factor);
  if (!key && path != BLANK) key = U::loadMonoScaledImage(U::gfx(BLANK), factor);
  const double ix = img->x, iy = img->y;
  if (key) img->loadGraphic(*key);
  else img->makeGraphic(std::max(Num::toInt(48 * factor, 1), 1), std::max(Num::toInt(48 * factor, 1), 1), 0);
  img->set_x(ix);
  img->set_y(iy);
}

void UI_Achievement::init(const Text& titleText, const Text& bodyText,
                          const Ref<kite::addons::ui::KtUIBar>& progressBar, const Text& barLabel,
                          const Text& label) {
  KtUIGroup::init(0, 0);
  img = make<kite::KtSprite>(0, 0);
  showPicture(BLANK);
  add(img);
  title = titleText;
  body = bodyText;
  bar = progressBar;
  barText = barLabel;
  for (const auto& widget : {Ref<kite::KtSprite>(title), Ref<kite::KtSprite>(body),
                             Ref<kite::KtSprite>(bar), Ref<kite::KtSprite>(barText)})
    if (widget) add(widget);
  const double gap = pad();
  const double right = img->x + img->get_width();
  if (title) {
    title->set_x(right + gap);
    title->set_y(img->y);
  }
  // Without a title the description moves up to the picture's top edge. With a bar it takes the
  // bar's width, so both end at the same place.
  if (body) {
    body->set_x(title ? title->x : right + gap);
    body->set_y(title ? title->y + title->get_height() : img->y);
    body->set_autoSize(false);
    if (bar) {
      body->set_width(bar->get_width());
      body->set_fieldWidth(bar->get_width());
    }
  }
  if (bar) {
    bar->set_x(gap + right);
    bar->set_y(img->y + img->get_height() - bar->get_height());
  }
  placeBarText();
  btn = make<KtUIButton>(0, 0, std::nullopt, [this] { onClickBtn(); }, false, true);
  // The first row to get here makes the plate at the size of its own picture; later rows find the
  // key in the cache and reuse that bitmap. The colour is black at about half opacity.
  if (KtG::bitmap && !KtG::bitmap->checkCache(PLATE_KEY)) {
    auto plate = make<vellum::display::BitmapData>(Num::toInt(img->get_width(), 1),
                                                   Num::toInt(img->get_height(), 1), true,
                                                   0x80000000u);
    KtG::bitmap->add(plate, true, std::string(PLATE_KEY));
  }
  btn->loadGraphic(std::string(PLATE_KEY));
  if (label) btn->set_label(label);
  btn->set_x(img->x);
  btn->set_y(img->y);
  btn->autoCenterLabel();
  add(btn);
  btn->set_alpha(0);
  // The callbacks belong to the button, so they hold a plain pointer: a Ref in them would make the
  // button keep itself alive.
  auto button = btn.get();
  btn->onOver->callback = [button] { button->set_alpha(1); };
  btn->onOut->callback = [button] { button->set_alpha(0); };
  btn->onDown->callback = [button] { button->set_alpha(1); };
}

std::string UI_Achievement::picturePath(const std::string& id, bool isAchieved) {
  return "_hd/ui/achievements/" + vellum::core::Ascii::lower(id) + (isAchieved ? "" : "_null");
}

std::string UI_Achievement::percentText(double value) {
  // Written as a negated test so that NaN lands here too, along with zero and negative values.
  if (!(value > 0)) return "0%";
  // A hair over the product, so 0.29 shows 29 and not the 28 of its binary value.
  return std::to_string(Num::toInt(std::min(value, 1.0) * 100 + 1e-9, 0)) + "%";
}

void UI_Achievement::setAchievement(const std::string& id, const std::string& titleText,
                                    const std::string& desc, bool isAchieved, double value) {
  achievementId = id;
  achieved = isAchieved;
  if (img) showPicture(picturePath(id, isAchieved));
  if (title) title->set_text(titleText);
  if (body) body->set_text(desc);
  // Under the title as it reads now: the empty title the row was built with is shorter than
  // a line of its font once the layout's unit scales that font.
  if (title && body) body->set_y(title->y + title->get_height());
  // Hiding and deactivating go together: a locked row shows no plate and takes no click, so it
  // cannot ask for a reset.
  if (btn) {
    btn->set_visible(isAchieved);
    btn->set_active(isAchieved);
  }
  progress = isAchieved ? 1 : (std::isnan(value) ? 0 : value);
  if (bar) {
    bar->set_value(progress);
    bar->set_color(isAchieved ? 0xFFFFFF : 0x808080);
  }
  if (title) {
    const double m = isAchieved ? 1 : 0.9;
    title->setColorTransform(m, m, m, 1, 0, 0, 0, 0);
  }
  // The new text must be set before placing, since the position is worked out from its width.
  if (barText) barText->set_text(percentText(progress));
  placeBarText();
}

void UI_Achievement::placeBarText() {
  if (!bar || !barText) return;
  // By the text it shows: placed by the empty text the row was built with, "100%" ran past
  // the bar's end.
  barText->set_x(bar->x + bar->get_width() - barText->get_width() - pad());
  barText->set_y(bar->y + Num::toInt((bar->get_height() - barText->get_height()) * 0.5, 0));
}

// The popup opens as a sub-state, which needs a real KtState; when the innermost UI state is none,
// the click does nothing.
void UI_Achievement::onClickBtn() {
  kite::addons::ui::IKtUIState* leaf = kite::addons::ui::KtUI::getLeafUIState();
  auto* state = dynamic_cast<kite::KtState*>(leaf);
  if (!state) return;
  auto question = make<Popup_Confirmation>(
      UU::sysTxt("$MISC_YOU_SURE", "", true), UU::sysTxt("$MISC_DELETE_ACHIEVEMENT", "", true),
      std::string(EVENT), Popup_Confirmation::Button{"$MISC_OKAY", achievementId},
      Popup_Confirmation::Button{"$MISC_CANCEL", "cancel"}, std::nullopt, std::nullopt, nullptr,
      vellum::core::Dynamic(achievementId));
  question->keepsOnCancel();
  state->openSubState(question);
}

// The row's references are dropped before the base tears the group down. The null tests in
// setAchievement and placeBarText then skip the missing widgets.
void UI_Achievement::destroy() {
  title = body = barText = nullptr;
  bar = nullptr;
  img = nullptr;
  btn = nullptr;
  KtUIGroup::destroy();
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::UI_Achievement, "com.corvanta.vexil.UI_Achievement",
                    kite::group::KtTypedSpriteGroupBase) {}
