/*
 * Runs an enemy through its life on the field: set-up from parameters, spawning, walking square by
 * square, death and clean-up. setupEnemy fills a new or recycled sprite, startSpawn and endSpawn
 * bring it in, and updateFromModel then picks the work of each step from state_move. The walk goes
 * from squareX/squareY to nextLoc, with walkProgress as the fraction covered; getNextWalk asks the
 * battle model for the next square. Milestones such as a reward, a kill or reaching the end go out
 * through signalEnemy. The model is held weakly, so the methods lock it and check it before use.
 */
#include "vexil/EnemySprite.h"

#include <algorithm>

#include "kite/KtG.h"
#include "kite/animation/KtAnimationController.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BlendMode.h"
#include "vexil/BattleModel.h"
#include "vexil/Character.h"
#include "vexil/Conventions.h"
#include "vexil/CreatureShadow.h"
#include "vexil/DefenderSprite.h"
#include "vexil/EggTimer.h"
#include "vexil/Effect.h"
#include "vexil/EnemyAttack.h"
#include "vexil/EnemyParams.h"
#include "vexil/EnemyStats.h"
#include "vexil/Factory_Enemy.h"
#include "vexil/Formula.h"
#include "vexil/Main.h"
#include "vexil/OmniData.h"
#include "vexil/SoundManager.h"
#include "vexil/StructIntIntPair.h"
#include "vexil/StructStringNumPoint.h"
#include "vexil/StructStringPoint.h"
#include "vexil/StructStringStringString.h"
#include "vexil/SwimControl.h"
#include "vexil/UU.h"
#include "vexil/Zone.h"
#include "vexil/enums/Difficulty.h"
#include "vexil/enums/EnemySignal.h"

