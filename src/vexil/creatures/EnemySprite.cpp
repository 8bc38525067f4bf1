/*
 * Runs one enemy on the battle field from set-up to death, as a state machine that updateFromModel
 * steps through walking, being thrown back, sitting and attacking. setupEnemy fills the instance
 * from its params, for a new enemy and a recycled one alike; startSpawn then picks the first tile
 * and endSpawn opens the way to the state updates. The battle model, held weakly, answers
 * questions about paths, water, targets and teleport slots and carries out the strikes, while the
 * enemy reports its milestones to it as numeric signals. A position is a square plus walkProgress
 * toward nextLoc, and previousNodes is the trail that a knock-back follows in reverse. Damage
 * enters at takeDamage, is shaped by flavors and ends at setHP, which may bring in a further
 * health bar or put a death off until a throw has landed.
 */
#include "vexil/creatures/EnemySprite.h"

#include <algorithm>
#include <typeinfo>

#include "kite/KtG.h"
#include "kite/addons/ui/U.h"
#include "kite/animation/KtAnimationController.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Random.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BlendMode.h"
#include "vexil/creatures/CreatureShadow.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemyAttack.h"
#include "vexil/creatures/EnemyParams.h"
#include "vexil/creatures/EnemyStats.h"
#include "vexil/creatures/Factory_Defender.h"
#include "vexil/creatures/Factory_Enemy.h"
#include "vexil/creatures/ICreatureWorld.h"
#include "vexil/creatures/SwimControl.h"
#include "vexil/creatures/Zone.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/SquareScale.h"
#include "vexil/effects/Effect.h"
#include "vexil/enums/DamageSignal.h"
#include "vexil/enums/Difficulty.h"
#include "vexil/enums/EnemySignal.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/PartyData.h"
#include "vexil/spells/CreatureAttackFlavor.h"
#include "vexil/spells/DamageData.h"
#include "vexil/spells/Formula.h"
#include "vexil/spells/StatusEffect.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/EggTimer.h"
#include "vexil/util/SoundManager.h"
#include "vexil/util/StructIntIntPair.h"
#include "vexil/util/StructStringNumPoint.h"
#include "vexil/util/StructStringPoint.h"
#include "vexil/util/StructStringStringString.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

namespace {
// Made at start-up: too long to be kept inside a string, and sent from frames that allocate
// nothing.
const std::string APPROACH_END_TRIGGER = "enemy_approach_end";
}  // namespace


using kite::math::KtPoint;
using vellum::core::Error;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BlendMode;
using Signal = enums::EnemySignal;
using kite::addons::ui::U;

// Shared by all enemies and raised by each assignID, so a recycled enemy gets a new unique_id in
// each life and is not mistaken for its former self.
int32_t EnemySprite::ID_COUNT = 0;

namespace {
// The terrain is compared as an optional, so a square without a terrain type is simply not water.
bool isWater(ICreatureWorld& model, double x, double y) {
  return model.getTerrainTypeAtSquare(Conventions::toInt(x), Conventions::toInt(y)) ==
         std::optional<std::string>("water");
}
}  // namespace

namespace {

// Returns a reference, not a copy, so a path query allocates nothing. It points into the stats'
// own list and must not be kept beyond the life of those stats; stats without walk types share one
// static empty list.
const std::vector<std::string>& walkTypesOf(const EnemyStats& stats) {
  static const std::vector<std::string> none;
  return stats.walk_types ? *stats.walk_types : none;
}

}  // namespace

void EnemySprite::init(double x_, double y_, const Ref<kite::editors::EntityGraphics>& graphics,
                       const Ref<ICreatureWorld>& model) {
  approachEggTimer = make<EggTimer>(1.0);
  CreatureSprite::init(x_, y_, graphics, model);
  battleObjectType = "enemy";
  // From construction, so that a walk or an effect update never meets an enemy without one.
  swim = make<SwimControl>();
}

// Builds a bare enemy at 0, 0 without graphics and leaves its kind to setupEnemy, the same call
// that recycle makes. New and pooled enemies thus take their fields from one place.
void EnemySprite::init(const Ref<EnemyParams>& params,
                       const Ref<kite::editors::EntityGraphics>& graphics,
                       const Ref<ICreatureWorld>& model) {
  init(0, 0, nullptr, model);
  setupEnemy(params, graphics);
}

// ---- setup and identity

namespace {
// A pooled enemy's own lists are emptied for its next life, not made again; one another
// holder shares is left to it.
template <typename List>
void renew(std::shared_ptr<List>& list) {
  if (list && list.use_count() == 1)
    list->clear();
  else
    list = std::make_shared<List>();
}
}  // namespace

// The order matters. The name comes before assignID, which builds the id from it; the health bars
// come before applyLevelUp, which raises them; the rewards are read from stats already levelled;
// and the first bar is made active near the end, from its levelled value.
void EnemySprite::setupEnemy(const Ref<EnemyParams>& params,
                             const Ref<kite::editors::EntityGraphics>& graphics) {
  const std::string kind = params->name.value_or("");
  auto base = std::dynamic_pointer_cast<EnemyStats>(params->stats);
  // Checked before a field is touched, so this call changes nothing on the enemy when it throws.
  // The message names which of the two stat blocks is absent.
  if (!base || !params->stats_up)
    throw Error("enemy \"" + kind + "\" has no " + (base ? "stats_up" : "stats"));
  prevFlipStatus = false;
  currAttackSide = 0;
  // A pooled enemy starts clean: none of its last life's health change, readied attack or
  // death walk. (Its regeneration clock runs on from the last life: the battles' digests hold
  // that timing.)
  health_changed = isAttackReady = false;
  justDieSquares = 0;
  deadOnArrival = doShowAltTarget = renderOnDeath = false;
  isStationary = isExalted = isBoss = isTeleporter = isNoEndDamage = false;
  name = params->name;
  assignID();
  renew(previousNodes);
  sfx_death = params->sfx_death.value_or("");
  selectBoxWidth = params->select_box ? params->select_box->x : 0;
  selectBoxHeight = params->select_box ? params->select_box->y : 0;
  renew(multiHealth);
  // The pairs are copied because applyLevelUp adds to x in place. Shared pairs would raise the
  // params' own values again with each spawn of this kind.
  if (params->multi_health)
    for (const auto& pair : *params->multi_health)
      if (pair) multiHealth->push_back(make<StructIntIntPair>(pair->x, pair->y));
  currHealthBar = maxHealthBarUnlocked = 0;
  hasMultiHealth = !multiHealth->empty();
  noReward = false;
  // A pooled enemy's stats, held by it alone, are written over as a fresh copy would be.
  const long ownHolds = 1 + (cStats == stats);
  // cStats may be a second hold by this same enemy, so with cStats == stats a count of 2 still
  // means nobody else looks at the object, while 3 means another holder would see it change. Stats
  // that are the params' own object are not reused either, since the level-up below writes into
  // them.
  if (stats && stats != base && stats.use_count() == ownHolds)
    base->copyOver(*stats);
  else
    stats = std::dynamic_pointer_cast<EnemyStats>(base->copy());
  // Writes into the private copy made just above and hands the same object back. multiHealth must
  // already be filled, as its bars are raised in the same call.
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
  if (!nextLoc) nextLoc = make<KtPoint>(0.0, 0.0);
  walkProgress = knockProgress = 0;
  currLoc->set(squareX, squareY);
  deathEffect = params->death_effect.value_or("");
  if (!swim) swim = make<SwimControl>();
  swim->init(self<EnemySprite>());
  auto model = onField();
  if (model) swim->setPtSize(SquareScale::getScaleOfBattleSquare(model->getSquareHeight()));
  spawnType = params->spawn_type.value_or("");
  if (spawnLocs) spawnLocs->clear();
  renew(spawnLocs);
  // Sums the health of the passengers listed in spawn_locs, each worked out at this carrier's
  // level. An entry whose kind yields no params or lacks stats adds nothing here but still stands
  // in spawnLocs.
  cargoHealth = 0;
  const std::string difficulty = getDifficulty();
  if (params->spawn_locs)
    for (const auto& entry : *params->spawn_locs) {
      if (!entry) continue;
      auto pt = entry->pt ? std::make_shared<vellum::geom::Point>(*entry->pt) : nullptr;
      spawnLocs->push_back(make<StructStringNumPoint>(entry->str, entry->num, pt));
      std::string passenger = entry->str.value_or("");
      // An entry may name an effect after its kind: "imp,effect=smoke" is looked up as "imp". The
      // entry stored in spawnLocs keeps the full text.
      const size_t marker = passenger.find(",effect=");
      if (marker != std::string::npos) passenger.resize(marker);
      auto hub = OmniData::OMNI;
      auto cargo = hub && hub->factory_enemy
                       ? hub->factory_enemy->getEnemyParams(passenger, false,
                                                            difficulty == enums::Difficulty::CASUAL)
                       : nullptr;
      if (cargo && cargo->stats && cargo->stats_up)
        cargoHealth += Formula::statEnemy("hp", level, difficulty, cargo->stats->hp,
                                          cargo->stats_up->hp);
    }
  if (params->list_attacks && !params->list_attacks->empty()) {
    // A pooled enemy's attack records, each held by it alone, are written over as the copies
    // a new enemy takes; one another holder keeps (a projectile in flight) is left to it.
    const auto& defs = *params->list_attacks;
    if (!list_attacks || list_attacks.use_count() != 1) list_attacks = std::make_shared<Attacks>();
    list_attacks->resize(defs.size());
    for (size_t i = 0; i < defs.size(); ++i) {
      Ref<CreatureAttack>& slot = (*list_attacks)[i];
      const EnemyAttack* def = defs[i].get();
      // Writing over is kept to records that are exactly EnemyAttack. A derived record would lose
      // its own part that way, so it goes through its copy(), as does one without stats.
      const bool exact = def && typeid(*def) == typeid(EnemyAttack) && def->stats;
      auto* own = dynamic_cast<EnemyAttack*>(slot.get());
      if (exact && own && slot.use_count() == 1 && typeid(*own) == typeid(EnemyAttack))
        def->copyOver(*own);
      else
        slot = defs[i]->copy();
    }
  } else {
    list_attacks = nullptr;
  }
  if (list_attacks)
    for (const auto& a : *list_attacks) {
      // An attack above the enemy's level stays in the list but is marked unavailable, and the
      // update loops pass over it.
      if (a->min_level <= params->level) {
        if (auto levelled = vellum::core::cast<EnemyAttack>(a)) levelled->setAttackLevel(params->level);
        a->available = true;
        a->pending = false;
        // Starts from the full cool-down instead of zero, so the first attack does not have to
        // wait a whole coolDown. It follows setAttackLevel so that it reads the coolDown left by
        // that call.
        a->coolCount = a->coolDown;
      } else {
        a->available = false;
      }
      setupAttacksSub(a);
    }
  renew(teleportConditions);
  if (params->teleport_conditions)
    for (const auto& c : *params->teleport_conditions)
      if (c) teleportConditions->push_back(make<StructStringStringString>(c->a, c->b, c->c));
  renew(effectOffsets);
  // The offsets are keyed by name. A name given twice keeps the later point, and an entry without
  // a point is left out.
  if (params->effect_offsets)
    for (const auto& e : *params->effect_offsets)
      if (e && e->pt) (*effectOffsets)[e->str.value_or("")] = make<KtPoint>(e->pt->x, e->pt->y);
  // Sets health to the first bar's levelled x. isExalted is still false at this point, so no
  // exalted shape is chosen and no shatter clip is started here.
  if (hasMultiHealth) setActiveHealthBar(0);
  shadowSize = params->shadow_size;
  const double shadowX = params->shadow_offset ? params->shadow_offset->x : 0.0;
  const double shadowY = params->shadow_offset ? params->shadow_offset->y : 0.0;
  if (shadowOffset && shadowOffset.use_count() == 1)
    shadowOffset->set(shadowX, shadowY);
  else
    shadowOffset = make<KtPoint>(shadowX, shadowY);
}

