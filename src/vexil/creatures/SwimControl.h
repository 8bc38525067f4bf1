#pragma once

#include <string>

#include "kite/KtSprite.h"
#include "kite/math/KtPoint.h"
#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

class ICreatureWorld;
class EnemySprite;

// An enemy's look in water: while it walks in it sinks (the bottom of its sprite cropped), a
// wave ring shows around it, and a splash with its sound marks the entry and the exit. The
// enemy's tile check writes the crossing flags and the water's tile id; each walk step hands
// the progress to update.
class SwimControl : public vellum::core::Object, public kite::util::IKtDestroyable {
  VELLUM_CLASS(SwimControl)
 public:
  // The share of the height hidden at full depth.
  static constexpr double SINK_DEPTH = 0.35;

  void init() {}

  bool onTile = false;
  bool yes = false;
  bool pre = false;
  bool post = false;
  bool justSplashed = false;
  std::string waterType;
  // The enemy owns the control; held weakly.
  vellum::core::WeakRef<EnemySprite> target;
  double amount = 0;
  vellum::core::Ref<kite::KtSprite> waveEffect;
  vellum::core::Ref<kite::KtSprite> splashFront;
  vellum::core::Ref<kite::KtSprite> splashBack;
  double pt_size = 1;
  vellum::core::Ref<kite::math::KtPoint> wavePoint =
      vellum::core::make<kite::math::KtPoint>(0.0, 0.0);
  bool hasEffect = false;

  // The effects are dropped, not killed.
  void destroy() override;
  virtual void setPtSize(double size);
  // Places the wave and the splashes at the enemy's feet; forgets finished ones.
  virtual void updateEffects(const vellum::core::Ref<ICreatureWorld>& model = nullptr);
  // One walk step, progress 0..1 towards the next square.
  virtual void update(double progress);
  virtual int32_t ipt(double value);
  virtual double pt(double value);
  virtual void splash(bool enter);
  // The swimming look on or off, at a depth clamped to 0..1.
  virtual void set(bool yes, double amount = 1);
  virtual void clear();
  // Binds the control to an enemy.
  virtual void init(const vellum::core::Ref<EnemySprite>& target);
};

}  // namespace com::corvanta::vexil
