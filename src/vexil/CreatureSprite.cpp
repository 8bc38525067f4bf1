/*
 * Keeps the state of one creature in battle: stats, types, attacks, statuses, effect layers,
 * cropping, fading and death. init creates the helper objects, and setupCreature then begins a
 * life by loading graphics and stats. setupAttacks has to come after it, because each attack is
 * tagged with the creature's types. updateFromModel covers the steps that stop at death and
 * updateFromModelEvenIfDying those that go on. Death starts in startDeath, and the end of an
 * effect with "death" in its name leads to kill.
 */
#include "vexil/CreatureSprite.h"

#include <algorithm>
#include <cmath>

#include "kite/KtG.h"
#include "kite/addons/ui/U.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/math/KtRandom.h"
#include "kite/math/KtRect.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vexil/Conventions.h"
#include "vexil/CreatureAttack.h"
#include "vexil/CreatureAttackFlavor.h"
#include "vexil/CreatureParams.h"
#include "vexil/CreatureStats.h"
#include "vexil/DOTControl.h"
#include "vexil/DamageData.h"
#include "vexil/Flavor.h"
#include "vexil/StatusEffect.h"
#include "vexil/Thorns.h"
#include "vexil/UU.h"
#include "vexil/Zone.h"

namespace com::corvanta::vexil {

using kite::KtSprite;
using kite::math::KtPoint;
using vellum::core::make;
using vellum::core::Ref;

// Shared by all creatures: assignID takes the next number from here, so resetting it makes ids
// start at creature_0 again.
int32_t CreatureSprite::ID_COUNT = 0;
double CreatureSprite::mult_fix_speed = 1.0;

void CreatureSprite::resetStatics() {
  ID_COUNT = 0;
  mult_fix_speed = 1.0;
}

namespace {
// Initialising this constant registers resetStatics with KtG while the program loads, before any
// creature is made.
const bool staticsReset = kite::KtG::addStartReset(&CreatureSprite::resetStatics);

// Kills every present member, in order.
void killMembers(CreatureSprite::EffectGroup& group) {
  if (!group._sprites) return;
  // The size is read again on each pass, so the loop stays within bounds if a kill shortens the
  // list.
  for (size_t i = 0; i < group._sprites->size(); ++i) {
    const Ref<KtSprite>& m = (*group._sprites)[i];
    if (m) m->kill();
  }
}
}  // namespace

void CreatureSprite::init(double x_, double y_,
                          const Ref<kite::editors::EntityGraphics>& graphics,
                          const Ref<BattleModel>& model) {
  (void)staticsReset;
  VEXILEntitySprite::init(x_, y_, graphics);
  _model = model;
  // These helpers are made once here and not in setupCreature, so they outlive a single life. The
  // two effect groups are made and dropped as a pair, which other methods rely on.
  list_status = std::make_shared<Statuses>();
  effectPoint = make<KtPoint>(0.0, 0.0);
  effectGroup = make<EffectGroup>(0.0, 0.0);
  effectGroup_back = make<EffectGroup>(0.0, 0.0);
  dmgData = make<DamageData>();
}

// ---- overrides

void CreatureSprite::destroy() {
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
  // The entries are weak references, so dropping the list does not affect the creatures in it.
  targeters = nullptr;
  dmgData = nullptr;
  creatureWhoHitMe.reset();
  creatureWhoHitMeMelee.reset();
  // The two current attacks are only released; the teardown of attacks goes through list_attacks
  // below.
  cooling_attack = nullptr;
  curr_attack = nullptr;
  // Only a hit that implements IKtDestroyable has something to tear down; the cast gives null for
  // the others.
  if (pending_hits)
    for (const auto& h : *pending_hits)
      if (auto d = std::dynamic_pointer_cast<kite::util::IKtDestroyable>(h)) d->destroy();
  pending_hits = nullptr;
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
  // The loop goes over pointers to the members so that the members themselves become null, not
  // copies of them.
  for (Ref<KtSprite>* s : {&shadow, &creatureShadow, &hp_sprite, &hp_sprite_bkg, &hp_black}) {
    if (*s) (*s)->destroy();
    *s = nullptr;
  }
  shadowOffset = nullptr;
  if (dotControl) dotControl->destroy();
  dotControl = nullptr;
}

void CreatureSprite::kill() {
  // Testing the front group covers the back one too, as both are null or neither is. The members
  // must be killed before the groups are cleared, or killMembers would find nothing to kill.
  if (effectGroup) {
    killMembers(*effectGroup);
    killMembers(*effectGroup_back);
    effectGroup->clear();
    effectGroup_back->clear();
  }
  clearStatuses();
  clearPendingHits();
  killShadow();
  VEXILEntitySprite::kill();
}

void CreatureSprite::update(double elapsed) {
  VEXILEntitySprite::update(elapsed);
}

void CreatureSprite::draw() {
  // Painting runs from back to front: rear effects, body, health bar, front effects.
  effectGroup_back->draw();
  // A dying creature loses its body and bar unless renderOnDeath is set, but both effect layers
  // still draw, which keeps a death effect visible.
  if (!dying || renderOnDeath) {
    if (show_body) VEXILEntitySprite::draw();
    drawHPBar();
  }
  // While spawning, the front effects take on the creature's alpha and blend so that they match
  // the body.
  if (spawning) {
    effectGroup->set_alpha(alpha);
    effectGroup->set_blend(blend);
  }
  effectGroup->draw();
}

// Covers placement and the per-appearance flags only. The multipliers, the alpha and flags such as
// isLit and isConfused are put back by setupCreature.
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
  // Scaling the elapsed time changes the playing speed: an anim_mult of 0.5 plays at half speed.
  vexilUpdateAnimation(elapsed * anim_mult);
  // Advancing the animation can bring in a frame of full height, so the crop has to be applied
  // again.
  if (cropFlag && _frame && _frame->frame) _frame->frame->height = baseHeight - cropPixels;
}

