/*
 * Sets up and flies a projectile, either after a target creature or along a fixed direction. setup
 * resets a fresh or pooled sprite and picks the target or the direction vector, then loads the
 * art, which also decides the hit radius. After that updateFromModel moves it by the current
 * speed, and calcPath renews that speed at intervals. When a target is lost, the shot looks for
 * another through the model or falls back to a straight line by way of keepGoing. Hits on a target
 * are handed to the model by forceHit.
 */
#include "vexil/effects/ProjectileSprite.h"

#include <cmath>
#include <numbers>

#include "kite/addons/ui/U.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/editors/AnimationData.h"
#include "kite/editors/EntityGraphics.h"
#include "kite/editors/EntitySkin.h"
#include "kite/util/KtDestroyUtil.h"
#include "vellum/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "vexil/creatures/CreatureAttack.h"
#include "vexil/creatures/CreatureSprite.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/creatures/ICreatureWorld.h"
#include "vexil/creatures/PosPoints.h"
#include "vexil/creatures/ProjectileGraphics.h"
#include "vexil/creatures/Zone.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/SquareScale.h"
#include "vexil/effects/EffectParams.h"
#include "vexil/effects/Factory_Effect.h"
#include "vexil/spells/CreatureAttackFlavor.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::math::KtPoint;
using kite::math::KtVector;
using vellum::core::make;
using vellum::core::Ref;

// Shared by all projectiles and raised with each id, so ids differ even when names repeat.
int32_t ProjectileSprite::ID_COUNT = 0;

namespace {

// A creature that is still alive but already dying does not count as standing.
bool standing(const CreatureSprite& c) { return c.alive && !c.dying; }

bool isPhased(const CreatureSprite& c) {
  // The cast gives null for a creature that is not an enemy, so such a creature is never phased.
  const auto* e = dynamic_cast<const EnemySprite*>(&c);
  return e && e->phasedOut;
}

// KtVector's normalisation on plain numbers: a direction below 1e-7 on both axes gets x = 1.
void normalize(double& x, double& y) {
  // Without this case a zero vector would divide by zero below. Otherwise the length becomes 1:
  // (3, 4) turns into (0.6, 0.8).
  if (std::fabs(x) < KtVector::EPSILON && std::fabs(y) < KtVector::EPSILON) {
    x = 1;
    return;
  }
  const double k = 1 / std::sqrt(x * x + y * y);
  x *= k;
  y *= k;
}

Ref<KtVector> newUnit(double x, double y) {
  normalize(x, y);
  return make<KtVector>(x, y);
}

double squareArtHeight() {
  return OmniData::OMNI && OmniData::OMNI->GRAPHICS ? OmniData::OMNI->GRAPHICS->getHeight("square")
                                                    : 0;
}

bool spriteModeHD() {
  return OmniData::OMNI && OmniData::OMNI->isSpriteModeHD();
}

// The height a projectile is drawn at on squares of `square` pixels, in both styles: its art's
// height (original pixels) at the creatures' whole step. Its hit radius keeps to its size in
// squares.
int32_t drawnPixels(double square, double artHeight) {
  // Art 16 pixels high at a step of 2 is drawn 32 pixels high.
  return Conventions::toInt(artHeight * SquareScale::originalSquareScale(square));
}

}  // namespace

void ProjectileSprite::init() { VEXILEntitySprite::init(0, 0, nullptr); }

void ProjectileSprite::init(const Ref<ICreatureWorld>& model, const Ref<CreatureAttack>& attack_,
                            const vellum::geom::Point& start, const Ref<CreatureSprite>& target_,
                            const PointRef& aim, const std::string& word,
                            const PointRef& targetPoint) {
  init();
  setup(model, attack_, start, target_, aim, word, targetPoint);
}

const Ref<CreatureSprite>& ProjectileSprite::set_target(const Ref<CreatureSprite>& value) {
  target = value;
  return target;
}

