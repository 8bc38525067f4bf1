/*
 * Fills the group back to front: a translucent black backdrop first, then the caption, which has
 * to be added second to lie over it.
 */
#include "vexil/ui/LoadingScreen.h"

#include "kite/KtG.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/math/KtPoint.h"
#include "kite/text/KtTextAlign.h"
#include "vellum/core/Num.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::KtG;
using vellum::core::make;
using vellum::core::Num;

void LoadingScreen::init(double x, double y) {
  KtUIGroup::init();
  dark = make<kite::KtSprite>(0.0, 0.0);
  // A single pixel is enough, since the scale below stretches it to the game's size.
  dark->makeGraphic(1, 1, 0xBB000000u);
  dark->scale->set(KtG::width, KtG::height);
  dark->updateHitbox();
  dark->antialiasing = false;
  add(dark);
  // x is the left edge of the 800-unit box the caption is centred in, not the caption's middle.
  text = make<kite::addons::ui::KtUIText>(x, Num::toInt(y + UU::pt600(300)),
                                          Num::toInt(UU::pt600(800)), "Loading...");
  const std::string font = kite::addons::ui::KtUI::font("verdana");
  text->setFormat(font, kite::addons::ui::KtUI::fontSize(font, Num::toInt(UU::pt600(28))),
                  kite::util::KtColor(0xFFFFFFFFu), true, kite::text::KtTextAlign::CENTER);
  text->set_bold(true);
  add(text);
}

}  // namespace com::corvanta::vexil
