/*
 * Draws the pause overlay with vector graphics: the shade and triangle on the sprite itself, the
 * logo on a child. The stage and the scale mode must exist before init, because its call to draw
 * reads the stage's size and the mode's offset.
 */
#include "kite/system/ui/KtFocusLostScreen.h"

#include <algorithm>

#include "kite/KtG.h"
#include "kite/math/KtPoint.h"
#include "kite/system/KtAssets.h"
#include "kite/system/scaleModes/BaseScaleMode.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/Stage.h"

namespace kite::system::ui {

void KtFocusLostScreen::init() {
  vellum::display::Sprite::init();
  draw();
  // The logo has its own graphics, so it survives the clear in draw and is drawn only once.
  _logo = vellum::core::make<vellum::display::Sprite>();
  KtAssets::drawLogo(*_logo->get_graphics());
  _logo->set_scaleX(0.2);
  _logo->set_scaleY(0.2);
  _logo->set_x(5);
  _logo->set_y(5);
  _logo->set_alpha(0.35);
  addChild(_logo);
  set_visible(false);
}

void KtFocusLostScreen::draw() {
  auto* stage = KtG::get_stage();
  int32_t W = stage->get_stageWidth();
  int32_t H = stage->get_stageHeight();
  auto& g = *get_graphics();
  // Without the clear, each redraw would lay another half-transparent shade over the last and
  // darken the overlay.
  g.clear();
  g.moveTo(0, 0);
  g.beginFill(0x000000, 0.5);
  g.drawRect(0, 0, W, H);
  g.endFill();
  // Whole-number halves: a 640 by 480 stage gives w 320, h 240 and s 80, so the triangle's corners
  // are (240, 160), (400, 240) and (240, 320).
  int32_t w = W / 2;
  int32_t h = H / 2;
  int32_t s = std::min(w, h) / 3;
  g.beginFill(0xFFFFFF, 0.65);
  g.moveTo(w - s, h - s);
  g.lineTo(w + s, h);
  g.lineTo(w - s, h + s);
  g.lineTo(w - s, h - s);
  g.endFill();
  // The overlay starts at the window's corner, not at the game's.
  const auto& offset = KtG::scaleMode->offset;
  // An offset of 60 down gives the overlay a y of -60.
  set_x(-offset->x);
  set_y(-offset->y);
}

}  // namespace kite::system::ui

VELLUM_DEFINE_CLASS(kite::system::ui::KtFocusLostScreen, "kite.system.ui.KtFocusLostScreen",
                    vellum::display::Sprite) {
  c.constructor();
}