// ---- in slot order

double CreatureSprite::get_apparentLocX() {
  return currLoc->x + walkOffsetX;
}

double CreatureSprite::get_apparentLocY() {
  return currLoc->y + walkOffsetY;
}

bool CreatureSprite::checkHasType(const std::string& type) {
  // The types exist only between setupCreature and destroy; outside that span this throws and does
  // not answer false.
  if (!_types) throw vellum::core::NullReferenceError();
  return std::find(_types->begin(), _types->end(), type) != _types->end();
}

bool CreatureSprite::checkImmune(const std::string& flavor) {
  if (!get_hasImmunities()) return false;
  // Immunity to "stun" covers "single_stun" as well, but immunity to "single_stun" does not cover
  // "stun".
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
      // One flavor gives its own name to the result; from the second on, the name becomes
      // "multiple".
      if (r.flavor.value_or("").empty())
        r.flavor = s.flavor;
      else
        r.flavor = "multiple";
    }
  }
  // The share comes off before the flat part: 100 damage with armor_mult 0.2 and armor_abs 5 gives
  // 80, then 75. Nothing limits the result, so 5 damage gives 4 - 5 = -1.
  if (applyArmor && cStats) {
    r.amount = (1 - cStats->armor_mult) * r.amount;
    r.amount -= cStats->armor_abs;
  }
  return r;
}

int32_t CreatureSprite::countSweetSpots(const std::shared_ptr<SweetSpots>& list) {
  // Null entries are left out, so the count can be lower than the size of the list.
  if (!list) return 0;
  return static_cast<int32_t>(
      std::count_if(list->begin(), list->end(), [](const auto& s) { return s != nullptr; }));
}

void CreatureSprite::clearStatuses() {}

Ref<StatusEffect> CreatureSprite::applyStatus(const std::string&, double, double, double) {
  return nullptr;
}

