/*
 * Carries a creature through its life: set-up, hits and healing, statuses, effects, health bar and
 * death. Attacks arrive through the hitBy methods, pass resolveAttack and takeDamage, and end in
 * setHP, which starts the death at zero. Statuses live in list_status; the fix methods recompute
 * each multiplier from that list, so the list must change before they run. The world steps the
 * creature through updateFromModel and updateFromModelEvenIfDying, while draw only places and
 * paints what those steps left. Creatures are pooled, so setupCreature clears what an earlier life
 * left.
 */
#include "vexil/creatures/CreatureSprite.h"
#include "vexil/creatures/GameTexts.h"
#include "vexil/effects/ProjectileSprite.h"

#include <algorithm>
#include <cmath>

#include "kite/KtG.h"
#include "kite/addons/ui/U.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/math/KtRandom.h"
#include "kite/math/KtRect.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "vexil/creatures/CreatureAttack.h"
#include "vexil/creatures/CreatureParams.h"
#include "vexil/creatures/CreatureShadow.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/creatures/ICreatureWorld.h"
#include "vexil/creatures/Zone.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/OmniData.h"
#include "vexil/effects/Effect.h"
#include "vexil/effects/Factory_Effect.h"
#include "vexil/enums/DamageSignal.h"
#include "vexil/spells/CreatureAttackFlavor.h"
#include "vexil/spells/CreatureStats.h"
#include "vexil/spells/DOTControl.h"
#include "vexil/spells/DamageData.h"
#include "vexil/spells/Flavor.h"
#include "vexil/spells/Formula.h"
#include "vexil/spells/StatusEffect.h"
#include "vexil/spells/Thorns.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/GameClock.h"
#include "vexil/util/SoundManager.h"