// kill hides the sprite, so a reused enemy has to be shown again. The reset goes before
// setupEnemy, which reads squareX and squareY for the starting currLoc.
void EnemySprite::recycle(const Ref<EnemyParams>& params,
                          const Ref<kite::editors::EntityGraphics>& graphics) {
  recycled = true;
  reset(0, 0);
  set_visible(true);
  setupEnemy(params, graphics);
}

// Changes `base` in place and returns that same object, so the caller must pass stats that belong
// to this enemy alone. The bars grow by y for each level above the first: x 100 and y 20 at level
// 4 gives 160, and level 1 adds nothing.
Ref<EnemyStats> EnemySprite::applyLevelUp(int32_t lvl, const Ref<EnemyStats>& base,
                                          const Ref<CreatureStats>& up) {
  const std::string difficulty = getDifficulty();
  // The names once: a spawn's level-up would build the list anew.
  static const std::vector<std::string> names = EnemyStats::getList();
  for (const std::string& stat : names)
    base->set(stat, EnemyStats::getLevelUpStat(stat, lvl, base->get(stat), up->get(stat), difficulty));
  if (hasMultiHealth && multiHealth)
    for (int32_t i = 1; i < lvl; ++i)
      for (const auto& pair : *multiHealth) pair->x += pair->y;
  return base;
}

void EnemySprite::assignID() {
  unique_id = name.value_or("") + "_" + Conventions::print(ID_COUNT);
  ++ID_COUNT;
}

