/*
 * Plays the area effect of a projectile's hit: it scatters particles over a zone, strikes the
 * targets after a delay and reports its end to the battle model. Both init and refurbish lead to
 * setup, which reads the effect list into timings, sounds and particles. Regular updateEffects
 * calls then drive everything, handing idle particles to placeParticle until the time is up. The
 * hit is delivered through the projectile the splash was given, which is kept until kill ends it
 * together with the particles. After kill the model pointer remains, so the splash can be
 * refurbished; destroy drops the model as well.
 */
#include "vexil/effects/SplashEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kite/KtG.h"
#include "kite/addons/display/shapes/KtShapeCircle.h"
#include "kite/animation/KtAnimation.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/math/KtRandom.h"
#include "vellum/core/Error.h"
#include "vexil/creatures/CreatureAttack.h"
#include "vexil/creatures/CreatureSprite.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/creatures/ICreatureWorld.h"
#include "vexil/creatures/Zone.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/effects/Effect.h"
#include "vexil/effects/Factory_Effect.h"
#include "vexil/effects/ProjectileSprite.h"
#include "vexil/effects/VEXILShapeBox.h"
#include "vexil/spells/CreatureAttackFlavor.h"
#include "vexil/util/GameClock.h"
#include "vexil/util/SoundManager.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::KtG;
using vellum::core::make;
using vellum::core::Ref;

namespace {

double draw01() { return KtG::random->float_(); }

// The text after the first colon, up to a second one; empty without a colon.
std::string secondField(const std::string& s) {
  const size_t a = s.find(':');
  if (a == std::string::npos) return "";
  const size_t b = s.find(':', a + 1);
  // "sfx:boom=thud" gives "boom=thud"; a second colon and what follows it are dropped.
  return s.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
}

bool contains(const std::string& s, const char* what) { return s.find(what) != std::string::npos; }

// A particle name with its share of the draw: the raw number from the effect list at first, a
// fraction of the total after step 12 of setup.
struct Weighted {
  std::string name;
  double weight;
};

}  // namespace

// The model must be set before setup, which throws without one. The zone is checked here as well
// because its centre and radius are read before setup runs.
void SplashEffect::init(ICreatureWorld* model, const std::shared_ptr<Effects>& effects,
                        const Ref<Zone>& z, const std::shared_ptr<Targets>& ts,
                        const Ref<ProjectileSprite>& p, double delay, bool open) {
  if (!z) throw vellum::core::NullReferenceError();
  KtObject::init(z->centerX, z->centerY, 2 * z->radius, 2 * z->radius);
  vector = make<kite::math::KtVector>(1.0, 1.0);
  setModel(model);
  setup(effects, z, ts, p, delay, open);
}

// The model is held as a plain pointer, so it must stay alive until destroy clears it here.
void SplashEffect::setModel(ICreatureWorld* model) {
  _ptr_model = model;
}

// Reuses the model given earlier, so it works after kill but throws after destroy. The recycled
// flag must be set before setup, which reads it when choosing the particle density.
void SplashEffect::refurbish(const std::shared_ptr<Effects>& effects, const Ref<Zone>& z,
                             const std::shared_ptr<Targets>& ts, const Ref<ProjectileSprite>& p,
                             double delay, bool open) {
  recycled = true;
  setup(effects, z, ts, p, delay, open);
}