void ProjectileSprite::assignID() {
  // A name of "arrow" at count 7 gives "arrow_7"; without a name the id is "_7".
  unique_id = name.value_or("") + "_" + std::to_string(ID_COUNT);
  ++ID_COUNT;
}

// Prepares a pooled projectile with the same setup as a new one, so state that a flight changes
// has to be put back there. The owner is not a parameter and needs its own setOwner call.
void ProjectileSprite::refurbish(const Ref<ICreatureWorld>& model,
                                 const Ref<CreatureAttack>& attack_,
                                 const vellum::geom::Point& start,
                                 const Ref<CreatureSprite>& target_, const PointRef& aim,
                                 const std::string& word, const PointRef& targetPoint) {
  recycled = true;
  reset(0, 0);
  setup(model, attack_, start, target_, aim, word, targetPoint);
}

void ProjectileSprite::setup(const Ref<ICreatureWorld>& model, const Ref<CreatureAttack>& a,
                             const vellum::geom::Point& start, const Ref<CreatureSprite>& target_,
                             const PointRef& aim, const std::string& word,
                             const PointRef& targetPoint) {
  if (!a) throw vellum::core::Error("a projectile needs an attack");
  reset(x, y);
  assignID();
  scale->set(1, 1);
  ptr_model = model;
  clearPierceTargets();
  force_count = 0;
  isPierce = false;
  does_retarget = false;
  pierceTargets = 0;
  pierce_counter = 0;
  // The location must be in place before the slide vector is worked out further down, because that
  // reads it back through get_locX and get_locY.
  currLoc->set(start.x, start.y);
  is_orthogonal = a->is_orthogonal;
  doSplash = false;
  splashAttack = nullptr;
  slide_vector = make<KtVector>(0.0, 0.0);
  last_target_location = make<KtPoint>(0.0, 0.0);
  set_angle(0);
  onKeepGoingHitInstead = a->is_counter;
  chance_hit = a->chance_hit;
  origin_pt = make<KtPoint>(start.x, start.y);
  // -1 means that no distance to the target has been measured yet.
  d2_target = -1;
  if (attack) attack->destroy();
  // The projectile works on its own copy and destroys it with itself, so the attack passed in
  // stays with its holder.
  attack = a->copy();
  name = a->name;
  vector = nullptr;
  // A target comes first, then a target point, then the bare aim. The slide vector remembers the
  // straight line to the target for the case that it is lost. The aim is stored without
  // normalising, so a length other than 1 changes the flight speed.
  if (target_) {
    set_target(target_);
    last_target_location->set(target_->get_locX(), target_->get_locY());
    slide_vector = newUnit(last_target_location->x - get_locX(), last_target_location->y - get_locY());
  } else if (targetPoint) {
    set_target(nullptr);
    vector = newUnit(targetPoint->x - start.x, targetPoint->y - start.y);
  } else {
    set_target(nullptr);
    vector = make<KtVector>(0.0, 0.0);
    if (aim) vector->set(aim->x, aim->y);
  }
  type = a->type.value_or("");
  // A spread shot flies straight even when a target was given. In that case no vector exists yet,
  // so it is taken from the aim.
  if (type == CreatureAttack::SPREAD_PROJECTILE) {
    set_target(nullptr);
    if (!vector) vector = make<KtVector>(aim ? aim->x : 0.0, aim ? aim->y : 0.0);
  } else if (type == CreatureAttack::GUIDED_PROJECTILE) {
    does_retarget = false;
  }
  damage = a->final_damage;
  // The flavours are copied too, so changing them on this projectile leaves the attack's list
  // alone.
  if (!flavors) flavors = std::make_shared<Flavors>();
  flavors->clear();
  if (a->list_flavors)
    for (const auto& f : *a->list_flavors)
      if (f) flavors->push_back(f->copy());
  unit_speed = a->speed;
  range = a->range + 0.5;
  max_range = range * RANGE_MULT;
  isPierce = a->is_pierce;
  if (isPierce) pierceTargets = a->pierce_targets;
  // The graphics have to be set up before the zone, because both ways of loading them set
  // unitRadius, which a new zone takes as its radius.
  if (auto gfx = std::dynamic_pointer_cast<ProjectileGraphics>(a->pjGfx)) {
    if (gfx->useEffect)
      setupEffectGraphics(gfx->name.value_or(""));
    else
      setupProjectileGraphics(gfx);
  }
  if (!zone) {
    zone = make<Zone>();
    zone->shape = std::string(CreatureAttack::SHAPE_CIRCLE);
    zone->set_radius(unitRadius);
  }
  zone->set_centerX(currLoc->x);
  zone->set_centerY(currLoc->y);
  direction_str = word;
  if (!word.empty()) {
    std::shared_ptr<vellum::geom::Point> shift;
    // -1 stands for a word that is no direction: the sprite is then neither turned nor shifted. A
    // known word turns the art and moves the start by the attack's offset for that facing, if it
    // has one.
    double turn = -1;
    const Ref<PosPoints>& pts = a->pos_points;
    if (word == "down") turn = 0, shift = pts ? pts->get_down() : nullptr;
    else if (word == "left") turn = 90, shift = pts ? pts->get_left() : nullptr;
    else if (word == "up") turn = 180, shift = pts ? pts->get_up() : nullptr;
    else if (word == "right") turn = 270, shift = pts ? pts->get_right() : nullptr;
    if (turn >= 0) {
      set_angle(turn);
      if (shift) currLoc->set(currLoc->x + shift->x, currLoc->y + shift->y);
    }
  }
  // The sprite stays hidden until updateFromModel has moved it twice.
  justBorn = true;
  set_visible(false);
  bornCounter = 0;
  if (a->splashProjectile) {
    doSplash = true;
    splashAttack = a->splashDamageAttack;
    // The splash takes a share of the main hit: a damage of 20 with a multiplier of 0.5 gives 10.
    if (splashAttack) splashAttack->final_damage = a->final_damage * a->splash_mult;
  }
  distance_travelled = 0;
}