namespace com::corvanta::vexil {

using kite::KtSprite;
using kite::math::KtPoint;
using vellum::core::make;
using vellum::core::Ref;

int32_t CreatureSprite::ID_COUNT = 0;
double CreatureSprite::mult_fix_speed = 1.0;

// EnemySprite counts its own creatures, so its counter goes back to zero together with this one.
void CreatureSprite::resetStatics() {
  ID_COUNT = 0;
  EnemySprite::ID_COUNT = 0;
  mult_fix_speed = 1.0;
}

namespace {
// The constant exists to make the registration run while statics are initialised; the reset itself
// is then called by KtG.
const bool staticsReset = kite::KtG::addStartReset(&CreatureSprite::resetStatics);

using enums::DamageSignal;

double roll() {
  return kite::KtG::random->float_();
}

bool hasFlavor(const std::shared_ptr<CreatureSprite::Flavors>& flavors, const std::string& name) {
  if (!flavors) return false;
  for (const auto& f : *flavors)
    if (f && f->flavor == name) return true;
  return false;
}

// updateStatus turns these names into damage over time, and applyStatusEffect gives them a common
// sound. A name added here gets both.
bool isPoison(const std::string& s) {
  return s == "poison" || s == "ever_poison" || s == "toxic" || s == "ever_toxic";
}

// Being listed here makes a status exclusive with the others through updateFBStatus. Its strength
// comes from fixSpeed or fixDamageMult, so a new name needs an entry there too.
bool isFb(const std::string& s) {
  return s == "fb_happy" || s == "fb_lol" || s == "fb_bored" || s == "fb_sad" ||
         s == "fb_existential" || s == "fb_omg";
}

// An empty name means silence, which lets callers pass an optional sound straight through.
void playSound(const std::string& name) {
  if (!name.empty() && SoundManager::GAME) SoundManager::GAME->playSFX(name);
}

// Kills every present member, in order.
void killMembers(CreatureSprite::EffectGroup& group) {
  if (!group._sprites) return;
  for (size_t i = 0; i < group._sprites->size(); ++i) {
    const Ref<KtSprite>& m = (*group._sprites)[i];
    if (m) m->kill();
  }
}
}  // namespace

// The world is held weakly, so it may be gone, or be present without a battlefield. Both cases
// give null, and callers then leave out shadows, bars and effects.
Ref<ICreatureWorld> CreatureSprite::onField() {
  auto model = _model.lock();
  return model && model->hasBattlefield() ? model : nullptr;
}

void CreatureSprite::init(double x_, double y_, const Ref<kite::editors::EntityGraphics>& graphics,
                          const Ref<ICreatureWorld>& model) {
  (void)staticsReset;
  VEXILEntitySprite::init(x_, y_, graphics);
  _model = model;
  // The status list and both effect layers are made once here and live until destroy; later
  // methods use list_status without checking it, so init must come first.
  list_status = std::make_shared<Statuses>();
  effectPoint = make<KtPoint>(0.0, 0.0);
  effectGroup = make<EffectGroup>(0.0, 0.0);
  effectGroup_back = make<EffectGroup>(0.0, 0.0);
  dmgData = make<DamageData>();
}

// ---- overrides

void CreatureSprite::destroy() {
  // The attacks, thorns, zone, points and sprites are destroyed along with the creature. The stat
  // block is only let go, because setupCreature took it by reference from the parameters or from
  // its caller.
  VEXILEntitySprite::destroy();
  _model.reset();
  if (zone) zone->destroy();
  zone = nullptr;
  _types = nullptr;
  _facings = nullptr;
  cStats = nullptr;
  if (thorns)
    for (const auto& t : *thorns)
      if (t) t->destroy();
  thorns = nullptr;
  targeters = nullptr;
  dmgData = nullptr;
  creatureWhoHitMe.reset();
  creatureWhoHitMeMelee.reset();
  cooling_attack = nullptr;
  curr_attack = nullptr;
  clearPendingHits();
  if (effectPoint) effectPoint->destroy();
  effectPoint = nullptr;
  if (effectOffsets)
    for (auto& [key, point] : *effectOffsets)
      if (point) point->destroy();
  effectOffsets = nullptr;
  if (effectGroup) effectGroup->destroy();
  if (effectGroup_back) effectGroup_back->destroy();
  effectGroup = effectGroup_back = nullptr;
  if (list_attacks)
    for (const auto& a : *list_attacks)
      if (a) a->destroy();
  list_attacks = nullptr;
  if (list_status) list_status->clear();
  list_status = nullptr;
  if (creatureShadow) creatureShadow->destroy();
  creatureShadow = nullptr;
  for (Ref<KtSprite>* s : {&shadow, &hp_sprite, &hp_sprite_bkg, &hp_black}) {
    if (*s) (*s)->destroy();
    *s = nullptr;
  }
  shadowOffset = nullptr;
  if (dotControl) dotControl->destroy();
  dotControl = nullptr;
}

void CreatureSprite::kill() {
  // The layers are missing once destroy has run, so a late kill passes over them. The effects are
  // killed while the layers still list them, since after clear there would be no way to reach
  // them.
  if (effectGroup) {
    killMembers(*effectGroup);
    killMembers(*effectGroup_back);
    effectGroup->clear();
    effectGroup_back->clear();
  }
  clearStatuses();
  clearPendingHits();
  // Comes before the base kill and takes the shadow off the world's register as well as off the
  // screen.
  killShadow();
  VEXILEntitySprite::kill();
}

void CreatureSprite::update(double elapsed) {
  // The screen's frame advances only the base sprite. Health, statuses and effects move on the
  // world's step, so they follow the battle's own time.
  VEXILEntitySprite::update(elapsed);
}

void CreatureSprite::draw() {
  // Bar and layers are moved here, once for each drawn frame, however many world steps ran in
  // between. The back layer is then painted first, the body and bar over it and the front layer
  // last.
  present();
  effectGroup_back->draw();
  if (!dying || renderOnDeath) {
    if (show_body) VEXILEntitySprite::draw();
    drawHPBar();
  }
  // While the creature appears, the front layer takes on its alpha and blend, so effects fade in
  // with the body.
  if (spawning) {
    effectGroup->set_alpha(alpha);
    effectGroup->set_blend(blend);
  }
  effectGroup->draw();
}

// Clears the flags of the last life and the mirroring. Stats, graphics and multipliers are not
// touched; those belong to setupCreature.
void CreatureSprite::reset(double x_, double y_) {
  VEXILEntitySprite::reset(x_, y_);
  dying = justDied = wounded = false;
  show_body = true;
  set_visible(true);
  isChilled = isFrozen = isDevoured = isFrenzied = false;
  isFading = endFadeNextFrame = force_phased = false;
  criticalHit = inspiredHit = false;
  armorPierceAmount = defensePierceAmount = 0;
  set_flipX(false);
  set_flipY(false);
  _facingHorizontalMult = 1;
  _facingVerticalMult = 1;
}

void CreatureSprite::updateAnimation(double elapsed) {
  // anim_mult scales the time given to the animation: at 0.5 a step of 0.1 seconds moves it by
  // 0.05, and at 0, as under a stun, the picture stands still.
  vexilUpdateAnimation(elapsed * anim_mult);
  // The step may leave a different frame in place, so the crop is written again to whichever one
  // is current.
  if (cropFlag && _frame && _frame->frame) _frame->frame->height = baseHeight - cropPixels;
}

void CreatureSprite::updateColorTransform() {
  auto& t = colorTransform;
  // Full alpha, white and no offset leave a picture unchanged, so the transform is switched off
  // instead of being applied with neutral values. The sprite is still marked dirty to lose its
  // former tint.
  if (alpha == 1 && (color & 0xFFFFFFu) == 0xFFFFFFu && colorOffset == 0) {
    t.redMultiplier = t.greenMultiplier = t.blueMultiplier = t.alphaMultiplier = 1;
    t.redOffset = t.greenOffset = t.blueOffset = t.alphaOffset = 0;
    useColorTransform = false;
    dirty = true;
    return;
  }
  // Each colour byte becomes a factor from 0 to 1, so 0xFF8000 gives red 1, green about 0.5 and
  // blue 0.
  t.redMultiplier = ((color >> 16) & 0xFF) / 255.0;
  t.greenMultiplier = ((color >> 8) & 0xFF) / 255.0;
  t.blueMultiplier = (color & 0xFF) / 255.0;
  t.redOffset = (colorOffset >> 16) & 0xFF;
  t.greenOffset = (colorOffset >> 8) & 0xFF;
  t.blueOffset = colorOffset & 0xFF;
  t.alphaMultiplier = alpha;
  useColorTransform = true;
  dirty = true;
}

void CreatureSprite::setColorTransform(double rm, double gm, double bm, double am, int32_t ro,
                                       int32_t go, int32_t bo, int32_t ao) {
  VEXILEntitySprite::setColorTransform(rm, gm, bm, am, ro, go, bo, ao);
  // An offset has to fit one byte of the packed colour, so -20 becomes 0 and 300 becomes 255
  // before the three are joined.
  auto c = [](int32_t v) { return uint32_t(std::clamp(v, 0, 255)); };
  set_colorOffset(c(ro) << 16 | c(go) << 8 | c(bo));
  useColorTransform = alpha != 1 || (color & 0xFFFFFFu) != 0xFFFFFFu || colorOffset != 0 ||
                      ro != 0 || go != 0 || bo != 0 || ao != 0;
  dirty = true;
}

// ---- in slot order

double CreatureSprite::get_apparentLocX() {
  // currLoc is where the creature stands in the grid's terms; the walk offset adds the part of a
  // step it has visibly made.
  return currLoc->x + walkOffsetX;
}

double CreatureSprite::get_apparentLocY() {
  return currLoc->y + walkOffsetY;
}

bool CreatureSprite::checkHasType(const std::string& type) {
  // The types exist from setupCreature on; asking earlier is an error and does not simply mean
  // "no".
  if (!_types) throw vellum::core::NullReferenceError();
  return std::find(_types->begin(), _types->end(), type) != _types->end();
}

bool CreatureSprite::checkImmune(const std::string& flavor) {
  if (!get_hasImmunities()) return false;
  // Immunity to "stun" also covers "single_stun", but not the other way round.
  for (const std::string& name : *cStats->immune)
    if (name == flavor || (name == "stun" && flavor == "single_stun")) return true;
  return flavor == "single_stun" && singleStunnedAlready;
}

FlavorInteraction CreatureSprite::checkVsStrongs(double damage,
                                                 const std::shared_ptr<Flavors>& flavors,
                                                 bool applyArmor) {
  FlavorInteraction r(std::string(), "none", damage);
  if (flavors) {
    for (const auto& a : *flavors) {
      FlavorInteraction s = checkStrongs(a, damage);
      r.amount = s.amount;
      // One flavour leaves its own name on the result, and two or more leave "multiple".
      if (r.flavor.value_or("").empty())
        r.flavor = s.flavor;
      else
        r.flavor = "multiple";
    }
  }
  if (applyArmor && cStats) {
    // The share taken by armour comes off before the flat part: 20 damage against armor_mult 0.25
    // and armor_abs 3 gives 0.75 * 20 - 3 = 12.
    r.amount = (1 - cStats->armor_mult) * r.amount;
    r.amount -= cStats->armor_abs;
  }
  return r;
}

int32_t CreatureSprite::countSweetSpots(const std::shared_ptr<SweetSpots>& list) {
  if (!list) return 0;
  return static_cast<int32_t>(
      std::count_if(list->begin(), list->end(), [](const auto& s) { return s != nullptr; }));
}

void CreatureSprite::clearStatuses() {
  // The multipliers are reset by hand because the entries are dropped without removeStatusEffect,
  // which would otherwise recompute them one by one.
  mult_attack = mult_damage = mult_attack_speed = mult_walk_speed = anim_mult = 1;
  dark_dodge = 0;
  while (list_status && !list_status->empty()) list_status->pop_back();
}

Ref<StatusEffect> CreatureSprite::applyStatus(const std::string& s, double a, double t, double b) {
  // Light takes hold only on a creature of the dark type or with some dark dodge; for others
  // nothing is recorded.
  if (s == "light" && !(checkHasType("dark") || dark_dodge > 0)) return nullptr;
  if (s == "frenzy") isFrenzied = true;
  if (s == "phased") force_phased = true;
  // These names act within a hit and do not last, so they leave no entry.
  if (s == "de_invincible" || s == "delay_damage" || s == "armor_ignore") return nullptr;
  if (s == "inspire") {
    // Enemies cannot be inspired, and the flag is kept for defenders only.
    if (dynamic_cast<EnemySprite*>(this)) return nullptr;
    if (dynamic_cast<DefenderSprite*>(this)) isInspired = true;
  }
  // By index: the take-hold below may remove entries.
  for (size_t i = 0; i < list_status->size(); ++i) {
    const Ref<StatusEffect> e = (*list_status)[i];
    if (e->type != s) continue;
    const double left = e->time - e->curr_time;
    // A time of -1 means without end. If either side has it, the joined entry has it too and keeps
    // the larger of both amounts.
    if (e->time == -1 || t == -1) {
      a = std::max(a, e->amount);
      b = std::max(b, e->amount2);
      t = -1;
    } else {
      if (a == 0 && e->amount == 0) {
        t = t + left;
      } else if (a > e->amount) {
        t = t + left * e->amount / a;
      } else {
        // A weaker repeat lengthens the entry by its own time scaled to the stronger amount: 5
        // seconds at amount 4, repeated for 4 seconds at amount 2, become 5 + 4 * 2 / 4 = 7
        // seconds at 4.
        t = e->time + t * a / e->amount;
        a = e->amount;
      }
      if (b != 0 && e->amount2 != 0) {
        if (b > e->amount2) {
          t = t + left * e->amount2 / b;
        } else {
          t = e->time + t * b / e->amount2;
          b = e->amount2;
        }
      }
    }
    // The entry is changed before applyStatusEffect runs, because the fix methods it calls read
    // the amounts from the list. One entry is kept for each type, so the search ends here.
    e->amount = a;
    e->amount2 = b;
    e->time = t;
    applyStatusEffect(s, a, b);
    return e;
  }
  auto e = make<StatusEffect>(t, a, s, 0.0, b);
  // The entry goes in before it takes effect, since fixSpeed and its like count only what the list
  // holds. The effect is shown after that, when isFrozen and isChilled are already right for
  // choosing the tint.
  list_status->push_back(e);
  applyStatusEffect(s, a, b);
  showEffect(s, true);
  statusChanged();
  return e;
}

void CreatureSprite::statusChanged() {
  auto model = _model.lock();
  if (model && model->signalUI)
    model->signalUI->dispatch("status_change", vellum::core::Dynamic(self<CreatureSprite>()));
}

void CreatureSprite::assignID() {
  // The first creature after a reset is "creature_0". The counter wraps at the top of its range
  // instead of overflowing.
  unique_id = "creature_" + Conventions::print(ID_COUNT);
  ID_COUNT = vellum::core::Num::wrapAdd(ID_COUNT, 1);
}

double CreatureSprite::applyFlavor(const Ref<CreatureAttackFlavor>& f, double d) {
  // applyFlavorSub returns the damage and, through a member flag, whether the flavour may leave a
  // status. Any nested use of it would overwrite that flag, so it is read straight afterwards.
  d = applyFlavorSub(f, d);
  // A time of 0 leaves no status, a positive time one that ends, and -1 or less is also let
  // through as a status.
  if (_applyFlavorSubApplyStatus && (f->time > 0 || f->time <= -1))
    applyStatus(f->flavor, f->amount, f->time);
  return d;
}

double CreatureSprite::applyFlavorSub(const Ref<CreatureAttackFlavor>& f, double d) {
  // The flag starts out false and is set only at the end, so an immune creature and the flavours
  // handled here leave no status behind.
  _applyFlavorSubApplyStatus = false;
  if (checkImmune(f->flavor)) return d;
  const std::string& s = f->flavor;
  if (s == "critical") {
    criticalHit = true;
    return d * f->amount;
  }
  if (s == "devour" || s == "auto_kill") {
    // With 100 hp and an amount of 0.2, a creature at 18 health is under the limit of 20 and is
    // taken whole: the returned damage is its entire health. At 21 health the hit goes on
    // unchanged.
    if (health <= f->amount * cStats->hp) {
      isDevoured = true;
      return health;
    }
    return d;
  }
  if (s == "reduce_health") {
    // Takes a share of the present health but leaves at least 1: at 10 health, 0.5 takes 5, while
    // 0.95 would leave only 0.5 and so takes 9.
    const double x = f->amount * health;
    return health - x < 1 ? health - 1 : x;
  }
  if (s == "max_damage") return cStats->hp;
  _applyFlavorSubApplyStatus = true;
  return d;
}

void CreatureSprite::applyStatusEffect(const std::string& s, double a, double) {
  // The immunity is tested again here, because statuses also arrive through applyStatus directly,
  // without passing applyFlavorSub.
  if (checkImmune(s)) return;
  if (s == "light") {
    playSound("light");
    isLit = true;
    // Light drives out the dark. The status is called "dark" but its picture "dark_smoke", so the
    // picture's name is given separately.
    removeStatusEffect("dark", "", "dark_smoke");
  } else if (s == "frenzy" || s == "dark_frenzy" || s == "slow") {
    fixSpeed();
  } else if (s == "inspire") {
    mult_attack = a;
  } else if (s == "bleed" || s == "ever_bleed") {
    fixDamageMult();
  } else if (s == "chill" || s == "freeze") {
    // Putting out a fire makes the steam sound, and the cold's own sound is played only if there
    // was no fire to put out.
    if (!removeFireEffects("steam")) playSound(s);
    (s == "chill" ? isChilled : isFrozen) = true;
    fixSpeed();
  } else if (s == "stun" || s == "single_stun") {
    playSound("stun");
    fixSpeed();
    if (s == "single_stun") singleStunnedAlready = true;
  } else if (s == "disease") {
    playSound("poison");
    fixRegeneration();
  } else if (isPoison(s)) {
    playSound("poison");
  } else if (s == "burn") {
    removeIceEffects("steam");
  } else if (s == "blinded") {
    // An amount of 0.3 leaves a 0.7 chance to hit.
    chanceHit = 1 - a;
  } else if (s == "confused") {
    playSound("confused");
    isConfused = true;
  } else if (isFb(s)) {
    fixSpeed();
    if (s == "fb_existential" || s == "fb_omg") fixDamageMult();
    // Clears out the status of this family held before, so only one counts at a time.
    updateFBStatus(s);
  } else if (s == "anonymous") {
    isAnonymous = true;
    fixDodge();
  } else if (s == "troll") {
    updateFBStatus("troll");
    fixDodge();
  }
  hasAnyStatus = true;
}

void CreatureSprite::updateStatus(double dt) {
  // Each entry present now, once: when the visited entry goes, the next moves into its place;
  // entries added meanwhile wait for the next step. By index, so a step allocates nothing.
  size_t remaining = list_status->size();
  size_t i = 0;
  while (remaining > 0 && i < list_status->size()) {
    const Ref<StatusEffect> e = (*list_status)[i];
    --remaining;
    if (isPoison(e->type) || e->type == "burn") {
      // A positive amount under 1 is raised to 1 a second, so 0.4 works as 1, while an amount of
      // 2.5 is used as it is.
      const double rate = e->amount > 0 && e->amount < 1 ? 1 : e->amount;
      takeDOT(rate, e->type == "burn" ? DamageSignal::DOT_2 : DamageSignal::DOT_1, true, false,
              dt);
    }
    e->curr_time += dt;
    if (e->curr_time >= e->time && e->time != -1) {
      removeStatusEffect(e->type);
      statusChanged();
    }
    // The index advances only if the visited entry is still in its place; otherwise its successor
    // has moved there and is due next.
    if (i < list_status->size() && (*list_status)[i] == e) ++i;
  }
}

bool CreatureSprite::removeStatusEffect(const std::string& s, const std::string& sound,
                                        const std::string& visual) {
  const std::string& shown = visual.empty() ? s : visual;
  if (effectGroup && effectGroup->_sprites) {
    // Matching effects in the front layer are stopped and made inactive but not removed here;
    // updateEffectGroup kills inactive members on its next pass.
    for (size_t i = 0; i < effectGroup->_sprites->size(); ++i) {
      auto effect = std::dynamic_pointer_cast<Effect>((*effectGroup->_sprites)[i]);
      if (!effect || effect->name != shown) continue;
      if (effect->animation) effect->animation->stop();
      effect->active = false;
    }
  }
  bool found = false;
  // One entry is removed, which is enough because applyStatus joins repeats of a type. It has to
  // be gone before the fix methods below recompute their values.
  for (size_t i = 0; i < list_status->size(); ++i) {
    if ((*list_status)[i]->type != s) continue;
    list_status->erase(list_status->begin() + static_cast<std::ptrdiff_t>(i));
    found = true;
    break;
  }
  if (s == "light") {
    isLit = false;
    // A creature of the dark type falls back into the dark as soon as the light ends, with no time
    // limit.
    if (checkHasType("dark")) applyStatus("dark", 0.75, -1);
  } else if (s == "frenzy" || s == "dark_frenzy") {
    fixSpeed();
    isFrenzied = false;
  } else if (s == "phased") {
    force_phased = false;
  } else if (s == "inspire") {
    mult_attack = 1;
    isInspired = false;
  } else if (s == "bleed" || s == "ever_bleed") {
    fixDamageMult();
  } else if (s == "chill" || s == "freeze") {
    fixSpeed();
    (s == "chill" ? isChilled : isFrozen) = false;
    // The flag is cleared first, because fixTint checks isFrozen to decide whether a remaining
    // chill may show its colour.
    fixTint();
  } else if (s == "slow" || s == "stun" || s == "single_stun") {
    fixSpeed();
  } else if (s == "disease") {
    fixRegeneration();
  } else if (s == "confused") {
    isConfused = false;
  } else if (isFb(s)) {
    fixSpeed();
    if (s == "fb_existential" || s == "fb_omg") fixDamageMult();
    clearFBStatus();
  } else if (s == "anonymous") {
    isAnonymous = false;
    fixDodge();
  } else if (s == "troll") {
    fixDodge();
  }
  hasAnyStatus = !list_status->empty();
  // The sound is for a status that was really there; asking to remove an absent one is silent and
  // returns false.
  if (found) playSound(sound);
  return found;
}

double CreatureSprite::cropHeight(double fraction) {
  fraction = std::clamp(fraction, 0.0, 1.0);
  cropFlag = fraction > 0;
  // A fraction of 0.25 on a height of 40 hides 10 pixels. Values outside 0 to 1 are brought to the
  // nearer end, so the crop cannot exceed the sprite's height.
  const int32_t pixels = Conventions::toInt(fraction * get_height());
  if (pixels != cropPixels) dirty = true;
  cropPixels = pixels;
  applyCrop();
  return _frame && _frame->frame ? _frame->frame->height : 0;
}

void CreatureSprite::applyCrop() {
  // Both values are worked out from the uncropped base and not from the current ones, so repeated
  // calls do not add up. Lowering the offset by the cropped pixels moves the shorter picture down,
  // which keeps its lower edge in place.
  if (_frame && _frame->frame) _frame->frame->height = baseHeight - cropPixels;
  offset->y = baseOffsetY - cropPixels;
}

double CreatureSprite::get_maxHealth() {
  return cStats ? cStats->hp : 0;
}

double CreatureSprite::get_croppedHeight() {
  return static_cast<double>(baseHeight - cropPixels);
}

double CreatureSprite::getExtraMultiHealth() {
  return 0;
}

void CreatureSprite::targetedBy(const Ref<CreatureSprite>& creature) {
  // The list is made when first needed and holds weak references, so aiming at a creature does not
  // keep the attacker alive. A creature is entered once.
  if (!targeters) targeters = std::make_shared<std::vector<vellum::core::WeakRef<CreatureSprite>>>();
  for (const auto& t : *targeters)
    if (t.lock() == creature) return;
  targeters->push_back(creature);
}

bool CreatureSprite::get_hasStrongs() {
  return cStats && cStats->strongs && !cStats->strongs->empty();
}

bool CreatureSprite::get_hasImmunities() {
  return cStats && cStats->immune && !cStats->immune->empty();
}

bool CreatureSprite::get_hasWeaks() {
  return cStats && cStats->weaks && !cStats->weaks->empty();
}

void CreatureSprite::getHealed(double amount, const std::shared_ptr<Flavors>& flavors, bool minor,
                               bool show) {
  // Strengths apply to healing as well, but armour does not, hence the false.
  amount = checkVsStrongs(amount, flavors, false).amount;
  if (flavors)
    for (const auto& f : *flavors)
      if (!isBadFlavor(f)) amount = applyFlavor(f, amount);
  // Read before the health changes, since setHP clears wounded when the creature is full again.
  // Without this, the heal that completes the health would show nothing.
  const bool wasWounded = wounded;
  giveHP(amount);
  if (amount > 0 && wasWounded) {
    if (show) showEffect(std::string("heal_") + (minor ? "minor" : "major"));
    signal(DamageSignal::HEAL, amount);
  }
}

void CreatureSprite::signal(int32_t kind, double amount) {
  // A creature no battle model holds (the factories' own, a preview) shows no numbers.
  auto model = _model.lock();
  if (model) model->emitDamage(kind, amount, this);
}

Ref<StatusEffect> CreatureSprite::getStatus(const std::string& name, bool includeArmor,
                                            double context) {
  // Returns a copy, so a caller cannot change the time or amount of the running status through it.
  for (const auto& s : *list_status)
    if (s && s->type == name) return s->copy();
  if (includeArmor && (name == "armor_break" || name == "armor_pierce")) {
    // Where no such status runs, the creature's remaining armour can be reported in the form of a
    // status, under the name "armor".
    const double v = cStats->contextualizeArmor(context);
    if (v > 0) return make<StatusEffect>(1.0, v, std::string("armor"), 1.0, 0.0);
  }
  return nullptr;
}

const std::shared_ptr<CreatureSprite::Statuses>& CreatureSprite::getStatusEffectsUnsafe() {
  // This is the live list and not a copy: changing it bypasses the multipliers, and after destroy
  // it is null.
  return list_status;
}

std::vector<std::string> CreatureSprite::getStatuses() {
  std::vector<std::string> names;
  if (list_status)
    for (const auto& s : *list_status)
      if (s) names.push_back(s->type);
  return names;
}

void CreatureSprite::giveHP(double amount) {
  setHP(health + amount);
  if (health > cStats->hp) health = cStats->hp;
}

bool CreatureSprite::hasStatus(const std::string& name, bool includeArmor) {
  // A status whose time is up but which updateStatus has not yet removed no longer counts.
  for (const auto& s : *list_status)
    if (s && s->type == name && (s->curr_time < s->time || s->time == -1)) return true;
  // With includeArmor, a creature whose two armour values are both zero or less is answered for as
  // if its armour were already broken.
  if (includeArmor && (name == "armor_break" || name == "armor_pierce"))
    return cStats->armor_abs <= 0 && cStats->armor_mult <= 0;
  return false;
}

void CreatureSprite::instaKill(bool first, bool playSound, bool showNumbers, bool) {
  // The flavour leaves no status, since applyStatus turns that name away. Defence is switched off
  // by the true passed to takeDamage below.
  auto flavors = std::make_shared<Flavors>(
      Flavors{make<CreatureAttackFlavor>("armor_ignore", 1.0, 1.0, 1.0)});
  // Dark dodge is taken away and the creature marked as lit before the blow. An invincible
  // creature still survives, because resolveBasicDamage deals it nothing.
  if (dark_dodge > 0 && !isLit) {
    isLit = true;
    dark_dodge = 0;
  }
  takeDamage(health, flavors, first, false, playSound, showNumbers, -1, true, true, false,
             nullptr);
}

std::shared_ptr<std::vector<FlavorInteraction>> CreatureSprite::getStrong(
    const std::string& flavor) {
  if (!cStats->strongs) return nullptr;
  auto result = std::make_shared<std::vector<FlavorInteraction>>();
  for (const FlavorInteraction& s : *cStats->strongs)
    if (s.flavor == flavor) result->push_back(s.clone());
  // "check_dark" is a question and not a flavour from the data: it adds an entry that carries the
  // present dark dodge. A creature without a list of strengths gets null even for this question.
  if (flavor == "check_dark") result->emplace_back("dark", "", dark_dodge);
  return result;
}

int32_t CreatureSprite::countStrongs(const std::string& viewer) {
  if (!get_hasStrongs()) return 0;
  int32_t n = 0;
  for (const FlavorInteraction& s : *cStats->strongs)
    if (!GameTexts::isHiddenFlavor(s.flavor.value_or(""), viewer)) ++n;
  return n;
}

int32_t CreatureSprite::countImmunities() {
  if (!get_hasImmunities()) return 0;
  int32_t n = 0;
  bool devour = false;
  for (const std::string& name : *cStats->immune) {
    if (name == "devour") devour = true;
    // "confused" is never counted, and "auto_kill" is not counted after "devour": the list devour,
    // auto_kill, stun gives 2.
    if (name == "confused" || (name == "auto_kill" && devour)) continue;
    ++n;
  }
  return n;
}

int32_t CreatureSprite::countWeaks() {
  return cStats->weaks ? static_cast<int32_t>(cStats->weaks->size()) : 0;
}

void CreatureSprite::killShadow() {
  // The world is told first, while the sprite is still known here; after the lines below there is
  // nothing left to name.
  if (auto model = onField()) model->registerShadow(shadow, false);
  if (shadow) shadow->kill();
  shadow = nullptr;
  if (creatureShadow) creatureShadow->kill();
  creatureShadow = nullptr;
}

void CreatureSprite::onPlace(double, double) {
  // Places the bar at once instead of asking for it, because a creature set down by hand has to
  // show it in the right place immediately.
  updateHPSprite();
  if (auto model = onField())
    if (shadow) model->positionSprite(shadow.get(), get_apparentLocX(), get_apparentLocY());
}

void CreatureSprite::setValue(const std::string& name, const std::string& value) {
  if (name == "dont_attack") set_dont_attack(kite::addons::ui::U::boolify(value));
}

void CreatureSprite::setEffectPoint() {
  // The sprite is painted at its position less its offset, so this is the corner of the visible
  // picture. Both layers move at once, without waiting for present.
  effectPoint->set(x - offset->x, y - offset->y);
  effectGroup_back->set_x(effectPoint->x);
  effectGroup->set_x(effectPoint->x);
  effectGroup_back->set_y(effectPoint->y);
  effectGroup->set_y(effectPoint->y);
}

void CreatureSprite::setSelectBoxOffset(double x_, double y_) {
  selectBoxOffX = x_;
  selectBoxOffY = y_;
}

void CreatureSprite::setSelectBoxSize(double w, double h) {
  selectBoxWidth = w;
  selectBoxHeight = h;
}

void CreatureSprite::setWalkOffset(double x_, double y_) {
  walkOffsetX = x_;
  walkOffsetY = y_;
}

uint32_t CreatureSprite::set_colorOffset(uint32_t value) {
  // The top byte is dropped, so 0xFF000000 and 0 both mean no tint.
  const uint32_t rgb = value & 0xFFFFFF;
  if (rgb != colorOffset) {
    colorOffset = rgb;
    updateColorTransform();
  }
  return colorOffset;
}

bool CreatureSprite::set_dont_attack(bool value) {
  dont_attack = value;
  return dont_attack;
}

void CreatureSprite::setHP(double value) {
  // A number that is none would leave a creature that never dies.
  if (std::isnan(value)) return;
  // Health stays between 0 and the maximum: with 100 hp, 120 becomes 100 and clears wounded, and
  // -5 becomes 0 and starts the death.
  if (value >= cStats->hp) {
    value = cStats->hp;
    wounded = false;
  } else if (value <= 0) {
    wounded = true;
    // startDeath marks the creature as dying, so the bar is not redrawn below for a death that has
    // just begun.
    startDeath();
    value = 0;
  } else {
    wounded = true;
  }
  if (value != health) health_changed = true;
  health = value;
  if (alive && !dying && health_changed) updateHPBar();
}

void CreatureSprite::setupCreature(const Ref<CreatureParams>& params,
                                   Ref<kite::editors::EntityGraphics> graphics,
                                   const Ref<CreatureStats>& stats) {
  // What the last life's step left for the picture is placed before this life moves anything.
  present();
  show_body = true;
  wounded = false;
  dying = false;
  set_alive(true);
  ++life;
  walkOffsetX = walkOffsetY = 0;
  set_colorOffset(0xFF000000);
  // Bound once: a pooled creature's is this same method of this same creature.
  if (!onSweetSpotCallback)
    onSweetSpotCallback = SweetSpotCallback::bind(this, &CreatureSprite::onSweetFrame);
  // The graphics and stats handed in go before those in the parameters. At least one of the two
  // has to supply each, since the rest of the method relies on both.
  if (!graphics) graphics = params->graphics;
  if (!graphics) throw vellum::core::Error("can't load graphics!");
  // A pooled creature starts each life free of the last one's statuses and their effects.
  isLit = isConfused = isInspired = isAnonymous = false;
  other_dodge = 0;
  fbStatus.clear();
  singleStunnedAlready = false;
  hasAnyStatus = false;
  mult_attack = mult_damage = mult_attack_speed = mult_cool_speed = mult_walk_speed = 1.0;
  mult_regen = anim_mult = 1.0;
  set_alpha(1.0);
  if (dotControl) dotControl->destroy();
  if (!zone)
    zone = make<Zone>(self<VEXILEntitySprite>());
  else
    zone->set_ptr_owner(self<VEXILEntitySprite>());
  // Frame, offset and size come from this call, so the measurements kept for cropping can only be
  // taken after it.
  loadEntityGraphics(graphics);
  graphicName = graphics->name.value_or("");
  defaultFacing = graphics->defaultFacing;
  // A pooled creature's own lists take the values in place.
  if (_facings && _facings.use_count() == 1)
    *_facings = graphics->facings;
  else
    _facings = std::make_shared<std::vector<int32_t>>(graphics->facings);
  // The list is refilled in place only if nobody else holds it; otherwise a new one is made, and
  // the other holder keeps the types it had.
  if (!_types || _types.use_count() != 1) _types = std::make_shared<std::vector<std::string>>();
  if (params->list_types)
    *_types = *params->list_types;
  else
    _types->clear();
  cStats = params->stats;
  if (stats) cStats = stats;
  // Set directly and not through setHP, so a fresh creature does not count as changed or wounded.
  health = cStats->hp;
  zone->set_min_radius(0);
  // The zone covers the stat block's range from its centre outwards, with no inner gap.
  zone->set_radius(cStats->range);
  setupRegenStats();
  makeHpBmp();
  // Height and offsets are noted while nothing is cropped; applyCrop reckons from them for the
  // whole life.
  baseHeight = _frame && _frame->frame ? Conventions::toInt(_frame->frame->height) : 0;
  baseOffsetX = offset->x;
  baseOffsetY = offset->y;
  cropPixels = 0;
  makeShadow();
  // Immunity to "damage" is what makes a creature invincible. The stat block must be in place by
  // now, because checkImmune reads it.
  isInvincible = checkImmune("damage");
}

void CreatureSprite::makeShadow() {
  if (auto model = onField()) model->registerShadow(shadow, true);
}

Ref<KtSprite> CreatureSprite::showEffect(const std::string& name, bool flag, bool front) {
  if (name == "freeze") {
    set_colorOffset(FREEZE_COLOR);
  } else if (name == "chill") {
    // Freezing outranks chilling, so a chill that arrives on a frozen creature does not change its
    // colour.
    if (!isFrozen) set_colorOffset(CHILL_COLOR);
  } else if (name == "dark") {
    showEffect("dark_smoke", flag, front);
    return nullptr;
  } else if (name == "damage") {
    // A hit shows as a short tint with no effect sprite. updateEffects counts the time down and
    // then puts back the colour of the cold, if there is one.
    set_colorOffset(isFrozen ? FREEZE_SMACK_COLOR : isChilled ? CHILL_SMACK_COLOR : SMACK_COLOR);
    showingSmack = true;
    smackTime = SMACK_TIME;
    return nullptr;
  }
  setEffectPoint();
  auto model = onField();
  if (!model) return nullptr;
  Ref<Effect> effect;
  try {
    // At the field's step in both styles: the factory draws HD art at its twin's size.
    effect = model->getEffect(name);
  } catch (const vellum::core::Error&) {
    // No such effect in the data: nothing is shown.
    return nullptr;
  }
  if (!effect) return nullptr;
  // Centres the effect on the creature: a width of 40 and an effect 20 wide move it by 10. The
  // data's own offset for that effect, if any, is added afterwards.
  effect->set_x(effect->x + (get_width() - effect->get_width()) * 0.5);
  effect->set_y(effect->y + (get_height() - effect->get_height()) * 0.5);
  effect->set_visible(true);
  if (effectOffsets) {
    auto it = effectOffsets->find(effect->name.value_or(""));
    if (it != effectOffsets->end() && it->second) {
      effect->set_x(effect->x + it->second->x);
      effect->set_y(effect->y + it->second->y);
    }
  }
  (front ? effectGroup : effectGroup_back)->add(effect);
  // The creature owns the layer and the layer owns the effect, so a strong reference in the
  // callback would close a ring that keeps all of them alive.
  std::weak_ptr<CreatureSprite> weak = self<CreatureSprite>();
  effect->anim_callback = Effect::Callback([weak](const Ref<Effect>& done) {
    auto me = weak.lock();
    // The end of the death effect is what finally removes a dying creature; the test accepts every
    // name that begins with "death".
    if (me && me->dying && done->name && done->name->rfind("death", 0) == 0) me->kill();
  });
  return effect;
}

Ref<KtPoint> CreatureSprite::getEffectOffset(const std::string& name, int32_t facing) {
  if (!effectOffsets) return nullptr;
  // An entry for this very facing, such as "burn,2", goes before the general one, "burn".
  auto it = effectOffsets->find(name + "," + Conventions::print(facing));
  if (it != effectOffsets->end()) return it->second;
  it = effectOffsets->find(name);
  return it != effectOffsets->end() ? it->second : nullptr;
}

bool CreatureSprite::takeDamage(double damage, const std::shared_ptr<Flavors>& flavors, bool, bool,
                                bool, bool showNumbers, int32_t signalKind, bool ignoreDefense,
                                bool, bool, const Ref<CreatureSprite>& attacker) {
  // Flavours come first, because they may change the damage, set the critical mark or end the hit.
  // They report a dodge or save as -1, so -1 is not an amount here.
  const double d = takeDamageFlavors(damage, flavors);
  if (d == -1) {
    // Dodged or saved: the word is out, the hit goes no further.
    dmgData->dmg = -1;
    dmgData->weakHit = false;
    dmgData->effectiveArmor = 0;
    clearHitMarks();
    return false;
  }
  const bool melee = hasFlavor(flavors, "melee");
  // The same record is filled again for each hit, so a reader who wants to keep the figures has to
  // copy them.
  dmgData = resolveBasicDamage(d, ignoreDefense, showNumbers, melee, attacker, signalKind, dmgData);
  auto meleeAttacker = creatureWhoHitMeMelee.lock();
  // Thorns answer only damage that really got through, and they need a living melee attacker.
  if (dmgData->dmg > 0 && thorns && meleeAttacker) {
    for (size_t i = 0; i < thorns->size(); ++i) {
      const Ref<Thorns> thorn = (*thorns)[i];
      // A thorn without a list of types answers every such hit; one with a list answers only if
      // one of the hit's flavours is in it.
      bool fires = !thorn->vsTypes;
      if (!fires && flavors)
        for (const auto& f : *flavors)
          if (f && std::find(thorn->vsTypes->begin(), thorn->vsTypes->end(), f->flavor) !=
                       thorn->vsTypes->end())
            fires = true;
      if (!fires) continue;
      auto model = _model.lock();
      if (!model) throw vellum::core::NullReferenceError();
      // What is thrown back is reckoned from the damage after defence, not from the strength of
      // the blow.
      model->fireThorns(self<CreatureSprite>(), CreatureAttack::thorns(*thorn, dmgData->dmg),
                        meleeAttacker);
    }
  }
  clearHitMarks();
  return true;
}

void CreatureSprite::clearHitMarks() {
  criticalHit = inspiredHit = false;
  armorPierceAmount = defensePierceAmount = 0;
}

Ref<DamageData> CreatureSprite::resolveBasicDamage(double damage, bool ignoreDefense,
                                                   bool showNumbers, bool checkCounter,
                                                   const Ref<CreatureSprite>& attacker,
                                                   int32_t signalKind,
                                                   const Ref<DamageData>& result) {
  double dealt = 0;
  double blocked = 0;
  bool weak = false;
  if (!isInvincible) {
    if (damage > 0) {
      double shown = 0;
      // A devoured creature loses the whole amount: defence and multipliers are left out, as they
      // could otherwise spare a part of it.
      if (isDevoured) {
        signal(DamageSignal::DEVOURED, 0);
        shown = damage;
      } else {
        if (!ignoreDefense) {
          // The formula returns what gets through, and the difference is what was blocked: 20 in
          // and 14 left means 6 blocked and a weak hit.
          const double left =
              Formula::damageVsDefense(*cStats, damage, armorPierceAmount, defensePierceAmount);
          blocked = damage - left;
          weak = blocked > 0;
          damage = left;
        }
        shown = std::max(0.0, damage);
        double bonus = 0;
        // At mult_damage 1.5, a hit of 10 has a bonus of 5 and comes to 15. A multiplier under 1
        // makes the bonus negative, and then one number is shown.
        if (mult_damage != 1) {
          bonus = mult_damage * shown - shown;
          shown = mult_damage * shown;
        }
        int32_t kind = signalKind == -1 ? DamageSignal::NORMAL : signalKind;
        // The later choice wins: a blocked hit turns the usual kind into BLUNTED, and a critical
        // or inspired one overrides that.
        if (!ignoreDefense && blocked > 0 && shown > 0) kind = DamageSignal::BLUNTED;
        const bool strong = criticalHit || inspiredHit;
        if (strong) kind = DamageSignal::CRITICAL;
        if (showNumbers && shown > 0) {
          // A bonus over half a point gets a number of its own: in the example above, 5 is shown
          // as bleeding and the remaining 10 as the hit.
          if (bonus > 0.5) {
            double rest = shown - bonus;
            if (bonus >= shown) {
              bonus = shown;
              rest = 0;
            }
            signal(strong ? DamageSignal::BLEED_BIG : DamageSignal::BLEED, bonus);
            if (rest > 0) signal(kind, rest);
          } else {
            signal(kind, shown);
          }
          if (!dying) showEffect("damage");
          // The counter is checked before the health drops, so a creature hit for the last time
          // can still answer. This class does nothing there; it is a place for subclasses.
          if (checkCounter) checkCounterAttack(attacker);
        }
      }
      setHP(health - shown);
      inspiredHit = false;
      armorPierceAmount = defensePierceAmount = 0;
      dealt = shown;
    } else if (damage < 0) {
      if (showNumbers) signal(DamageSignal::HEAL, std::abs(damage));
      dealt = damage;
    }
  }
  // No damage at all, from a full block or an invincible target, is shown as a "tink".
  if (dealt == 0 && showNumbers) showEffect("tink");
  result->weakHit = weak;
  result->effectiveArmor = blocked;
  result->dmg = dealt;
  return result;
}

void CreatureSprite::checkCounterAttack(const Ref<CreatureSprite>&) {}

double CreatureSprite::takeDamageFlavors(double damage, const std::shared_ptr<Flavors>& flavors) {
  // At most one "dodge" or "save" word matters: the first.
  const char* decided = nullptr;
  if (flavors) {
    for (size_t i = 0; i < flavors->size(); ++i) {
      const Ref<CreatureAttackFlavor> f = (*flavors)[i];
      // Each flavour works on the result of the one before: 20 damage with a strength of 0.5
      // becomes 10, and a weakness of 2 to the same flavour brings it back to 20.
      FlavorInteraction strong = checkStrongs(f, damage);
      damage = strong.amount;
      if (!decided && (strong.effect == "dodge" || strong.effect == "save"))
        decided = strong.effect == "dodge" ? "dodge" : "save";
      FlavorInteraction weak = checkWeaks(f, damage);
      damage = weak.amount;
      if (!decided && (weak.effect == "dodge" || weak.effect == "save"))
        decided = weak.effect == "dodge" ? "dodge" : "save";
      // The flavour's rate is its chance to act. The strengths and weaknesses above count without
      // this roll.
      if (roll() < f->rate) damage = applyFlavor(f, damage);
    }
  }
  if (!decided) return damage;
  if (std::string(decided) == "dodge") {
    signal(DamageSignal::MISSED, 0);
  } else {
    // A save leaves the creature with exactly 1 health, and the -1 returned below keeps takeDamage
    // from dealing the hit as well.
    setHP(1);
    signal(DamageSignal::SAVED, 0);
  }
  return -1;
}

void CreatureSprite::takeDOT(double perSecond, int32_t signalKind, bool ignoreDefense, bool heal,
                             double elapsed) {
  if (!dotControl) dotControl = make<DOTControl>();
  // The share for this step, such as 0.3 for 3 a second over 0.1 seconds, goes to the control, and
  // only what that releases is dealt. It carries no flavours, so it can be neither dodged nor
  // saved against.
  const double released = dotControl->takeDOT(perSecond * elapsed, elapsed, signalKind);
  if (released <= 0) return;
  if (heal)
    getHealed(released, nullptr, true, true);
  else
    takeDamage(released, nullptr, false, false, true, true, signalKind, ignoreDefense, true, false,
               nullptr);
}

void CreatureSprite::takeHP(double amount, bool keepAlive) {
  double value = health - amount;
  // With keepAlive, 10 health less 15 stops at 1 instead of killing.
  if (keepAlive && value <= 1) value = 1;
  setHP(value);
  if (!dying && amount > 0) showEffect("damage");
}

void CreatureSprite::updateShadow(double) {
  shadow->set_visible(show_body && alive && !dying && shadowSize > 0);
}

void CreatureSprite::updateFade(double elapsed) {
  // The rate is one over the fade's length, so a fade of 2 seconds takes off 0.5 a second. The
  // frame after the last one is marked so that the end can be handled then.
  set_alpha(alpha - fadeRate * elapsed);
  if (alpha <= 0) {
    set_alpha(0);
    isFading = false;
    endFadeNextFrame = true;
    justBeforeEndFade();
  }
}

void CreatureSprite::updateEffects(double elapsed) {
  if (showingSmack && smackTime > 0) {
    smackTime -= elapsed;
    if (smackTime <= 0) {
      smackTime = 0;
      showingSmack = false;
      set_colorOffset(isFrozen ? FREEZE_COLOR : isChilled ? CHILL_COLOR : 0);
    }
  }
  // A step notes a new effectPoint and present() moves the layers; their effects run where
  // the layers stood at the last note, so a layer with effects is moved first.
  auto holdsEffects = [](const Ref<EffectGroup>& group) {
    return group && group->_sprites && !group->_sprites->empty();
  };
  if (holdsEffects(effectGroup) || holdsEffects(effectGroup_back)) placeEffectGroups();
  updateEffectGroup(effectGroup, elapsed);
  updateEffectGroup(effectGroup_back, elapsed);
}

void CreatureSprite::updateEffectGroup(const Ref<EffectGroup>& group, double elapsed) {
  if (!group || !group->_sprites) return;
  auto& members = *group->_sprites;
  // Walks from the back, so an erase does not move the members still to be visited.
  for (size_t i = members.size(); i-- > 0;)
    if (members[i] && members[i]->get_destroyed()) members.erase(members.begin() + long(i));
  // Effects on a creature run on the model's step, not on the screen's frame time.
  const double frameTime = GameClock::elapsed;
  // Effects read the clock as well as their argument, so it holds the world's step during the loop
  // and gets the frame's time back at the end. An early return between the two would leave it
  // wrong for everyone else.
  GameClock::elapsed = elapsed;
  for (size_t i = members.size(); i-- > 0;) {
    // Updating or killing a member can shorten the list, even to nothing when a death effect ends
    // and kills the creature. The index is therefore checked again, and the member is held by a
    // reference of its own.
    if (i >= members.size()) continue;
    Ref<KtSprite> m = members[i];
    if (!m) continue;
    if (m->active)
      m->update(elapsed);
    else
      killEffect(m);
  }
  GameClock::elapsed = frameTime;
}

void CreatureSprite::updateFromModel(double elapsed) {
  if (!dying) {
    // Regeneration comes before statuses, so a creature gets this step's health before poison or
    // fire takes its share.
    updateRegen(elapsed);
    updateStatus(elapsed);
  }
  // Cleared at the end of the step, so whoever wants to know of a change has to ask before this.
  // setHP has already redrawn the bar by then.
  health_changed = false;
}

void CreatureSprite::updateFromModelEvenIfDying(double elapsed) {
  // Runs for the dying too, because their death effect has to reach its end before the creature
  // can be removed.
  updateEffects(elapsed);
  if (shadow) updateShadow(elapsed);
  if (isFading) updateFade(elapsed);
}

void CreatureSprite::updateHPSprite() {
  // Drops an earlier request, so that present does not move the bar back to the older place.
  _hpSpriteAsked = false;
  placeHPSprite(x, y);
}

void CreatureSprite::askHPSprite() {
  // Only notes where the bar should go, and a later request in the same frame replaces this one;
  // present does the work once.
  _hpSpriteAsked = true;
  _hpAskedX = x;
  _hpAskedY = y;
}

void CreatureSprite::present() {
  if (_hpSpriteAsked) {
    _hpSpriteAsked = false;
    placeHPSprite(_hpAskedX, _hpAskedY);
  }
  placeEffectGroups();
}

void CreatureSprite::placeEffectGroups() {
  if (!effectGroup || !effectGroup_back || !effectPoint) return;
  const double px = effectPoint->x, py = effectPoint->y;
  if (effectGroup_back->x != px) effectGroup_back->set_x(px);
  if (effectGroup->x != px) effectGroup->set_x(px);
  if (effectGroup_back->y != py) effectGroup_back->set_y(py);
  if (effectGroup->y != py) effectGroup->set_y(py);
}

void CreatureSprite::placeHPSprite(double atX, double atY) {
  if (!hp_sprite) return;
  double barX = atX + hpOffsetX;
  // The bar stands on top of the given point: at y 100, with a height of 6 and an offset of 1, it
  // starts at 95. It is then kept from rising above the visible part of the field.
  double barY = atY - hp_sprite->get_height() + hpOffsetY;
  if (auto model = onField()) barY = std::max(barY, model->getTopVisibleY());
  // Most steps the bar stays where it was: only a move is set.
  auto place = [](kite::KtSprite& sprite, double px, double py) {
    if (sprite.x != px) sprite.set_x(px);
    if (sprite.y != py) sprite.set_y(py);
  };
  place(*hp_sprite, barX, barY);
  place(*hp_sprite_bkg, barX, barY);
  // The black sprite is two pixels larger each way, so starting one pixel further out makes it an
  // even border.
  place(*hp_black, barX - 1, barY - 1);
}

FlavorInteraction CreatureSprite::checkStrongs(const Ref<CreatureAttackFlavor>& a, double d) {
  FlavorInteraction r(a->flavor, "none", d);
  if (!get_hasStrongs()) return r;
  for (const FlavorInteraction& s : *cStats->strongs) {
    if (s.flavor != a->flavor) continue;
    if (s.effect == "damage_mult") {
      r.amount = s.amount * d;
    } else if (s.effect == "dodge") {
      if (kite::KtG::random->float_() < s.amount) r.effect = "dodge";
    } else if (s.effect == "save") {
      // A save needs a blow that would kill after armour and enough health beforehand. With 100
      // hp, an amount of 0.5, 60 health and armour of 0.1 and 2, a blow of 80 comes to 0.9 * 80 -
      // 2 = 70: above 60, with 60 above 50, so it is saved.
      const double threshold = cStats->hp * s.amount;
      if ((1 - cStats->armor_mult) * d - cStats->armor_abs >= health && health >= threshold)
        r.effect = "save";
    }
  }
  return r;
}

FlavorInteraction CreatureSprite::checkWeaks(const Ref<CreatureAttackFlavor>& a, double d) {
  FlavorInteraction r(a->flavor, "none", d);
  if (!get_hasWeaks()) return r;
  for (const FlavorInteraction& w : *cStats->weaks)
    if (w.flavor == a->flavor && w.effect == "damage_mult") r.amount = w.amount * d;
  return r;
}

void CreatureSprite::clearFBStatus() {
  fbStatus.clear();
}

void CreatureSprite::updateRegen(double elapsed) {
  // A creature without its stat block has not been set up and has nothing to regenerate.
  if (mult_regen <= 0 || !cStats) return;
  regen_time += elapsed;
  double total = 0;
  // A long step can cover several turns, and each is given in full; the remainder stays in
  // regen_time, so no time is lost between steps.
  while (regen_time >= regen_time_max) {
    regen_time -= regen_time_max;
    giveHP(mult_regen * regen_amt);
    total += regen_amt * mult_regen;
  }
  signal(DamageSignal::REGENERATE, total);
}

void CreatureSprite::setupRegenStats() {
  const double regen = cStats->regen_abs + cStats->regen_mult * cStats->hp;
  // Faster healing is given one point at a time: 2 a second means 1 point every 0.5 seconds.
  // Slower healing, such as 0.25, is given once a second. This also keeps the division away from
  // zero.
  if (regen >= 1) {
    regen_time_max = 1 / regen;
    regen_amt = 1;
  } else {
    regen_time_max = 1;
    regen_amt = regen;
  }
}

void CreatureSprite::updateFBStatus(const std::string& s) {
  // The name is copied, because the removal takes it by reference and clears fbStatus on its way.
  if (!fbStatus.empty() && fbStatus != s) removeStatusEffect(std::string(fbStatus));
  fixSpeed();
  fixDamageMult();
  fbStatus = s;
}

void CreatureSprite::clearPendingHits() {
  if (pending_hits) {
    // Only hits that can be destroyed are; the others are just let go with the list.
    for (const auto& h : *pending_hits)
      if (auto d = std::dynamic_pointer_cast<kite::util::IKtDestroyable>(h)) d->destroy();
    pending_hits = nullptr;
  }
  pending_hit = false;
}

void CreatureSprite::drawHPBar() {
  // An unhurt creature shows no bar. The border goes first, then the dark ground, then the filled
  // part.
  if (!hp_sprite || !wounded || dying) return;
  hp_black->draw();
  hp_sprite_bkg->draw();
  hp_sprite->draw();
}

bool CreatureSprite::evade() {
  if (roll() <= cStats->dodge + other_dodge) {
    signal(DamageSignal::MISSED, 0);
    return true;
  }
  return false;
}

void CreatureSprite::fixTint() {
  uint32_t c = 0xFF000000;
  for (const auto& e : *list_status) {
    if (e->type == "freeze")
      c = FREEZE_COLOR;
    else if (e->type == "chill" && !isFrozen)
      c = CHILL_COLOR;
  }
  setColorTransform(1, 1, 1, 1, static_cast<int32_t>((c >> 16) & 0xFF),
                    static_cast<int32_t>((c >> 8) & 0xFF), static_cast<int32_t>(c & 0xFF));
}

void CreatureSprite::fixDodge() {
  double d = 0;
  // The amounts add up, so 0.2 and 0.1 give 0.3, which evade adds to the stat block's own dodge.
  for (const auto& e : *list_status)
    if (e->type == "troll" || e->type == "anonymous") d += e->amount;
  other_dodge = d;
}

void CreatureSprite::fixDamageMult() {
  double m = 1;
  // These amounts add to 1 instead of multiplying: a bleed of 0.5 and an "fb_existential" of 0.2
  // give 1.3. The result does not fall below zero, which would turn damage into healing.
  for (const auto& e : *list_status) {
    if (e->type == "bleed" || e->type == "ever_bleed" || e->type == "fb_omg")
      m += e->amount;
    else if (e->type == "fb_existential")
      m -= e->amount;
  }
  mult_damage = std::max(0.0, m);
}

void CreatureSprite::fixRegeneration() {
  double m = 1;
  for (const auto& e : *list_status)
    if (e->type == "disease") m *= 1 - e->amount;
  mult_regen = m;
}

void CreatureSprite::fixSpeed() {
  double m = 1;
  // Factors multiply: a slow of 0.3 and a frenzy of 0.5 give 0.7 * 1.5 = 1.05. A stun sets the
  // product to 0, and later factors cannot lift it again, so the order of the list does not
  // matter.
  for (const auto& e : *list_status) {
    const std::string& t = e->type;
    if (t == "stun" || t == "single_stun" || t == "freeze" || t == "fb_bored")
      m = 0;
    else if (t == "slow" || t == "chill" || t == "fb_existential" || t == "fb_sad")
      m *= 1 - e->amount;
    else if (t == "fb_happy" || t == "fb_omg" || t == "fb_lol" || t == "frenzy" ||
             t == "dark_frenzy")
      m *= 1 + e->amount;
  }
  m = std::max(0.0, m);
  // Walking, attacking and animation share one speed, so the pictures keep time with the movement.
  anim_mult = mult_walk_speed = mult_attack_speed = m;
}

Ref<KtPoint> CreatureSprite::getTargetFacing(const Ref<CreatureSprite>& target) {
  const Facing f = facingTowards(*target);
  return make<KtPoint>(double(f.x), double(f.y));
}

CreatureSprite::Facing CreatureSprite::facingTowards(const CreatureSprite& target) const {
  const double dx = currLoc->x - target.currLoc->x;
  const double dy = currLoc->y - target.currLoc->y;
  Facing f;
  // The longer axis decides, and a tie goes to the vertical one. A target 3 to the right and 1
  // down gives dx -3 and so x 1.
  if (std::abs(dx) > std::abs(dy))
    f.x = dx < 0 ? 1 : -1;
  else if (dy != 0)
    f.y = dy < 0 ? 1 : -1;
  return f;
}

void CreatureSprite::hitByMelee(const Ref<CreatureAttack>& attack,
                                const Ref<CreatureSprite>& attacker, bool dodgeable) {
  // Both must be set before the attack is resolved, because takeDamage looks up the melee attacker
  // to answer with thorns.
  creatureWhoHitMe = attacker;
  creatureWhoHitMeMelee = attacker;
  resolveAttack(attack->chance_hit, attack->final_damage, attack->list_flavors, attacker,
                dodgeable);
}

void CreatureSprite::hitByHealSpell(double amount, const std::string& spell,
                                    const std::shared_ptr<Flavors>& flavors) {
  // Unlike hitByHeal, this shows no healing effect of its own, though the number still appears.
  if (amount <= 0) return;
  getHealed(amount, flavors, spell == "minor", false);
}

void CreatureSprite::hitByHeal(const Ref<CreatureAttack>& attack) {
  getHealed(attack->final_damage, attack->list_flavors, attack->healType == "minor", true);
}

void CreatureSprite::hitByProjectile(const Ref<ProjectileSprite>& projectile) {
  creatureWhoHitMe = projectile->owner;
  if (projectile->doSplash) {
    Ref<ICreatureWorld> model = _model.lock();
    if (model && zone) {
      // A point of its own, not a pooled one: the splash keeps it.
      auto point = vellum::core::make<kite::math::KtPoint>(zone->centerX, zone->centerY);
      // The splash starts at the centre of the struck creature's zone, and that creature is passed
      // along with it.
      model->fireProjectileSplash(std::dynamic_pointer_cast<DefenderSprite>(projectile->owner),
                                  projectile->splashAttack, nullptr, 0, point,
                                  std::static_pointer_cast<CreatureSprite>(shared_from_this()));
    }
    // Cleared so that a projectile which goes on to strike another creature does not splash again.
    projectile->doSplash = false;
    projectile->splashAttack = nullptr;
  }
  resolveAttack(projectile->chance_hit, projectile->damage, projectile->flavors, projectile->owner,
                true);
}

bool CreatureSprite::resolveAttack(double chance, double damage,
                                   const std::shared_ptr<Flavors>& flavors,
                                   const Ref<CreatureSprite>& attacker, bool dodgeable) {
  const bool undodgeable = !dodgeable || hasFlavor(flavors, "undodgeable");
  if (!(roll() < chance)) return false;
  // Dodging is only for blows that do damage; one with zero or less goes through without the roll.
  if (damage > 0 && evade()) return false;
  takeDamage(damage, flavors, true, false, true, true, -1, false, undodgeable, false, attacker);
  return true;
}

bool CreatureSprite::isBadFlavor(const Ref<CreatureAttackFlavor>& flavor) {
  return Flavor::isBad(flavor->flavor);
}

void CreatureSprite::killEffect(const Ref<KtSprite>& effect) {
  if (!effect) return;
  // The effect may be in either layer, so it is taken out of both before it is killed.
  for (EffectGroup* layer : {effectGroup.get(), effectGroup_back.get()})
    if (layer) layer->remove(effect, true);
  effect->kill();
  auto entity = std::dynamic_pointer_cast<kite::editors::EntitySprite>(effect);
  // Tells the creature that an effect is gone, which for a death effect is the second way to the
  // final kill, besides the effect's callback.
  onkillEffect(entity ? entity->name.value_or("") : std::string());
}

void CreatureSprite::makeBlackWhitePix() {
  for (const auto& [key, color] : {std::pair<const char*, uint32_t>{"black_pix", 0xFF000000u},
                                   std::pair<const char*, uint32_t>{"white_pix", 0xFFFFFFFFu}})
    if (!kite::KtG::bitmap->checkCache(key))
      kite::KtG::bitmap->add(make<vellum::display::BitmapData>(1, 1, true, color), true,
                             std::string(key));
}

void CreatureSprite::makeHpBmp() {
  auto model = onField();
  if (!model) return;
  const int32_t w = Conventions::toInt(model->getSquareWidth());
  const int32_t h = Conventions::toInt(model->getSquareHeight() / 5);
  // The three sprites are made once and kept for later lives; only their size is set anew, as the
  // field's squares may have changed.
  if (!hp_sprite) {
    hp_sprite = make<KtSprite>();
    hp_sprite_bkg = make<KtSprite>();
    hp_black = make<KtSprite>();
    makeBlackWhitePix();
    hp_black->loadGraphic(std::string("black_pix"));
    hp_sprite->loadGraphic(std::string("white_pix"));
    hp_sprite_bkg->loadGraphic(std::string("white_pix"));
  }
  hpOffsetY = 1;
  for (KtSprite* bar : {hp_sprite.get(), hp_sprite_bkg.get()}) {
    // The images are one pixel large, so the scale is the size in pixels: a square of 40 by 40
    // gives a border of 40 by 8 and a bar of 38 by 6.
    bar->scale->set(w - 2, h - 2);
    bar->updateHitbox();
  }
  hp_black->scale->set(w, h);
  hp_black->updateHitbox();
}

void CreatureSprite::onkillEffect(const std::string& name) {
  if (dying && name.find("death") != std::string::npos) kill();
}

void CreatureSprite::onSweetFrame(const std::string&, const std::string&, double, double) {}

bool CreatureSprite::removeFireEffects(const std::string& sound) {
  auto model = _model.lock();
  // When the world lets fire and ice work together, neither removes the other.
  if (!model || model->fireIceSynergy) return false;
  return removeStatusEffect("burn", sound);
}

bool CreatureSprite::removeIceEffects(const std::string& sound) {
  auto model = _model.lock();
  if (!model || model->fireIceSynergy) return false;
  // Both removals run before the results are joined; inside the final expression, a removed freeze
  // would skip the chill.
  const bool freeze = removeStatusEffect("freeze", sound);
  const bool chill = removeStatusEffect("chill", sound);
  return freeze || chill;
}

void CreatureSprite::setupAttacks(const std::shared_ptr<Attacks>& attacks) {
  list_attacks = std::make_shared<Attacks>();
  // The creature gets attacks of its own, so their cooling and levels do not touch the shared
  // definitions.
  for (const auto& a : *attacks) list_attacks->push_back(setupAttacksSub(a->copy()));
  // The highest priority comes first, and attacks of equal priority keep the order of the data.
  std::stable_sort(list_attacks->begin(), list_attacks->end(),
                   [](const auto& a, const auto& b) { return a->priority > b->priority; });
}

Ref<CreatureAttack> CreatureSprite::setupAttacksSub(const Ref<CreatureAttack>& attack) {
  if (!_types) throw vellum::core::NullReferenceError();
  // The attack carries its owner's types as flavours, such as "type_dark", so a target can be
  // strong or weak against them.
  for (const std::string& t : *_types) attack->addFlavor(make<CreatureAttackFlavor>("type_" + t));
  return attack;
}

void CreatureSprite::showDeath(const std::optional<std::string>& anim) {
  if (dying) return;
  show_body = false;
  killMembers(*effectGroup);
  killMembers(*effectGroup_back);
  showEffect(anim.value_or("death"));
}

void CreatureSprite::startFade(double time) {
  // The time must be above zero, since it is divided by.
  fadeRate = 1 / time;
  isFading = true;
}

void CreatureSprite::justBeforeEndFade() {}

void CreatureSprite::endFade() {
  fadeRate = 0;
  isFading = false;
  set_visible(false);
}

void CreatureSprite::startDeath() {
  clearStatuses();
  // Has to run before dying is set, because showDeath does nothing for a creature already dying;
  // this also keeps a second fatal hit from starting the effect again.
  showDeath();
  dying = true;
}

double CreatureSprite::getMult(const std::string& name) {
  if (name == "attack") return mult_attack;
  if (name == "attack_speed") return mult_attack_speed;
  if (name == "cool_speed") return mult_cool_speed;
  if (name == "regen") return mult_regen;
  if (name == "damage") return mult_damage;
  if (name == "walk_speed") return mult_walk_speed;
  return 1;
}

void CreatureSprite::unreadyAttacks() {
  if (list_attacks)
    for (const auto& a : *list_attacks) {
      // Every attack has to cool from the beginning, and the one in progress is dropped.
      a->ready = false;
      a->coolCount = 0;
    }
  curr_attack = nullptr;
}

void CreatureSprite::updateHPBar() {
  if (!hp_sprite || !cStats) return;
  const double max = cStats->hp, half = max * 0.5;
  // A bar without a maximum, or a health that is no number, shows empty.
  const double value = max > 0 && !std::isnan(health) ? health : 0;
  const double share = max > 0 ? value / max : 0;
  auto channel = [](double v) { return std::clamp(Conventions::toInt(v), 0, 255); };
  int32_t red = 255, green = 255;
  // The bar goes from green through yellow to red. With 100 hp, 75 health gives half red and full
  // green, 50 gives yellow, and 25 gives full red and half green.
  if (half > 0 && value > half) {
    red = channel(255 - 255 * ((value - half) / half));
  } else {
    green = half > 0 ? channel(255 * (value / half)) : 0;
  }
  const uint32_t bar = 0xFF000000u | uint32_t(red) << 16 | uint32_t(green) << 8;
  // The border's width less two is the full length, so a border of 40 at half health leaves a bar
  // of 19. The background gets a quarter of the bar's brightness.
  hp_sprite->scale->set_x(share * (hp_black->scale->x - 2));
  hp_sprite->updateHitbox();
  const uint32_t bkg = 0xFF000000u | uint32_t(Conventions::toInt(red * 0.25)) << 16 |
                       uint32_t(Conventions::toInt(green * 0.25)) << 8;
  hp_sprite_bkg->set_color(bkg);
  hp_sprite->set_color(bar);
}

double CreatureSprite::get_currSpeed() {
  return cStats->attack_speed;
}

const std::string& CreatureSprite::flavorTargetKind() const {
  return battleObjectType;
}

void CreatureSprite::takeFlavor(const Ref<CreatureAttackFlavor>& flavor) {
  // With a damage of 0 and the result dropped, only the flavour's status and marks remain.
  applyFlavor(flavor, 0);
}

bool CreatureSprite::flavorTargetIsStationary() const {
  return isStationary;
}

bool CreatureSprite::flavorTargetIsBoss() const {
  return dynamic_cast<const EnemySprite*>(this) && isBoss;
}

bool CreatureSprite::flavorTargetIsMcguffin() const {
  return false;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::CreatureSprite, "com.corvanta.vexil.CreatureSprite",
                    com::corvanta::vexil::VEXILEntitySprite) {
  using C = com::corvanta::vexil::CreatureSprite;
  // Reflection finds members by these strings. Writing dont_attack or colorOffset through it calls
  // the setter, so the tint is refreshed, while a plain field such as cropPixels is changed
  // without any follow-up.
  c.field("battleObjectType", &C::battleObjectType)
      .field("scratchI", &C::scratchI)
      .field("scratchF", &C::scratchF)
      .field("unique_id", &C::unique_id)
      .field("defaultFacing", &C::defaultFacing)
      .field("squareX", &C::squareX)
      .field("squareY", &C::squareY)
      .field("spawning", &C::spawning)
      .field("isChilled", &C::isChilled)
      .field("isFrozen", &C::isFrozen)
      .field("isLit", &C::isLit)
      .field("isFrenzied", &C::isFrenzied)
      .field("isConfused", &C::isConfused)
      .field("isInspired", &C::isInspired)
      .field("isAnonymous", &C::isAnonymous)
      .field("isDevoured", &C::isDevoured)
      .field("isInvincible", &C::isInvincible)
      .field("fbStatus", &C::fbStatus)
      .field("hasAnyStatus", &C::hasAnyStatus)
      .field("chanceHit", &C::chanceHit)
      .accessor("hasWeaks", &C::get_hasWeaks)
      .accessor("hasStrongs", &C::get_hasStrongs)
      .accessor("hasImmunities", &C::get_hasImmunities)
      .field("isSelected", &C::isSelected)
      .field("selectBoxOffX", &C::selectBoxOffX)
      .field("selectBoxOffY", &C::selectBoxOffY)
      .field("selectBoxWidth", &C::selectBoxWidth)
      .field("selectBoxHeight", &C::selectBoxHeight)
      .field("health_changed", &C::health_changed)
      .field("wounded", &C::wounded)
      .field("dying", &C::dying)
      .field("justDied", &C::justDied)
      .field("justDieSquares", &C::justDieSquares)
      .field("renderOnDeath", &C::renderOnDeath)
      .field("level", &C::level)
      .field("cStats", &C::cStats)
      .field("isExalted", &C::isExalted)
      .field("isStationary", &C::isStationary)
      .field("isNoEndDamage", &C::isNoEndDamage)
      .field("isBoss", &C::isBoss)
      .field("isTeleporter", &C::isTeleporter)
      .field("hasMultiHealth", &C::hasMultiHealth)
      .field("isMultiHealthInvincible", &C::isMultiHealthInvincible)
      .field("cargoHealth", &C::cargoHealth)
      .field("nodesToTarget", &C::nodesToTarget)
      .field("distanceToTarget", &C::distanceToTarget)
      .field("doesPhase", &C::doesPhase)
      .field("phasedOut", &C::phasedOut)
      .field("phaseOffMax", &C::phaseOffMax)
      .field("phaseOnMax", &C::phaseOnMax)
      .property("dont_attack", &C::dont_attack, &C::set_dont_attack)
      .field("has_any_targets", &C::has_any_targets)
      .field("isAttackReady", &C::isAttackReady)
      .field("isAttacking", &C::isAttacking)
      .field("attackAnimating", &C::attackAnimating)
      .field("isTaunting", &C::isTaunting)
      .field("isCountering", &C::isCountering)
      .accessor("apparentLocX", &C::get_apparentLocX)
      .accessor("apparentLocY", &C::get_apparentLocY)
      .field("walkOffsetX", &C::walkOffsetX)
      .field("walkOffsetY", &C::walkOffsetY)
      .accessor("maxHealth", &C::get_maxHealth)
      .property("colorOffset", &C::colorOffset, &C::set_colorOffset)
      .accessor("croppedHeight", &C::get_croppedHeight)
      .field("cropPixels", &C::cropPixels)
      .accessor("currSpeed", &C::get_currSpeed)
      .field("dmgData", &C::dmgData)
      .field("cropFlag", &C::cropFlag)
      .field("baseOffsetX", &C::baseOffsetX)
      .field("baseOffsetY", &C::baseOffsetY)
      .field("baseHeight", &C::baseHeight)
      .field("hpOffsetX", &C::hpOffsetX)
      .field("hpOffsetY", &C::hpOffsetY)
      .field("graphicName", &C::graphicName)
      .field("cooling_attack", &C::cooling_attack)
      .field("curr_attack", &C::curr_attack)
      .field("curr_attack_type", &C::curr_attack_type)
      .field("pending_hit", &C::pending_hit)
      .field("pending_hit_time", &C::pending_hit_time)
      .field("effectPoint", &C::effectPoint)
      .field("mult_attack", &C::mult_attack)
      .field("mult_damage", &C::mult_damage)
      .field("mult_attack_speed", &C::mult_attack_speed)
      .field("mult_cool_speed", &C::mult_cool_speed)
      .field("mult_walk_speed", &C::mult_walk_speed)
      .field("mult_regen", &C::mult_regen)
      .field("amt_poison", &C::amt_poison)
      .field("anim_mult", &C::anim_mult)
      .field("dark_dodge", &C::dark_dodge)
      .field("other_dodge", &C::other_dodge)
      .field("force_phased", &C::force_phased)
      .field("isFading", &C::isFading)
      .field("endFadeNextFrame", &C::endFadeNextFrame)
      .field("fadeRate", &C::fadeRate)
      .field("regen_time_max", &C::regen_time_max)
      .field("regen_time", &C::regen_time)
      .field("regen_amt", &C::regen_amt)
      .field("sfx_death", &C::sfx_death)
      .field("shadowSize", &C::shadowSize)
      .field("shadowOffset", &C::shadowOffset)
      .field("show_body", &C::show_body)
      .field("showingSmack", &C::showingSmack)
      .field("smackTime", &C::smackTime)
      .field("singleStunnedAlready", &C::singleStunnedAlready)
      .field("idleString", &C::idleString)
      .field("walkString", &C::walkString)
      .field("chargeString", &C::chargeString)
      .field("attackString", &C::attackString)
      .field("inspiredHit", &C::inspiredHit)
      .field("criticalHit", &C::criticalHit)
      .field("armorPierceAmount", &C::armorPierceAmount)
      .field("defensePierceAmount", &C::defensePierceAmount)
      .field("_applyFlavorSubApplyStatus", &C::_applyFlavorSubApplyStatus)
      .method("setValue", &C::setValue)
      .method("assignID", &C::assignID)
      .constructor();
}