void SplashEffect::setup(const std::shared_ptr<Effects>& effects, const Ref<Zone>& z,
                         const std::shared_ptr<Targets>& ts, const Ref<ProjectileSprite>& p,
                         double delay, bool open, int64_t color) {
  // Checked before any field changes, so a rejected call does not leave a half-prepared splash.
  if (!z || !ts || !p || !_ptr_model) throw vellum::core::NullReferenceError();
  // 1.
  zone = z;
  // Dropped even when no new one follows: the highlight option may have been switched off since
  // the last use.
  if (hilight) hilight->destroy();
  hilight = nullptr;
  already_hit = nullptr;
  sfx_loop.clear();
  particle_count = 1;
  played_sfx_loop = false;
  timeup = false;
  // 2.
  if (effects)
    for (const auto& e : *effects) {
      // The list is read twice. This pass picks out the particle count, which step 9 needs before
      // the second pass creates anything.
      if (!e) continue;
      const std::string s = e->str.value_or("");
      if (contains(s, "sfx_loop"))
        sfx_loop = secondField(s);
      else if (contains(s, "particle_count"))
        particle_count = e->num;
    }
  // 3. Below 5 frames a second the stored value is used as it is: squaring the stored square
  // again would starve a recycled splash.
  const int32_t fps = measuredFps();
  // sq2_per_eff divides the zone's area in step 9, so a larger value means fewer particles: at 25
  // frames a second it is 0.36 instead of 0.25.
  if (fps >= 30)
    sq2_per_eff = 0.5 * 0.5;
  else if (fps >= 20)
    sq2_per_eff = 0.6 * 0.6;
  else if (fps >= 10)
    sq2_per_eff = 0.7 * 0.7;
  else if (fps >= 5)
    sq2_per_eff = 0.8 * 0.8;
  else if (!recycled)
    sq2_per_eff = sq2_per_eff * sq2_per_eff;
  // 4.–5.
  leaveCenterOpen = open;
  const std::string shape = zone->shape.value_or("");
  isCircle = shape == "circle" || shape == "double_circle" || shape == "donut";
  width = height = 2 * zone->radius;
  // 6.
  const Ref<OmniData>& hub = OmniData::OMNI;
  const Ref<OptionsData> options = hub ? hub->options : nullptr;
  const double h = _ptr_model->getSquareHeight();
  if (options && options->getBool("video.graphics.highlight_aoe")) {
    const uint32_t c = static_cast<uint32_t>(color);
    // The low 24 bits of the colour are kept and the alpha is replaced: 0xFF112233 becomes
    // 0x40112233 for the line and 0x20112233 for the fill.
    const uint32_t line = (c & 0xFFFFFFu) | (64u << 24), fill = (c & 0xFFFFFFu) | (32u << 24);
    const auto style = kite::addons::display::shapes::KtShape::makeLineStyle(UU::pt600(1), line);
    if (isCircle)
      hilight = make<kite::addons::display::shapes::KtShapeCircle>(0.0, 0.0, h * zone->radius,
                                                                   style, fill);
    else
      hilight = make<VEXILShapeBox>(0.0, 0.0, 2 * zone->radius * h, 2 * zone->radius * h, style,
                                    fill);
    // The shape is sized in pixels, but this position stays in map squares: centre 3 and radius 1
    // give 2.5.
    hilight_loc = std::make_shared<vellum::geom::Point>(zone->centerX - zone->radius + 0.5,
                                                        zone->centerY - zone->radius + 0.5);
  }
  // 7.
  owner = p->owner;
  if (std::dynamic_pointer_cast<DefenderSprite>(owner))
    owner_type = "defender";
  else if (std::dynamic_pointer_cast<EnemySprite>(owner))
    owner_type = "enemy";
  else
    owner_type = "unknown";
  // 8.
  targets = std::make_shared<Targets>(*ts);
  projectile = p;
  list_effects = std::make_shared<Particles>();
  // 9.
  using Conventions = vellum::core::Num;
  int32_t n = Conventions::toInt(zone->radius / 5 * 4);
  // A small radius can yield 0 here, and n is a divisor in the next line.
  if (n <= 0) n = 1;
  count = Conventions::toInt(std::numbers::pi * zone->radius2 / (n * sq2_per_eff), 0);
  const double particles = options ? options->getFloat("video.graphics.particles") : 1;
  count = Conventions::toInt(count * particles * particle_count, 0);
  // In HD mode a screen 1080 high halves the count. Game speed reduces it only above a multiplier
  // of 2: at 4 it is halved again.
  const double hd = hub && hub->isSpriteModeHD() ? KtG::height / 540.0 : 1;
  count = Conventions::toInt(count / (std::max(1.0, GameClock::timeMult * 0.5) * hd), 0);
  // After all the scaling, step 14 adds at most one random particle. The one particle per name
  // from step 13 comes on top of that, even when count is 0.
  count = count <= 1 ? count : 1;
  // 10. A killed splash has lost its scratch vector; a refurbished one needs it again.
  if (!vector) vector = make<kite::math::KtVector>(1.0, 1.0);
  curr_time = 0;
  splash_origin = make<kite::math::KtPoint>(zone->centerX, zone->centerY);
  // -1 means that no hit is pending. Without a "time" entry it stays so, and updateEffects strikes
  // nobody.
  delay_time = -1;
  prime_effect = nullptr;
  // 11.
  std::vector<Weighted> weighted;
  double total = 0;
  if (effects)
    for (const auto& e : *effects) {
      if (!e) continue;
      const std::string s = e->str.value_or("");
      if (s == "time") {
        max_time = e->num;
        // The delay is a fraction of the duration: a time of 2 and a delay of 0.25 strike after
        // 0.5. Clamping to 1 keeps the strike from falling later than the end of the time.
        delay_time = e->num * std::clamp(delay, 0.0, 1.0);
      } else if (s.rfind("prime", 0) == 0) {
        // Six characters are cut, the word and its separator: "prime:flash" asks for "flash". This
        // particle starts at once in the middle of the origin square: column 3 with squares of 40
        // pixels gives 140 plus the battlefield offset, less half its width.
        prime_effect = makeParticle(s.size() > 6 ? s.substr(6) : "", h);
        prime_effect->set_x(Conventions::toInt(
            (splash_origin->x + 0.5) * h + _ptr_model->getBattleFieldX() - prime_effect->width / 2, 0));
        prime_effect->set_y(Conventions::toInt(
            (splash_origin->y + 0.5) * h + _ptr_model->getBattleFieldY() - prime_effect->height / 2, 0));
        prime_effect->active = true;
        prime_effect->set_visible(true);
        prime_effect->wait_time = 0;
        prime_effect->startAnim(false);
        list_effects->push_back(prime_effect);
      } else if (s.rfind("sfx", 0) == 0) {
        // setup does not empty an existing index; kill does that between two uses. A repeated
        // effect name replaces the earlier sound.
        if (!effect_sound_index)
          effect_sound_index =
              std::make_shared<std::map<std::string, Ref<StructStringNumPair>>>();
        const std::string field = secondField(s);
        const size_t eq = field.find('=');
        const std::string effect = field.substr(0, eq);
        const std::string sound = eq == std::string::npos ? "" : field.substr(eq + 1);
        (*effect_sound_index)[effect] = make<StructStringNumPair>(sound, e->num);
      } else if (contains(s, "particle_count")) {
        continue;
      } else {
        // Every remaining entry is taken as a particle name, with its number as the weight.
        weighted.push_back({s, e->num});
        total += e->num;
      }
    }
  // 12.
  for (auto& w : weighted) w.weight /= total;
  // 13.
  for (const auto& w : weighted) {
    if (w.name.rfind("sfx", 0) == 0) continue;
    auto particle = makeParticle(w.name, h);
    // Left inactive, so that updateEffects hands it to placeParticle for a position.
    particle->active = false;
    particle->set_visible(false);
    list_effects->push_back(particle);
  }
  // 14. A draw that no entry reaches (rounding, or weights of 0) makes no particle.
  if (!weighted.empty())
    for (int32_t i = 0; i < count; ++i) {
      const double r = draw01();
      const Weighted* pick = nullptr;
      double sum = 0;
      for (const auto& w : weighted) {
        sum += w.weight;
        if (sum > r) {
          pick = &w;
          break;
        }
      }
      if (!pick) continue;
      auto particle = makeParticle(pick->name, h);
      particle->active = false;
      particle->set_visible(false);
      Ref<kite::animation::KtAnimation> anim =
          particle->animation ? particle->animation->get_curAnim() : nullptr;
      if (!anim) throw vellum::core::NullReferenceError();
      // Spreads the start over one run of the animation: 12 frames at 24 a second and a draw of
      // 0.5 wait 0.25 seconds. A frame rate of 0 counts as 1 to avoid dividing by zero.
      particle->wait_time =
          draw01() * anim->get_numFrames() / (anim->frameRate > 0 ? anim->frameRate : 1);
      list_effects->push_back(particle);
    }
}