// Loads an animated effect as the projectile's art. The size in squares comes from the original
// skin in both styles, so switching styles changes the detail and not the hit radius.
void ProjectileSprite::setupEffectGraphics(const std::string& effectName) {
  auto& omni = *Ref<OmniData>(OmniData::OMNI);
  auto& effects = *Ref<Factory_Effect>(omni.factory_effect);
  Ref<EffectParams> params = effects.getEffectParams(effectName);
  if (!params) throw vellum::core::Error("no effect \"" + effectName + "\" for a projectile");
  Ref<kite::editors::EntityGraphics> graphics = effects.getEffectGraphics(params->graphic.value_or(""));
  if (!graphics) throw vellum::core::Error("no graphics for the effect \"" + effectName + "\"");
  // The flight can outlast one run of the animation, so the default one is made to loop.
  if (graphics->animations)
    for (auto& entry : *graphics->animations)
      if (entry.second && entry.second->name == "default") entry.second->looped = true;
  const bool hd = spriteModeHD();
  // The skin name has to be chosen before the graphics are loaded and before get_skin is asked for
  // its height.
  graphics->skinName = hd ? "hd" : "original";
  loadEntityGraphics(graphics);
  if (animation) animation->play(std::string("default"));
  auto skin = graphics->get_skin();
  if (!skin || skin->height <= 0)
    throw vellum::core::Error("the effect \"" + effectName + "\" has no skin \"" + graphics->skinName + "\"");
  const double h = skin->height;
  double ratio = 1;
  if (hd) {
    Ref<kite::editors::EntitySkin> original;
    for (const auto& s : graphics->getSkins())
      if (s && s->name.value_or("") == "original") original = s;
    if (!original || original->height <= 0)
      throw vellum::core::Error("the effect \"" + effectName + "\" has no skin \"original\"");
    ratio = h / original->height;
  }
  // Dividing by ratio brings the height back to original pixels. An HD skin 64 high over an
  // original of 16 has a ratio of 4; with square art 16 high the size is 1 and the radius 0.5. If
  // 48 pixels are to be drawn, the scale is 48 / 64 = 0.75.
  const double size = h / squareArtHeight() / ratio;
  const int32_t pixels =
      drawnPixels(Ref<ICreatureWorld>(ptr_model)->getSquareHeight(), h / ratio);
  scale->set(pixels / h, pixels / h);
  unitRadius = size * 0.5;
}