void CreatureSprite::assignID() {
  unique_id = "creature_" + Conventions::print(ID_COUNT);
  // The counter wraps at its maximum, since plain signed overflow is undefined in C++.
  ID_COUNT = vellum::core::Num::wrapAdd(ID_COUNT, 1);
}

double CreatureSprite::applyFlavor(const Ref<CreatureAttackFlavor>&, double damage) {
  return damage;
}

double CreatureSprite::applyFlavorSub(const Ref<CreatureAttackFlavor>&, double damage) {
  return damage;
}

void CreatureSprite::applyStatusEffect(const std::string&, double, double) {}

void CreatureSprite::updateStatus(double) {}

bool CreatureSprite::removeStatusEffect(const std::string&, const std::string&,
                                        const std::string&) {
  return false;
}

double CreatureSprite::cropHeight(double fraction) {
  // Out-of-range fractions are clamped. With a height and baseHeight of 40, a fraction of 0.25
  // crops 10 pixels and leaves 30, which is returned; without a frame the result is 0.
  fraction = std::clamp(fraction, 0.0, 1.0);
  cropFlag = fraction > 0;
  const int32_t pixels = Conventions::toInt(fraction * get_height());
  // A redraw is asked for only when the whole-pixel amount changes, so tiny changes of the
  // fraction cost nothing.
  if (pixels != cropPixels) dirty = true;
  cropPixels = pixels;
  applyCrop();
  return _frame && _frame->frame ? _frame->frame->height : 0;
}