int32_t SplashEffect::measuredFps() {
  return GameClock::fps();
}

// Throws instead of returning null, so callers use the result unchecked.
Ref<Effect> SplashEffect::makeParticle(const std::string& name, double h) {
  const Ref<OmniData>& hub = OmniData::OMNI;
  if (!hub || !hub->factory_effect) throw vellum::core::NullReferenceError();
  Ref<Effect> e = hub->factory_effect->getForBattle(name, h);
  if (!e) throw vellum::core::NullReferenceError();
  return e;
}

// The steps depend on their order: the strike in step 5 comes before the time check in step 6, so
// even a delay equal to the full time strikes before the splash can end. Particles react to timeup
// from the next call on.
void SplashEffect::updateEffects(double elapsed) {
  if (!zone) return;
  // 1.
  if (!sfx_loop.empty() && !played_sfx_loop) {
    if (SoundManager::GAME) SoundManager::GAME->playSFX(sfx_loop, true);
    played_sfx_loop = true;
  }
  // 2.
  auto& list = *list_effects;
  // Runs backwards so that erasing does not shift entries still to be visited.
  for (size_t i = list.size(); i-- > 0;)
    if (!list[i] || list[i]->get_destroyed()) list.erase(list.begin() + std::ptrdiff_t(i));
  // 3.
  size_t k = 1;
  for (size_t i = 0; i < list_effects->size(); ++i) {
    Ref<Effect> p = (*list_effects)[i];
    // A particle whose wait runs out here is placed on the next call, not on this one.
    if (p->wait_time > 0) {
      p->wait_time -= elapsed;
      if (p->wait_time < 0) p->wait_time = 0;
    } else if (p->active) {
      p->set_visible(true);
      p->update(elapsed);
      // Once the time is up, a running animation may finish, but the particle is not placed again.
      if (timeup && p->animation && p->animation->get_finished()) {
        p->active = false;
        p->set_visible(false);
        p->animation->stop();
      }
    } else if (!timeup && p != prime_effect) {
      placeParticle(p);
    }
    // k is counted afresh on each call, starting at 1: with four particles, the third inactive one
    // ends the splash. Particles still waiting are inactive too and do not hold it open.
    if (timeup && !p->active) {
      if (k + 1 >= list_effects->size()) {
        // The end destroys the splash and its list: nothing more of it may run.
        _ptr_model->endSplashEffect(std::static_pointer_cast<SplashEffect>(shared_from_this()));
        return;
      }
      ++k;
    }
  }
  // 4.
  curr_time += elapsed;
  // 5.
  if (delay_time != -1 && curr_time > delay_time) {
    // The list and its size are checked on every pass because a hit can have consequences outside
    // this loop. Creatures that died or began dying during the delay are skipped.
    for (size_t i = 0; targets && i < targets->size(); ++i) {
      Ref<CreatureSprite> t = (*targets)[i];
      if (t && t->alive && !t->dying && t != already_hit) t->hitByProjectile(projectile);
    }
    delay_time = -1;
  }
  // 6.
  if (curr_time > max_time) {
    timeup = true;
    // Nothing to wait for: without a single particle the splash ends when its time is up.
    if (list_effects->empty())
      _ptr_model->endSplashEffect(std::static_pointer_cast<SplashEffect>(shared_from_this()));
  }
}