void ProjectileSprite::setupProjectileGraphics(const Ref<ProjectileGraphics>& record) {
  const bool hd = spriteModeHD();
  const std::string path =
      kite::addons::ui::U::gfx(std::string(hd ? "_hd/" : "_orig/") + "effects/" + record->name.value_or(""));
  int32_t tileW = record->width, tileH = record->height;
  const double square = squareArtHeight();
  if (hd) {
    auto bitmap = vellum::Assets::getBitmapData(path);
    // An HD sheet is read as square frames as high as the image, so the record's width and height
    // do not apply to its cells.
    tileW = tileH = Ref<vellum::display::BitmapData>(bitmap)->height();
  }
  // The record's height is in original pixels and is used in both styles: a height of 8 with
  // square art 16 high gives a size of 0.5 and a radius of 0.25.
  const double size = record->height / square;
  const int32_t pixels =
      drawnPixels(Ref<ICreatureWorld>(ptr_model)->getSquareHeight(), record->height);
  unitRadius = size * 0.5;
  // Checked before the scaling, which divides by tileH.
  if (tileH <= 0 || pixels <= 0)
    throw vellum::core::Error("the projectile sheet \"" + path + "\" has no frame height");
  const std::string id = UU::scaleAndPadTileset(path, 0, tileW, tileH, pixels,
                                                static_cast<double>(pixels) / tileH, pixels, hd, false);
  // With more than one rotation the sheet is loaded as turned views, and the frames setting is not
  // looked at. Otherwise more than one frame makes it an animated sheet.
  if (record->rotations > 1)
    loadRotatedGraphic(id, record->rotations, -1, true, false);
  else
    loadGraphic(id, record->frames > 1, pixels, pixels);
}

void ProjectileSprite::setOwner(const Ref<CreatureSprite>& creature) {
  // forceHit passes owner_type on to the model, so this has to be called for each launch.
  owner = creature;
  // Set from the launcher whether or not there is a target: a pooled projectile keeps the
  // side of its last flight otherwise, and an enemy's shot reused by a defender would strike
  // defenders.
  if (dynamic_cast<EnemySprite*>(creature.get()))
    owner_type = "enemy";
  else if (dynamic_cast<DefenderSprite*>(creature.get()))
    owner_type = "defender";
}

// ---------------------------------------------------------------- the step

void ProjectileSprite::updateFromModel(double dt) {
  // Written as a negation so that a NaN step is turned away along with zero and negative ones.
  if (!(dt > 0) || !alive) return;
  currLoc->set(currLoc->x + speed_x * dt, currLoc->y + speed_y * dt);
  if (zone) {
    zone->set_centerX(currLoc->x);
    zone->set_centerY(currLoc->y);
  }
  // Distance is counted from unit_speed and not from the actual displacement, so a curved path
  // counts at its full length.
  distance_travelled += unit_speed * dt;
  move_time += dt;
  if (move_time > max_move_time) {
    // The remainder is kept so that the intervals do not drift: with a limit of 0.1, a time of
    // 0.12 leaves 0.02.
    move_time -= max_move_time;
    calcPath();
  }
  // Passing max_range does not end the flight by itself; it makes a guided shot seek again or give
  // up guidance. The kill comes from the model's largest dimension on the next line.
  if (distance_travelled >= max_range) onInvalidTarget();
  if (ptr_model && distance_travelled > ptr_model->getMaxSquareDimension()) kill();
  if (justBorn) {
    // The first step finds 0 and leaves the sprite hidden, the second finds 1 and shows it.
    const int32_t before = bornCounter++;
    if (before > 0) {
      bornCounter = 0;
      justBorn = false;
      set_visible(true);
    }
  }
}

