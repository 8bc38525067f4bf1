/*
 * Places an arrow beside a target and lets it swing there until it is hidden. `show` picks the
 * side and resting point from the direction, then `doTween` sets the arrow off from that point and
 * tweens it back and forth. The tween drives `x_int` and `y_int`, which keep the exact value while
 * the sprite itself is put on whole pixels.
 */
#include "vexil/tutorials/TutorialArrow.h"

#include <cmath>
#include <memory>
#include <vector>

#include "kite/KtG.h"
#include "kite/KtObject.h"
#include "kite/addons/ui/Anchor.h"
#include "kite/addons/ui/U.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/system/KtAssets.h"
#include "kite/tweens/KtEase.h"
#include "kite/tweens/KtTween.h"
#include "kite/tweens/TweenOptions.h"
#include "kite/tweens/misc/VarTween.h"
#include "vellum/display/BitmapData.h"
#include "vellum/core/Reflect.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using vellum::core::make;
using vellum::core::Ref;


void TutorialArrow::init(double X, double Y) {
  KtSprite::init(std::trunc(X), std::trunc(Y));
  _x_int = X;
  _y_int = Y;
  const std::string path = kite::addons::ui::U::gfx("_hd/ui/doodads/tutorial_arrow");
  auto bmp = kite::system::KtAssets::getBitmapData(path);
  // Without the image the arrow has neither a graphic nor its four animations.
  if (!bmp) return;
  // The height serves as the width of a frame too, so the image has to be a row of square frames
  // in the order up, down, left, right.
  const int32_t side = bmp->height();
  const double k = kite::KtG::height / 1200.0;
  // At a game height of 600, k is 0.5 and a 64-pixel frame becomes 32.
  const int32_t size = static_cast<int32_t>(side * k);
  if (size < 1) return;
  const std::string key = UU::scaleAndStoreTileset(path, k, side, side, size, size, true);
  loadGraphic(key, true, size, size);
  const char* names[4] = {"up", "down", "left", "right"};
  for (int32_t i = 0; i < 4; ++i)
    animation->add(names[i], std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{i}), 0,
                   false);
}

Ref<TutorialArrow> TutorialArrow::self() {
  return std::static_pointer_cast<TutorialArrow>(shared_from_this());
}

double TutorialArrow::set_x_int(double value) {
  // For 10.7 the sprite goes to 10 while `_x_int` keeps 10.7, so the tween's fractions are not
  // lost.
  set_x(std::trunc(value));
  return _x_int = value;
}

double TutorialArrow::set_y_int(double value) {
  set_y(std::trunc(value));
  return _y_int = value;
}

void TutorialArrow::show(double X, double Y, const std::string& dir,
                         const std::optional<vellum::geom::Rectangle>& rect) {
  using kite::addons::ui::Anchor;
  if (!anchor) anchor = make<Anchor>(0.0, 0.0, "left", "top", "left", "top");
  if (!obj) obj = make<kite::KtObject>(0.0, 0.0, 0.0, 0.0);
  if (rect) {
    obj->set_x(rect->x);
    obj->set_y(rect->y);
    obj->set_width(rect->width);
    obj->set_height(rect->height);
  }
  const double w = get_width(), ht = get_height();
  double nx = x, ny = y;
  std::string xs, xf, ys, yf;
  if (dir == "up") {
    // The tip touches the point: for X 100 and a width of 40, x is 80, and the arrow's top edge
    // lies at Y.
    h = 0, v = -1, nx = X - w * 0.5, ny = Y, xs = xf = "center", ys = "bottom", yf = "top";
  } else if (dir == "down") {
    h = 0, v = 1, nx = X - w * 0.5, ny = Y - ht, xs = xf = "center", ys = "top", yf = "bottom";
  } else if (dir == "left") {
    h = -1, v = 0, nx = X, ny = Y - ht * 0.5, xs = "right", xf = "left", ys = yf = "center";
  } else if (dir == "right") {
    h = 1, v = 0, nx = X - w, ny = Y - ht * 0.5, xs = "left", xf = "right", ys = yf = "center";
  } else {
    // Not a direction: a running bounce goes on untouched.
    return;
  }
  set_x(nx);
  set_y(ny);
  anchor->x->side = xs;
  anchor->x->flush = xf;
  anchor->y->side = ys;
  anchor->y->flush = yf;
  set_visible(true);
  bouncing = true;
  if (rect) anchor->anchorThing(self(), obj);
  // Read back only after the anchoring, so the swing rests where the anchor left the arrow.
  base_x = x;
  base_y = y;
  set_x_int(base_x);
  set_y_int(base_y);
  animation->play(dir, true);
  // Until here h and v point the way the arrow points; reversed, they lead away from the target.
  // For "up", v turns from -1 to 1 and the swing starts below the resting point.
  h = -h;
  v = -v;
  // Each show swings from away from the target, also back to back without a hide.
  flip = true;
  doTween();
}

void TutorialArrow::stopTween() {
  if (!curr_tween) return;
  Ref<kite::tweens::KtTween> held = curr_tween;
  // Cleared before the cancel, so `curr_tween` no longer names the tween while it is being
  // cancelled.
  curr_tween = nullptr;
  held->cancel();
}

void TutorialArrow::doTween(const Ref<kite::tweens::KtTween>&) {
  stopTween();
  // The swing grows with the screen: `max_bounce_dist` at a height of 600, twice that at 1200.
  const double dist = kite::KtG::height / 600.0 * max_bounce_dist;
  const double sx = flip ? base_x + h * dist : base_x;
  const double sy = flip ? base_y + v * dist : base_y;
  set_x(sx);
  set_y(sy);
  set_x_int(sx);
  set_y_int(sy);
  UU::roundThing(self());
  // With no tween manager the arrow just stays at its starting point.
  if (kite::tweens::KtTween::manager) {
    auto options = make<kite::tweens::TweenOptions>();
    options->type = kite::tweens::KtTween::PINGPONG;
    options->ease = kite::tweens::KtEase::sineInOut;
    curr_tween = kite::tweens::KtTween::tween(
        self(), kite::tweens::KtTween::Values{{"x_int", base_x}, {"y_int", base_y}},
        max_time, options);
  }
  flip = !flip;
}

void TutorialArrow::hide() {
  flip = true;
  set_visible(false);
  h = v = 0;
  bouncing = false;
  stopTween();
}

void TutorialArrow::destroy() {
  // The tween writes to this sprite, so it is stopped before the rest is taken down.
  stopTween();
  anchor = nullptr;
  obj = nullptr;
  KtSprite::destroy();
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::TutorialArrow, "com.corvanta.vexil.TutorialArrow",
                    kite::KtSprite) {
  using A = com::corvanta::vexil::TutorialArrow;
  // These names must match the keys "x_int" and "y_int" that `doTween` gives the tween.
  c.accessor("x_int", &A::get_x_int, &A::set_x_int)
      .accessor("y_int", &A::get_y_int, &A::set_y_int);
}