namespace com::corvanta::vexil {

using kite::math::KtPoint;
using vellum::core::Error;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BlendMode;
using Signal = enums::EnemySignal;

int32_t EnemySprite::ID_COUNT = 0;

namespace {
// Truncation to a square is left to Conventions::toInt; a square without a terrain type compares
// unequal to "water" and so counts as dry.
bool isWater(BattleModel& model, double x, double y) {
  return model.getTerrainTypeAtSquare(Conventions::toInt(x), Conventions::toInt(y)) ==
         std::optional<std::string>("water");
}
}  // namespace

void EnemySprite::init(double x_, double y_,
                       const Ref<kite::editors::EntityGraphics>& graphics,
                       const Ref<BattleModel>& model) {
  approachEggTimer = make<EggTimer>(1.0);
  CreatureSprite::init(x_, y_, graphics, model);
  battleObjectType = "enemy";
  // From construction, so that a walk or an effect update never meets an enemy without one.
  swim = make<SwimControl>();
}

void EnemySprite::init(const Ref<EnemyParams>& params,
                       const Ref<kite::editors::EntityGraphics>& graphics,
                       const Ref<BattleModel>& model) {
  // Graphics are held back here and handed to setupEnemy. The model has to come first, since
  // set-up reads the difficulty and the square height from it.
  init(0, 0, nullptr, model);
  setupEnemy(params, graphics);
}

// ---- setup and identity

void EnemySprite::setupEnemy(const Ref<EnemyParams>& params,
                             const Ref<kite::editors::EntityGraphics>& graphics) {
  const std::string kind = params->name.value_or("");
  auto base = std::dynamic_pointer_cast<EnemyStats>(params->stats);
  // Checked before any field changes, because both stat sets are dereferenced further down during
  // levelling.
  if (!base || !params->stats_up)
    throw Error("enemy \"" + kind + "\" has no " + (base ? "stats_up" : "stats"));
  prevFlipStatus = false;
  currAttackSide = 0;
  deadOnArrival = doShowAltTarget = renderOnDeath = false;
  isStationary = isExalted = isBoss = isTeleporter = isNoEndDamage = false;
  name = params->name;
  assignID();
  previousNodes = std::make_shared<Nodes>();
  sfx_death = params->sfx_death.value_or("");
  selectBoxWidth = params->select_box ? params->select_box->x : 0;
  selectBoxHeight = params->select_box ? params->select_box->y : 0;
  // The pairs are copied, as levelling adds to them in place and the parameters may serve further
  // enemies.
  multiHealth = std::make_shared<std::vector<Ref<StructIntIntPair>>>();
  if (params->multi_health)
    for (const auto& pair : *params->multi_health)
      if (pair) multiHealth->push_back(make<StructIntIntPair>(pair->x, pair->y));
  currHealthBar = maxHealthBarUnlocked = 0;
  hasMultiHealth = !multiHealth->empty();
  noReward = false;
  // Works on a copy for the same reason: applyLevelUp overwrites the stats it is given.
  // hasMultiHealth must already be set at this point, because levelling reads it to decide whether
  // the health bars grow too.
  stats = std::dynamic_pointer_cast<EnemyStats>(base->copy());
  stats = applyLevelUp(params->level, stats, params->stats_up);
  level = params->level;
  flavorName = params->flavor_name;
  flavorText = params->flavor_text;
  psiReward = stats->psi_reward;
  xpReward = stats->xp_reward;
  goldReward = stats->gold_reward;
  state_move = EnemyState::WALK;
  knockedBack = false;
  knockTarget = 0;
  setupCreature(params, graphics, stats);
  setMcguffinTarget(params->alt_target.value_or(""));
  startLocId = params->start_loc.value_or("");
  // The walk code reads nextLoc's coordinates, so a sprite without one gets a placeholder until
  // getNextWalk supplies a real square.
  if (!nextLoc) nextLoc = make<KtPoint>(0.0, 0.0);
  walkProgress = knockProgress = 0;
  currLoc->set(squareX, squareY);
  deathEffect = params->death_effect.value_or("");
  if (!swim) swim = make<SwimControl>();
  swim->init(self<EnemySprite>());
  auto model = onField();
  if (model) swim->setPtSize(UU::getScaleOfBattleSquare(model->getSquareHeight()));
  spawnType = params->spawn_type.value_or("");
  if (spawnLocs) spawnLocs->clear();
  spawnLocs = std::make_shared<std::vector<Ref<StructStringNumPoint>>>();
  // Adds up the health of the passengers this enemy carries, each levelled at the carrier's own
  // level. A passenger without known parameters or stats adds nothing.
  cargoHealth = 0;
  const std::string difficulty = getDifficulty();
  if (params->spawn_locs)
    for (const auto& entry : *params->spawn_locs) {
      if (!entry) continue;
      auto pt = entry->pt ? std::make_shared<vellum::geom::Point>(*entry->pt) : nullptr;
      spawnLocs->push_back(make<StructStringNumPoint>(entry->str, entry->num, pt));
      // The list keeps the full text, but the factory knows passengers by plain name:
      // "rat,effect=smoke" is looked up as "rat".
      std::string passenger = entry->str.value_or("");
      const size_t marker = passenger.find(",effect=");
      if (marker != std::string::npos) passenger.resize(marker);
      auto hub = Main::OMNI;
      auto cargo = hub && hub->factory_enemy
                       ? hub->factory_enemy->getEnemyParams(passenger, false,
                                                            difficulty == enums::Difficulty::CASUAL)
                       : nullptr;
      if (cargo && cargo->stats && cargo->stats_up)
        cargoHealth += Formula::statEnemy("hp", level, difficulty, cargo->stats->hp,
                                          cargo->stats_up->hp);
    }
  // Stays null when there are no attacks, so a null test is enough for hasAttacks and
  // checkDeathSplash. The attacks are copied because availability and cooldown are tracked per
  // enemy.
  list_attacks = nullptr;
  if (params->list_attacks && !params->list_attacks->empty()) {
    list_attacks = std::make_shared<Attacks>();
    for (const auto& a : *params->list_attacks) list_attacks->push_back(a->copy());
  }
  hasAttacks = list_attacks != nullptr;
  if (list_attacks)
    for (const auto& a : *list_attacks) {
      // An attack with min_level 3 is unavailable to a level 2 enemy and available from level 3
      // on. setupAttacksSub runs in both cases.
      if (a->min_level <= params->level) {
        a->available = true;
        a->pending = false;
        a->coolCount = a->coolDown;
      } else {
        a->available = false;
      }
      setupAttacksSub(a);
    }
  teleportConditions = std::make_shared<std::vector<Ref<StructStringStringString>>>();
  if (params->teleport_conditions)
    for (const auto& c : *params->teleport_conditions)
      if (c) teleportConditions->push_back(make<StructStringStringString>(c->a, c->b, c->c));
  // Offsets are keyed by effect name: a later entry with the same name replaces the earlier one,
  // and an entry without a point is dropped.
  effectOffsets = std::make_shared<std::map<std::string, Ref<KtPoint>>>();
  if (params->effect_offsets)
    for (const auto& e : *params->effect_offsets)
      if (e && e->pt) (*effectOffsets)[e->str.value_or("")] = make<KtPoint>(e->pt->x, e->pt->y);
  shadowSize = params->shadow_size;
  shadowOffset = params->shadow_offset ? make<KtPoint>(params->shadow_offset->x, params->shadow_offset->y)
                                       : make<KtPoint>(0.0, 0.0);
}

// Reuses a finished sprite for another enemy. The reset comes before setupEnemy so that it cannot
// wipe the new values, and visibility is turned back on because kill() hides the sprite.
void EnemySprite::recycle(const Ref<EnemyParams>& params,
                          const Ref<kite::editors::EntityGraphics>& graphics) {
  recycled = true;
  reset(0, 0);
  set_visible(true);
  setupEnemy(params, graphics);
}

// Rewrites every listed stat of `base` in place and returns the same object, so callers must pass
// a copy they own. Health bars grow by their second number once per level above the first: a pair
// (100, 20) at level 3 becomes 100 + 20 + 20 = 140.
Ref<EnemyStats> EnemySprite::applyLevelUp(int32_t lvl, const Ref<EnemyStats>& base,
                                          const Ref<CreatureStats>& up) {
  const std::string difficulty = getDifficulty();
  for (const std::string& stat : EnemyStats::getList())
    base->set(stat, EnemyStats::getLevelUpStat(stat, lvl, base->get(stat), up->get(stat), difficulty));
  if (hasMultiHealth && multiHealth)
    for (int32_t i = 1; i < lvl; ++i)
      for (const auto& pair : *multiHealth) pair->x += pair->y;
  return base;
}

// The counter is shared by all enemies, so two of the same name still differ: "rat" at count 7
// becomes "rat_7" and the next enemy gets 8. A recycled sprite gets a new id too, since setupEnemy
// calls this.
void EnemySprite::assignID() {
  unique_id = name.value_or("") + "_" + Conventions::print(ID_COUNT);
  ++ID_COUNT;
}

// Turns the type names into flags and multipliers. endSpawn calls it, so these traits start when
// the spawn appearance ends. The trait fields at the top are reset first, which keeps a recycled
// sprite from inheriting them.
void EnemySprite::setupTypes() {
  isLit = false;
  dark_dodge = 0;
  chanceHit = 1.0;
  doesPhase = phasedOut = false;
  phaseChange = phaseTileCount = 0;
  phaseTransAmount = 0;
  if (!_types) return;
  // Iterates over a copy, so the loop stays valid even if a call inside it changes the enemy's
  // types.
  const std::vector<std::string> types = *_types;
  for (const std::string& type : types) {
    if (type == "dark") {
      // An enemy already under "light" gets no dodge from being dark.
      if (!hasStatus("light")) {
        dark_dodge = 0.75;
        applyStatus("dark", 0.75, -1);
      }
    } else if (type == "exalted") {
      isExalted = true;
      if (auto model = _model.lock()) model->setExaltedBattle(true, self<EnemySprite>());
      unreadyAttacks();
      renderOnDeath = true;
    } else if (type == "phasing") {
      doesPhase = true;
      phaseTileMax = phaseOffMax;
    } else if (type == "boss") {
      isBoss = true;
    } else if (type == "teleporter") {
      // Its slots and conditions come with the teleports.
      isTeleporter = true;
    } else if (type == "stationary") {
      isStationary = true;
      state_move = EnemyState::SIT;
      // A zero multiplier makes get_currSpeed return 0, which also steers updateFromModel to the
      // idle animations instead of the walk.
      mult_walk_speed = 0;
    } else if (type == "no_end_damage") {
      isNoEndDamage = true;
    }
  }
}

std::string EnemySprite::getDifficulty() {
  auto model = _model.lock();
  return model ? model->difficulty : std::string();
}

bool EnemySprite::get_hasSpawns() {
  return !spawnType.empty() || (spawnLocs && !spawnLocs->empty());
}

// With several health bars, the maximum is that of the current bar. An index outside the list
// falls back to the creature's ordinary maximum.
double EnemySprite::get_maxHealth() {
  if (hasMultiHealth && multiHealth && currHealthBar >= 0 &&
      size_t(currHealthBar) < multiHealth->size())
    return (*multiHealth)[size_t(currHealthBar)]->x;
  return CreatureSprite::get_maxHealth();
}

// ---- spawning

void EnemySprite::startSpawn(bool fadeIn, bool instant) {
  // Read ahead of setupTypes, which runs only in endSpawn: the walk set-up below must already know
  // that a stationary enemy needs no path.
  if (_types && checkHasType("stationary")) isStationary = true;
  spawning = true;
  set_blend(fadeIn ? BlendMode::Add : BlendMode::Normal);
  set_alpha(fadeIn ? 0 : 1);
  if (!instant) {
    const double s = fadeIn ? 0 : 1;
    // The tween callbacks hold the enemy weakly, so a pending fade neither keeps it alive nor
    // touches it after it is gone.
    std::weak_ptr<EnemySprite> weak = self<EnemySprite>();
    safeTween(
        Tick([weak, s](double p) {
          // With a fade s is 0 and alpha follows p from 0 to 1; without one s is 1 and alpha stays
          // at 1, so the tween merely delays endSpawn.
          if (auto me = weak.lock()) me->set_alpha((1 - s) * p + s);
        }),
        End([weak] {
          if (auto me = weak.lock()) me->endSpawn();
        }),
        1.0);
  }
  if (!isStationary) {
    const std::vector<std::string> parts = Conventions::split(currTarget, '-');
    auto model = _model.lock();
    // A target such as "mage-ann" is split into class and handle. If that hero is no longer alive,
    // the empty target sends the enemy to the main protected hero before its first path is asked
    // for.
    if (!currTarget.empty() && parts.size() >= 2 && model &&
        !model->isMcguffinAlive(parts[0], parts[1]))
      setMcguffinTarget("");
    getNextWalk(true);
  }
  if (instant) {
    set_alpha(1);
    endSpawn();
  }
}

void EnemySprite::endSpawn() {
  set_blend(BlendMode::Normal);
  set_alpha(1);
  spawning = false;
  // Must follow the blend and alpha changes above, as types may alter the look again. The spawn
  // square then becomes the first entry of the walked path, and the effect group takes over the
  // final alpha and blend.
  setupTypes();
  if (!previousNodes) previousNodes = std::make_shared<Nodes>();
  previousNodes->push_back(make<KtPoint>(squareX, squareY));
  effectGroup->set_alpha(alpha);
  effectGroup->set_blend(blend);
  if (animation) animation->play("walk" + get_armorStr(), true);
}

// ---- per step

void EnemySprite::updateFromModel(double elapsed) {
  // Written as a negation so that NaN is turned away along with zero and negative steps.
  if (!(elapsed > 0)) return;
  CreatureSprite::updateFromModel(elapsed);
  updateHPSprite();
  // While spawning, only the base update and the health display run; movement and attacks wait for
  // endSpawn.
  if (spawning) return;
  switch (state_move) {
    case EnemyState::WALK:
      // An enemy halted by shattered armour stays in the WALK state but makes no progress.
      if (!shatterHalt) updateWalk(elapsed);
      break;
    case EnemyState::KNOCK: updateKnock(elapsed); break;
    case EnemyState::SIT:
      updateAttacks(elapsed);
      if (isTeleporter) updateTeleport(elapsed);
      break;
    case EnemyState::ATTACK: updateStateAttack(elapsed); break;
    case EnemyState::END:
    case EnemyState::ANIM_OFF: break;
  }
  if (doShowAltTarget) {
    // The alternative target icon is shown for a little over 8 units of elapsed time, after which
    // its timer is cleared for the next showing.
    showAltTargetTime += elapsed;
    updateAltTargetIcon();
    if (showAltTargetTime > 8) {
      doShowAltTarget = false;
      showAltTargetTime = 0;
    }
  }
  // spawning is tested again because the state updates above may have changed it. In the ATTACK
  // state the animation is left untouched here.
  if (spawning || state_move == EnemyState::ATTACK || !animation) return;
  if (get_currSpeed() != 0 && state_move != EnemyState::KNOCK) {
    if (!dying) animation->play(shatterHalt ? std::string("armor_break") : "walk" + get_armorStr());
  } else if (!animHalt) {
    // A standing enemy with a ready attack shows its charge animation until the attack begins;
    // isAttacking then blocks it from being restarted.
    if (isAttackReady) {
      if (!isAttacking) animation->play(chargeString);
    } else {
      animation->play(shatterHalt ? std::string("idle_armor") : idleString);
    }
  }
}

void EnemySprite::updateEffects(double elapsed) {
  CreatureSprite::updateEffects(elapsed);
  if (swim && swim->hasEffect) swim->updateEffects(_model.lock());
  setEffectPoint();
}

void EnemySprite::makeShadow() {
  auto model = onField();
  if (!model || !Main::OMNI || !Main::OMNI->factory_effect) return;
  const double squareHeight = model->getSquareHeight();
  try {
    // Built before anything else is touched, so a failure leaves the enemy without a half-made
    // shadow.
    creatureShadow = make<CreatureShadow>(squareHeight);
  } catch (const Error&) {
    // Effect data without a "shadow": the enemy casts none.
    creatureShadow = nullptr;
    return;
  }
  shadow = creatureShadow->shadow;
  shadow->set_alpha(0.5);
  // Scales the shadow by the sprite's width relative to a square: width 80 on squares 60 high with
  // shadowSize 1 gives 80 * 0.75 / 60 = 1.
  creatureShadow->set_creatureSize(shadowSize * (get_width() * 0.75 / squareHeight));
  creatureShadow->updateShadow(0);
  CreatureSprite::makeShadow();
}

// ---- death

void EnemySprite::showDeath(const std::optional<std::string>& anim) {
  (void)anim;
  doShowAltTarget = false;
  if (!sfx_death.empty() && Main::sound_mgr) Main::sound_mgr->playRandomSFX(sfx_death);
  // kill() sets dying, so a death shown after it brings no second reward.
  if (!dying) {
    if (!noReward && (psiReward > 0 || goldReward > 0 || xpReward > 0))
      signalEnemy(Signal::MAKE_REWARD);
  }
  signalEnemy(Signal::START_KILL);
  // An exalted enemy plays its own long death, blended additively and faded over 5.0, and skips
  // the spawning and death splash of the other branch.
  if (isExalted) {
    isAttackReady = false;
    unreadyAttacks();
    idleString = "death_exalt";
    if (animation) animation->play("death_exalt", true);
    showEffect("shock_exalt");
    set_blend(BlendMode::Add);
    signalEnemy(Signal::START_KILL_EXALTED);
    startFade(5.0);
  } else {
    if (deathEffect.empty() && get_hasSpawns()) {
      // With a split animation the body has to stay visible while it plays, so the method leaves
      // here with spawnType and spawnLocs still in place.
      if (animation && animation->getByName("die_split")) {
        animation->play("die_split", true);
        renderOnDeath = show_body = true;
        isAttackReady = false;
        return;
      }
      onDeathSpawn(true);
      // get_hasSpawns looks at both fields, while onDeathSpawn clears just the type, and neither
      // if it returns early. Emptying both here keeps the cargo from being released twice.
      spawnType.clear();
      spawnLocs = nullptr;
    } else if (deathEffect.empty()) {
      CreatureSprite::showDeath(std::nullopt);
    } else {
      CreatureSprite::showDeath(deathEffect);
      if (get_hasSpawns()) {
        onDeathSpawn(true);
        spawnType.clear();
        spawnLocs = nullptr;
      }
    }
    checkDeathSplash();
  }
  clearPendingHits();
}

void EnemySprite::checkDeathSplash() {
  if (!list_attacks) return;
  // Works on a copy of the list, since an attack tried here could change the member while it is
  // being walked.
  const Attacks attacks = *list_attacks;
  for (const auto& a : attacks)
    if (a && a->type == "death_splash") tryAttack(a);
}

// Hands the cargo to the battle model, which places it. The enemy must still be alive, so this has
// to run before kill(); with `killAfter` it makes that call itself once the spawn is done.
void EnemySprite::onDeathSpawn(bool killAfter) {
  if (!alive || !get_hasSpawns()) return;
  std::string kind = spawnType, effect;
  const size_t marker = spawnType.find(",effect=");
  if (marker != std::string::npos) {
    kind = spawnType.substr(0, marker);
    // ",effect=" is 8 characters long, so "rat,effect=smoke" splits into the kind "rat" and the
    // effect "smoke".
    effect = spawnType.substr(marker + 8);
  }
  if (auto model = _model.lock()) {
    const auto entries = spawnLocs ? *spawnLocs : std::vector<Ref<StructStringNumPoint>>();
    model->apcSpawn(self<EnemySprite>(), "enemy", kind, entries, effect);
  }
  spawnCount = 0;
  spawnType.clear();
  if (killAfter) kill();
}

void EnemySprite::instaKill(bool first, bool playSound, bool showNumbers, bool keepSpawns) {
  if (!keepSpawns && !spawnType.empty()) {
    spawnType.clear();
    spawnLocs = nullptr;
  }
  // Drops the dodge of a dark enemy before the base call, so that the kill runs with dark_dodge at
  // 0.
  if (dark_dodge > 0 && !isLit) {
    isLit = true;
    dark_dodge = 0;
  }
  CreatureSprite::instaKill(first, playSound, showNumbers, keepSpawns);
}

// Final removal from play. Defenders let go before the base kill, and END_KILL goes out after it,
// so listeners see an enemy that is already killed. The swim state is cleared first.
void EnemySprite::kill() {
  clearData();
  dying = true;
  set_visible(false);
  untargetAll();
  CreatureSprite::kill();
  signalEnemy(Signal::END_KILL);
  justDied = true;
  justDieSquares = JUST_DIE_SQUARE;
}

void EnemySprite::justBeforeEndFade() {
  if (isExalted) signalEnemy(Signal::END_KILL_EXALTED);
}

void EnemySprite::untargetAll() {
  if (!targeters) return;
  // Taken first: a defender's untargeting may touch the list.
  auto list = std::move(targeters);
  targeters = nullptr;
  auto me = self<EnemySprite>();
  // Targeters are weak references, so being targeted does not keep a defender alive; entries of
  // another type are passed over.
  for (const auto& weak : *list)
    if (auto d = vellum::core::cast<DefenderSprite>(weak.lock())) d->untargetEnemy(me);
}

void EnemySprite::clearData() {
  if (swim) swim->clear();
}

// Ends the sprite for good, unlike kill(), after which recycle can reuse it. The swim state is
// cleared before its object is dropped. With stats null, get_currSpeed returns 0 and getNextWalk
// returns at once, so a late call does no walking.
void EnemySprite::destroy() {
  clearData();
  CreatureSprite::destroy();
  approachEggTimer = nullptr;
  if (multiHealth) multiHealth->clear();
  if (swim) swim->destroy();
  swim = nullptr;
  if (previousNodes) previousNodes->clear();
  previousNodes = nullptr;
  nextLoc = nullptr;
  if (altTargets) altTargets->clear();
  altTargets = nullptr;
  if (spawnLocs) spawnLocs->clear();
  spawnLocs = nullptr;
  if (teleportConditions) teleportConditions->clear();
  teleportConditions = nullptr;
  ptr_wave = nullptr;
  stats = nullptr;
}

// ---- walking and swimming

double EnemySprite::get_currSpeed() {
  return stats ? stats->walk_speed * mult_walk_speed : 0;
}

void EnemySprite::fixSpeed() {
  CreatureSprite::fixSpeed();
  // Comes after the base call so that a knocked-back enemy runs at normal rates whatever the base
  // worked out.
  if (knockedBack) mult_attack_speed = mult_walk_speed = anim_mult = 1.0;
}

void EnemySprite::doWalkAnim() {
  if (animation) animation->play("walk" + get_armorStr());
}

// Builds names such as "idle", then the armour suffix, then "_2" for an exalted enemy of shape 2;
// shape 0 adds nothing.
void EnemySprite::defaultIdleString() {
  idleString = "idle" + get_armorStr();
  if (isExalted && exaltShape > 0) idleString += "_" + Conventions::print(exaltShape);
}

void EnemySprite::doIdleAnim() {
  defaultIdleString();
  if (animation) animation->play(idleString, true);
}

void EnemySprite::onStartSwim() { signalEnemy(Signal::START_SWIM); }

// Picks the square to walk to next, then updates everything that depends on it: facing, distance,
// signals and swimming. If the model gives no square, the previous nextLoc stays and nothing else
// happens.
void EnemySprite::getNextWalk(bool refresh) {
  auto model = _model.lock();
  if (!model || !stats) return;
  const std::vector<std::string> walkTypes = stats->walk_types ? *stats->walk_types
                                                               : std::vector<std::string>();
  auto next = model->getNextPathTile(squareX, squareY, walkTypes, startLocId, currTarget, nextLoc,
                                     refresh);
  if (!next) return;
  nextLoc = next;
  set_flipX(getFlipX());
  // The model answers with the enemy's own square when the path has no further step, which is how
  // arrival is recognised.
  if (Conventions::toInt(nextLoc->x - squareX) == 0 && Conventions::toInt(nextLoc->y - squareY) == 0)
    signalEnemy(Signal::REACH_END);
  if (!nextLoc) return;  // the battle model may have let the enemy go
  distanceToTarget = getWalkNodesToTarget();
  nodesToTarget = getWalkNodesToTarget();
  if (nodesToTarget >= 1 && nodesToTarget <= 5) signalEnemy(Signal::REACH_NODE);
  // A phasing enemy's pattern advances with the phasing rules.
  checkSwim();
  if (deadOnArrival && !dying) {
    // The flag is cleared before the damage is dealt, so a walk update triggered by that damage
    // cannot deal it again.
    deadOnArrival = false;
    takeDamage(cStats->effectiveHealth(health), nullptr, true, false, true, true, -1, true, true,
               false, nullptr);
  }
}

// Flipped means facing left. A set attack side wins over the walk direction; a purely vertical
// step has a difference of 0 and is not flipped.
bool EnemySprite::getFlipX() {
  if (currAttackSide == -1) return true;
  if (currAttackSide == 1) return false;
  return nextLoc && Conventions::toInt(nextLoc->x - squareX) < 0;
}

// Tracks water by square: onTile while swimming, pre when the next square is water, post when the
// next one is dry. For land A, water B and C, land D: at A pre is set, at B swimming starts, at C
// post is set but swimming goes on, and at D it is switched off.
void EnemySprite::checkSwim() {
  auto model = _model.lock();
  if (!model || !swim) return;
  // A knocked-back enemy skips this branch, because its position no longer follows from the last
  // step; the current square decides afresh.
  if (swim->onTile && !knockedBack) {
    if (isWater(*model, nextLoc->x, nextLoc->y)) return;
    swim->onTile = false;
    swim->post = true;
    swim->justSplashed = false;
    return;
  }
  if (isWater(*model, squareX, squareY)) {
    swim->waterType = model->getTileIdAtSquare(squareX, squareY);
    swim->pre = swim->post = false;
    swim->set(true, 1.0);
    swim->onTile = true;
    return;
  }
  swim->onTile = false;
  if (swim->post) {
    swim->pre = swim->post = false;
    swim->set(false, 1.0);
  }
  if (isWater(*model, nextLoc->x, nextLoc->y)) {
    swim->waterType = model->getTileIdAtSquare(Conventions::toInt(nextLoc->x),
                                               Conventions::toInt(nextLoc->y));
    swim->pre = true;
    swim->post = swim->justSplashed = false;
  }
}

// Counts the steps left by following the model's path from the current square until it returns the
// square it was asked about. A path of three further squares gives 3, standing on the last one
// gives 0, and so does a lack of model, stats or nextLoc.
int32_t EnemySprite::getWalkNodesToTarget() {
  auto model = _model.lock();
  if (!model || !stats || !nextLoc) return 0;
  const std::vector<std::string> walkTypes = stats->walk_types ? *stats->walk_types
                                                               : std::vector<std::string>();
  // A separate point is moved along, so the look-ahead leaves the real nextLoc alone.
  auto point = make<KtPoint>(nextLoc->x, nextLoc->y);
  int32_t x = squareX, y = squareY, steps = 0;
  for (;;) {
    point = model->getNextPathTile(x, y, walkTypes, startLocId, currTarget, point, false);
    const int32_t nx = Conventions::toInt(point->x), ny = Conventions::toInt(point->y);
    if (nx == x && ny == y) break;
    x = nx;
    y = ny;
    ++steps;
  }
  return steps;
}

double EnemySprite::getWalkDistanceToTarget() {
  return getWalkNodesToTarget() + walkProgress;
}

// Resolves currTarget to a defender: empty means the main protected hero, otherwise class and
// handle joined by "-" must match exactly. Null for a stationary enemy or when no hero matches.
Ref<DefenderSprite> EnemySprite::getMcguffinTarget() {
  if (isStationary) return nullptr;
  auto model = _model.lock();
  if (!model) return nullptr;
  if (currTarget.empty()) return model->get__mcguffin();
  const auto& heroes = model->getMcguffins();
  if (!heroes) return nullptr;
  for (const auto& d : *heroes->members)
    if (d && d->character &&
        d->character->get_charClass() + "-" + d->character->get_handle() == currTarget)
      return d;
  return nullptr;
}

// A comma makes a list of choices: "mage-ann,monk-bo" stores both in altTargets and heads for
// "mage-ann" first. For a selected enemy the selection is sent out again, so that the interface
// can show the new target.
void EnemySprite::setMcguffinTarget(const std::string& target) {
  if (target.find(',') != std::string::npos) {
    altTargets = std::make_shared<std::vector<std::string>>(Conventions::split(target, ','));
    currTarget = altTargets->empty() ? std::string() : altTargets->front();
  } else {
    currTarget = target;
  }
  if (isSelected)
    if (auto model = _model.lock())
      if (model->signalUI)
        model->signalUI->dispatch("select_enemy", vellum::core::Dynamic(
                                                      std::static_pointer_cast<vellum::core::Object>(
                                                          self<EnemySprite>())));
}

void EnemySprite::placeAlongWalk() {
  const double dx = nextLoc->x - squareX, dy = nextLoc->y - squareY;
  walkDirX = dx < 0 ? -1 : dx > 0 ? 1 : 0;
  walkDirY = dy < 0 ? -1 : dy > 0 ? 1 : 0;
  // Interpolates between the squares: from x 3 to x 4 at progress 0.25 the enemy stands at 3.25.
  currLoc->set(squareX + dx * walkProgress, squareY + dy * walkProgress);
}

void EnemySprite::setMidWalk(double progress) {
  // The path step comes first, as the position is computed from the nextLoc it sets.
  getNextWalk();
  walkProgress = progress;
  if (nextLoc) placeAlongWalk();
}

void EnemySprite::updateWalk(double elapsed) {
  // An enemy put on the field by hand has no walk until it asks for one.
  if (shatterHalt || !nextLoc) return;
  // At speed 1 a square takes 2 units of elapsed time; speed 2 with a step of 0.1 adds 0.1.
  walkProgress += get_currSpeed() * elapsed * 0.5;
  if (walkProgress > 1) {
    // The overshoot carries into the next square, so 1.1 continues at 0.1 and no distance is lost.
    walkProgress -= 1;
    squareX = Conventions::toInt(nextLoc->x);
    squareY = Conventions::toInt(nextLoc->y);
    if (previousNodes) previousNodes->push_back(make<KtPoint>(squareX, squareY));
    getNextWalk();
    // getNextWalk sends signals and may deal fatal damage, so the enemy can be dead or without a
    // target square by now.
    if (!nextLoc || !alive) return;
  }
  placeAlongWalk();
  distanceToTarget = nodesToTarget + walkProgress;
  auto model = _model.lock();
  // The tick is ten times the progress just made, so the amounts add up to 1.0, the value the
  // timer was made with, about every tenth of a square. The tutorial thus hears of the approach by
  // distance, not by time.
  if (nodesToTarget <= 4 && approachEggTimer &&
      approachEggTimer->tick(10 * elapsed * get_currSpeed() * 0.5) && model &&
      model->signalTutorial)
    model->signalTutorial->dispatch("enemy_approach_end",
                                    {Conventions::print(distanceToTarget), unique_id.value_or("")});
  if (zone) {
    zone->set_centerX(get_apparentLocX());
    zone->set_centerY(get_apparentLocY());
  }
  // On the move, attacks are given time scaled by walking speed, whereas a sitting enemy passes
  // the plain step.
  updateAttacks(get_currSpeed() * elapsed);
  if (swim) swim->update(walkProgress);
  if (model && shadow) model->positionSprite(shadow.get(), get_apparentLocX(), get_apparentLocY(), 0, 1.05);
}

// Does nothing once the model is gone or has no signal, so callers need no check. Listeners run
// inside the call and may change this enemy, hence the fresh tests after some signals.
void EnemySprite::signalEnemy(int32_t code) {
  auto model = _model.lock();
  if (model && model->signalEnemy) model->signalEnemy->dispatch(code, self<EnemySprite>());
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::EnemySprite, "com.corvanta.vexil.EnemySprite",
                    com::corvanta::vexil::CreatureSprite) {
  c.constructor();
}