void CreatureSprite::applyCrop() {
  // Both values are worked out from the uncropped base, so a new crop replaces the last one and
  // does not add to it.
  if (_frame && _frame->frame) _frame->frame->height = baseHeight - cropPixels;
  // The drawn position is y minus the offset, so a smaller offset moves the top down by the
  // cropped pixels and the lower edge keeps its place.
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
  // Made on first use, as most code only needs it once something aims here. The references are
  // weak, so being listed does not keep a creature alive.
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

void CreatureSprite::getHealed(double, const std::shared_ptr<Flavors>&, bool, bool) {}

// Returns a copy, so changing it leaves the creature's own status alone. The first status of that
// type is taken, whether or not its time has run out.
Ref<StatusEffect> CreatureSprite::getStatus(const std::string& name, bool, double) {
  for (const auto& s : *list_status)
    if (s && s->type == name) return s->copy();
  return nullptr;
}

const std::shared_ptr<CreatureSprite::Statuses>& CreatureSprite::getStatusEffectsUnsafe() {
  // This is the live list, so a change made through it acts on the creature directly.
  return list_status;
}

std::vector<std::string> CreatureSprite::getStatuses() {
  std::vector<std::string> names;
  // After destroy the list is null, and the answer is then an empty vector; getStatus and
  // hasStatus need the list to exist.
  if (list_status)
    for (const auto& s : *list_status)
      if (s) names.push_back(s->type);
  return names;
}

void CreatureSprite::giveHP(double) {}

bool CreatureSprite::hasStatus(const std::string& name, bool) {
  // A time of -1 marks a status without an end. Otherwise it counts only while curr_time is below
  // time, so with a time of 3 it no longer counts at exactly 3.
  for (const auto& s : *list_status)
    if (s && s->type == name && (s->curr_time < s->time || s->time == -1)) return true;
  return false;
}

void CreatureSprite::instaKill(bool, bool, bool, bool) {}

std::shared_ptr<std::vector<FlavorInteraction>> CreatureSprite::getStrong(
    const std::string& flavor) {
  // Null means the stats have no list of strongs at all, while an empty vector means that none of
  // them fits the flavor.
  if (!cStats->strongs) return nullptr;
  auto result = std::make_shared<std::vector<FlavorInteraction>>();
  for (const FlavorInteraction& s : *cStats->strongs)
    if (s.flavor == flavor) result->push_back(s.clone());
  // The query "check_dark" also gets an entry made on the spot from dark_dodge, which is not part
  // of the stats.
  if (flavor == "check_dark") result->emplace_back("dark", "", dark_dodge);
  return result;
}

// Flavors that UU hides from this viewer are left out, so the count can be lower than the list,
// and even 0 while get_hasStrongs is true.
int32_t CreatureSprite::countStrongs(const std::string& viewer) {
  if (!get_hasStrongs()) return 0;
  int32_t n = 0;
  for (const FlavorInteraction& s : *cStats->strongs)
    if (!UU::isHiddenFlavor(s.flavor.value_or(""), viewer)) ++n;
  return n;
}

int32_t CreatureSprite::countImmunities() {
  if (!get_hasImmunities()) return 0;
  int32_t n = 0;
  bool devour = false;
  for (const std::string& name : *cStats->immune) {
    if (name == "devour") devour = true;
    // "confused" is not counted, and "auto_kill" is taken as part of a "devour" listed before it:
    // {devour, auto_kill, stun} gives 2.
    if (name == "confused" || (name == "auto_kill" && devour)) continue;
    ++n;
  }
  return n;
}

int32_t CreatureSprite::countWeaks() {
  // A missing list counts as 0, but the stats themselves must be set.
  return cStats->weaks ? static_cast<int32_t>(cStats->weaks->size()) : 0;
}

void CreatureSprite::killShadow() {}

void CreatureSprite::onPlace(double, double) {
  updateHPSprite();
  // Placing the shadow over the creature comes with the shadow (makeShadow makes none yet).
}

void CreatureSprite::setValue(const std::string& name, const std::string& value) {
  // The one name understood here is "dont_attack"; others are ignored without an error.
  if (name == "dont_attack") set_dont_attack(kite::addons::ui::U::boolify(value));
}

void CreatureSprite::setEffectPoint() {
  // Effects are anchored to the drawn corner, the position minus the offset, and both layers must
  // move together. After a move or a crop the layers stay where they were until this runs again.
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
  // Only the colour bits are kept, so values that differ just in their top byte count as equal and
  // do not rebuild the transform.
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
  // Takes the value as it is: there is no limit at maxHealth, and neither health_changed nor
  // wounded is set.
  health = value;
}

void CreatureSprite::setupCreature(const Ref<CreatureParams>& params,
                                   Ref<kite::editors::EntityGraphics> graphics,
                                   const Ref<CreatureStats>& stats) {
  show_body = true;
  wounded = false;
  dying = false;
  set_alive(true);
  walkOffsetX = walkOffsetY = 0;
  // The setter masks this to 0, which removes a tint left over from an earlier life.
  set_colorOffset(0xFF000000);
  onSweetSpotCallback = SweetSpotCallback::bind(this, &CreatureSprite::onSweetFrame);
  // Graphics passed in win over those of the params; with neither, setup stops with an error
  // before anything is loaded.
  if (!graphics) graphics = params->graphics;
  if (!graphics) throw vellum::core::Error("can't load graphics!");
  // A pooled creature starts each life free of the last one's statuses and their effects.
  isLit = isConfused = isInspired = isAnonymous = false;
  singleStunnedAlready = false;
  hasAnyStatus = false;
  mult_attack = mult_damage = mult_attack_speed = mult_cool_speed = mult_walk_speed = 1.0;
  mult_regen = anim_mult = 1.0;
  set_alpha(1.0);
  // The zone is kept from one life to the next and only pointed at its owner again.
  if (!zone)
    zone = make<Zone>(self<VEXILEntitySprite>());
  else
    zone->set_ptr_owner(self<VEXILEntitySprite>());
  loadEntityGraphics(graphics);
  graphicName = graphics->name.value_or("");
  defaultFacing = graphics->defaultFacing;
  // Facings and types are copied, so a change on this creature does not reach the shared
  // definitions.
  _facings = std::make_shared<std::vector<int32_t>>(graphics->facings);
  _types = params->list_types ? std::make_shared<std::vector<std::string>>(*params->list_types)
                              : std::make_shared<std::vector<std::string>>();
  // The stats are shared and not copied, and the separate argument wins over the params. One of
  // the two must be present, because health and the zone radius are read from the result right
  // away.
  cStats = params->stats;
  if (stats) cStats = stats;
  health = cStats->hp;
  zone->set_min_radius(0);
  zone->set_radius(cStats->range);
  setupRegenStats();
  makeHpBmp();
  // The size and offsets are taken after the graphics are loaded and before any crop; later crops
  // are measured from them.
  baseHeight = _frame && _frame->frame ? Conventions::toInt(_frame->frame->height) : 0;
  baseOffsetX = offset->x;
  baseOffsetY = offset->y;
  cropPixels = 0;
  makeShadow();
  // This reads the immunities from cStats, so it has to come after the stats are chosen.
  isInvincible = checkImmune("damage");
}

void CreatureSprite::makeShadow() {}

Ref<KtSprite> CreatureSprite::showEffect(const std::string&, bool, bool) {
  return nullptr;
}

Ref<KtPoint> CreatureSprite::getEffectOffset(const std::string& name, int32_t facing) {
  if (!effectOffsets) return nullptr;
  // An offset for the exact facing comes before the general one: "burn,2" is tried first, then
  // "burn". The stored point itself is returned, so a caller that changes it changes the table.
  auto it = effectOffsets->find(name + "," + Conventions::print(facing));
  if (it != effectOffsets->end()) return it->second;
  it = effectOffsets->find(name);
  return it != effectOffsets->end() ? it->second : nullptr;
}

bool CreatureSprite::takeDamage(double, const std::shared_ptr<Flavors>&, bool, bool, bool, bool,
                                int32_t, bool, bool, bool, const Ref<CreatureSprite>&) {
  return true;
}

Ref<DamageData> CreatureSprite::resolveBasicDamage(double, bool, bool, bool,
                                                   const Ref<CreatureSprite>&, int32_t,
                                                   const Ref<DamageData>& result) {
  return result;
}

void CreatureSprite::checkCounterAttack(const Ref<CreatureSprite>&) {}

double CreatureSprite::takeDamageFlavors(double damage, const std::shared_ptr<Flavors>&) {
  return damage;
}

void CreatureSprite::takeDOT(double, int32_t, bool, bool, double) {}

void CreatureSprite::takeHP(double, bool) {}

void CreatureSprite::updateShadow(double) {}

void CreatureSprite::updateFade(double elapsed) {
  // With startFade(2) the rate is 0.5, so an alpha of 1 reaches 0 after an elapsed time of 2.
  set_alpha(alpha - fadeRate * elapsed);
  if (alpha <= 0) {
    // The last step can go below zero, so alpha is pinned. The sprite is not hidden here: the flag
    // announces the end of the fade, and endFade does the hiding.
    set_alpha(0);
    isFading = false;
    endFadeNextFrame = true;
    justBeforeEndFade();
  }
}

void CreatureSprite::updateEffects(double) {}

void CreatureSprite::updateEffectGroup(const Ref<EffectGroup>&, double) {}

void CreatureSprite::updateFromModel(double elapsed) {
  // A dying creature neither regenerates nor advances its statuses.
  if (!dying) {
    updateRegen(elapsed);
    updateStatus(elapsed);
  }
  health_changed = false;
}

// These steps go on during death so that effects and a fade can run to their end.
void CreatureSprite::updateFromModelEvenIfDying(double elapsed) {
  updateEffects(elapsed);
  if (shadow) updateShadow(elapsed);
  if (isFading) updateFade(elapsed);
}

void CreatureSprite::updateHPSprite() {}

FlavorInteraction CreatureSprite::checkStrongs(const Ref<CreatureAttackFlavor>& a, double d) {
  FlavorInteraction r(a->flavor, "none", d);
  if (!get_hasStrongs()) return r;
  for (const FlavorInteraction& s : *cStats->strongs) {
    if (s.flavor != a->flavor) continue;
    if (s.effect == "damage_mult") {
      // Worked out from d and not from r.amount, so several matching entries do not stack: with 40
      // damage, a single 0.5 entry gives 20.
      r.amount = s.amount * d;
    } else if (s.effect == "dodge") {
      // An amount of 0.25 dodges about one time in four. The roll uses the shared random source,
      // so even a call made just to look changes later rolls. A dodge is only reported in the
      // effect; the amount stays.
      if (kite::KtG::random->float_() < s.amount) r.effect = "dodge";
    } else if (s.effect == "save") {
      // A save needs a blow that would kill after armor and enough health beforehand. With hp 100
      // and amount 0.5 the threshold is 50; for 75 damage after armor, health 60 is saved, 40 is
      // below the threshold, and 80 survives without it.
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
  // Unlike checkStrongs, this handles damage multipliers only and makes no random roll, so it can
  // be called freely.
  for (const FlavorInteraction& w : *cStats->weaks)
    if (w.flavor == a->flavor && w.effect == "damage_mult") r.amount = w.amount * d;
  return r;
}

void CreatureSprite::clearFBStatus() {}

void CreatureSprite::updateRegen(double) {}

void CreatureSprite::setupRegenStats() {}

void CreatureSprite::updateFBStatus(const std::string&) {}

void CreatureSprite::clearPendingHits() {}

void CreatureSprite::drawHPBar() {}

bool CreatureSprite::evade() {
  return false;
}

void CreatureSprite::fixTint() {}
void CreatureSprite::fixDodge() {}
void CreatureSprite::fixDamageMult() {}
void CreatureSprite::fixRegeneration() {}
void CreatureSprite::fixSpeed() {}

// Returns a unit step along the longer axis, measured between the currLoc positions without the
// walk offset. From (2,2) to (5,3), dx is -3 and dy is -1, which gives (1,0). Equal distances
// choose the vertical axis, and the same spot gives (0,0).
Ref<KtPoint> CreatureSprite::getTargetFacing(const Ref<CreatureSprite>& target) {
  const double dx = currLoc->x - target->currLoc->x;
  const double dy = currLoc->y - target->currLoc->y;
  double fx = 0;
  double fy = 0;
  if (std::abs(dx) > std::abs(dy))
    fx = dx < 0 ? 1 : -1;
  else if (dy != 0)
    fy = dy < 0 ? 1 : -1;
  return make<KtPoint>(fx, fy);
}

void CreatureSprite::hitByMelee(const Ref<CreatureAttack>&, const Ref<CreatureSprite>&, bool) {}

void CreatureSprite::hitByHealSpell(double, const std::string&, const std::shared_ptr<Flavors>&) {}

void CreatureSprite::hitByHeal(const Ref<CreatureAttack>&) {}

void CreatureSprite::hitByProjectile(const Ref<ProjectileSprite>&) {}

bool CreatureSprite::resolveAttack(double, double, const std::shared_ptr<Flavors>&,
                                   const Ref<CreatureSprite>&, bool) {
  return false;
}

bool CreatureSprite::isBadFlavor(const Ref<CreatureAttackFlavor>& flavor) {
  return Flavor::isBad(flavor->flavor);
}

void CreatureSprite::killEffect(const Ref<KtSprite>& effect) {
  if (!effect) return;
  // The effect's layer is not recorded, so both are asked to remove it.
  for (EffectGroup* layer : {effectGroup.get(), effectGroup_back.get()})
    if (layer) layer->remove(effect, true);
  effect->kill();
  auto entity = std::dynamic_pointer_cast<kite::editors::EntitySprite>(effect);
  // This comes last because a death effect makes it kill the whole creature. An effect that is not
  // an EntitySprite passes an empty name, which cannot match.
  onkillEffect(entity ? entity->name.value_or("") : std::string());
}

void CreatureSprite::makeBlackWhitePix() {}

void CreatureSprite::makeHpBmp() {}

void CreatureSprite::onkillEffect(const std::string& name) {
  // The word may stand anywhere in the name, so "fire_death" also ends the creature, but only
  // while it is dying.
  if (dying && name.find("death") != std::string::npos) kill();
}

void CreatureSprite::onSweetFrame(const std::string&, const std::string&, double, double) {}

bool CreatureSprite::removeFireEffects(const std::string&) {
  return false;
}

bool CreatureSprite::removeIceEffects(const std::string&) {
  return false;
}

void CreatureSprite::setupAttacks(const std::shared_ptr<Attacks>& attacks) {
  list_attacks = std::make_shared<Attacks>();
  // Each attack is copied because readiness, cooldown and the added type flavors belong to this
  // creature and must not reach the definitions.
  for (const auto& a : *attacks) list_attacks->push_back(setupAttacksSub(a->copy()));
  // Highest priority comes first, and the stable sort keeps attacks of equal priority in the order
  // given.
  std::stable_sort(list_attacks->begin(), list_attacks->end(),
                   [](const auto& a, const auto& b) { return a->priority > b->priority; });
}

Ref<CreatureAttack> CreatureSprite::setupAttacksSub(const Ref<CreatureAttack>& attack) {
  if (!_types) throw vellum::core::NullReferenceError();
  // A creature of type "dark" gives its attacks the flavor "type_dark" with amount 0. addFlavor
  // skips a tag that is already there, so repeated types add nothing.
  for (const std::string& t : *_types) attack->addFlavor(make<CreatureAttackFlavor>("type_" + t));
  return attack;
}

void CreatureSprite::showDeath(const std::optional<std::string>& anim) {
  // Once dying is set, another call must not kill the running death effect and start over.
  if (dying) return;
  show_body = false;
  // Older effects are killed before the new one is shown; in the other order the death effect
  // would go with them.
  killMembers(*effectGroup);
  killMembers(*effectGroup_back);
  showEffect(anim.value_or("death"));
}

void CreatureSprite::startFade(double time) {
  // The time is in the unit of the elapsed values and must be above zero, as it is the divisor.
  fadeRate = 1 / time;
  isFading = true;
}

void CreatureSprite::justBeforeEndFade() {}

void CreatureSprite::endFade() {
  fadeRate = 0;
  isFading = false;
  // The sprite is hidden but stays alive; reset makes it visible again and setupCreature restores
  // its alpha.
  set_visible(false);
}

void CreatureSprite::startDeath() {
  clearStatuses();
  showDeath();
  // Set only after showDeath, which returns at once when the creature is already dying and would
  // then show nothing.
  dying = true;
}

double CreatureSprite::getMult(const std::string&) {
  return 1;
}

void CreatureSprite::unreadyAttacks() {
  if (list_attacks)
    for (const auto& a : *list_attacks) {
      // Both fields are reset together so that an attack does not keep part of its earlier
      // cooldown. The attack in progress is dropped as well.
      a->ready = false;
      a->coolCount = 0;
    }
  curr_attack = nullptr;
}

void CreatureSprite::updateHPBar() {}

double CreatureSprite::get_currSpeed() {
  // Read straight from the stats, without mult_attack_speed; the stats must be set.
  return cStats->attack_speed;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::CreatureSprite, "com.corvanta.vexil.CreatureSprite",
                    com::corvanta::vexil::VEXILEntitySprite) {
  using C = com::corvanta::vexil::CreatureSprite;
  // The strings are the names that reflected code looks up, so renaming one breaks its users
  // without a compile error. An accessor registers just a getter, while property pairs a field
  // with its setter, so a reflected write to colorOffset still updates the colour transform.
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
