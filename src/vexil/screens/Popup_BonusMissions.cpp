/*
 * Builds the list of bonus missions and opens a mission's preview over it. init counts the party's
 * stars, and create fills the layout with them, makes one row per mission in the index and decides
 * from the totals which rows are locked. The rows are kept in a list so that a clicked button can
 * be traced back to its mission. getEvent turns clicks into closing the popup or selecting a row,
 * and a selected row's mission goes to Popup_MapPreview, opened as a sub-state, together with the
 * place where the preview shall stand.
 */
#include "vexil/screens/Popup_BonusMissions.h"

#include <cmath>
#include <memory>

#include "kite/KtG.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/math/KtPoint.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vexil/app/GameInput.h"
#include "vexil/data/BonusData.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/OmniData.h"
#include "vexil/screens/Popup_MapPreview.h"
#include "vexil/screens/State_Overworld.h"
#include "vexil/ui/Popup_BonusMissions_Row.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::KtG;
using kite::KtSprite;
using kite::addons::ui::KtUIButton;
using kite::addons::ui::KtUIText;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;

// Runs before create, which reads both totals. Blue stars come in the point's x and gold ones in
// its y; without a result both count as zero, so missions asking for at least one such star stay
// locked.
void Popup_BonusMissions::init() {
  ROW_SPACING_Y = 40.0;
  VEXILPopUp::init();
  rows.clear();
  const auto totals = State_Overworld::countStars();
  starsBlue = totals ? Num::toInt(std::trunc(totals->x), 0) : 0;
  starsGold = totals ? Num::toInt(std::trunc(totals->y), 0) : 0;
}

void Popup_BonusMissions::create() {
  // The default layout is used only when no id was set beforehand.
  if (!_xml_id || _xml_id->empty()) _xml_id = std::string(LAYOUT);
  VEXILPopUp::create();
  // Its rows over the buttons: each arrow goes where it points.
  if (cursor) cursor->byDirection = true;
  if (!_ui) return;
  forceScrollFactor(0, 0);
  if (auto black = _ui->getAsset("black", true)) {
    black->scale->set(KtG::width, KtG::height);
    black->updateHitbox();
  }
  if (auto text = std::dynamic_pointer_cast<KtUIText>(_ui->getAsset("blue_stars_text", true)))
    text->set_text(": " + std::to_string(starsBlue));
  if (auto text = std::dynamic_pointer_cast<KtUIText>(_ui->getAsset("gold_stars_text", true)))
    text->set_text(": " + std::to_string(starsGold));
  const auto missions =
      OmniData::OMNI && OmniData::OMNI->index ? OmniData::OMNI->index->get_bonuses() : nullptr;
  const Ref<KtSprite> body = _ui->getAsset("reg_body", true);
  bool anyGold = false, anyBlue = false;
  if (missions && body) {
    int32_t i = 0;
    for (const auto& mission : *missions) {
      if (!mission) continue;
      // The row's offset is its index times the scaled spacing: the third row stands 2 * pt600(40)
      // below the top of reg_body.
      auto row = createRow(mission, body->x, body->y + i * UU::pt600(ROW_SPACING_Y));
      // Only a total below the minimum locks: with a min_stars of 6, 5 blue stars lock a blue
      // mission and 6 open it. A colour other than blue or gold never locks.
      const bool locked = (mission->star_color == "blue" && starsBlue < mission->min_stars) ||
                          (mission->star_color == "gold" && starsGold < mission->min_stars);
      row->setLocked(locked);
      // The rows are layouts of their own: the pad's cursor must know their buttons.
      if (cursor) cursor->addWidgetsFromUI(row);
      anyGold = anyGold || mission->star_color == "gold";
      anyBlue = anyBlue || mission->star_color == "blue";
      // Counts the rows made, not the entries read, so a null mission leaves no gap.
      ++i;
    }
  }
  // Waits for the loop's end, because only then is it known which colours the missions use.
  headerIcon("gold", anyGold);
  headerIcon("blue", anyBlue);
}

// Hides a colour no mission asks for, or swaps the layout's icon for the world map's star at the
// same place and height. It uses _ui unchecked, so call it only after create's own check.
void Popup_BonusMissions::headerIcon(const std::string& color, bool used) {
  const std::string icon = color + "_stars_icon";
  const Ref<KtSprite> old = _ui->getAsset(icon, true);
  if (!used) {
    if (old) old->set_visible(false);
    if (auto text = _ui->getAsset(color + "_stars_text", true)) text->set_visible(false);
    return;
  }
  if (!old) return;
  auto star = Popup_BonusMissions_Row::worldStar(color, old->get_height());
  star->set_x(old->x);
  star->set_y(old->y);
  _ui->replaceAsset(icon, star, true, true, true);
  // The star came after create's forceScrollFactor, so it has to be fixed to the screen by itself.
  star->scrollFactor->set(0, 0);
}

Ref<Popup_BonusMissions_Row> Popup_BonusMissions::createRow(const Ref<BonusData>& bonus, double x_,
                                                            double y_) {
  auto row = make<Popup_BonusMissions_Row>(std::trunc(x_), std::trunc(y_), bonus, _ui, _tongue);
  // Kept for selectRowWithButton, which searches this list; add is what puts the row on screen.
  rows.push_back(row);
  add(row);
  return row;
}

void Popup_BonusMissions::getEvent(const std::string& name, const Sender& sender, const Dynamic&,
                                   const Params& params) {
  if (name != "click_button" || !params || params->empty()) return;
  GameInput::checkClickSound(name, params.get());
  const std::string choice = (*params)[0].toString();
  // "cancel" is what the pad's cancel and the keyboard's Back and Menu send.
  if (choice == "close" || choice == "cancel")
    close();
  else if (choice == "select_challenge")
    selectRowWithButton(std::dynamic_pointer_cast<KtUIButton>(sender));
}

void Popup_BonusMissions::selectRowWithButton(const Ref<KtUIButton>& button) {
  // An open preview has to go first, since choosing another row while one is shown replaces it.
  if (subState) closeSubState();
  if (!button || !_ui) return;
  const Ref<KtSprite> preview = _ui->getAsset("preview", true);
  // The right edge is given relative to the game's width, which showForBonus adds again. With a
  // width of 800 and a preview region from 500 to 780, px is -20.
  const double px = preview ? preview->x + preview->get_width() - KtG::width : 0;
  const double py = preview ? preview->y : 0;
  for (const auto& row : rows) {
    if (!row || !row->hasThis(button)) continue;
    auto info = std::make_shared<Popup_MapPreview::BonusInfo>();
    info->bonus = row->bonus;
    info->x = px;
    info->y = py;
    openSubState(make<Popup_MapPreview>(nullptr, info));
  }
}

void Popup_BonusMissions::destroy() {
  VEXILPopUp::destroy();
  rows.clear();
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Popup_BonusMissions,
                    "com.corvanta.vexil.Popup_BonusMissions", com::corvanta::vexil::VEXILPopUp) {
  c.constructor();
}
