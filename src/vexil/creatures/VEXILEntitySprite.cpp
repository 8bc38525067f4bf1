#include "vexil/creatures/VEXILEntitySprite.h"

#include <utility>

#include "kite/KtG.h"
#include "kite/addons/ui/U.h"
#include "kite/editors/EntitySkin.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "vexil/data/GameSessionData.h"
#include "vexil/util/GameClock.h"

namespace com::corvanta::vexil {

using kite::addons::ui::U;
using kite::editors::EntityGraphics;
using kite::editors::EntitySkin;
using vellum::core::make;
using vellum::core::Ref;

void VEXILEntitySprite::init(double X, double Y, const Ref<EntityGraphics>& graphics) {
  // Made before the load, so an override that reads the location finds it.
  currLoc = make<kite::math::KtPoint>(0.0, 0.0);
  EntitySprite::init(X, Y, graphics);
}

void VEXILEntitySprite::destroy() {
  EntitySprite::destroy();
  tweenTick = nullptr;
  tweenEnd = nullptr;
}

void VEXILEntitySprite::update(double elapsed) {
  KtSprite::update(elapsed);
  if (get_destroyed()) return;
  if (tweenTime > 0) updateTween(elapsed);
}

void VEXILEntitySprite::updateMotion(double elapsed) {
  (void)elapsed;
  EntitySprite::updateMotion(GameClock::elapsed);
}

void VEXILEntitySprite::updateAnimation(double elapsed) {
  (void)elapsed;
  vexilUpdateAnimation(GameClock::elapsed);
}

void VEXILEntitySprite::vexilUpdateAnimation(double elapsed) {
  EntitySprite::updateAnimation(elapsed);
}

void VEXILEntitySprite::seed(const std::string& key) {
  if (kite::KtG::bitmap && kite::KtG::bitmap->get(key)) return;
  if (!GameSessionData::SESSION || !kite::KtG::bitmap) return;
  // The session keeps its own; the engine's cache is cleared at every change of screen.
  if (Ref<vellum::display::BitmapData> bitmap = GameSessionData::SESSION->getEntityBitmap(key))
    kite::KtG::bitmap->add(bitmap->clone(), false, key);
}

void VEXILEntitySprite::loadEntityGraphics(const Ref<EntityGraphics>& graphics) {
  Ref<EntitySkin> skin = graphics ? graphics->get_skin() : nullptr;
  if (skin && skin->color_change_mode == EntityGraphics::COLOR_CHANGE_LAYERS_STACKED &&
      skin->list_color_layers) {
    const std::string suffix = graphics->getScaleSuffix();
    const std::string folder = skin->path.value_or("") + "/";
    seed(U::gfx(folder + skin->asset_src.value_or("")) + suffix);
    for (const auto& layer : *skin->list_color_layers)
      if (!layer.asset_src.empty()) seed(U::gfx(folder + layer.asset_src) + suffix);
  }
  EntitySprite::loadEntityGraphics(graphics);
}

double VEXILEntitySprite::get_locX() { return currLoc->x; }

double VEXILEntitySprite::get_locY() { return currLoc->y; }

void VEXILEntitySprite::safeTween(const Tick& tick, const End& end, double time) {
  ++_tweenSerial;
  if (!tick) {
    tweenTime = 0;
    return;
  }
  tweenTime = time;
  tweenTimeMax = time;
  tweenTick = tick;
  tweenEnd = end;
}

void VEXILEntitySprite::updateTween(double elapsed) {
  // The tick is moved out for its call, as the call may start another tween or destroy the
  // sprite; it goes back unless it did. A move of a callable allocates nothing, where a copy
  // each frame made one allocation a fading sprite, paused battles included.
  const uint32_t serial = _tweenSerial;
  Tick tick = std::move(tweenTick);
  tweenTick = nullptr;
  if (tick) tick(1 - tweenTime / tweenTimeMax);
  if (serial == _tweenSerial && !get_destroyed()) tweenTick = std::move(tick);
  tweenTime -= elapsed;
  if (tweenTime > 0) return;
  // Moved out as the tick is: a copy of the end made one allocation per faded-in enemy.
  const End end = std::move(tweenEnd);
  tweenTime = 0;
  tweenTimeMax = 0;
  tweenEnd = nullptr;
  if (end) end();
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::VEXILEntitySprite,
                    "com.corvanta.vexil.VEXILEntitySprite", kite::editors::EntitySprite) {
  using com::corvanta::vexil::VEXILEntitySprite;
  c.field("sortLayer", &VEXILEntitySprite::sortLayer)
      .field("currLoc", &VEXILEntitySprite::currLoc)
      .field("tweenTime", &VEXILEntitySprite::tweenTime)
      .field("tweenTimeMax", &VEXILEntitySprite::tweenTimeMax)
      .accessor("locX", &VEXILEntitySprite::get_locX)
      .accessor("locY", &VEXILEntitySprite::get_locY)
      .constructor();
}