void SplashEffect::placeParticle(const Ref<Effect>& p) {
  const double r = zone->radius, h = _ptr_model->getSquareHeight();
  p->active = true;
  p->set_visible(true);
  p->set_alpha(1);
  p->startAnim(false);
  const double g = draw01();
  if (isCircle) {
    // Squaring the draw pushes particles towards the rim: with radius 2 a draw of 0.5 gives 1.5,
    // not 1. The offset lies on the x axis for now, so the open-centre test can compare x as the
    // distance before the rotation below.
    vector->set((1 - g * g) * r, 0);
    if (leaveCenterOpen && vector->x < OPEN_CENTRE) {
      p->active = false;
      p->set_visible(false);
      if (p->animation) p->animation->stop();
    }
    const double a = draw01() * 2 * std::numbers::pi;
    const double vx = vector->x, vy = vector->y;
    vector->set(vx * std::cos(a) - vy * std::sin(a), vx * std::sin(a) + vy * std::cos(a));
  } else {
    const double u = draw01(), v = draw01();
    vector->set(u * r, v * r);
    // Tested before the signs are flipped, while both offsets are still distances; only a point
    // near the centre on both axes is refused.
    if (leaveCenterOpen && vector->x < OPEN_CENTRE && vector->y < OPEN_CENTRE) {
      p->active = false;
      p->set_visible(false);
    }
    if (draw01() > 0.5) vector->x = -vector->x;
    if (draw01() > 0.5) vector->y = -vector->y;
  }
  double px = splash_origin->x + vector->x, py = splash_origin->y + vector->y;
  // A point off the map is given up. The particle stays inactive, so the next update tries a new
  // one while time remains.
  if (py < 0 || py > _ptr_model->getSquaresTall() || px < 0 || px > _ptr_model->getSquaresWide())
    p->active = false;
  if (!p->active) {
    p->set_visible(false);
    if (p->animation) p->animation->stop();
  }
  px = px * h + _ptr_model->getBattleFieldX();
  py = py * h + _ptr_model->getBattleFieldY() - p->height / 4;
  p->set_x(vellum::core::Num::toInt(px, 0));
  p->set_y(vellum::core::Num::toInt(py, 0));
  if (p->active && p->visible && effect_sound_index) {
    auto it = effect_sound_index->find(p->name.value_or(""));
    // The stored number is the chance of a sound per placement: 0.25 plays about one time in four.
    if (it != effect_sound_index->end() && draw01() < it->second->num) {
      try {
        if (SoundManager::GAME) SoundManager::GAME->playRandomSFX(it->second->str.value_or(""));
      } catch (const vellum::core::Error&) {
        // A sound that cannot play never stops the battle.
      }
    }
  }
}

