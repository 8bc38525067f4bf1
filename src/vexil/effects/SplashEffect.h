#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kite/KtObject.h"
#include "kite/addons/display/shapes/KtShape.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtVector.h"
#include "vellum/geom/Point.h"
#include "vexil/util/StructStringNumPair.h"

namespace com::corvanta::vexil {

class ICreatureWorld;
class CreatureSprite;
class Effect;
class ProjectileSprite;
class Zone;

// The area effect of an attack: a zone of the battle grid (circle or box, in squares) showing
// animated particles for a lifetime, an optional translucent highlight of its area, a looping
// sound and per-particle sounds; after an optional delay it applies the attack's projectile hit
// to every living creature of its target list once. It draws nothing itself: the battle model
// hands its particles and highlight to the battlefield, steps it, and ends it when it asks.
// The extra random particles thin out with a low frame rate, a fast game, the high-definition
// sprite mode and the particles option, and are capped at one.
class SplashEffect : public kite::KtObject {
 public:
  using Effects = std::vector<vellum::core::Ref<StructStringNumPair>>;
  using Targets = std::vector<vellum::core::Ref<CreatureSprite>>;
  using Particles = std::vector<vellum::core::Ref<Effect>>;

  static constexpr double OPEN_CENTRE = 0.75;

  void init(ICreatureWorld* model, const std::shared_ptr<Effects>& effects,
            const vellum::core::Ref<Zone>& zone, const std::shared_ptr<Targets>& targets,
            const vellum::core::Ref<ProjectileSprite>& projectile, double delay = 0,
            bool leaveCenterOpen = true);

  vellum::core::Ref<Effect> prime_effect;
  std::shared_ptr<Particles> list_effects;
  std::shared_ptr<std::map<std::string, vellum::core::Ref<StructStringNumPair>>> effect_sound_index;
  vellum::core::Ref<Zone> zone;
  double max_time = 1.0;
  double curr_time = 0;
  int32_t count = 0;
  double sq2_per_eff = 196.0;
  vellum::core::Ref<kite::math::KtVector> vector;
  bool isCircle = false;
  vellum::core::Ref<kite::math::KtPoint> splash_origin;
  bool timeup = false;
  // Not owned: the model owns its splashes.
  ICreatureWorld* _ptr_model = nullptr;
  bool harmless = false;
  std::shared_ptr<Targets> targets;
  vellum::core::Ref<ProjectileSprite> projectile;
  vellum::core::Ref<CreatureSprite> owner;
  std::string owner_type;
  bool recycled = false;
  double delay_time = -1;
  bool leaveCenterOpen = true;
  std::string sfx_loop;
  double particle_count = 1;
  bool played_sfx_loop = false;
  vellum::core::Ref<CreatureSprite> already_hit;
  vellum::core::Ref<kite::addons::display::shapes::KtShape> hilight;
  std::shared_ptr<vellum::geom::Point> hilight_loc;

  virtual void setModel(ICreatureWorld* model);
  // color -1 is opaque white. The targets are copied.
  virtual void setup(const std::shared_ptr<Effects>& effects, const vellum::core::Ref<Zone>& zone,
                     const std::shared_ptr<Targets>& targets,
                     const vellum::core::Ref<ProjectileSprite>& projectile, double delay = 0,
                     bool leaveCenterOpen = true, int64_t color = -1);
  virtual void refurbish(const std::shared_ptr<Effects>& effects, const vellum::core::Ref<Zone>& zone,
                         const std::shared_ptr<Targets>& targets,
                         const vellum::core::Ref<ProjectileSprite>& projectile, double delay = 0,
                         bool leaveCenterOpen = true);
  // One battle step; asks the model to end the splash once its particles are out after the
  // lifetime, and returns at once when it did (the splash is destroyed then).
  virtual void updateEffects(double elapsed);
  // Gives the projectile fresh copies of its attack's flavours when hits used some up.
  virtual void checkFixFlavors();
  void kill() override;
  void destroy() override;

 protected:
  // The frame rate the particle budget follows: the current game screen's.
  virtual int32_t measuredFps();
  virtual void placeParticle(const vellum::core::Ref<Effect>& p);
  virtual vellum::core::Ref<Effect> makeParticle(const std::string& name, double squareHeight);
};

}  // namespace com::corvanta::vexil