// Clears what a kind can switch on, then applies each kind in the list. It runs from endSpawn, so
// the traits of a kind take hold when the spawn is over, not when the enemy is set up.
void EnemySprite::setupTypes() {
  isLit = false;
  dark_dodge = 0;
  chanceHit = 1.0;
  doesPhase = phasedOut = false;
  phaseChange = phaseTileCount = 0;
  phaseTransAmount = 0;
  if (!_types) return;
  // Held, not copied: it runs at every spawn's end.
  const std::shared_ptr<std::vector<std::string>> kinds = _types;
  for (size_t k = 0; k < kinds->size(); ++k) {
    // A copy (kinds are short): a branch may change the list.
    const std::string type = (*kinds)[k];
    if (type == "dark") {
      if (!hasStatus("light")) {
        // takeDamage compares a random fraction with this value, so 0.75 lets about three of four
        // dodgeable hits miss. An enemy that already has the "light" status does not get it.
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
      // phasedOut starts false, so the first stretch is the plainly visible one and lasts
      // phaseOffMax tiles.
      phaseTileMax = phaseOffMax;
    } else if (type == "boss") {
      isBoss = true;
    } else if (type == "teleporter") {
      isTeleporter = true;
      // Claims the square it already stands on, so the model counts that slot as taken before the
      // first jump. The conditions are started after that and draw the time of the jump.
      setTeleportLocation(squareX, squareY, true);
      startTeleportConditions();
    } else if (type == "stationary") {
      isStationary = true;
      // The sitting state is what gives it attack and teleport updates, since it has no walk to
      // drive them. With a speed factor of 0 get_currSpeed returns 0, which makes updateFromModel
      // choose the idle and charge clips.
      state_move = EnemyState::SIT;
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

double EnemySprite::get_maxHealth() {
  // With several bars the maximum is that of the active bar. Once currHealthBar has run past the
  // last one, the base class's value is used instead.
  if (hasMultiHealth && multiHealth && currHealthBar >= 0 &&
      size_t(currHealthBar) < multiHealth->size())
    return (*multiHealth)[size_t(currHealthBar)]->x;
  return CreatureSprite::get_maxHealth();
}

// ---- spawning

void EnemySprite::startSpawn(bool fadeIn, bool instant) {
  // Looked up here already, because setupTypes runs at the end of the spawn and the choice below,
  // whether to look for a path, cannot wait for it.
  if (_types && checkHasType("stationary")) isStationary = true;
  spawning = true;
  set_blend(fadeIn ? BlendMode::Add : BlendMode::Normal);
  set_alpha(fadeIn ? 0 : 1);
  if (!instant) {
    const double s = fadeIn ? 0 : 1;
    // The tween may outlast the enemy, so its callbacks hold it weakly and do nothing once it is
    // gone.
    std::weak_ptr<EnemySprite> weak = self<EnemySprite>();
    safeTween(
        Tick([weak, s](double p) {
          // Runs from s to 1: a fade-in with s = 0 shows alpha p, while s = 1 stays fully opaque
          // and the tween serves as a delay before endSpawn.
          if (auto me = weak.lock()) me->set_alpha((1 - s) * p + s);
        }),
        End([weak] {
          if (auto me = weak.lock()) me->endSpawn();
        }),
        1.0);
  }
  if (!isStationary) {
    // Split only when there is a target: most spawns have none.
    if (!currTarget.empty()) {
      // A target reads "class-handle". If that hero is no longer alive the target is emptied,
      // which getMcguffinTarget takes as the model's main one. This is settled before getNextWalk,
      // because the path depends on currTarget.
      const std::vector<std::string> parts = Conventions::split(currTarget, '-');
      auto model = _model.lock();
      if (parts.size() >= 2 && model && !model->isMcguffinAlive(parts[0], parts[1]))
        setMcguffinTarget("");
    }
    getNextWalk(true);
  }
  if (instant) {
    // An instant spawn finishes within this call, but after the path has been asked for, so a
    // walker has had its first getNextWalk before its updates begin.
    set_alpha(1);
    endSpawn();
  }
}

void EnemySprite::endSpawn() {
  set_blend(BlendMode::Normal);
  set_alpha(1);
  spawning = false;
  setupTypes();
  if (!previousNodes) previousNodes = std::make_shared<Nodes>();
  // The trail begins with the spawn square. knockBack relies on that when it takes size() - 1 as
  // the number of whole tiles walked.
  previousNodes->push_back({double(squareX), double(squareY)});
  effectGroup->set_alpha(alpha);
  effectGroup->set_blend(blend);
  if (animation) animation->play("walk" + get_armorStr(), true);
}

// ---- per step

void EnemySprite::updateFromModel(double elapsed) {
  // Written as a negation so that a NaN step is turned away along with zero and negative ones.
  if (!(elapsed > 0)) return;
  CreatureSprite::updateFromModel(elapsed);
  askHPSprite();
  // The base update and the health sprite go on during a spawn; walking, attacks and teleports
  // wait for endSpawn.
  if (spawning) return;
  switch (state_move) {
    case EnemyState::WALK:
      if (!shatterHalt) updateWalk(elapsed);
      break;
    case EnemyState::KNOCK: updateKnock(elapsed); break;
    case EnemyState::SIT:
      updateAttacks(elapsed);
      if (isTeleporter) updateTeleport(elapsed);
      break;
    // This state leaves nearly all the work to the clip: onAnimationFinish leads back out of it.
    // The update matters for a stationary caster, whose spell has a waiting time first.
    case EnemyState::ATTACK: updateStateAttack(elapsed); break;
    case EnemyState::END:
    case EnemyState::ANIM_OFF: break;
  }
  if (doShowAltTarget) {
    showAltTargetTime += elapsed;
    updateAltTargetIcon();
    if (showAltTargetTime > 8) {
      doShowAltTarget = false;
      showAltTargetTime = 0;
    }
  }
  // While attacking, the clip begun by startAttack must run to its end, since onAnimationFinish
  // ends the attack. An idle or walk clip started here would cut it off.
  if (spawning || state_move == EnemyState::ATTACK || !animation) return;
  // Most steps keep the animation playing: it plays on without a name built or looked up.
  static const std::string armorBreak = "armor_break", walkArmor = "walk_armor",
                           walkNaked = "walk_naked", idleArmor = "idle_armor";
  auto keepPlaying = [this](const std::string& name) {
    if (!animation->playOn(name)) animation->play(name);
  };
  if (get_currSpeed() != 0 && state_move != EnemyState::KNOCK) {
    if (!dying)
      // "walk" + get_armorStr(), without shatterHalt (it walks "armor_break").
      keepPlaying(shatterHalt ? armorBreak : hasArmor() ? walkArmor : walkNaked);
  } else if (!animHalt) {
    // A ready attack shows the charge clip until it is let go; otherwise the idle clip plays.
    // While armor is shattering the armored idle is kept, though the stats may already say that
    // there is none.
    if (isAttackReady) {
      if (!isAttacking) keepPlaying(chargeString);
    } else {
      keepPlaying(shatterHalt ? idleArmor : idleString);
    }
  }
}

void EnemySprite::updateEffects(double elapsed) {
  CreatureSprite::updateEffects(elapsed);
  if (swim && swim->hasEffect) swim->updateEffects(_model.lock());
  // setEffectPoint's point; the layers follow in present() (or before their effects run).
  effectPoint->set(x - offset->x, y - offset->y);
}

void EnemySprite::makeShadow() {
  auto model = onField();
  if (!model || !OmniData::OMNI || !OmniData::OMNI->factory_effect) return;
  const double squareHeight = model->getSquareHeight();
  try {
    creatureShadow = make<CreatureShadow>(squareHeight);
  } catch (const Error&) {
    // Effect data without a "shadow": the enemy casts none.
    creatureShadow = nullptr;
    return;
  }
  shadow = creatureShadow->shadow;
  shadow->set_alpha(0.5);
  // The shadow follows the sprite's width measured in squares: a width of 80 on squares of 60 with
  // shadowSize 1 gives 80 * 0.75 / 60 = 1.
  creatureShadow->set_creatureSize(shadowSize * (get_width() * 0.75 / squareHeight));
  creatureShadow->updateShadow(0);
  CreatureSprite::makeShadow();
}

// ---- death

void EnemySprite::showDeath(const std::optional<std::string>& anim) {
  (void)anim;
  // The clip passed in is not used; deathEffect, the passengers and the exalted flag decide how
  // the death looks.
  doShowAltTarget = false;
  if (!sfx_death.empty() && SoundManager::GAME) SoundManager::GAME->playRandomSFX(sfx_death);
  // The reward is signalled before START_KILL and is skipped once dying is set. A kind with
  // noReward or with all three rewards at zero sends no such signal.
  if (!dying) {
    if (!noReward && (psiReward > 0 || goldReward > 0 || xpReward > 0))
      signalEnemy(Signal::MAKE_REWARD);
  }
  signalEnemy(Signal::START_KILL);
  if (isExalted) {
    isAttackReady = false;
    unreadyAttacks();
    // updateFromModel plays idleString on an enemy that stands still, so it is pointed at the
    // death clip too; otherwise the next step would put the old idle clip back.
    idleString = "death_exalt";
    if (animation) animation->play("death_exalt", true);
    showEffect("shock_exalt");
    set_blend(BlendMode::Add);
    signalEnemy(Signal::START_KILL_EXALTED);
    startFade(5.0);
  } else {
    if (deathEffect.empty() && get_hasSpawns()) {
      // With a die_split clip the passengers come out when it ends, in onAnimationFinish.
      // Returning here keeps spawnType and spawnLocs intact until then.
      if (animation && animation->getByName("die_split")) {
        animation->play("die_split", true);
        renderOnDeath = show_body = true;
        isAttackReady = false;
        return;
      }
      // Without that clip the passengers are released at once. The spawn data is then dropped, so
      // that get_hasSpawns turns false and they cannot come out twice.
      onDeathSpawn(true);
      spawnType.clear();
      spawnLocs = nullptr;
    } else if (deathEffect.empty()) {
      CreatureSprite::showDeath(std::nullopt);
    } else {
      // With a death effect the effect is started first and the passengers follow, since
      // onDeathSpawn(true) also kills this enemy.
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
  // Walks a copy, so that a change to list_attacks during a strike cannot upset the loop.
  const Attacks attacks = *list_attacks;
  for (const auto& a : attacks)
    if (a && a->type == "death_splash") tryAttack(a);
}

// Hands the passengers to the model and, when asked, kills the carrier afterwards. The `alive`
// test makes a second call after the kill do nothing.
void EnemySprite::onDeathSpawn(bool killAfter) {
  if (!alive || !get_hasSpawns()) return;
  std::string kind = spawnType, effect;
  const size_t marker = spawnType.find(",effect=");
  if (marker != std::string::npos) {
    kind = spawnType.substr(0, marker);
    // The marker ",effect=" is 8 characters long, so "imp,effect=smoke" splits into kind "imp" and
    // effect "smoke". Without the marker the whole text is the kind and the effect stays empty.
    effect = spawnType.substr(marker + 8);
  }
  if (auto model = _model.lock()) {
    // The entries are copied because spawnLocs may be dropped or refilled while the model is still
    // working through them.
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
  // takeDamage lets an unlit dark enemy dodge. Lighting it first and removing the dodge keeps the
  // killing blow from missing.
  if (dark_dodge > 0 && !isLit) {
    isLit = true;
    dark_dodge = 0;
  }
  CreatureSprite::instaKill(first, playSound, showNumbers, keepSpawns);
}

// The defenders let go of their target before the base class kills the sprite. justDied and
// justDieSquares are set after END_KILL has gone out, so its listeners run before those marks are
// made.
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
  // Targeters are held weakly; entries that are gone or are not defenders are passed over.
  for (const auto& weak : *list)
    if (auto d = vellum::core::cast<DefenderSprite>(weak.lock())) d->untargetEnemy(me);
}

void EnemySprite::clearData() {
  if (swim) swim->clear();
}

// swim is cleared while it still exists, then destroyed. Afterwards stats, swim, nextLoc and the
// trail are null, which is why get_currSpeed, checkSwim and updateWalk test for them.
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
  if (old_teleports) old_teleports->clear();
  knockFromNode = knockToNode = knockToNodeSquare = nullptr;
  for (auto* sprite : {&spr_spell, &spr_bubble, &spr_target_head}) {
    if (*sprite) (*sprite)->destroy();
    *sprite = nullptr;
  }
  if (multiHealthSprite) multiHealthSprite->destroy();
  multiHealthSprite = nullptr;
  ptr_wave = nullptr;
  stats = nullptr;
}

// ---- walking and swimming

double EnemySprite::get_currSpeed() {
  return stats ? stats->walk_speed * mult_walk_speed : 0;
}

void EnemySprite::fixSpeed() {
  CreatureSprite::fixSpeed();
  // In flight the base class's factors are overridden with 1.0, so a slowed or hastened enemy is
  // carried back at its plain walking speed. updateKnock clears knockedBack on landing.
  if (knockedBack) mult_attack_speed = mult_walk_speed = anim_mult = 1.0;
}

void EnemySprite::doWalkAnim() {
  if (animation) animation->play("walk" + get_armorStr());
}

// Builds the clip name from armor and shape: an exalted enemy without armor in shape 2 gets
// "idle_naked_2". Shape 0 adds no number.
void EnemySprite::defaultIdleString() {
  idleString = "idle" + get_armorStr();
  if (isExalted && exaltShape > 0) idleString += "_" + Conventions::print(exaltShape);
}

void EnemySprite::doIdleAnim() {
  defaultIdleString();
  if (animation) animation->play(idleString, true);
}

void EnemySprite::onStartSwim() { signalEnemy(Signal::START_SWIM); }

// Asks for the tile after the present square and refreshes what hangs on it: facing, tiles left,
// trail capacity, phase and swimming. If the model offers no tile, the former values stay. The
// REACH_END signal can end the enemy, so callers must test nextLoc and alive afterwards.
void EnemySprite::getNextWalk(bool refresh) {
  auto model = _model.lock();
  if (!model || !stats) return;
  auto next = model->getNextPathTile(squareX, squareY, walkTypesOf(*stats), startLocId, currTarget, nextLoc,
                                     refresh);
  if (!next) return;
  nextLoc = next;
  set_flipX(getFlipX());
  // Standing still is arriving only on the target square itself: an enemy with no way to its
  // hero (no walk map, or a square cut off) stays where it is instead of striking from afar.
  auto atGoal = [&] {
    auto map = model->getWalkMap(walkTypesOf(*stats), startLocId, currTarget, refresh);
    return map && map->getTile(squareX, squareY) == 0;
  };
  if (Conventions::toInt(nextLoc->x - squareX) == 0 && Conventions::toInt(nextLoc->y - squareY) == 0 &&
      atGoal())
    signalEnemy(Signal::REACH_END);
  if (!nextLoc) return;  // the battle model may have let the enemy go
  nodesToTarget = getWalkNodesToTarget();
  distanceToTarget = nodesToTarget;
  // Room for the rest of the walk at once, so entering a square does not allocate.
  const size_t rest = size_t(std::max(nodesToTarget, 0));
  if (previousNodes && previousNodes->capacity() < previousNodes->size() + rest + 1)
    previousNodes->reserve(previousNodes->size() + rest + 2);
  // Sent on the last five tiles before the goal; 0 is left out because it stands both for arrival
  // and for having no path.
  if (nodesToTarget >= 1 && nodesToTarget <= 5) signalEnemy(Signal::REACH_NODE);
  if (doesPhase) advancePhase();
  checkSwim();
  // Settles a death that setHP put off during a knock-back. The hit equals the whole effective
  // health, ignores defence and cannot be dodged; the flag is cleared first so that it is dealt
  // once.
  if (deadOnArrival && !dying) {
    deadOnArrival = false;
    takeDamage(cStats->effectiveHealth(health), nullptr, true, false, true, true, -1, true, true,
               false, nullptr);
  }
}

// While attacking, the side of the target decides. With side 0 the walk does, and the sprite is
// flipped when the next tile lies to the left.
bool EnemySprite::getFlipX() {
  if (currAttackSide == -1) return true;
  if (currAttackSide == 1) return false;
  return nextLoc && Conventions::toInt(nextLoc->x - squareX) < 0;
}

// Runs when a square has been reached and nextLoc is known. Over dry, water, water, dry it goes:
// on the first dry square pre is set, as water is next; on the first water square onTile is set
// and swimming starts; on the second post is set, as land is next; on the last swimming is
// switched off.
void EnemySprite::checkSwim() {
  auto model = _model.lock();
  if (!model || !swim) return;
  if (swim->onTile && !knockedBack) {
    if (isWater(*model, nextLoc->x, nextLoc->y)) return;
    swim->onTile = false;
    swim->post = true;
    swim->justSplashed = false;
    return;
  }
  // Reached without a foregoing `pre` as well, when the enemy spawns in water or is thrown back
  // into it.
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

// Counts the squares from the present one to the goal. The result is 0 on the goal and also when
// there is no map, so getNextWalk asks the map itself whether the goal has been reached.
int32_t EnemySprite::getWalkNodesToTarget() {
  auto model = _model.lock();
  if (!model || !stats || !nextLoc) return 0;
  // One map for the whole count: the path is followed on it square by square.
  auto map = model->getWalkMap(walkTypesOf(*stats), startLocId, currTarget, false);
  if (!map) return 0;
  int32_t x = squareX, y = squareY, steps = 0;
  for (int32_t nx = x, ny = y; ICreatureWorld::nextTileOn(*map, x, y, nx, ny); ++steps) {
    x = nx;
    y = ny;
  }
  return steps;
}

double EnemySprite::getWalkDistanceToTarget() {
  return getWalkNodesToTarget() + walkProgress;
}

// A stationary enemy has no such target. An empty currTarget means the model's main one; otherwise
// the first living entry whose "class-handle" text matches is returned, or null when none does.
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

// Takes one target or a list: "a-x,b-y" stores both in altTargets and heads for "a-x". A selected
// enemy reports the change, so the panel that shows it can follow.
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

// Places the enemy on the straight line between its square and nextLoc: from x 3 toward 4 at
// progress 0.25 it stands at 3.25. nextLoc must not be null.
void EnemySprite::placeAlongWalk() {
  const double dx = nextLoc->x - squareX, dy = nextLoc->y - squareY;
  walkDirX = dx < 0 ? -1 : dx > 0 ? 1 : 0;
  walkDirY = dy < 0 ? -1 : dy > 0 ? 1 : 0;
  currLoc->set(squareX + dx * walkProgress, squareY + dy * walkProgress);
}

// The next tile is fetched before the progress is set, because the point between two tiles needs
// both ends.
void EnemySprite::setMidWalk(double progress) {
  getNextWalk();
  walkProgress = progress;
  if (nextLoc) placeAlongWalk();
}

void EnemySprite::updateWalk(double elapsed) {
  // An enemy put on the field by hand has no walk until it asks for one.
  if (shatterHalt || !nextLoc) return;
  // Progress is counted in tiles: at speed 1 one unit of time covers half a tile.
  walkProgress += get_currSpeed() * elapsed * 0.5;
  if (walkProgress > 1) {
    // The excess is carried into the next tile, so 1.2 becomes 0.2 and no distance is lost. One
    // tile at most is entered per step.
    walkProgress -= 1;
    squareX = Conventions::toInt(nextLoc->x);
    squareY = Conventions::toInt(nextLoc->y);
    if (previousNodes) previousNodes->push_back({double(squareX), double(squareY)});
    getNextWalk();
    // getNextWalk may have signalled the arrival or dealt a delayed death, either of which can
    // leave the enemy without a path or no longer alive.
    if (!nextLoc || !alive) return;
  }
  placeAlongWalk();
  distanceToTarget = nodesToTarget + walkProgress;
  auto model = _model.lock();
  // The timer runs on the last four tiles and is fed ten times this step's tile progress, so it
  // follows distance and not time. It is ticked before the model is tested, so it advances whether
  // or not a tutorial listens.
  if (nodesToTarget <= 4 && approachEggTimer &&
      approachEggTimer->tick(10 * elapsed * get_currSpeed() * 0.5) && model &&
      model->signalTutorial) {
    static const std::string none;
    model->withTutorialTexts(
        2,
        [&](ICreatureWorld::Texts& values) {
          vellum::core::Num::toText(distanceToTarget, values[0]);
          values[1].assign(unique_id ? *unique_id : none);
        },
        [&](const ICreatureWorld::Texts& values) {
          model->signalTutorial->dispatch(APPROACH_END_TRIGGER, values);
        });
  }
  // Moved before the attacks are updated, because startAttack looks for targets around the zone's
  // centre.
  if (zone) {
    zone->set_centerX(get_apparentLocX());
    zone->set_centerY(get_apparentLocY());
  }
  // Cool-downs get time multiplied by speed here and plain time in the sitting state, so a slowed
  // walker also attacks less often.
  updateAttacks(get_currSpeed() * elapsed);
  if (swim) swim->update(walkProgress);
  if (model && shadow) model->positionSprite(shadow.get(), get_apparentLocX(), get_apparentLocY(), 0, 1.05);
}

void EnemySprite::signalEnemy(int32_t code) {
  auto model = _model.lock();
  if (model && model->signalEnemy) model->signalEnemy->dispatch(code, self<EnemySprite>());
}

// ---------------------------------------------------------------- knock-back, teleports and phasing

void EnemySprite::knockBack(bool checkImmunity, double distance) {
  // Throws the enemy back along its own trail and sets up the flight that updateKnock then runs.
  // Square and state are settled on landing, while walkProgress, nextLoc and the shortened trail
  // are already those of the landing point.
  if (isStationary) return;
  sortLayer = 1;
  // A thrown enemy leaves the water at once; checkSwim decides anew where it lands.
  if (swim && swim->yes) {
    swim->set(false, 1.0);
    swim->onTile = false;
  }
  if (checkImmunity && checkImmune("knock_back")) return;
  // The hop's length is distance over speed: a creature that cannot walk is not thrown.
  if (!(get_currSpeed() > 0) || !previousNodes || !nextLoc) {
    sortLayer = 0;
    return;
  }
  knockedBack = true;
  knockTarget = distance;
  // The throw cannot reach behind the spawn square. With 6 trail nodes, progress 0.3 and distance
  // 1.5 the enemy has walked 5.3 tiles, so d is 1.5, n is 1 and f is 0.5.
  const double walked = double(previousNodes->size()) - 1 + walkProgress;
  const double d = walked - std::max(0.0, walked - distance);
  int32_t n = Conventions::toInt(d);
  const double f = d - n;
  if (f > walkProgress) {
    // The fraction reaches behind the start of the present tile, so one more node is given up. In
    // that example progress becomes 1 - 0.2 = 0.8 and n becomes 2, which puts the landing between
    // nodes 3 and 4 at 3.8, just 1.5 short of 5.3.
    walkProgress = 1 - std::abs(f - walkProgress);
    ++n;
  } else {
    walkProgress -= f;
  }
  const int32_t i = Conventions::toInt(std::max(0.0, double(previousNodes->size()) - n - 1));
  auto nodeAt = [&](int32_t k) {
    return size_t(k) < previousNodes->size()
               ? make<KtPoint>((*previousNodes)[size_t(k)].x, (*previousNodes)[size_t(k)].y)
               : make<KtPoint>(squareX, squareY);
  };
  auto from = nodeAt(i);
  auto to = nodeAt(i + 1);
  // The trail is cut back to the landing node, because updateWalk will append the squares again as
  // they are walked a second time.
  if (size_t(i) + 1 < previousNodes->size())
    previousNodes->erase(previousNodes->begin() + (i + 1), previousNodes->end());
  // The whole square is saved before `from` is moved to the exact landing point; updateKnock needs
  // it to set squareX and squareY.
  knockToNodeSquare = make<KtPoint>(from->x, from->y);
  from->set(from->x + (to->x - from->x) * walkProgress, from->y + (to->y - from->y) * walkProgress);
  nextLoc = to;
  state_move = EnemyState::KNOCK;
  set_flipX(!flipX);
  // A longer throw or a slower enemy makes a higher hop: distance 2 at speed 1 gives 2 / 2 * 7.5 =
  // 7.5.
  knockGrav = distance / (2 * get_currSpeed()) * 7.5;
  knockProgress = 0;
  knockFromNode = make<KtPoint>(currLoc->x, currLoc->y);
  knockToNode = make<KtPoint>(from->x, from->y);
  if (SoundManager::GAME) SoundManager::GAME->playRandomSFX("knockback_hit");
  knockVelCumul = 0;
  // Has to follow knockedBack = true, which is what makes fixSpeed put the speed factors to 1.0.
  fixSpeed();
}

// Moves along the line between the two points and adds a hop on top. The shadow is positioned
// before the hop is added to currLoc, so it stays on the ground line while the body leaves it.
void EnemySprite::updateKnock(double elapsed) {
  if (!knockFromNode || !knockToNode) return;
  set_color(0xFFFFFFFFu);
  knockProgress += 2 * get_currSpeed() * elapsed;
  const double t = std::min(knockProgress, 1.0);
  currLoc->set(knockFromNode->x + (knockToNode->x - knockFromNode->x) * t,
               knockFromNode->y + (knockToNode->y - knockFromNode->y) * t);
  // The speed of the hop runs evenly from -0.5 to +0.5 of knockGrav: for 7.5 from -3.75 to +3.75.
  // The offset gathered in the first half is thus taken back, within the step size, in the second.
  knockVel = -0.5 * knockGrav + knockGrav * t;
  auto model = onField();
  if (model && shadow) model->positionSprite(shadow.get(), get_apparentLocX(), get_apparentLocY(), 0, 1.0);
  currLoc->set_y(currLoc->y + knockVelCumul);
  if (shadow) {
    shadow->set_x(shadow->x - offset->x);
    shadow->set_y(shadow->y - offset->y);
  }
  if (creatureShadow) creatureShadow->updateShadow(std::abs(knockVelCumul));
  knockVelCumul += knockVel * elapsed;
  // Slightly under 1, so that a sum of rounded steps still counts as landed.
  if (knockProgress > 0.99999999) {
    sortLayer = 0;
    knockProgress = 0;
    knockedBack = false;
    squareX = Conventions::toInt(knockToNodeSquare->x);
    squareY = Conventions::toInt(knockToNodeSquare->y);
    state_move = EnemyState::WALK;
    // knockedBack and onTile are both cleared before checkSwim, so it judges the landing square
    // afresh and does not carry on from the water the enemy was thrown out of.
    if (swim) swim->onTile = false;
    checkSwim();
    set_flipX(getFlipX());
  }
}

// The running stretch keeps its old length: advancePhase reads the new numbers when it next
// switches.
void EnemySprite::setPhasePattern(int32_t offMax, int32_t onMax) {
  phaseOffMax = offMax;
  phaseOnMax = onMax;
}

// Called once per getNextWalk, so the pattern counts tiles and not time. With offMax 3 and onMax 2
// the enemy is plain for three calls, faint for two, and so on.
void EnemySprite::advancePhase() {
  if (++phaseTileCount < phaseTileMax) return;
  phaseTileCount = 0;
  phasedOut = !phasedOut;
  phaseTileMax = phasedOut ? phaseOnMax : phaseOffMax;
  set_alpha(phasedOut ? 0.33 : 1.0);
  set_blend(phasedOut ? BlendMode::Add : BlendMode::Normal);
}

namespace {
// The longest decimal number at the start of the text; NaN for none.
double leadingNumber(const std::optional<std::string>& text) {
  return vellum::core::Num::parseFloat(text.value_or(""));
}
}  // namespace

// Draws the time for the next timed jump from a range such as "4-9". A value without a dash gives
// NaN, and since comparisons with NaN are false, updateTeleport then does not jump. If several
// timed conditions are listed, the last one counts.
void EnemySprite::startTeleportConditions() {
  if (!teleportConditions) return;
  for (const auto& c : *teleportConditions) {
    const std::string kind = c->a.value_or("");
    if (kind != "random_time" && kind != "random_timer") continue;
    const std::string value = c->b.value_or("");
    const size_t dash = value.find('-');
    const double lo = leadingNumber(value.substr(0, dash));
    const double hi = dash == std::string::npos ? std::nan("") : leadingNumber(value.substr(dash + 1));
    MAX_TELEPORT_TIME = std::isnan(lo) || std::isnan(hi) ? std::nan("")
                                                         : kite::KtG::random->float_(lo, hi);
    // Starting at 1 skips the fade-in, which covers the first unit of time. After a timed jump
    // updateTeleport sets the clock to 0 so that the fade-in is shown.
    teleport_time = 1;
    next_teleport_goal = c->c.value_or("");
  }
}

// The last unit before the jump fades out and the first one after it fades in. With
// MAX_TELEPORT_TIME 6 the fade begins past 5, alpha is 0.5 at 5.5, and the jump comes past 6.
void EnemySprite::updateTeleport(double elapsed) {
  teleport_time += elapsed;
  if (teleport_time > MAX_TELEPORT_TIME - 1) {
    set_alpha(1 - (teleport_time - (MAX_TELEPORT_TIME - 1)));
    set_blend(BlendMode::Add);
  } else if (teleport_time < 1) {
    set_alpha(teleport_time);
    set_blend(BlendMode::Add);
  } else {
    set_alpha(1.0);
    set_blend(BlendMode::Normal);
  }
  if (teleport_time > MAX_TELEPORT_TIME) {
    teleport(next_teleport_goal);
    startTeleportConditions();
    // Must come after startTeleportConditions, which sets the clock to 1.
    teleport_time = 0;
  }
  if (spr_bubble) {
    spr_bubble->set_alpha(alpha);
    if (spr_spell) spr_spell->set_alpha(alpha);
  }
  if (show_spell) fixChargeSpell(2.5, -1.5);
}

// Moves the clock to the start of the fade-out, so the jump follows about one unit of time later
// and not at once.
void EnemySprite::forceTeleport() { teleport_time = MAX_TELEPORT_TIME - 1; }

void EnemySprite::checkTeleportHit() {
  if (!teleportConditions) return;
  for (size_t k = 0; k < teleportConditions->size();) {
    // Held by its own reference, because the erase below drops the list's while `c` is still read.
    const Ref<StructStringStringString> c = (*teleportConditions)[k];
    if (c->a.value_or("") != "health_less_eq") {
      ++k;
      continue;
    }
    teleportConditions->erase(teleportConditions->begin() + ptrdiff_t(k));
    // The condition gives a share of full health: "0.5" with hp 200 is met at 100 or less.
    if (health <= leadingNumber(c->b) * stats->hp) {
      teleport(c->c.value_or(""));
      startTeleportConditions();
    }
  }
}

// Picks a slot and moves there. old_teleports remembers the slots used, so an enemy visits the
// others before it comes back to one. If no slot can be found, or the goal names none, it stays
// where it is.
void EnemySprite::teleport(const std::string& goalIn) {
  auto model = _model.lock();
  if (!model) throw vellum::core::NullReferenceError();
  std::string goal = goalIn;
  if (!old_teleports) old_teleports = std::make_shared<std::vector<int32_t>>();
  if (old_teleports->empty()) old_teleports->push_back(curr_teleport_index);
  const int32_t n = model->getMaxTeleports();
  // All slots are used up, so the round starts again with just the present one barred. With 4
  // slots, none taken by others and a start at slot 2, three jumps fill the list and the fourth
  // call begins a new round.
  if (int32_t(old_teleports->size()) == n) old_teleports->assign(1, curr_teleport_index);
  auto used = [&](int32_t e) {
    return std::find(old_teleports->begin(), old_teleports->end(), e) != old_teleports->end();
  };
  int32_t taken = -1;
  // The limit on tries is needed because busy slots are noted as used and the list is then reset:
  // if all were busy, the draw would go on without end.
  for (int32_t tries = 0; tries < 100 && taken < 0; ++tries) {
    if (goal == "any" || goal.empty()) {
      bool all = true;
      for (int32_t e = 0; e < n && all; ++e) all = used(e);
      if (all || n <= 0) old_teleports->assign(1, curr_teleport_index);
      // Nothing left to draw from (no slots, or only the one it stands on): no jump.
      bool any = false;
      for (int32_t e = 0; e < n && !any; ++e) any = !used(e);
      if (!any) break;
      const int32_t e = kite::KtG::random->int_(0, n - 1, old_teleports.get());
      if (model->teleportIndexIsFree(e))
        taken = e;
      else
        old_teleports->push_back(e);
    } else {
      const int32_t e = vellum::core::Num::parseInt(goal);
      // A goal that was already used this round is turned into a free choice, which the next pass
      // of the loop makes.
      if (used(e))
        goal = "any";
      else
        taken = e;
    }
  }
  if (taken < 0) return;
  // A goal naming no slot leaves the enemy where it is.
  auto loc = model->getTeleportLoc(taken);
  if (!loc) return;
  old_teleports->push_back(taken);
  curr_teleport_index = taken;
  // The old square is released first, since the second call overwrites squareX and squareY and the
  // place to release would be lost.
  setTeleportLocation(squareX, squareY, false);
  setTeleportLocation(Conventions::toInt(loc->x), Conventions::toInt(loc->y), true);
  untargetAll();
  if (zone) zone->refreshValuesFromOwner();
  if (show_spell) showChargeSpell();
}

// With `occupy` false this just frees the slot in the model. With true it also moves the enemy:
// zone, currLoc, square and sprite together.
void EnemySprite::setTeleportLocation(int32_t x, int32_t y, bool occupy) {
  auto model = _model.lock();
  if (!model) throw vellum::core::NullReferenceError();
  model->setTeleportLocation(x, y, occupy);
  if (!occupy) return;
  if (zone) {
    zone->set_centerX(x);
    zone->set_centerY(y);
  }
  currLoc->set(x, y);
  squareX = x;
  squareY = y;
  if (onField()) model->positionSprite(this, x, y, 0, 0);
}

// ---------------------------------------------------------------- attacks and charge spells

bool EnemySprite::get_hasAttacks() {
  if (!list_attacks) return false;
  for (const auto& a : *list_attacks)
    if (a && (a->damage > 0 || a->isSpell)) return true;
  return false;
}

// Cools the attacks down and counts those that are ready. A ready attack stays ready until
// tryAttack spends it, and a pending one neither cools nor counts. isAttackReady also selects the
// charge clip in updateFromModel.
void EnemySprite::updateAttacks(double elapsed) {
  if (!alive || dying || !list_attacks) return;
  int32_t count = 0;
  for (size_t k = 0; k < list_attacks->size(); ++k) {
    const Ref<CreatureAttack>& a = (*list_attacks)[k];
    if (!a->available) continue;
    if (a->ready) {
      ++count;
    } else if (!a->pending) {
      a->coolCount += elapsed;
      if (a->coolCount >= a->coolDown) {
        a->coolCount = 0;
        a->ready = true;
        ++count;
      }
    }
  }
  isAttackReady = count > 0;
  if (isAttackReady) tryAttackSomething(elapsed);
}

bool EnemySprite::tryAttackSomething(double elapsed) {
  if (!list_attacks) return false;
  for (size_t k = 0; k < list_attacks->size(); ++k) {
    // Unheld till one starts: the attack list changes only when the enemy is set up.
    const Ref<CreatureAttack>& a = (*list_attacks)[k];
    if (!a->available || !a->ready) continue;
    auto* attack = dynamic_cast<EnemyAttack*>(a.get());
    if (!attack) continue;
    attack->chance_cool += elapsed;
    // A ready attack rolls once per CHANCE_COOL, not once per step, so the frame rate does not
    // change how often it fires. With rate 0.25 about one roll in four succeeds.
    if (attack->chance_cool < attack->CHANCE_COOL) continue;
    attack->chance_cool = 0;
    // The first attack to win its roll ends the search, so earlier entries go first. If
    // startAttack finds no target, the attack stays ready and rolls again later.
    if (vellum::core::Random::fraction() < attack->rate)
      return startAttack(vellum::core::cast<EnemyAttack>(a));
  }
  return false;
}

// Picks a target, turns toward it and enters the attack state. The strike itself comes later, from
// the clip through tryAttack. False means that nothing was started.
bool EnemySprite::startAttack(const Ref<EnemyAttack>& a) {
  auto model = _model.lock();
  if (!model) throw vellum::core::NullReferenceError();
  if (!zone) return false;
  Ref<CreatureSprite> target = model->checkDefenderTargets(a, zone->centerX, zone->centerY);
  auto defender = vellum::core::cast<DefenderSprite>(target);
  // A defender of a mcguffin class does not count as a target. An attack that helps then looks for
  // a wounded enemy instead; other attacks give up.
  if (!defender || (defender->charClass && defender->charClass->isMcguffin)) {
    if (!a->isHelp) return false;
    target = model->checkEnemyTargets(a, zone->centerX, zone->centerY, "wounded");
    if (!target) return false;
  }
  // The facing is saved just when no attack side is set, so it holds the walking direction that
  // onAnimationFinish puts back.
  if (currAttackSide == 0) prevFlipStatus = flipX;
  if (isStationary || (target->zone && target->zone->centerX > zone->centerX)) {
    currAttackSide = 1;
    set_flipX(false);
  } else {
    currAttackSide = -1;
    set_flipX(true);
  }
  curr_attack = a;
  // onAnimationFinish returns to this state once the clip is over, so a sitting enemy sits again
  // and a walker walks on.
  state_old = state_move;
  state_move = EnemyState::ATTACK;
  if (a->type == "spell") {
    showChargeSpell();
    telegraph_time = kite::KtG::random->float_(TELEGRAPH_MIN, TELEGRAPH_MAX);
    if (animation) animation->play(chargeString);
    return true;
  }
  // onAnimationFinish recognises the end of an attack by "attack" or "help" in the clip's name, so
  // new names must contain one of them.
  const std::string name = std::string(a->isHelp ? "help" : "attack") + (hasArmor() ? "_armor" : "_naked");
  if (animation) animation->play(name, true);
  return true;
}

// Waits out the spell's warning time, using coolCount as the clock; updateAttacks set it to 0 when
// the attack became ready. After that the attack clip is played, and the spell goes off from it.
void EnemySprite::updateStateAttack(double elapsed) {
  if (!isStationary || !curr_attack || !curr_attack->isSpell) return;
  curr_attack->coolCount += elapsed;
  if (curr_attack->coolCount < telegraph_time) return;
  curr_attack->coolCount = 0;
  telegraph_time = 0;
  defaultIdleString();
  isAttacking = true;
  if (animation) animation->play(attackString);
}

// Strikes in mid-clip. For a clip without such frames onAnimationFinish strikes at the end
// instead.
void EnemySprite::onSweetFrame(const std::string&, const std::string&, double, double) {
  if (curr_attack) tryAttack(curr_attack);
}

// Readiness and cool-down are spent before the type is looked at, so a strike that finds nobody
// must cool down again as well. Damage is scaled here: 4 with stats->attack 1.5 gives 6.
void EnemySprite::tryAttack(const Ref<CreatureAttack>& a) {
  if (!a) return;
  auto model = _model.lock();
  if (!model) throw vellum::core::NullReferenceError();
  show_spell = false;
  a->ready = false;
  a->coolCount = 0;
  a->chance_hit = chanceHit;
  a->final_damage = a->damage * stats->attack;
  const std::string type = a->type.value_or("");
  auto attack = vellum::core::cast<EnemyAttack>(a);
  auto me = self<EnemySprite>();
  // The target is looked up again at the moment of the blow, so it may differ from the one that
  // startAttack turned to, or be gone.
  if (type == "melee") {
    if (!zone || !attack) return;
    // A stand-in defender that was never set up has no stats to take a hit with.
    auto d = model->checkDefenderTargets(attack, zone->centerX, zone->centerY);
    if (d && d->cStats) model->fireEnemyMelee(me, d, a);
  } else if (type == "guided_projectile" || type == "unguided_projectile") {
    if (!attack) return;
    const std::string word = facing == kite::KtObject::LEFT    ? "left"
                             : facing == kite::KtObject::RIGHT ? "right"
                                                               : "down";
    model->fireEnemyProjectile(me, attack, nullptr, nullptr, word, currAttackSide);
  } else if (type == "spell") {
    if (attack) model->fireEnemySpell(me, attack);
  } else if (type == "splash" || type == "death_splash") {
    if (attack) model->fireEnemySplash(me, attack);
  }
}

void EnemySprite::onAnimationFinish(const std::optional<std::string>& animName) {
  if (!animName) return;
  const std::string& n = *animName;
  // Ends the pause that shatterArmor began; updateWalk does not move the enemy while shatterHalt
  // is set.
  if (n == "armor_get" || n == "armor_break") {
    shatterHalt = false;
  } else if (n == "charge_naked" || n == "charge_armor") {
    doIdleAnim();
  } else if (n == "die_split") {
    if (get_hasSpawns()) onDeathSpawn(true);
  } else if (n.find("exalt_shatter_") != std::string::npos) {
    std::string rest = n;
    // The prefix "exalt_shatter_" is 14 characters long, so what is left is the shape number:
    // "exalt_shatter_3" leads to "idle_naked_3".
    rest.erase(rest.find("exalt_shatter_"), 14);
    animHalt = false;
    idleString = "idle_naked_" + Conventions::print(vellum::core::Num::parseInt(rest));
    if (animation) animation->play(idleString, true);
  } else if (n.find("attack") != std::string::npos || n.find("help") != std::string::npos) {
    // Back to side 0, so that getFlipX follows the walk again, and to the facing saved when the
    // attack began.
    currAttackSide = 0;
    set_flipX(prevFlipStatus);
    if (state_move == EnemyState::ATTACK) {
      state_move = state_old.value_or(EnemyState::WALK);
      if (state_move == EnemyState::WALK) doWalkAnim();
      if (state_move == EnemyState::SIT) doIdleAnim();
    }
    // Comes after the state has been restored. Without this strike an attack whose clip has no
    // sweet spots would have no effect.
    if (!_hasSweetSpots && curr_attack) tryAttack(curr_attack);
  }
}

namespace {
// The key of the image at the scale, or none when it is missing.
std::optional<std::string> scaledImage(const std::string& id, double scale) {
  try {
    return U::loadMonoScaledImage(U::gfx(id), scale);
  } catch (const Error&) {
    return std::nullopt;
  }
}

Ref<kite::KtSprite> spriteOf(const std::optional<std::string>& key) {
  if (!key) return nullptr;
  auto sprite = make<kite::KtSprite>(0.0, 0.0);
  sprite->loadGraphic(*key);
  return sprite;
}

// Centres `inner` on `outer`, whole pixels.
void centreOn(kite::KtSprite& inner, kite::KtSprite& outer, double dx, double dy) {
  inner.set_x(Conventions::toInt(outer.x + (outer.get_width() - inner.get_width()) / 2 + dx));
  inner.set_y(Conventions::toInt(outer.y + (outer.get_height() - inner.get_height()) / 2 + dy));
}
}  // namespace

// The bubble is made once and then kept, while the icon is loaded anew on each call because the
// next spell may be another one. An icon that cannot be loaded falls back to the "x" image.
// teleport calls this again after a jump.
void EnemySprite::showChargeSpell() {
  auto model = _model.lock();
  if (!model) throw vellum::core::NullReferenceError();
  const double s = SquareScale::getSquareScale(model->getSquareHeight());
  const Ref<CreatureAttack> shown = curr_attack ? curr_attack : cooling_attack;
  if (!shown) return;
  auto attack = vellum::core::cast<EnemyAttack>(shown);
  const std::string icon = "_hd/spells/" + (attack ? attack->graphic_id.value_or("") : "");
  if (!spr_bubble) {
    spr_bubble = spriteOf(scaledImage("_hd/ui/doodads/speech_bubble", s));
    spr_spell = spriteOf(scaledImage(icon, s));
    if (!spr_spell) spr_spell = spriteOf(scaledImage("_hd/spells/x", s));
  }
  fixChargeSpell(2.5, -1.5);
  show_spell = true;
  if (spr_spell) {
    auto key = scaledImage(icon, s);
    if (!key) key = scaledImage("_hd/spells/x", s);
    if (key) spr_spell->loadGraphic(*key);
  }
}

void EnemySprite::fixChargeSpell(double dx, double dy) {
  auto model = _model.lock();
  if (!model) throw vellum::core::NullReferenceError();
  const double s = SquareScale::getSquareScale(model->getSquareHeight());
  // The bubble is moved first, since the icon is centred on it.
  updateBubble(dx, dy);
  if (!spr_spell || !spr_bubble) return;
  centreOn(*spr_spell, *spr_bubble, 10 * s, 0);
  spr_spell->set_alpha(alpha);
}

void EnemySprite::updateBubble(double dx, double dy) {
  if (!spr_bubble) return;
  auto model = _model.lock();
  if (!model) throw vellum::core::NullReferenceError();
  if (onField()) model->positionSprite(spr_bubble.get(), get_apparentLocX(), get_apparentLocY(), dx, dy);
  spr_bubble->set_alpha(alpha);
  spr_bubble->set_x(Conventions::toInt(spr_bubble->x));
  spr_bubble->set_y(Conventions::toInt(spr_bubble->y));
}

// Shows which hero the enemy is heading for. With a single hero there is nothing to tell apart, so
// nothing is shown. The bubble is the same sprite that the charge spell uses, and whichever needs
// it first makes it.
void EnemySprite::showAltTarget() {
  auto model = _model.lock();
  if (!model) throw vellum::core::NullReferenceError();
  if (model->countMcguffins() <= 1) return;
  const bool hd = OmniData::OMNI && OmniData::OMNI->isSpriteModeHD();
  double s = SquareScale::getSquareScale(model->getSquareHeight());
  // The images of the other mode are scaled by whole steps. A scale such as 0.4 becomes 0 here,
  // and the calls below then use 1.
  if (!hd) s = Conventions::toInt(s);
  if (!spr_bubble)
    spr_bubble = spriteOf(scaledImage(hd ? "_hd/ui/doodads/speech_bubble"
                                         : "_orig/ui/doodads/speech_bubble",
                                      s > 0 ? s : 1));
  doShowAltTarget = true;
  showAltTargetTime = 0;
  const std::vector<std::string> parts = Conventions::split(currTarget, '-');
  // If the named hero is dead or the target is empty, the head of the main one is shown instead,
  // in line with where getMcguffinTarget sends an enemy without a target.
  const bool alive = parts.size() >= 2 && model->isMcguffinAlive(parts[0], parts[1]);
  Ref<Character> hero;
  if (alive && OmniData::OMNI && OmniData::OMNI->party_data)
    hero = OmniData::OMNI->party_data->getCharacter(parts[0], parts[1]);
  else if (auto main = model->get__mcguffin())
    hero = main->character;
  if (hero && OmniData::OMNI && OmniData::OMNI->factory_defender)
    if (auto head =
            OmniData::OMNI->factory_defender->getHeadBitmap(hero, nullptr, -1, s > 0 ? s : 1)) {
      spr_target_head = make<kite::KtSprite>(0.0, 0.0);
      spr_target_head->loadGraphic(head);
    }
  updateAltTargetIcon();
}

void EnemySprite::updateAltTargetIcon() {
  updateBubble(2, -1);
  if (!spr_target_head) return;
  auto model = _model.lock();
  const double s = model ? SquareScale::getSquareScale(model->getSquareHeight()) : 1;
  const bool hd = OmniData::OMNI && OmniData::OMNI->isSpriteModeHD();
  if (spr_bubble)
    centreOn(*spr_target_head, *spr_bubble, hd ? 10 * s : 5 * s, hd ? -13 * s : -5 * s);
  spr_target_head->set_alpha(alpha);
}

// The base class draws first, so the bubbles lie over the creature, and each bubble is drawn
// before the picture inside it.
void EnemySprite::draw() {
  CreatureSprite::draw();
  if (doShowAltTarget && spr_bubble) {
    spr_bubble->draw();
    if (spr_target_head) spr_target_head->draw();
  }
  if (show_spell && spr_bubble) {
    spr_bubble->draw();
    if (spr_spell) spr_spell->draw();
  }
}

// ---------------------------------------------------------------- damage, armour and health bars

bool EnemySprite::hasArmor() const {
  return stats && (stats->armor_abs > 0 || stats->armor_mult > 0);
}

// Shattering armor still counts as armor, although breakArmor has already set armor_abs to 0; the
// armored clips stay in use until the break is over.
std::string EnemySprite::get_armorStr() { return hasArmor() || shatterHalt ? "_armor" : "_naked"; }

// Tells the interface about the selected enemy. breakArmor and setExaltShape call it too, so that
// the panel is refreshed when the enemy's values change while it is selected.
void EnemySprite::selectedChanged() {
  if (!isSelected) return;
  auto model = _model.lock();
  if (model && model->signalUI)
    model->signalUI->dispatch("select_enemy", vellum::core::Dynamic(std::static_pointer_cast<vellum::core::Object>(
                                                  self<EnemySprite>())));
}

// Takes one hit. False means that it did not count, because the enemy is dead or dying or the
// flavors gave a negative result. A dodge and the barrier return true: the hit was dealt with,
// though no health was lost.
bool EnemySprite::takeDamage(double damage, const std::shared_ptr<Flavors>& flavors, bool, bool,
                             bool playSound, bool showNumbers, int32_t signalKind,
                             bool ignoreDefense, bool undodgeable, bool,
                             const Ref<CreatureSprite>& attacker) {
  // The marks read from a filtered copy: a flavour aimed at a type the enemy lacks sets none.
  Flavors marks = flavors ? *flavors : Flavors();
  bool melee = false;
  // Runs from the back, so that an erase does not shift entries still to be looked at.
  for (size_t k = marks.size(); k-- > 0;) {
    const Ref<CreatureAttackFlavor> f = marks[k];
    if (!f || (!f->vs_type.empty() && !checkHasType(f->vs_type))) {
      marks.erase(marks.begin() + ptrdiff_t(k));
      continue;
    }
    const std::string& n = f->flavor;
    // These marks act before the barrier is tested below, so an "exalt_strike" can unlock a bar
    // that the same hit then wounds.
    if (n == "de_invincible")
      isInvincible = false;
    else if (n == "exalt_strike")
      exaltStrike(Conventions::toInt(f->amount));
    else if (n == "delay_damage")
      marks.erase(marks.begin() + ptrdiff_t(k));
    else if (n == "armor_ignore" || n == "max_damage")
      ignoreDefense = true;
    else if (n == "melee")
      melee = true;
    else if (n == "undodgeable")
      undodgeable = true;
  }
  if (!alive || dying) return false;
  // Light both strengthens the hit and rules out the dodge, while an area hit just rules it out.
  // An undodgeable hit skips this whole block, and with it the bonus for light.
  if (dark_dodge > 0 && !isLit && !undodgeable) {
    bool dodgeable = true;
    for (const auto& f : marks) {
      if (f->flavor == "light") damage *= f->amount;
      if (f->flavor == "light" || f->flavor == "area") dodgeable = false;
    }
    if (dodgeable && vellum::core::Random::fraction() < dark_dodge) {
      signal(enums::DamageSignal::MISSED, 0);
      return true;
    }
  }
  if (hasMultiHealth && isMultiHealthInvincible) {
    signal(enums::DamageSignal::EXALTED_BARRIER, 0);
    return true;
  }
  const double d = takeDamageFlavors(damage, flavors);
  if (d < 0) return false;
  dmgData = resolveBasicDamage(d, ignoreDefense, showNumbers, melee, attacker, signalKind, dmgData);
  // After the damage has been resolved, because the condition compares the health that is left.
  if (isTeleporter && d > 0) checkTeleportHit();
  if (playSound && SoundManager::GAME) {
    if (d > 0) {
      SoundManager::GAME->playRandomSFX(dmgData->weakHit                           ? "hit_weak"
                                        : signalKind == enums::DamageSignal::DOT_2 ? "fire_damage"
                                        : signalKind == enums::DamageSignal::DOT_1 ? "poison_damage"
                                                                                   : "hit");
    } else if (d == 0 && dmgData->effectiveArmor > 0) {
      SoundManager::GAME->playRandomSFX("clang");
    }
  }
  // These two marks belong to a single hit and must not colour the next one.
  inspiredHit = criticalHit = false;
  return true;
}

// Applies one flavor and returns the damage to carry on with. In this method "inspired_hit" is the
// one that alters that number; the others change state or statuses. An immune enemy keeps just
// what applyFlavorSub did.
double EnemySprite::applyFlavor(const Ref<CreatureAttackFlavor>& f, double d) {
  d = applyFlavorSub(f, d);
  if (checkImmune(f->flavor)) return d;
  const std::string& n = f->flavor;
  if (n == "phased") {
    doesPhase = true;
  } else if (n == "inspired_hit") {
    inspiredHit = true;
    return d * f->amount;
  } else if (n == "armor_break") {
    if (hasArmor()) breakArmor(f->amount * d);
  } else if (n == "armor_pierce") {
    armorPierceAmount = f->amount * d;
  } else if (n == "knock_back") {
    if (!knockedBack) knockBack(false, f->amount);
  } else if (n == "ever_poison" || n == "ever_toxic") {
    // The strength is a share of maximum health, capped at all of it: 200 with amount 0.1 gives
    // 20.
    const double m = std::min(get_maxHealth(), get_maxHealth() * f->amount);
    applyStatus(n, m, -1, n == "ever_toxic" ? f->amount2 : 0);
  } else if (n == "ever_bleed") {
    applyStatus(n, f->amount, -1);
  } else if (n == "poison" || n == "burn") {
    applyStatus(n, f->amount * d, f->time);
  } else if (n == "toxic") {
    applyStatus(n, f->amount * d, f->time, f->amount2);
  }
  if (n == "psi_burn") {
    const double hp = stats->hp;
    // The reward shrinks by the share of health the hit takes, and an overkill counts just the
    // health that was left. With hp 100, a reward of 10 and damage 25 it drops by 2.5, and not
    // below 0.
    const double r = std::min(health / hp, d / hp);
    psiReward = std::max(0.0, psiReward - r * stats->psi_reward);
  } else if (n == "dark") {
    if (auto s = applyStatus("dark", f->amount, f->time)) dark_dodge = s->amount;
  } else if (f->time > 0 || f->time <= -1) {
    applyStatus(n, f->amount, f->time);
  }
  return d;
}

// Adds the full size of the active bar and those after it, whatever the active one has lost. Bars
// of 50, 60 and 70 with index 1 give 130, and past the last bar the sum is 0.
double EnemySprite::getExtraMultiHealth() {
  if (!hasMultiHealth || !multiHealth) return 0;
  double sum = 0;
  for (size_t k = size_t(std::max(0, currHealthBar)); k < multiHealth->size(); ++k)
    sum += (*multiHealth)[k]->x;
  return sum;
}

int32_t EnemySprite::countStrongs(const std::string&) { return CreatureSprite::countStrongs("enemy"); }

void EnemySprite::setHP(double value) {
  // An emptied bar does not kill while another follows: setActiveHealthBar fills health from the
  // next one and the call ends. After the last bar it returns false and the ordinary death below
  // goes ahead.
  if (hasMultiHealth && value <= 0) {
    ++currHealthBar;
    if (setActiveHealthBar(currHealthBar)) return;
  }
  // An enemy in mid-throw is kept at 1 health and marked deadOnArrival, and getNextWalk deals the
  // final hit once it walks again. One that is immune to knock-back stops being thrown and dies
  // now.
  if (value <= 0 && knockedBack) {
    if (!checkImmune("knock_back")) {
      dying = false;
      deadOnArrival = true;
      CreatureSprite::setHP(1);
      return;
    }
    knockedBack = deadOnArrival = false;
    fixSpeed();
  }
  CreatureSprite::setHP(value);
}

// Without a given attacker the last creature known to have hit it is used. Just defenders are
// struck back, by each "counter_melee" attack in the list and without a look at its cool-down.
void EnemySprite::checkCounterAttack(const Ref<CreatureSprite>& attackerIn) {
  Ref<CreatureSprite> attacker = attackerIn ? attackerIn : Ref<CreatureSprite>(creatureWhoHitMe.lock());
  if (!attacker || !vellum::core::cast<DefenderSprite>(attacker) || !list_attacks) return;
  auto model = _model.lock();
  if (!model) throw vellum::core::NullReferenceError();
  for (size_t k = 0; k < list_attacks->size(); ++k) {
    const Ref<CreatureAttack> a = (*list_attacks)[k];
    if (a->type != "counter_melee") continue;
    a->final_damage = a->damage * stats->attack;
    model->fireThorns(self<CreatureSprite>(), a, attacker);
  }
}

// Armor 5 hit for 7 would be -2; it is set to 0 and the armor shatters.
void EnemySprite::breakArmor(double amount) {
  stats->armor_abs -= amount;
  if (stats->armor_abs <= 0) {
    stats->armor_abs = 0;
    shatterArmor();
  }
  selectedChanged();
}

// The flag does the rest: updateWalk stands still and updateFromModel plays the break clip until
// onAnimationFinish clears it. At speed 0 the armored idle is shown instead.
void EnemySprite::shatterArmor() {
  shatterHalt = true;
  if (SoundManager::GAME) SoundManager::GAME->playRandomSFX("armor_break");
}

void EnemySprite::exaltStrike(int32_t amount) {
  setMultiHealthLevel(maxHealthBarUnlocked + amount);
  unreadyAttacks();
}

// Bars up to maxHealthBarUnlocked can be wounded. While the active bar lies beyond it, takeDamage
// answers each hit with EXALTED_BARRIER, until a strike unlocks more.
void EnemySprite::setMultiHealthLevel(int32_t level) {
  const int32_t bars = multiHealth ? int32_t(multiHealth->size()) : 0;
  maxHealthBarUnlocked = level > bars ? bars - 1 : level;
  isMultiHealthInvincible = maxHealthBarUnlocked < currHealthBar;
  updateMultiHPBar();
}

// Returns false when there is no bar with that index, which is how setHP learns that the last one
// is gone: with two bars, index 2 fails.
bool EnemySprite::setActiveHealthBar(int32_t i) {
  if (!multiHealth || i < 0 || size_t(i) >= multiHealth->size()) return false;
  currHealthBar = i;
  // Reads the new bar's size, so currHealthBar must be set first.
  health = get_maxHealth();
  health_changed = true;
  isMultiHealthInvincible = maxHealthBarUnlocked < i;
  if (isExalted) setExaltShape(i + 1);
  return true;
}

// Shapes count from 1 while bars count from 0. Shapes 1 to 5 have clips of their own; for another
// number just the number is stored.
void EnemySprite::setExaltShape(int32_t k) {
  exaltShape = k;
  const std::string w = hasArmor() ? "armor" : "naked";
  if (k >= 1 && k <= 5) {
    const std::string n = Conventions::print(k);
    attackString = "attack_" + w + "_" + n;
    chargeString = "charge_" + w + "_" + n;
    idleString = "idle_" + w + "_" + n;
    if (animation) animation->play("exalt_shatter_" + n, true);
    // Keeps updateFromModel from starting an idle or charge clip over the shatter clip;
    // onAnimationFinish releases it.
    animHalt = true;
  }
  selectedChanged();
}

void EnemySprite::makeHpBmp() {
  CreatureSprite::makeHpBmp();
  auto model = onField();
  if (!model || !hp_sprite) return;
  // The bar is as high as a fifth of a square or an eighth of the sprite, whichever is more. With
  // squares of 60 and a sprite 120 high that is 15.
  double h = std::max(model->getSquareHeight() / 5, get_height() * 0.125);
  if (hasMultiHealth) {
    if (!multiHealthSprite) {
      multiHealthSprite = make<BarGroup>(0.0, 0.0);
      makeBlackWhitePix();
      // Ten sprites serve five bars, a black frame at each even index and a white fill at the odd
      // one after it. drawHealthRectangle counts on this order.
      for (int32_t k = 0; k < 10; ++k) {
        auto bar = make<kite::KtSprite>();
        bar->loadGraphic(std::string(k % 2 == 0 ? "black_pix" : "white_pix"));
        multiHealthSprite->add(bar);
      }
    }
    const double bars = multiHealth ? double(multiHealth->size()) : 0;
    // updateMultiHPBar takes 2 pixels per bar off the height to stagger them, so the total has to
    // grow with the number of bars.
    h = std::max(h, 2 * bars + Conventions::toInt(UU::pt600(4)));
  }
  const int32_t w = Conventions::toInt(get_width() * 0.8);
  const int32_t hi = Conventions::toInt(h);
  hp_black->scale->set(w, hi);
  // Two less in each direction leaves a black rim of one pixel. The hitboxes are updated after
  // scaling, because hpOffsetX is worked out from the new width.
  hp_sprite_bkg->scale->set(w - 2, hi - 2);
  hp_sprite->scale->set(w - 2, hi - 2);
  for (kite::KtSprite* bar : {hp_black.get(), hp_sprite_bkg.get(), hp_sprite.get()}) bar->updateHitbox();
  hpOffsetX = Conventions::toInt((get_width() - hp_sprite->get_width()) * 0.5);
  hpOffsetY = 1;
}

void EnemySprite::updateHPBar() {
  if (hasMultiHealth)
    updateMultiHPBar();
  else
    CreatureSprite::updateHPBar();
}

void EnemySprite::placeHPSprite(double atX, double atY) {
  CreatureSprite::placeHPSprite(atX, atY);
  if (hasMultiHealth && multiHealthSprite) {
    multiHealthSprite->set_x(Conventions::toInt(atX + hpOffsetX));
    multiHealthSprite->set_y(Conventions::toInt(atY - multiHealthSprite->get_height() + hpOffsetY));
  }
}

void EnemySprite::drawHPBar() {
  if (dying) return;
  if (hasMultiHealth) {
    // A full bar is shown too once the first one is gone, so the player still sees that the enemy
    // has been hurt.
    if (multiHealthSprite && (wounded || currHealthBar != 0)) multiHealthSprite->draw();
    return;
  }
  if (wounded) CreatureSprite::drawHPBar();
}

void EnemySprite::updateMultiHPBar() {
  // Without an active bar (the last one ran out) nothing is drawn anew.
  if (!multiHealthSprite || !hp_black || !multiHealth || currHealthBar < 0 ||
      size_t(currHealthBar) >= multiHealth->size())
    return;
  const int32_t n = int32_t(multiHealth->size());
  const int32_t h = std::max(4, Conventions::toInt(hp_black->scale->y - 2 * n));
  const double max = get_maxHealth(), half = max * 0.5;
  auto channel = [](double v) { return uint32_t(std::clamp(Conventions::toInt(v), 0, 255)); };
  uint32_t red = 255, green = 255;
  // The colour runs from green over yellow to red: at 75 of 100 red is 127 with full green, at 50
  // both are 255, and at 25 green is 127 with full red.
  if (half > 0 && health > half)
    red = channel(255 - 255 * ((health - half) / half));
  else
    green = half > 0 ? channel(255 * (health / half)) : 0;
  const uint32_t colour = 0xFF000000u | red << 16 | green << 8;
  // The width left for a full bar after the stagger and the rim: 60 pixels and 3 bars give 60 - 2
  // - 3 = 55. At 25 of 100 health A is then 13.
  const int32_t F = Conventions::toInt(hp_black->scale->x - (n - 1) - 3);
  const int32_t A = max > 0 ? Conventions::toInt(health / max * F) : 0;
  for (int32_t j = 0; j < n; ++j) {
    // The last bar is drawn first and lies at the back, each following one 1 pixel further right
    // and 2 further down. With 3 bars, j = 0 is bar 2 and j = 2 is bar 0.
    const int32_t i = n - 1 - j;
    if (i > maxHealthBarUnlocked) {
      drawHealthRectangle(j, j, 2 * j, F + 2, h + 2, 0xFF000000u);
      drawHealthRectangle(j, j + 1, 2 * j + 1, F, h, 0xFF008800u);
    } else if (i == currHealthBar) {
      // The frame shrinks with the fill, so the bars behind show through where health is missing.
      // The rearmost has nothing behind it and keeps its full frame.
      drawHealthRectangle(j, j, 2 * j, j == 0 ? F + 2 : A + 2, h + 2, 0xFF000000u);
      drawHealthRectangle(j, j + 1, 2 * j + 1, A, h, colour);
    } else if (i > currHealthBar) {
      drawHealthRectangle(j, j, 2 * j, F + 2, h + 2, 0xFF000000u);
      drawHealthRectangle(j, j + 1, 2 * j + 1, F, h, 0xFF00FF00u);
    }
  }
}

// Draws one rectangle by stretching a sprite kept for it. The colour also selects the sprite:
// opaque black takes the frame at 2 * i, other colours the fill at 2 * i + 1, so the fill for i =
// 2 is member 5. x_ and y_ are relative to the group.
void EnemySprite::drawHealthRectangle(int32_t i, int32_t x_, int32_t y_, int32_t w, int32_t h,
                                      uint32_t c) {
  makeBlackWhitePix();
  const bool black = c == 0xFF000000u;
  const size_t k = size_t(2 * i + (black ? 0 : 1));
  auto& members = *multiHealthSprite->get_members();
  Ref<kite::KtSprite> sprite;
  if (k < members.size()) sprite = members[k];
  if (!sprite) {
    // A sixth and later bar: the images of the first five, frames black and fills white.
    sprite = make<kite::KtSprite>();
    sprite->loadGraphic(std::string(black ? "black_pix" : "white_pix"));
    while (members.size() < k) multiHealthSprite->add(nullptr);
    if (k < members.size())
      members[k] = sprite;
    else
      multiHealthSprite->add(sprite);
  }
  // The white image takes on the colour as a tint; the frame is black already.
  if (!black) sprite->set_color(c);
  sprite->set_x(Conventions::toInt(x_ + multiHealthSprite->x));
  sprite->set_y(Conventions::toInt(y_ + multiHealthSprite->y));
  sprite->scale->set(w, h);
  sprite->updateHitbox();
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::EnemySprite, "com.corvanta.vexil.EnemySprite",
                    com::corvanta::vexil::CreatureSprite) {
  c.constructor();
}