// ---------------------------------------------------------------- flight

double ProjectileSprite::degreesOf(double x, double y) {
  // One vector is made on first use and reused, as calcPath may need an angle each time it runs.
  if (!_scratch) _scratch = make<KtVector>(0.0, 0.0);
  _scratch->set(x, y);
  return UU::vectorToRotation(_scratch) * 180 / std::numbers::pi - 90;
}

bool ProjectileSprite::targetValid() const {
  return target && standing(*target) && !isPhased(*target);
}

bool ProjectileSprite::targetPhased() const { return target && isPhased(*target); }

// Having no target counts as invalid too.
bool ProjectileSprite::isTargetInvalid() { return !targetValid(); }

void ProjectileSprite::forceHit() {
  if (ptr_model) ptr_model->forceProjCollision(self<ProjectileSprite>(), target, owner_type);
}

// Renews speed_x and speed_y, and the angle when rotations are baked. With a target it steers for
// the target's last known location, otherwise along vector. Several branches change the state and
// call it again; they end because the target has been dropped and vector set, or does_retarget
// cleared, before the inner call.
void ProjectileSprite::calcPath() {
  if (!alive) return;
  if (get_isGuided() && !targetValid() && checkNeedRetarget()) return;
  std::optional<double> newAngle;
  const bool baked = bakedRotationAngle > 0;
  if (target) {
    if (!targetValid()) {
      if (checkNeedRetarget()) return;
      // This drops the target and makes sure that vector is set. The current pass still steers for
      // the last known location below; the next one follows vector.
      keepGoing();
    } else {
      const double tx = target->get_apparentLocX(), ty = target->get_apparentLocY();
      last_target_location->set(tx, ty);
      const double lx = get_locX(), ly = get_locY();
      if (slide_vector->x == 0 && slide_vector->y == 0) {
        double sx = tx - lx, sy = ty - ly;
        normalize(sx, sy);
        slide_vector->set(sx, sy);
      }
      const double dx = tx - lx, dy = ty - ly;
      // A piercing shot aims once and then flies on in a straight line, so the target is dropped.
      // orthogonalize then falls back on last_target_location, which was stored just above.
      if (isPierce) {
        set_target(nullptr);
        vector = newUnit(dx, dy);
        if (is_orthogonal) {
          if (PointRef p = orthogonalize(make<KtPoint>(dx, dy))) {
            double px = p->x, py = p->y;
            normalize(px, py);
            vector->set(px, py);
          }
        }
        calcPath();
        return;
      }
      const double d2 = dx * dx + dy * dy;
      // d2_target holds the smallest squared distance so far. When the distance stops shrinking
      // the shot has probably flown past, and it hits if the target is within two path intervals.
      // At speed 10 and an interval of 0.1 the reach is 2, so a squared distance going from 1 to
      // 1.5 is a hit. Farther away the chase goes on.
      if (d2_target == -1 || d2_target > d2) {
        d2_target = d2;
      } else {
        const double reach = 2 * max_move_time * unit_speed;
        if (d2 < reach * reach) {
          set_visible(false);
          forceHit();
          return;
        }
      }
    }
    // Towards the last target location.
    double vx = last_target_location->x - get_locX(), vy = last_target_location->y - get_locY();
    if (baked) newAngle = degreesOf(vx, vy);
    // Exactly on the spot there is no direction, and normalize would answer with right, so the old
    // speed is kept.
    if (!(std::fabs(vx) < KtVector::EPSILON && std::fabs(vy) < KtVector::EPSILON)) {
      normalize(vx, vy);
      speed_x = unit_speed * vx;
      speed_y = unit_speed * vy;
    }
  } else {
    if (!vector) {
      // With neither target nor vector the present speed gives the heading, and a speed of zero
      // becomes a flight to the right.
      vector = newUnit(speed_x, speed_y);
      if (baked) set_angle(degreesOf(vector->x, vector->y));
      calcPath();
      return;
    }
    if (baked) newAngle = degreesOf(vector->x, vector->y);
    speed_x = unit_speed * vector->x;
    speed_y = unit_speed * vector->y;
  }
  if (newAngle) set_angle(*newAngle);
}

