#pragma once

#include <cstdint>

#include "kite/editors/EntitySprite.h"
#include "kite/math/KtPoint.h"
#include "vellum/core/Callable.h"
#include "vexil/data/GameSessionData.h"
#include "vexil/util/GameClock.h"

namespace com::corvanta::vexil {

// The base of every sprite on the battle map: an entity sprite with a map location in tile
// units, a draw-order layer, one time-driven tween slot, and motion and animation by the
// game's scaled frame time (GameClock::elapsed) instead of the engine's, so a paused battle
// holds its sprites still while their update runs. Before a stacked-layer skin loads, it seeds
// the engine's bitmap cache with copies of the scaled bitmaps the session already holds.
class VEXILEntitySprite : public kite::editors::EntitySprite {
  VELLUM_CLASS(VEXILEntitySprite)
 public:
  using Tick = vellum::core::Callable<void(double)>;
  using End = vellum::core::Callable<void()>;

  void init(double X = 0, double Y = 0,
            const vellum::core::Ref<kite::editors::EntityGraphics>& graphics = nullptr);

  // Drawn in ascending sortLayer, then y, then x.
  int32_t sortLayer = 0;
  // The map location (x column, y row); the sprite's own point for its whole life, kept by
  // destroy and by recycling.
  vellum::core::Ref<kite::math::KtPoint> currLoc;
  // A tween runs while tweenTime is above 0.
  double tweenTime = 0;
  double tweenTimeMax = 0;
  Tick tweenTick;
  End tweenEnd;

  // The callbacks go; currLoc stays.
  void destroy() override;
  // The sprite's step, then the tween by the time given.
  void update(double elapsed) override;
  // Both by GameClock::elapsed, whatever they are handed.
  void updateMotion(double elapsed) override;
  void updateAnimation(double elapsed) override;
  // Seeds the cache from GameSessionData::SESSION for a stacked-layer skin, then loads.
  void loadEntityGraphics(const vellum::core::Ref<kite::editors::EntityGraphics>& graphics) override;

  // The entity sprite's animation step by this time; subclasses that scale their animation
  // call it with their own.
  virtual void vexilUpdateAnimation(double elapsed);
  virtual double get_locX();
  virtual double get_locY();
  // Starts (or replaces, without its end) a tween of `time` seconds; a null tick stops the
  // running one without calling its end.
  virtual void safeTween(const Tick& tick, const End& end, double time);
  // The tick with the fraction done before this step (never 1), then the end once time is up.
  virtual void updateTween(double elapsed);

 private:
  // Counts the tweens started, so a tick that started another one is not put back over it.
  uint32_t _tweenSerial = 0;
  // A copy of the session's bitmap under the key, unless the cache holds a graphic there.
  static void seed(const std::string& key);
};

}  // namespace com::corvanta::vexil