// Hits use up the projectile's flavours; this refills them when fewer are left than the attack
// has, so 1 left of 3 becomes 3 again. Copies are made so that later hits do not use up the
// attack's own list. With equal numbers nothing changes.
void SplashEffect::checkFixFlavors() {
  if (!projectile || !projectile->attack || !projectile->flavors) return;
  const auto& source = projectile->attack->list_flavors;
  if (!source || source->size() <= projectile->flavors->size()) return;
  projectile->flavors->clear();
  projectile->flavors = std::make_shared<ProjectileSprite::Flavors>();
  for (const auto& f : *source)
    if (f) projectile->flavors->push_back(f->copy());
}

// Releases what setup creates again but keeps zone and model for refurbish. The particle list is
// gone afterwards, so updateEffects must not run again before the next setup.
void SplashEffect::kill() {
  if (list_effects) {
    for (size_t i = list_effects->size(); i-- > 0;) {
      if ((*list_effects)[i]) (*list_effects)[i]->kill();
      list_effects->erase(list_effects->begin() + std::ptrdiff_t(i));
    }
  }
  if (prime_effect) prime_effect->kill();
  prime_effect = nullptr;
  if (effect_sound_index) effect_sound_index->clear();
  list_effects = nullptr;
  vector = nullptr;
  if (projectile) projectile->kill();
  projectile = nullptr;
  // The loop started by updateEffects is stopped by name, so sfx_loop must still hold the name
  // that was played.
  if (!sfx_loop.empty() && SoundManager::GAME) SoundManager::GAME->killSFX(sfx_loop);
  KtObject::kill();
}

void SplashEffect::destroy() {
  // A splash already killed is not killed twice; the checks below release whatever such a splash
  // still holds.
  if (alive) kill();
  KtObject::destroy();
  zone = nullptr;
  list_effects = nullptr;
  _ptr_model = nullptr;
  targets = nullptr;
  if (projectile) projectile->kill();
  projectile = nullptr;
  if (prime_effect) prime_effect->destroy();
  prime_effect = nullptr;
  if (effect_sound_index) effect_sound_index->clear();
  effect_sound_index = nullptr;
  if (hilight) hilight->destroy();
  hilight = nullptr;
  vector = nullptr;
  splash_origin = nullptr;
  owner = nullptr;
  already_hit = nullptr;
  hilight_loc = nullptr;
}

}  // namespace com::corvanta::vexil