// Gives up the target and carries on in a straight line. A counter attack whose target is still
// valid strikes it instead. A valid target hands over the slide vector as the heading; with an
// invalid one an existing vector stays as it is.
void ProjectileSprite::keepGoing() {
  if (onKeepGoingHitInstead && targetValid()) {
    forceHit();
    return;
  }
  if (isTargetInvalid()) set_target(nullptr);
  if (target) {
    if (!vector) vector = make<KtVector>(0.0, 0.0);
    double sx = slide_vector ? slide_vector->x : 0, sy = slide_vector ? slide_vector->y : 0;
    normalize(sx, sy);
    vector->set(sx, sy);
    set_target(nullptr);
  } else if (!vector) {
    vector = newUnit(slide_vector ? slide_vector->x : 0, slide_vector ? slide_vector->y : 0);
  }
  // A heading at least three times longer on one axis is snapped to that axis: (0.96, 0.28)
  // becomes (0.99, 0.01), while (0.8, 0.6) stays. When the shorter side is 0 the quotient is
  // infinite and passes the test.
  if (isPierce && is_orthogonal) {
    const double ax = std::fabs(vector->x), ay = std::fabs(vector->y);
    if (ax > ay && ax / ay >= 3)
      vector->set(vector->x < 0 ? -0.99 : 0.99, 0.01);
    else if (ax < ay && ay / ax >= 3)
      vector->set(0.01, vector->y < 0 ? -0.99 : 0.99);
  }
  // A zero direction (no target, point or aim) counts as pointing right.
  const bool zero = vector->x == 0 && vector->y == 0;
  set_angle(zero ? 270 : degreesOf(vector->x, vector->y));
  // The closest distance belonged to the old target and would mislead the fly-past test for a new
  // one.
  d2_target = -1;
}

// Decides what a shot does once its target or its range is used up. A retargeting shot strikes a
// valid target or looks for a new one; without success, a guided shot becomes unguided. That
// change of type also stops the last branch from running again, although updateFromModel calls
// this on each step beyond max_range.
void ProjectileSprite::onInvalidTarget() {
  if (does_retarget) {
    if (type == CreatureAttack::GUIDED_PROJECTILE && targetValid()) {
      // Forced hits are limited. The call that brings the count to MAX_FORCE drops the target, and
      // the inner call then goes on to search for a new one.
      ++force_count;
      if (force_count < MAX_FORCE) {
        forceHit();
      } else {
        set_target(nullptr);
        onInvalidTarget();
      }
    } else if (!findNewTarget()) {
      does_retarget = false;
      if (type == CreatureAttack::GUIDED_PROJECTILE) {
        type = CreatureAttack::UNGUIDED_PROJECTILE;
        keepGoing();
      }
    }
    calcPath();
  } else if (type == CreatureAttack::GUIDED_PROJECTILE) {
    type = CreatureAttack::UNGUIDED_PROJECTILE;
    keepGoing();
  }
}

// True tells calcPath to stop, since the search has taken over this pass.
bool ProjectileSprite::checkNeedRetarget() {
  if (!does_retarget) return false;
  if (!findNewTarget()) {
    // Cleared before calcPath runs again, or the two would call each other without end.
    does_retarget = false;
    keepGoing();
    calcPath();
  }
  return true;
}

