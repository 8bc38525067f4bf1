/*
 * Computes how the game is stretched and placed for a given window size. onMeasure runs the steps
 * in order: the sizes come first, scale and offsets are derived from them, and the game object is
 * moved last. Changing an alignment later repeats just that axis's offset and the move. The
 * results stay in points created once by init and updated in place.
 */
#include "kite/system/scaleModes/BaseScaleMode.h"

#include <cmath>

#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/math/KtPoint.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"

namespace kite::system::scaleModes {

using kite::math::KtPoint;
using kite::util::KtHorizontalAlign;
using kite::util::KtVerticalAlign;

namespace {

// Near edge, centred (rounded up), far edge (unrounded).
double alignedOffset(bool nearEdge, bool centred, double device, double game) {
  if (nearEdge) return 0;
  // A window of 801 and a game of 640 leave 161, so centring gives 80.5, rounded up to 81, and the
  // far edge gives 161. A game larger than the window gives a negative offset.
  if (centred) return vellum::core::Num::ceilInt((device - game) * 0.5);
  return device - game;
}

// An empty logical size or a zero zoom has nothing to scale: 0, not an infinite scale.
double axisScale(double screen, double logical) {
  return logical > 0 ? screen / logical : 0;
}

}  // namespace

// The mode keeps its points for good: they leave the pool and never go back.
void BaseScaleMode::init() {
  // These points must exist before onMeasure, which writes through them without a null check.
  deviceSize = KtPoint::get(0, 0);
  gameSize = KtPoint::get(0, 0);
  scale = KtPoint::get(0, 0);
  pointerMultiplier = KtPoint::get(1, 1);
  pointerOffset = KtPoint::get(0, 0);
  offset = KtPoint::get(0, 0);
  horizontalAlign = KtHorizontalAlign::CENTER;
  verticalAlign = KtVerticalAlign::CENTER;
}

void BaseScaleMode::onMeasure(int32_t width, int32_t height) {
  // Each measurement starts from the initial size, so a change made to KtG::width or KtG::height
  // since the last one does not carry over into the new scale.
  KtG::width = KtG::initialWidth;
  KtG::height = KtG::initialHeight;
  updateGameSize(width, height);
  updateDeviceSize(width, height);
  updateScaleOffset();
  updateGamePosition();
}

void BaseScaleMode::updateGameSize(int32_t width, int32_t height) {
  // The game takes the whole window here, so gameSize equals deviceSize and every alignment gives
  // offset 0; alignment matters once an override picks a different size.
  gameSize->set(width, height);
}

void BaseScaleMode::updateDeviceSize(int32_t width, int32_t height) {
  deviceSize->set(width, height);
}

void BaseScaleMode::updateScaleOffset() {
  // Each axis is scaled on its own: a 640 by 480 game at zoom 1 in a 1280 by 720 window gets 2 and
  // 1.5, which changes its proportions.
  scale->set_x(axisScale(gameSize->x, KtG::width * KtG::initialZoom));
  scale->set_y(axisScale(gameSize->y, KtG::height * KtG::initialZoom));
  pointerMultiplier->set_x(1);
  pointerMultiplier->set_y(1);
  updateOffsetX();
  updateOffsetY();
}

void BaseScaleMode::updateOffsetX() {
  pointerOffset->set_x(0);
  offset->set_x(alignedOffset(horizontalAlign == KtHorizontalAlign::LEFT,
                              horizontalAlign == KtHorizontalAlign::CENTER, deviceSize->x,
                              gameSize->x));
}

void BaseScaleMode::updateOffsetY() {
  pointerOffset->set_y(0);
  offset->set_y(alignedOffset(verticalAlign == KtVerticalAlign::TOP,
                              verticalAlign == KtVerticalAlign::CENTER, deviceSize->y,
                              gameSize->y));
}

void BaseScaleMode::updateGamePosition() {
  // Without a game object the offset is still kept in `offset`, and a later call applies it.
  if (!KtG::game) return;
  KtG::game->set_x(offset->x);
  KtG::game->set_y(offset->y);
}

KtHorizontalAlign BaseScaleMode::set_horizontalAlign(KtHorizontalAlign value) {
  horizontalAlign = value;
  // `offset` is null until init has run; until then only the value is stored.
  if (offset) {
    updateOffsetX();
    updateGamePosition();
  }
  return value;
}

KtVerticalAlign BaseScaleMode::set_verticalAlign(KtVerticalAlign value) {
  verticalAlign = value;
  if (offset) {
    updateOffsetY();
    updateGamePosition();
  }
  return value;
}

}  // namespace kite::system::scaleModes

VELLUM_DEFINE_CLASS(kite::system::scaleModes::BaseScaleMode, "kite.system.scaleModes.BaseScaleMode",
                    vellum::core::Object) {
  using kite::system::scaleModes::BaseScaleMode;
  c.field("deviceSize", &BaseScaleMode::deviceSize)
      .field("gameSize", &BaseScaleMode::gameSize)
      .field("scale", &BaseScaleMode::scale)
      .field("offset", &BaseScaleMode::offset)
      .constructor();
}