bool ProjectileSprite::findNewTarget() {
  return ptr_model && ptr_model->retargetProjectile(self<ProjectileSprite>());
}

// The new target must not be null, as its location is read at once. The slide vector is renewed
// first so that a later loss of this target continues along the new line.
void ProjectileSprite::retarget(const Ref<CreatureSprite>& enemy) {
  set_target(enemy);
  double sx = enemy->get_locX() - get_locX(), sy = enemy->get_locY() - get_locY();
  normalize(sx, sy);
  if (!slide_vector) slide_vector = make<KtVector>(0.0, 0.0);
  slide_vector->set(sx, sy);
  calcPath();
}

// Straightens a direction when shooter and target are nearly in line, changing p itself. For p (5,
// 0.4) with the shooter at y 2 and the target at y 2.4, the gap is under 1 and p becomes (1, 0); a
// gap of 3 would leave it alone. The result is null when the shooter's or the target's place is
// unknown.
ProjectileSprite::PointRef ProjectileSprite::orthogonalize(const PointRef& p) {
  double ax, ay, bx, by;
  if (owner) {
    ax = owner->get_locX(), ay = owner->get_locY();
  } else if (origin_pt) {
    ax = origin_pt->x, ay = origin_pt->y;
  } else {
    return nullptr;
  }
  if (target) {
    bx = target->get_locX(), by = target->get_locY();
  } else if (last_target_location) {
    bx = last_target_location->x, by = last_target_location->y;
  } else {
    return nullptr;
  }
  if (std::fabs(p->x) > std::fabs(p->y)) {
    if (std::fabs(ay - by) < 1) p->set(p->x > 0 ? 1 : p->x < 0 ? -1 : p->x, 0);
  } else {
    if (std::fabs(ax - bx) < 1) p->set(0, p->y > 0 ? 1 : p->y < 0 ? -1 : p->y);
  }
  return p;
}

double ProjectileSprite::safeAngleDist(double a, double b) {
  while (a > 360) a -= 360;
  while (b > 360) b -= 360;
  while (a < -360) a += 360;
  while (b < -360) b += 360;
  // The shorter way round is taken: 350 and 10 differ by 340, which becomes 20.
  double d = std::fabs(a - b);
  if (d > 180) d = 360 - d;
  return d;
}

// ---------------------------------------------------------------- pierce bookkeeping

bool ProjectileSprite::checkAlreadyPierced(const CreatureSprite* creature) const {
  // An expired entry locks to null, so without this check a null creature would match it and count
  // as pierced.
  if (!creature) return false;
  for (const auto& weak : _pierceImmune)
    if (weak.lock().get() == creature) return true;
  return false;
}

void ProjectileSprite::addPierceTargetImmune(const Ref<CreatureSprite>& creature) {
  if (!creature || checkAlreadyPierced(creature.get())) return;
  // The list holds weak references, so remembering a creature does not keep it in memory.
  _pierceImmune.push_back(creature);
}

// The zone and the attack copy belong to the projectile and are destroyed. The target, owner,
// model and splash attack are just let go.
void ProjectileSprite::destroy() {
  VEXILEntitySprite::destroy();
  kite::util::KtDestroyUtil::destroy(zone);
  zone = nullptr;
  set_target(nullptr);
  last_target_location = nullptr;
  vector = nullptr;
  slide_vector = nullptr;
  owner = nullptr;
  _pierceImmune.clear();
  if (flavors) flavors->clear();
  flavors = nullptr;
  if (attack) attack->destroy();
  attack = nullptr;
  splashAttack = nullptr;
  ptr_model = nullptr;
  origin_pt = nullptr;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::ProjectileSprite, "com.corvanta.vexil.ProjectileSprite",
                    com::corvanta::vexil::VEXILEntitySprite) {
  c.constructor();
}
