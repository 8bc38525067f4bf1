/*
 * Runs one battle: it checks the map, places the map's heroes and bosses, and advances play in
 * fixed steps. In a step waves, creatures, projectiles and splashes update, filling a spatial
 * index that the collision passes then query. Index points carry a member's position in its group,
 * so removals asked for during a step are queued until its end. Sprites report back through
 * signals, whose handlers count kills, damage the protected heroes and check for victory. A
 * listener may destroy the battle in mid-step, which is why _destroyed is tested after so many
 * calls.
 */
#include "vexil/battle/BattleModel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <typeinfo>

#include "kite/KtG.h"
#include "kite/KtSprite.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/U.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/editors/Facing.h"
#include "kite/util/KtDestroyUtil.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Random.h"
#include "vellum/display/BitmapData.h"
#include "vellum/geom/Point.h"
#include "vexil/battle/BattleField.h"
#include "vexil/battle/BattleLayout.h"
#include "vexil/battle/BattleMapData.h"
#include "vexil/battle/EnemyWave.h"
#include "vexil/battle/IBattleHost.h"
#include "vexil/battle/MapLoc.h"
#include "vexil/battle/MapMcguffin.h"
#include "vexil/battle/PsiShield.h"
#include "vexil/battle/Rules.h"
#include "vexil/battle/TeleportSlot.h"
#include "vexil/battle/WalkMapIndex.h"
#include "vexil/battle/qtree/FlatQuadTree.h"
#include "vexil/battle/qtree/QuadTree.h"
#include "vexil/battle/qtree/XY.h"
#include "vexil/creatures/CreatureAttack.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemyAttack.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/creatures/EnemyStats.h"
#include "vexil/creatures/Factory_Defender.h"
#include "vexil/creatures/Factory_Enemy.h"
#include "vexil/data/ModAssetLibrary.h"
#include "vexil/creatures/Zone.h"
#include "vexil/creatures/qtree/AABB.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/effects/Effect.h"
#include "vexil/effects/Factory_Effect.h"
#include "vexil/effects/NumberEffect.h"
#include "vexil/effects/ProjectileSprite.h"
#include "vexil/effects/SplashEffect.h"
#include "vexil/enums/DamageSignal.h"
#include "vexil/enums/Difficulty.h"
#include "vexil/enums/EnemySignal.h"
#include "vexil/enums/SpecialRuleType.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/PartyData.h"
#include "vexil/party/Skill.h"
#include "vexil/party/SkillLevels.h"
#include "vexil/spells/CreatureAttackFlavor.h"
#include "vexil/spells/Flavor.h"
#include "vexil/spells/Spell.h"
#include "vexil/spells/SpellAction.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/EggTimer.h"
#include "vexil/util/GameClock.h"
#include "vexil/util/IGameHost.h"
#include "vexil/util/LocalTimerModule.h"
#include "vexil/util/SortaRandom.h"
#include "vexil/util/SoundManager.h"
#include "vexil/util/StructStringNumPoint.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

namespace {
// Made at start-up, not at their first use in a battle frame: each is too long to be kept
// inside a string, and the frames that send them allocate nothing.
const std::string REACH_NODE_TRIGGER = "enemy_reach_node";
const std::string START_SWIM_TRIGGER = "enemy_start_swim";
const std::string NUMBERS_OPTION = "gameplay.battle_numbers";
}  // namespace


using kite::addons::ui::U;
using vellum::core::Error;
using vellum::core::make;
using vellum::core::Ref;
using vellum::xml::XmlElement;
using qtree::AABB;
using qtree::QuadTree;

namespace {

// The answer may be null, so callers test it before each use. The pointer is borrowed from
// OmniData::OMNI and is not meant to be stored.
OmniData* hub() {
  return OmniData::OMNI ? OmniData::OMNI.get() : nullptr;
}

// The battle is no longer perfect; "lose_perfect" is told once.
void losePerfect(BattleModel& model) {
  // The signal goes out while isPerfect is still true, so a listener reading the flag sees the
  // state before the loss.
  if (model.isPerfect) model.signalBattle->dispatch("lose_perfect", vellum::core::Dynamic());
  model.isPerfect = false;
}

// The target name of a protected hero: class id "-" handle.
std::string heroName(const Ref<Character>& hero) {
  // This text is the key of the alternative targets and of the last known positions, so it must
  // match the form the map uses in alt_target. A null hero gives "-".
  return hero ? hero->get_charClass() + "-" + hero->get_handle() : std::string("-");
}

// Used for the creature groups, where one sprite may be a member of several: a protected hero is
// in both _defenders and _mcguffins. The null left behind is what the walks over a group test for.
template <typename T>
void emptyGroup(Ref<kite::group::KtTypedGroup<T>>& group) {
  if (group) group->clear();
  group = nullptr;
}

template <typename T>
void destroyGroup(Ref<kite::group::KtTypedGroup<T>>& group) {
  if (group) group->destroy();
  group = nullptr;
}

// One wave can stand in two lists, as a recycled wave does in the original and the inactive list,
// so EnemyWave::destroy may run more than once on the same object.
void destroyWaves(std::shared_ptr<BattleModel::Waves>& waves) {
  if (waves)
    for (const auto& w : *waves)
      if (w) w->destroy();
  waves = nullptr;
}

}  // namespace

// ---------------------------------------------------------------- construction

void BattleModel::init(const std::string& pearlId, const std::string& difficulty_,
                       const Ref<IBattleHost>& host, const Ref<BattleField>& battlefield) {
  // One step lasts one update frame: at an updateFramerate of 60 that is 1/60 of a second,
  // whatever the drawing rate is.
  _fixedTimeStep = 1.0 / kite::KtG::updateFramerate;
  _pearlId = pearlId;
  difficulty = difficulty_;
  _xml = U::xml(pearlId, "xml", true, "assets/maps/");
  _ptr_state = host;
  _battlefield = battlefield;
  // From the wave check to the placement of creatures, everything below reads the battlefield, so
  // a missing one ends construction here with the map's file in the message.
  if (!_battlefield) throw Error(mapFile() + ": a battle needs its battlefield");
  // Done before signals, groups and sprites are made: a map with broken waves throws while there
  // is little to undo.
  checkMap();
  const double w = _battlefield->widthInSquares, h = _battlefield->heightInSquares;
  // Centre first, then half sizes, in squares: a field of 20 by 12 gives the centre (10, 6) and
  // half sizes 10 and 6.
  _aabb = make<AABB>(w * 0.5, h * 0.5, w * 0.5, h * 0.5);
  _timer = make<LocalTimerModule>();
  _walkOffsets = make<SortaRandom>();
  // Read once and kept, so a rule that changes later in the battle is not seen through this field.
  fireIceSynergy = _ptr_state && _ptr_state->checkRule(enums::SpecialRuleType::ICE_AND_FIRE);
  // The overload without arguments. It relies on the fields set above, _battlefield and difficulty
  // above all.
  init();
}

// Builds the waves once and destroys them again, just to let readWaves throw on a bad one.
// initWaves reads the same list anew for the battle itself.
void BattleModel::checkMap() {
  const std::string file = mapFile();
  if (!_xml) throw Error(file + ": the battle map is missing");
  XmlElement list = chooseWaves();
  if (!list)
    throw Error(file + ": no waves element for the difficulty \"" + difficulty + "\"");
  Waves waves = readWaves(list);
  for (const auto& wave : waves) wave->destroy();
}

// The loop does not stop at a match, so of several lists for one difficulty the last in the
// document is taken. No match gives an empty element, which checkMap turns into an error.
XmlElement BattleModel::chooseWaves() {
  XmlElement chosen;
  if (!_xml) return chosen;
  for (const XmlElement& list : _xml.elements("waves"))
    if (enums::Difficulty::battleMatch(U::xml_str(list, "diff", true), difficulty)) chosen = list;
  return chosen;
}

std::string BattleModel::mapFile() const {
  return ModAssetLibrary::sourceOf("assets/maps/" + _pearlId + ".xml");
}

// Throws a bare reason; readWaves catches it and adds the file, the wave's number and the
// difficulty. The type arrives with its "_plus" ending already on, so the rate and count checks
// get the type that will be spawned.
void BattleModel::checkWave(const XmlElement& wave, const std::vector<std::string>& starts,
                            const std::string& type) {
  for (const std::string& loc : Conventions::split(U::xml_str(wave, "loc", true), ','))
    if (std::find(starts.begin(), starts.end(), loc) == starts.end())
      throw Error("names the start location \"" + loc + "\", which the map does not have");
  EnemyWave::checkRate(type, U::xml_f(wave, "rate"));
  EnemyWave::checkCount(type, U::xml_i(wave, "count"));
}

// Makes the waves in document order. If one fails, those already made are destroyed before the
// error is thrown on, so the caller gets either the whole list or none of it.
BattleModel::Waves BattleModel::readWaves(const XmlElement& list) {
  Waves waves;
  std::vector<std::string> starts;
  // A start location held as null, one that no wave of this difficulty uses, has no name to offer
  // and is left out.
  if (_battlefield)
    for (const auto& loc : _battlefield->startLocs)
      if (loc) starts.push_back(loc->name);
  const bool plus = hub() && hub()->PLAY_PLUS;
  int32_t n = 0;
  try {
    for (const XmlElement& e : list.elements("wave")) {
      // Raised before the checks, so the number in an error message is the failing wave's own,
      // counted from 1.
      ++n;
      std::string type = U::xml_str(e, "type", true);
      if (plus) type += "_plus";
      checkWave(e, starts, type);
      std::vector<std::string> locs = Conventions::split(U::xml_str(e, "loc", true), ',');
      // The two 1s stand where sendWave passes the timeline and display times. initWaves sets both
      // fields afterwards from the chain of waits.
      waves.push_back(make<EnemyWave>(type, U::xml_i(e, "count"), U::xml_i(e, "level"),
                                      U::xml_f(e, "rate"), locs, U::xml_f(e, "wait"), 1, 1,
                                      U::xml_str(e, "alt_target", true),
                                      U::xml_str(e, "phase", true), difficulty));
    }
  } catch (const Error& e) {
    for (const auto& wave : waves) wave->destroy();
    throw Error(mapFile() + ": wave " + std::to_string(n) + " of the \"" +
                U::xml_str(list, "diff", true) + "\" waves: " + e.what());
  }
  return waves;
}

// ---------------------------------------------------------------- geometry

double BattleModel::getBattleFieldX() {
  return _battlefield->get_x();
}

double BattleModel::getBattleFieldY() {
  return _battlefield->get_y();
}

// The field's top counts only while the wave bar is on top; without a host, or with the bar
// elsewhere, the answer is 0.
double BattleModel::getTopVisibleY() {
  return _ptr_state && _ptr_state->isWaveBarOnTop() ? _battlefield->get_y() : 0;
}

double BattleModel::getSquareWidth() {
  return _battlefield->squareWidth;
}

double BattleModel::getSquareHeight() {
  return _battlefield->squareHeight;
}

int32_t BattleModel::getSquaresWide() {
  return _battlefield->widthInSquares;
}

int32_t BattleModel::getSquaresTall() {
  return _battlefield->heightInSquares;
}

double BattleModel::getMaxSquareDimension() {
  return std::max(getSquareWidth(), getSquareHeight());
}

// ---------------------------------------------------------------- rosters

Ref<DefenderSprite> BattleModel::get__mcguffin() {
  // The main protected hero is simply the first member, so the order in which initStartLocs adds
  // them decides who it is. Once the first is spliced out, the next takes the role.
  if (!_mcguffins || _mcguffins->length == 0 || _mcguffins->members->empty()) return nullptr;
  return (*_mcguffins->members)[0];
}

// The presence test must equal onFieldOnly. With false the search therefore passes over a defender
// who stands on the field and finds one who is dead, dying or off it. An empty handle matches any
// hero of the class.
Ref<DefenderSprite> BattleModel::findDefender(const std::string& classId, const std::string& handle,
                                              bool onFieldOnly) {
  if (!_defenders) return nullptr;
  for (const auto& d : *_defenders->members) {
    if (!d || !d->charClass || d->charClass->id != classId) continue;
    if (!handle.empty() && (!d->character || d->character->get_handle() != handle)) continue;
    const bool present = d->alive && !d->dying && d->character && d->character->get_onField();
    if (present == onFieldOnly) return d;
  }
  return nullptr;
}

// Gives the first member with that name, whether it is alive or not, so a caller who needs a
// living enemy has to test the result.
Ref<EnemySprite> BattleModel::findEnemyByName(const std::string& name) {
  if (!_enemies) return nullptr;
  for (const auto& e : *_enemies->members)
    if (e && e->name && *e->name == name) return e;
  return nullptr;
}

// A copy, so the caller may add or remove defenders while walking it. It needs the groups, so it
// must not be called after destroy.
std::vector<Ref<DefenderSprite>> BattleModel::getAllDefenders() {
  return *_defenders->members;
}

// The group's own list without a copy: adding or removing a defender while walking it invalidates
// the iterators.
const std::vector<Ref<DefenderSprite>>& BattleModel::getAllDefenders_unsafe() {
  return *_defenders->members;
}

std::vector<Ref<EnemySprite>> BattleModel::getAllEnemies() {
  return *_enemies->members;
}

void BattleModel::linkQTreeSprite(const Ref<kite::KtSprite>& sprite, double scale) {
  _qtreeSprite = sprite;
  _qtreeScale = scale;
}

// A creature is held twice, in its own group and in _creatures, the mixed list that
// getRandomCreature draws from. The matching unadd method has to undo both.
void BattleModel::addDefender(const Ref<DefenderSprite>& defender) {
  _defenders->add(defender);
  _creatures->push_back(defender);
}

void BattleModel::addEnemy(const Ref<EnemySprite>& enemy) {
  _enemies->add(enemy);
  _creatures->push_back(enemy);
}

// Only a splicing removal also takes the sprite out of _creatures; without splice that list goes
// on holding it.
void BattleModel::unaddDefender(const Ref<DefenderSprite>& defender, bool splice) {
  _defenders->remove(defender, splice);
  if (!splice) return;
  auto it = std::find(_creatures->begin(), _creatures->end(), defender);
  if (it != _creatures->end()) _creatures->erase(it);
}

void BattleModel::unaddEnemy(const Ref<EnemySprite>& enemy, bool splice) {
  _enemies->remove(enemy, splice);
  if (!splice) return;
  auto it = std::find(_creatures->begin(), _creatures->end(), enemy);
  if (it != _creatures->end()) _creatures->erase(it);
}

// ---------------------------------------------------------------- placement

Ref<DefenderSprite> BattleModel::placeDefender(const Ref<Character>& character,
                                               Ref<DefenderSprite> sprite, int32_t x, int32_t y,
                                               bool summon, const std::string& role) {
  // A sprite handed in is used as it is, and the character argument is then not looked at. If
  // neither yields a sprite the call throws, at a point where nothing has been added yet.
  if (!sprite && character && hub() && hub()->factory_defender)
    sprite = hub()->factory_defender->get(character, vellum::geom::Point(x, y), getSquareHeight(),
                                          role, self<BattleModel>());
  if (!sprite) throw Error("You must supply either a Character or DefenderSprite object!");
  addDefender(sprite);
  const Ref<Character> hero = sprite->character;
  if (hero) {
    sprite->unique_id = hero->get_handle();
    hero->set_onField(true);
    hero->set_absent(false);
  }
  // From squares to pixels: on a field at x 10 with squares 40 wide, column 3 starts at 130. The
  // sprite itself is set one pixel above the top of its square.
  const int32_t px = Conventions::toInt(getBattleFieldX() + getSquareWidth() * x);
  const int32_t py = Conventions::toInt(getBattleFieldY() + getSquareHeight() * y);
  sprite->set_x(px);
  sprite->set_y(py - 1);
  // Square, currLoc and zone centre have to agree: teleport slots compare the square, the step's
  // index takes currLoc, and target searches measure from the zone. The zone is set after currLoc,
  // as its centre is read back from the sprite's location.
  sprite->squareX = x;
  sprite->squareY = y;
  sprite->currLoc->set(x, y);
  if (sprite->zone) {
    sprite->zone->set_centerX(sprite->get_locX());
    sprite->zone->set_centerY(sprite->get_locY());
  }
  sprite->onPlace(px, py - 1);
  _battlefield->addEntity(sprite);
  if (summon)
    sprite->startSummon();
  else
    sprite->animation->play("idle_" + kite::editors::Facing::toDirectionStr(sprite->defaultFacing),
                            true);
  if (signalTutorial)
    signalTutorial->dispatch("just_placed_defender",
                             Texts{hero ? hero->get_charClass() : std::string(),
                                   hero ? hero->get_handle() : std::string()});
  if (_ptr_state && _ptr_state->getRules()) _ptr_state->getRules()->applyAllFlavor(sprite.get());
  // Placements before the first wave make up the recorded formation; the layout itself turns away
  // protected heroes and allies.
  if (canSaveLayout() && hub()) {
    if (!hub()->battleLayout) hub()->battleLayout = make<BattleLayout>();
    hub()->battleLayout->add(sprite);
  }
  return sprite;
}

// False once the first wave has been sent or when the battle has a boss. Recording and removing
// both ask this, so a hero who falls during the fight stays in the recorded formation.
bool BattleModel::canSaveLayout() {
  return !(wavesCount > 0) && !isBossBattle;
}

// ---------------------------------------------------------------- step loop

void BattleModel::update(double elapsed) {
  // A negative, NaN or infinite frame adds nothing: an infinite one would step for ever.
  if (!(elapsed >= 0) || !std::isfinite(elapsed) || !(_fixedTimeStep > 0)) return;
  // Frame time is saved up and spent in whole steps. With a step of 1/60 s, a frame of 0.04 s runs
  // two steps and leaves about 0.0067 s for the next frame.
  _accumulator += elapsed;
  // The flag is asked again before each step, since a listener in the last one may have destroyed
  // the battle.
  while (!_destroyed && _accumulator >= _fixedTimeStep) {
    doUpdate(_fixedTimeStep);
    ++stepCount;
    _accumulator -= _fixedTimeStep;
  }
}

void BattleModel::present() {
  if (_destroyed) return;
  // Placing changes no list: members are read in place.
  if (_enemies)
    for (const auto& e : *_enemies->members)
      if (e) e->present();
  // The loop takes pointers to the two group fields, so either may be null. Protected heroes are
  // members of both groups, and present runs for them in each.
  for (const auto* group : {&_defenders, &_mcguffins})
    if (*group)
      for (const auto& d : *(*group)->members)
        if (d) d->present();
}

void BattleModel::doUpdate(double dt) {
  if (!(dt > 0)) return;
  // One index for the battle, emptied each step: its storage stays, so a warm step fills it
  // without allocating, and it builds its tree at the step's first query.
  if (!_qtree) _qtree = make<qtree::FlatQuadTree>();
  // The half sizes are widened by half a square, so a point slightly off the edge still falls
  // inside: a field 20 wide covers -0.5 to 20.5.
  _qtree->reset(_aabb->center_x, _aabb->center_y, _aabb->halfSize_x + 0.5, _aabb->halfSize_y + 0.5);
  _inStep = true;
  try {
    // The order matters. Enemies, defenders and projectiles insert their points while they update,
    // so the collision passes have to follow. The points hold list positions, which stay right
    // because removals wait for the flush at the end.
    updateWaves(dt);
    updateEnemies(dt);
    updateDefenders(dt);
    updateProjectiles(_projectiles, dt);
    updateSplash(dt);
    updateCollisions(dt);
    coolDownDefenders(dt);
    if (_timer) _timer->update(dt);
  } catch (...) {
    // The crash screen may still destroy the battle: it must find it outside a step.
    _inStep = false;
    _splashStepping = false;
    _heldThroughStep.clear();
    throw;
  }
  _inStep = false;
  // After a destroy in mid-step this is where the sprites are let go that the walks above were
  // still using.
  _heldThroughStep.clear();
  flushRemovals();
}

void BattleModel::updateWaves(double dt) {
  // Nothing counts down or spawns until startWaves has been called.
  if (!wavesActive) return;
  // The first tells that a sent wave still has enemies to bring and governs the "can_send_next"
  // signal. The second tells that one is spawning in this step and holds the displayed countdown
  // still.
  bool remaining = false, spawningNow = false;
  // By index: a spawn's listeners may change the lists.
  for (size_t k = 0; _active_waves && k < _active_waves->size(); ++k) {
    Ref<EnemyWave> wave = (*_active_waves)[k];
    if (wave->activated && wave->count >= 1) remaining = true;
    if (!wave->activated || !wave->spawning) continue;
    if (wave->count >= 1) {
      spawningNow = true;
      // Makes the first enemy come at once. With sec_spawn at 2, time_spawn starts at -2, dt takes
      // it below that, the spawn adds 2 back, and the next enemy follows about 2 s later.
      if (wave->count == wave->orig_count) wave->time_spawn = -wave->sec_spawn;
      wave->time_spawn -= dt;
      if (wave->time_spawn <= -wave->sec_spawn) {
        wave->time_spawn += wave->sec_spawn;
        spawnEnemy(wave);
      }
    } else {
      // Switched off in the step after the last spawn. getUsedUpWave asks for this as well as for
      // a count of 0 before it reuses a wave.
      wave->spawning = false;
    }
  }
  if (_destroyed) return;
  // The signal is sent only when the state flips, not in each step.
  if (remaining || forceNextWave) {
    if (_canSendNext) signalUI->dispatch("can_send_next", vellum::core::Dynamic(false));
    _canSendNext = false;
  } else {
    if (!_canSendNext) signalUI->dispatch("can_send_next", vellum::core::Dynamic(true));
    _canSendNext = true;
  }
  if (_destroyed) return;
  // A forced wave makes the clock run ten times as fast. The cut to the first wave's remaining
  // time lets that wave land on exactly 0: with 0.05 s left and an advance of 0.17 s, 0.05 s is
  // taken.
  double advance = forceNextWave ? dt * 10 : dt;
  if (!_inactive_waves->empty() && (*_inactive_waves)[0]->timeline_time < advance)
    advance = (*_inactive_waves)[0]->timeline_time;
  Ref<EnemyWave> lastSent;
  for (size_t k = 0; k < _inactive_waves->size(); ++k) {
    Ref<EnemyWave> wave = (*_inactive_waves)[k];
    wave->timeline_time -= advance;
    // While enemies are spawning the shown countdown stands still, though the true timeline runs
    // on; a forced wave lets both run.
    if (!(spawningNow && !forceNextWave)) wave->display_time -= advance;
    if (wave->timeline_time > 0) continue;
    // Whatever the shown countdown still had left is taken off the later waves too. If the wave
    // being sent still shows 3 s, the waves behind it drop by 3 s.
    for (size_t j = k + 1; j < _inactive_waves->size(); ++j)
      (*_inactive_waves)[j]->display_time -= wave->display_time;
    wave->timeline_time = 0;
    wave->display_time = 0;
    sendWave(wave);
    if (_destroyed) return;
    // sendWave may have changed this list, by pulling out a spent wave or adding a successor, so
    // the wave's place is looked up again and k moved to it.
    auto it = std::find(_inactive_waves->begin(), _inactive_waves->end(), wave);
    if (it != _inactive_waves->end()) {
      k = static_cast<size_t>(it - _inactive_waves->begin());
      _inactive_waves->erase(it);
    }
    forceNextWave = false;
    lastSent = wave;
    // The wave that moved into the freed place waits for the recalculation.
  }
  if (!lastSent) return;
  // Start times are chained anew from the wave just sent, whose own times are 0. With a wait of 10
  // and a spawning_time of 5, the next wave is due in 15 s and shows 10 s.
  for (size_t k = 0; k < _inactive_waves->size(); ++k) {
    EnemyWave& wave = *(*_inactive_waves)[k];
    const EnemyWave& before = k == 0 ? *lastSent : *(*_inactive_waves)[k - 1];
    wave.timeline_time = before.wait + before.timeline_time + before.spawning_time;
    wave.display_time = before.wait + before.display_time;
  }
}

void BattleModel::sendWave(const Ref<EnemyWave>& wave) {
  static const std::string reachWave = "reach_wave";
  // The values are wave number, type, count and level. The number is told before wavesCount rises,
  // so the first wave goes out as 0. Digits are written to a stack buffer and then into kept
  // strings, which avoids an allocation.
  withTutorialTexts(
      4,
      [&](Texts& values) {
        char number[16];
        for (const auto& [k, n] : {std::pair<size_t, int32_t>{0, wavesCount}, {2, wave->count}, {3, wave->level}})
          values[k].assign(number, std::to_chars(number, number + sizeof number, n).ptr);
        values[1].assign(wave->type);
      },
      [&](const Texts& values) { signalTutorial->dispatch(reachWave, values); });
  if (_destroyed) return;
  if (infiniteWaves) {
    // An endless battle adds a successor for the wave it sends, so the list does not run dry. A
    // spent wave object is set up again when there is one; otherwise a new one is made.
    Ref<EnemyWave> recycled = getUsedUpWave();
    // The successor keeps the level while fewer than wavesTotal waves have been sent: with
    // wavesTotal at 5 that holds for counts 0 to 4, and the rise applies from count 5 on.
    const int32_t level = wave->level + (wavesCount >= wavesTotal ? infiniteLevelUp : 0);
    // The wave being sent is still in the list here. With two or more entries the successor is
    // timed after the last one; otherwise it follows the sent wave, whose times are 0.
    const EnemyWave& anchor = _inactive_waves->size() >= 2 ? *_inactive_waves->back() : *wave;
    const double timeline = anchor.timeline_time + anchor.wait + anchor.spawning_time;
    const double display = anchor.wait + anchor.display_time;
    const std::vector<std::string> locs =
        wave->start_loc_str ? *wave->start_loc_str : std::vector<std::string>();
    if (recycled)
      recycled->setup(wave->type, wave->count, level, wave->rate, locs, wave->wait, timeline,
                      display, wave->alt_target, wave->phase_pattern, difficulty);
    else
      recycled = make<EnemyWave>(wave->type, wave->count, level, wave->rate, locs, wave->wait,
                                 timeline, display, wave->alt_target, wave->phase_pattern,
                                 difficulty);
    _original_waves->push_back(recycled);
    _inactive_waves->push_back(recycled);
    signalUI->dispatch("add_wave", vellum::core::Dynamic(std::static_pointer_cast<Object>(recycled)));
    if (_destroyed) return;
  }
  wave->activated = true;
  wave->spawning = true;
  wave->time_spawn = 0;
  _active_waves->push_back(wave);
  // Done for the first wave only. The count has risen by the time of the save, so canSaveLayout is
  // already false and the formation is saved as it stood. A _saveRequest that is set takes the
  // place of the host's own save.
  if (wavesCount++ == 0) {
    signalUI->dispatch("update_selected_defender", vellum::core::Dynamic());
    if (_destroyed) return;
    if (_saveRequest)
      _saveRequest();
    else
      IGameHost::get().trySaveGame();
  }
}

// Takes a spent wave out of all three lists, so that sendWave can set it up and add it again
// without listing it twice. Enemies spawned from it may still refer to it through ptr_wave.
Ref<EnemyWave> BattleModel::getUsedUpWave() {
  auto it = std::find_if(_active_waves->begin(), _active_waves->end(),
                         [](const Ref<EnemyWave>& w) { return w->count == 0 && !w->spawning; });
  if (it == _active_waves->end()) return nullptr;
  Ref<EnemyWave> wave = *it;
  _active_waves->erase(it);
  for (auto* list : {_inactive_waves.get(), _original_waves.get()})
    list->erase(std::remove(list->begin(), list->end(), wave), list->end());
  return wave;
}

void BattleModel::spawnEnemy(const Ref<EnemyWave>& wave) {
  // The number of enemies already sent. It makes the locations take turns: with two of them,
  // enemies 0, 2 and 4 use the first and enemies 1, 3 and 5 the second. No locations give an empty
  // name.
  const int32_t index = wave->orig_count - wave->count;
  const auto& locs = wave->start_loc_str;
  const std::string loc = locs && !locs->empty()
                              ? (*locs)[static_cast<size_t>(index) % locs->size()]
                              : std::string();
  spawnEnemyManually(wave->type, wave->level, loc, wave->alt_target, wave);
}

Ref<EnemySprite> BattleModel::spawnEnemyManually(const std::string& type, int32_t level,
                                                 const std::string& startLoc,
                                                 const std::string& altTarget,
                                                 const Ref<EnemyWave>& wave) {
  // Has to be read before the count falls below, or the first enemy would get index 1 and miss
  // firstInWave. A spawn without a wave has index 0.
  const int32_t index = wave ? wave->orig_count - wave->count : 0;
  signalUI->dispatch("can_send_next", vellum::core::Dynamic(false));
  if (wave) {
    wave->count -= 1;
    wave->needsUpdate = true;
  }
  // The wave has already been charged for this enemy, so a missing factory ends the battle step
  // with an error rather than a retry.
  if (!hub() || !hub()->factory_enemy)
    throw Error(mapFile() + ": enemies need the enemy factory");
  auto enemy = hub()->factory_enemy->get(type, level, startLoc, self<BattleModel>(),
                                         getSquareHeight());
  auto loc = _battlefield->getMapLoc(MapLoc::START, startLoc, false);
  // The map checks at construction make every wave's start location exist.
  if (!loc) throw Error(mapFile() + ": no start location \"" + startLoc + "\"");
  addEnemy(enemy);
  // With three waves sent, the first enemy of a type named rat becomes rat_w:3_0.
  enemy->unique_id = enemy->name.value_or("") + "_w:" + std::to_string(wavesCount) + "_" +
                     std::to_string(index);
  const double offX = _walkOffsets->_float(-0.125, 0.125);
  const double offY = _walkOffsets->_float(-0.25, 0);
  enemy->setWalkOffset(offX, offY);
  // Target and walk offset are given before the placement, because placeEnemy starts the spawn.
  enemy->setMcguffinTarget(altTarget);
  placeEnemy(enemy, loc->x, loc->y);
  enemy->ptr_wave = wave;
  if (_ptr_state && _ptr_state->getRules()) _ptr_state->getRules()->applyAllFlavor(enemy.get());
  if (wave && enemy->checkHasType("phasing")) enemy->setPhasePattern(wave->phase_off, wave->phase_on);
  const bool multi = countMcguffins() > 1;
  if (index == 0) enemy->firstInWave(multi);
  // Tells the first enemy at each start location: with three locations these are indexes 0, 1 and
  // 2, as spawnEnemy hands them out in turn. A wave with one location relies on firstInWave above,
  // and a spawn without a wave counts as a first.
  if (!wave)
    enemy->firstInSpawnLoc(multi);
  else if (wave->start_loc_str && wave->start_loc_str->size() >= 2 &&
           static_cast<size_t>(index) < wave->start_loc_str->size())
    enemy->firstInSpawnLoc(multi);
  enemy->wave_index = index;
  tutTrigger("spawn_enemy", Texts{enemy->name.value_or(""), enemy->unique_id.value_or("")});
  return enemy;
}

// An empty handle asks for the main protected hero, whatever class id comes with it.
Ref<DefenderSprite> BattleModel::getMcguffin(const std::string& classId, const std::string& handle) {
  if (handle.empty()) return get__mcguffin();
  if (!_mcguffins) return nullptr;
  for (const auto& d : *_mcguffins->members)
    if (d && d->character && d->character->get_charClass() == classId &&
        d->character->get_handle() == handle)
      return d;
  return nullptr;
}

// The main hero is counted once at the start and then skipped in the walk, so only the others add
// to the number.
int32_t BattleModel::countMcguffins() {
  if (!_mcguffins) return 0;
  auto main = get__mcguffin();
  int32_t n = main ? 1 : 0;
  for (const auto& d : *_mcguffins->members)
    if (d && d != main) ++n;
  return n;
}

bool BattleModel::isMcguffinAlive(const std::string& classId, const std::string& handle) {
  auto d = getMcguffin(classId, handle);
  return d && d->alive && !d->dying;
}
void BattleModel::updateEnemies(double dt) {
  // By index, the member unheld: an update may add to the group, removals wait for the step's
  // end and a destroy during the step keeps what it lets go till then.
  for (size_t k = 0; _enemies && k < _enemies->members->size(); ++k) {
    EnemySprite* e = (*_enemies->members)[k].get();
    if (!e) continue;
    if (e->alive) {
      if (!e->dying) {
        positionSprite(e, e->get_apparentLocX(), e->get_apparentLocY());
        // The point is the zone's centre before this step's move. The index only picks candidates;
        // the collision passes test the zones as they stand by then.
        if (e->zone)
          _qtree->insert(qtree::XY(e->zone->centerX, e->zone->centerY, 2, static_cast<int32_t>(k)));
        e->updateFromModel(dt);
        // A battle destroyed by a listener has let its enemies go: this one too.
        if (_destroyed) return;
      }
      e->updateFromModelEvenIfDying(dt);
      if (_destroyed) return;
    }
    e->updateFromModelEvenIfDying(dt);
    if (_destroyed) return;
  }
  if (_randomFlavorTimerEnemy && _randomFlavorTimerEnemy->active &&
      _randomFlavorTimerEnemy->tick(dt))
    assignRandomFlavor("enemy");
}

void BattleModel::updateDefenders(double dt) {
  // Unheld, as in updateEnemies.
  for (size_t k = 0; _defenders && k < _defenders->members->size(); ++k) {
    DefenderSprite* d = (*_defenders->members)[k].get();
    // A dead defender still waiting for its removal is skipped, but a dying one gets the second
    // update below and no point in the index, so nothing can collide with it.
    if (!d || !d->alive) continue;
    if (!d->dying) {
      _qtree->insert(qtree::XY(d->currLoc->x, d->currLoc->y, 1, static_cast<int32_t>(k)));
      d->updateFromModel(dt);
      if (_destroyed) return;
    }
    d->updateFromModelEvenIfDying(dt);
    if (_destroyed) return;
  }
  if (_randomFlavorTimerDefender && _randomFlavorTimerDefender->active &&
      _randomFlavorTimerDefender->tick(dt))
    assignRandomFlavor("defender");
}

void BattleModel::updateProjectiles(const Ref<Group<ProjectileSprite>>& group, double dt) {
  for (size_t k = 0; group && k < group->members->size(); ++k) {
    Ref<ProjectileSprite> p = (*group->members)[k];
    if (!p || !p->alive) continue;
    positionSprite(p.get(), p->get_locX(), p->get_locY());
    // The kinds in the index are 1 for defenders, 2 for enemies and 3 or 4 for the projectiles of
    // either side. The id is the position in the group passed in.
    const int32_t kind = p->owner_type == "defender" ? 3 : p->owner_type == "enemy" ? 4 : -1;
    _qtree->insert(qtree::XY(p->get_locX(), p->get_locY(), kind, static_cast<int32_t>(k)));
    p->updateFromModel(dt);
    if (_destroyed) return;
  }
}


void BattleModel::updateCollisions(double) {
  // The four passes query the same index. An enemy killed by an earlier pass is turned away later
  // by the standing tests in projectileCollision and in the splash pass.
  updateDefenderCollisions();
  updateEnemyCollisions();
  updateProjectileCollisions();
  updateSplashCollisions();
}

// Cooling down belongs to the character, not to a sprite, so the walk goes over the party's
// rosters and reaches heroes off the field as well. The event goes out in the one step in which
// the flag falls, as a hero who is not cooling is skipped from then on.
void BattleModel::coolDownDefenders(double dt) {
  if (!hub() || !hub()->party_data || !hub()->party_data->_list_characters) return;
  for (const auto& roster : *hub()->party_data->_list_characters) {
    if (!roster) continue;
    for (size_t k = 0; k < roster->size(); ++k) {
      const Ref<Character>& c = (*roster)[k];
      if (!c || !c->cooling_down) continue;
      c->updateCoolDown(dt);
      if (!c->cooling_down) kite::addons::ui::KtUI::event("character_cooldown", nullptr, vellum::core::Dynamic(c));
    }
  }
}

void BattleModel::updateHealers() {
  for (size_t k = 0; _defenders && k < _defenders->members->size(); ++k) {
    Ref<DefenderSprite> d = (*_defenders->members)[k];
    // Defenders already dying are left out, so they do not choose new heal targets.
    if (d && d->alive && !d->dying && d->charClass && d->charClass->isHealer) d->updateHealTargets();
  }
}

// Both timers are made in any case, but only a side for which the rules have random flavors gets
// an active one. The creature updates skip a timer that is missing or inactive.
void BattleModel::addRuleTimers(const Ref<Rules>& rules) {
  _randomFlavorTimerDefender = make<EggTimer>(1.0);
  _randomFlavorTimerEnemy = make<EggTimer>(1.0);
  _randomFlavorTimerDefender->active = rules && rules->hasRandomFlavors("defender");
  _randomFlavorTimerEnemy->active = rules && rules->hasRandomFlavors("enemy");
}

// The side is compared with battleObjectType in getRandomCreature. If nobody of that side stands,
// the tick passes without effect.
void BattleModel::assignRandomFlavor(const std::string& side) {
  auto creature = getRandomCreature(side);
  if (creature && _ptr_state && _ptr_state->getRules()) _ptr_state->getRules()->applyRandomFlavor(creature.get());
}

// Lets updateWaves begin and ties the recorded formation to this map and difficulty.
// BattleLayout::start drops what another site left, so placements that are to be kept have to come
// after it.
void BattleModel::startWaves() {
  wavesActive = true;
  if (!hub()) return;
  if (!hub()->battleLayout) hub()->battleLayout = make<BattleLayout>();
  hub()->battleLayout->start(_pearlId, difficulty);
}

void BattleModel::markStart() {
  tutTrigger("start", {});
}

void BattleModel::setExaltedBattle(bool, const Ref<EnemySprite>& foe) {
  isExaltedBattle = true;
  exaltedFoe = foe;
}

void BattleModel::registerShadow(const Ref<kite::KtSprite>& sprite, bool add) {
  if (add)
    _battlefield->addShadow(sprite);
  else
    _battlefield->removeShadow(sprite);
}

// Nothing is passed on while the game clock stands still, unless the caller forces it.
void BattleModel::refreshTechniqueBars(const std::vector<double>& bars, int32_t index, bool force) {
  if (!force && !(GameClock::timeMult > 0)) return;
  if (_ptr_state) _ptr_state->refreshTechniqueBars(bars, index);
}

void BattleModel::setTechniqueBars(const std::vector<std::string>& bars, const Ref<Character>& hero,
                                   int32_t index) {
  if (_ptr_state) _ptr_state->setTechniqueBars(bars, hero, index);
}

// Draws the index as the last step left it, and only once linkQTreeSprite has supplied a sprite.
// The bitmap is first filled with opaque black so that the lines of the previous drawing vanish,
// then handed back to the sprite.
void BattleModel::draw() {
  if (!_qtreeSprite) return;
  auto bitmap = _qtreeSprite->get_pixels();
  if (!bitmap) return;
  bitmap->fillRect(bitmap->rect(), 0xFF000000u);
  if (_qtree) _qtree->draw(*bitmap, 0xFF404040u, 0xFF000000u, _qtreeScale);
  _qtreeSprite->set_pixels(bitmap);
}

void BattleModel::destroySignals() {
  if (signalBattle) signalBattle->destroy();
  if (signalDamage) signalDamage->destroy();
  // Goes together with its signal: emitDamage compares handlers with it and must not meet one from
  // a signal that is gone.
  _ownDamageHandler = nullptr;
  if (signalDefender) signalDefender->destroy();
  if (signalEnemy) signalEnemy->destroy();
  if (signalTutorial) signalTutorial->destroy();
  if (signalUI) signalUI->destroy();
  signalBattle = nullptr;
  signalDamage = nullptr;
  signalDefender = nullptr;
  signalEnemy = nullptr;
  signalTutorial = nullptr;
  signalUI = nullptr;
}

// Keeps the groups, copies of their members, the index and the bounds alive while the walks
// further up the stack still use plain pointers into them. destroy calls it before it empties
// anything, and doUpdate lets go of it all when the step ends.
void BattleModel::holdThroughStep() {
  // A copy of each list: destroy() empties the lists themselves.
  auto copyOf = [](const auto& list) {
    return std::make_shared<const std::decay_t<decltype(list)>>(list);
  };
  auto hold = [&](const auto& group) {
    if (!group) return;
    _heldThroughStep.push_back(group);
    if (group->members) _heldThroughStep.push_back(copyOf(*group->members));
  };
  hold(_enemies);
  hold(_defenders);
  hold(_mcguffins);
  hold(_allies);
  hold(_minions);
  hold(_projectiles);
  hold(_splashEffects);
  hold(_defenderZones);
  hold(_overlay);
  if (_creatures) _heldThroughStep.push_back(copyOf(*_creatures));
  if (_qtree) _heldThroughStep.push_back(_qtree);
  if (_aabb) _heldThroughStep.push_back(_aabb);
}

void BattleModel::destroy() {
  // A listener may destroy the battle in the middle of a step, which still walks the members.
  if (_inStep && !_destroyed) holdThroughStep();
  // Set before anything is let go, so code called back during the teardown, and the loops it
  // returns to, see it and stop.
  _destroyed = true;
  // Takes the pending mark off sprites whose removal was still queued, or the mark would go on
  // keeping them out of their pool.
  releasePending();
  // The factory was given this battle's host and field in init and lives on with the hub, so it
  // has to forget them.
  if (hub() && hub()->factory_defender) hub()->factory_defender->clearPointers();
  // The pool lives on the hub: its enemies belong to this battle and go with it, or the next
  // battle would revive destroyed sprites.
  if (hub() && hub()->factory_enemy) hub()->factory_enemy->clean();
  _walkOffsets = nullptr;
  destroySignals();
  if (_walkMapIndex) _walkMapIndex->destroy();
  _walkMapIndex = nullptr;
  _xml = XmlElement();
  destroyWaves(_original_waves);
  destroyWaves(_active_waves);
  destroyWaves(_inactive_waves);
  emptyGroup(_mcguffins);
  emptyGroup(_allies);
  emptyGroup(_minions);
  emptyGroup(_defenders);
  emptyGroup(_enemies);
  if (_creatures) _creatures->clear();
  // The shared list is emptied first and the pointer dropped after, so whoever else holds the list
  // sees it empty.
  _creatures = nullptr;
  destroyGroup(_defenderZones);
  destroyGroup(_splashEffects);
  destroyGroup(_projectiles);
  destroyGroup(_overlay);
  _aabb = nullptr;
  if (_qtree) _qtree->destroy();
  _qtree = nullptr;
  _qtreeSprite = kite::util::KtDestroyUtil::destroy(_qtreeSprite);
  _ptr_state = nullptr;
  _battlefield = nullptr;
  exaltedFoe = nullptr;
  _timer = nullptr;
  _randomFlavorTimerEnemy = nullptr;
  _randomFlavorTimerDefender = nullptr;
  if (altTargetsAlive) altTargetsAlive->clear();
  if (altTargetsPerfect) altTargetsPerfect->clear();
  if (lastKnownMcGuffinPositions) lastKnownMcGuffinPositions->clear();
  altTargetsAlive = nullptr;
  altTargetsPerfect = nullptr;
  lastKnownMcGuffinPositions = nullptr;
  _psiShield = nullptr;
  if (_teleportSlots) _teleportSlots->clear();
  _teleportSlots = nullptr;
}

// ---------------------------------------------------------------- set-up

void BattleModel::init() {
  // The order of this set-up counts. Placing the map's creatures uses the signals, the groups, the
  // factory's pointers and the shield, so these come first. The waves come last: their lists stay
  // null until then, and checkAllEnemiesDead answers no.
  signalUI = make<UISignal>();
  signalTutorial = make<TutorialSignal>();
  signalBattle = make<BattleSignal>();
  signalEnemy = make<EnemySignal>();
  signalDefender = make<DefenderSignal>();
  signalDamage = make<DamageSignal>();
  signalEnemy->add(EnemySignal::Listener::bind(this, &BattleModel::onEnemySignal));
  signalDefender->add(DefenderSignal::Listener::bind(this, &BattleModel::onDefenderSignal));
  // The handler is remembered so that emitDamage can tell when the battle itself is the only
  // listener and call showDamage directly.
  const auto ownDamage = DamageSignal::Listener::bind(this, &BattleModel::onDamageSignal);
  signalDamage->add(ownDamage);
  _ownDamageHandler = signalDamage->getHandler(ownDamage);
  // Room for every value a kept trigger list holds (a number's text, an enemy's id), so
  // the first trigger of its kind in a battle does not allocate either.
  for (size_t n = 0; n < _tutorialTexts.size(); ++n) {
    _tutorialTexts[n].resize(n);
    for (auto& text : _tutorialTexts[n]) text.reserve(48);
  }
  initGroups();
  if (hub() && hub()->factory_defender) {
    hub()->factory_defender->setPointers(_ptr_state, _battlefield);
    hub()->factory_defender->setGroups(_defenders, _projectiles, _overlay);
  }
  _psiShield = make<PsiShield>();
  // Before the placements, since placeDefender marks a hero as not absent: one who is on the
  // absent list but also placed by the map ends up present.
  initInfo(_battlefield->info);
  initStartLocs();
  initData();
  initWaves();
}

// Clears the absent mark on the party's heroes before setting it, so absences of an earlier battle
// do not carry over. Without map info nobody is absent.
void BattleModel::initInfo(const Ref<BattleMapData>& info) {
  if (!hub() || !hub()->party_data || !hub()->party_data->_list_characters) return;
  for (const auto& roster : *hub()->party_data->_list_characters) {
    if (!roster) continue;
    for (const auto& hero : *roster) {
      if (!hero) continue;
      hero->set_absent(false);
      if (info && std::find(info->absentCharacterClasses.begin(), info->absentCharacterClasses.end(),
                            hero->get_charClass()) != info->absentCharacterClasses.end())
        hero->set_absent(true);
    }
  }
}

void BattleModel::initGroups() {
  _mcguffins = make<Group<DefenderSprite>>();
  _allies = make<Group<DefenderSprite>>();
  _minions = make<Group<DefenderSprite>>();
  _defenders = make<Group<DefenderSprite>>();
  _enemies = make<Group<EnemySprite>>();
  _projectiles = make<Group<ProjectileSprite>>();
  _splashEffects = make<Group<kite::KtBasic>>();
  _overlay = make<Group<kite::KtBasic>>();
  _creatures = std::make_shared<std::vector<Ref<CreatureSprite>>>();
}

namespace {

// The level text of a boss or ally location at the difficulty.
int32_t locLevel(const MapLoc& loc, const std::string& difficulty) {
  // Easy is the starting choice, so a difficulty matching none of the three tests below also reads
  // the easy text.
  const std::string* text = &loc.data_easy;
  if (difficulty == enums::Difficulty::CASUAL) text = &loc.data_casual;
  if (difficulty == enums::Difficulty::MEDIUM) text = &loc.data_medium;
  if (difficulty == enums::Difficulty::HARD) text = &loc.data_hard;
  return U::toInt(*text);
}

}  // namespace

void BattleModel::initStartLocs() {
  const auto& info = _battlefield->info;
  const auto& ends = _battlefield->endLocs;
  for (size_t i = 0; i < ends.size(); ++i) {
    const auto& loc = ends[i];
    if (!loc) continue;
    Ref<DefenderSprite> defender;
    // The location at index 0 belongs to the main protected hero, who is chosen by getTheMcguffin
    // and not by the location's own class and handle. Later locations name their heroes
    // themselves.
    if (i == 0) {
      Ref<Character> hero = getTheMcguffin(info);
      if (hero && hub() && hub()->factory_defender)
        defender = hub()->factory_defender->get(hero, vellum::geom::Point(loc->x, loc->y),
                                                _battlefield->squareHeight, "mcguffin",
                                                self<BattleModel>());
      if (defender) defender->isMainMcguffin = true;
      // Without a hero or a factory the sprite is still null, and placeDefender then throws: the
      // main protected hero is not optional.
      defender = placeDefender(nullptr, defender, loc->x, loc->y, false);
    } else {
      defender = placeDefFromMapLoc(loc);
    }
    addDefToGroup(defender);
  }
  // Slots are numbered in the order of the map's teleport locations, and getTeleportLoc and
  // teleportIndexIsFree use that number.
  _teleportSlots = std::make_shared<std::vector<Ref<TeleportSlot>>>();
  for (const auto& loc : _battlefield->otherLocs) {
    if (!loc) continue;
    int32_t level = 0;
    if (loc->type == MapLoc::BOSS || loc->type == MapLoc::ALLY) level = locLevel(*loc, difficulty);
    if (loc->type == MapLoc::ALLY) {
      addDefToGroup(placeDefFromMapLoc(loc, level));
    } else if (loc->type == MapLoc::TELEPORT) {
      _battlefield->placeCrater(loc->x, loc->y);
      _teleportSlots->push_back(make<TeleportSlot>(loc->x, loc->y));
    } else if (loc->type == MapLoc::BOSS) {
      // In plus play the boss takes the "_plus" ending, as the types in readWaves do.
      std::string name = loc->name;
      if (hub() && hub()->PLAY_PLUS) name += "_plus";
      if (!hub() || !hub()->factory_enemy)
        throw Error(mapFile() + ": the boss \"" + name + "\" needs the enemy factory");
      auto boss = hub()->factory_enemy->getBoss(name, level, vellum::geom::Point(loc->x, loc->y),
                                                self<BattleModel>(), getSquareHeight());
      addEnemy(boss);
      // With spawn false the boss stands on its square at once instead of going through
      // startSpawn. placeEnemy also marks the battle as a boss battle, which ends the recording of
      // the formation.
      placeEnemy(boss, loc->x, loc->y, false);
    }
  }
  // Comes last, when the map's creatures stand, so that a slot beneath one of them starts out
  // occupied.
  refreshTeleportLocations();
}

// The map's own record is asked first. The party's own protected hero serves when there is no
// record, or when the party has no hero of the recorded class and handle.
Ref<Character> BattleModel::getTheMcguffin(const Ref<BattleMapData>& info) {
  auto party = hub() ? hub()->party_data : nullptr;
  if (!party) return nullptr;
  if (info && info->mcguffin) {
    const MapMcguffin& record = *info->mcguffin;
    Ref<Character> hero = party->getCharacter(record.characterClass, record.characterHandle);
    if (hero) {
      // The map lifts the hero to its level but never takes levels he earned (and none is
      // below level 1).
      hero->set_level(std::max(record.level, hero->get_level()));
      if (record.attacks && hero->skillLevels) {
        // Copies position by position up to the shorter list, so the hero's list keeps its size:
        // three levels from the map change the first three of his five and leave the other two.
        auto copyInto = [](SkillLevels::Levels& into, const MapMcguffin::Levels& from) {
          if (!from) return;
          for (size_t k = 0; k < into.size() && k < from->size(); ++k) into[k] = (*from)[k];
        };
        copyInto(hero->skillLevels->attacks, record.attacks);
        copyInto(hero->skillLevels->passives, record.passives);
      }
      return hero;
    }
  }
  return party->_mcguffin;
}

// A location whose hero the party does not have gives null. addDefToGroup accepts that, so the
// square just stays empty.
Ref<DefenderSprite> BattleModel::placeDefFromMapLoc(const Ref<MapLoc>& loc, int32_t level) {
  auto party = hub() ? hub()->party_data : nullptr;
  if (!loc || !party) return nullptr;
  Ref<Character> hero = party->getCharacter(loc->char_class, loc->char_handle);
  if (!hero) return nullptr;
  // As for the protected hero: lifted to the map's level, never lowered; a level the map
  // leaves out for this difficulty (0) keeps his own.
  hero->set_level(std::max(level, hero->get_level()));
  if (loc->extraData) {
    // The text holds one level for each difficulty, cut at commas: position 2 of "1,2,4" gives 4.
    // A position past the end of the list gives 1, and a difficulty with a negative position gives
    // 0.
    const int32_t position = enums::Difficulty::toInt(difficulty);
    for (const auto& record : *loc->extraData) {
      if (!record || record->get("nodeName").as<std::string>() != "skill") continue;
      auto text = [&](const char* key) {
        return record->exists(key) ? record->get(key).as<std::string>() : std::string();
      };
      const std::vector<std::string> levels = Conventions::split(text("level"), ',');
      int32_t skill = 0;
      if (position >= 0)
        skill = static_cast<size_t>(position) < levels.size()
                    ? U::toInt(levels[static_cast<size_t>(position)])
                    : 1;
      hero->setSkillLevel(text("type"), text("id"), skill);
    }
  }
  auto defender = placeDefender(hero, nullptr, loc->x, loc->y, true);
  defender->unreadyAttacks();
  return defender;
}

void BattleModel::addDefToGroup(const Ref<DefenderSprite>& defender) {
  if (!defender || !defender->charClass) return;
  const CharacterClass& cls = *defender->charClass;
  if (cls.isMcguffin) {
    _mcguffins->add(defender);
    _battlefield->placeCrater(defender->squareX, defender->squareY);
    // Only the main protected hero carries the shield. The comparison works because he was added
    // to _mcguffins a moment ago; for a second hero the first member is somebody else.
    if (get__mcguffin() == defender && _ptr_state &&
        _ptr_state->checkRule(enums::SpecialRuleType::PSI_SHIELD)) {
      _psiShield->mult = _ptr_state->getRuleValue(enums::SpecialRuleType::PSI_SHIELD);
      _psiShield->active = true;
      defender->showEffect("psi_shield");
    }
    // The square is kept under the hero's class and handle, and removing him does not erase it.
    // getWalkMap can thus still lead enemies there after he has fallen.
    if (!lastKnownMcGuffinPositions)
      lastKnownMcGuffinPositions =
          std::make_shared<std::map<std::string, Ref<kite::math::KtPoint>>>();
    (*lastKnownMcGuffinPositions)[heroName(defender->character)] =
        make<kite::math::KtPoint>(defender->squareX, defender->squareY);
  }
  if (cls.isAlly) _allies->add(defender);
  if (cls.isMinion) _minions->add(defender);
}

int32_t BattleModel::getMaxTeleports() {
  return _teleportSlots ? static_cast<int32_t>(_teleportSlots->size()) : 0;
}

bool BattleModel::teleportIndexIsFree(int32_t index) {
  if (index < 0 || index >= getMaxTeleports()) return false;
  return !(*_teleportSlots)[static_cast<size_t>(index)]->occupied;
}

// A new point for each call, so the caller may change it without moving the slot. An index out of
// range gives null.
Ref<kite::math::KtPoint> BattleModel::getTeleportLoc(int32_t index) {
  if (index < 0 || index >= getMaxTeleports()) return nullptr;
  const auto& slot = (*_teleportSlots)[static_cast<size_t>(index)];
  return make<kite::math::KtPoint>(slot->x, slot->y);
}

void BattleModel::setTeleportLocation(int32_t x, int32_t y, bool occupied) {
  if (!_teleportSlots) return;
  for (const auto& slot : *_teleportSlots)
    if (slot->x == x && slot->y == y) slot->occupied = occupied;
}

// Works the occupancy out afresh and so overrides earlier setTeleportLocation calls. Of the
// enemies only stationary ones block a slot; one that walks across it does not.
void BattleModel::refreshTeleportLocations() {
  if (!_teleportSlots) return;
  for (const auto& slot : *_teleportSlots) {
    slot->occupied = false;
    for (const auto& d : *_defenders->members)
      if (d && d->squareX == slot->x && d->squareY == slot->y) slot->occupied = true;
    for (const auto& e : *_enemies->members)
      if (e && e->isStationary && e->squareX == slot->x && e->squareY == slot->y)
        slot->occupied = true;
  }
}

// ---------------------------------------------------------------- walk maps and carriers

std::string BattleModel::getTileIdAtSquare(int32_t x, int32_t y) {
  return _battlefield->getTileIdAtSquare(x, y);
}

std::optional<std::string> BattleModel::getTerrainTypeAtSquare(int32_t x, int32_t y) {
  return _battlefield->getTerrainTypeAtSquare(x, y);
}

// An empty target means the main protected hero, otherwise the text is class, hyphen, handle. When
// the named hero no longer stands, fallBack sends the walker to the main one; without it the name
// itself is looked up, which still finds the square where the fallen hero stood.
Ref<kite::tile::KtTilemap> BattleModel::getWalkMap(const std::vector<std::string>& walkTypes,
                                                   const std::string& startLoc,
                                                   const std::string& target, bool fallBack) {
  if (!_walkMapIndex) _walkMapIndex = make<WalkMapIndex>();
  Ref<DefenderSprite> hero;
  if (target.empty()) {
    hero = get__mcguffin();
  } else {
    const Texts parts = Conventions::split(target, '-');
    const std::string classId = parts.size() >= 2 ? parts[0] : std::string();
    const std::string handle = parts.size() >= 2 ? parts[1] : std::string();
    for (const auto& d : *_defenders->members)
      if (d && d->alive && !d->dying && d->character &&
          d->character->get_charClass() == classId && d->character->get_handle() == handle) {
        hero = d;
        break;
      }
    if (!hero && fallBack) hero = get__mcguffin();
  }
  // The name and the point are kept buffers: walking enemies ask for their map on every square.
  if (hero && hero->character) {
    _walkName = hero->character->get_charClass();
    _walkName += '-';
    _walkName += hero->character->get_handle();
  } else {
    _walkName = target;
  }
  if (!_walkTarget) _walkTarget = make<kite::math::KtPoint>(0.0, 0.0);
  auto& point = *_walkTarget;
  point.set(0.0, 0.0);
  // Stored by addDefToGroup when the hero was placed. A name without a stored square makes the
  // goal (1, 1).
  auto known = lastKnownMcGuffinPositions ? lastKnownMcGuffinPositions->find(_walkName)
                                          : decltype(lastKnownMcGuffinPositions->begin()){};
  if (lastKnownMcGuffinPositions && known != lastKnownMcGuffinPositions->end() && known->second)
    point.set(known->second->x, known->second->y);
  else
    point.set(point.x + 1, point.y + 1);
  return _walkMapIndex->get(walkTypes, _battlefield, startLoc, _walkTarget);
}

// Writes into the caller's point when one is given, which saves an allocation for walking enemies.
// The point first gets the starting square, so without a map or a next tile the answer is that
// same square and the caller sees no move.
Ref<kite::math::KtPoint> BattleModel::getNextPathTile(int32_t x, int32_t y,
                                                      const std::vector<std::string>& walkTypes,
                                                      const std::string& startLoc,
                                                      const std::string& target,
                                                      Ref<kite::math::KtPoint> point, bool fallBack) {
  if (!point) point = make<kite::math::KtPoint>(0.0, 0.0);
  point->set(x, y);
  auto map = getWalkMap(walkTypes, startLoc, target, fallBack);
  if (!map) return point;
  int32_t nx = x, ny = y;
  if (nextTileOn(*map, x, y, nx, ny)) point->set(nx, ny);
  return point;
}

void BattleModel::hitMcguffin(const Ref<EnemySprite>& enemy) {
  // Cut only when it names a hero: most enemies walk to the protected one.
  const bool named = enemy->currTarget.find('-') != std::string::npos;
  const Texts parts = named ? Conventions::split(enemy->currTarget, '-') : Texts();
  Ref<DefenderSprite> target;
  if (parts.size() > 1) {
    target = getMcguffin(parts[0], parts[1]);
    // The hero it was sent for is gone: the enemy takes the empty target, which stands for the
    // main protected hero, and walks on without striking or being killed.
    if (!target) {
      enemy->setMcguffinTarget("");
      enemy->getNextWalk(true);
      return;
    }
  } else {
    target = get__mcguffin();
  }
  if (target) enemy->noReward = true;
  auto stats = std::dynamic_pointer_cast<EnemyStats>(enemy->cStats);
  double damage = stats ? stats->get_final_hit() : 0;
  const bool noEnd = enemy->checkHasType("no_end_damage");
  // An enemy of this type still ends its walk and dies below, but the hero is not touched and a
  // perfect battle stays perfect.
  if (noEnd) damage = 0;
  bool hit = !noEnd;
  if (_psiShield && _psiShield->active && !enemy->checkImmune("psi_shield") && _ptr_state) {
    if (hub() && hub()->options && hub()->options->getBool("access.flashing"))
      IGameHost::get().flash(0xFFFFFF, 0.5);
    // The shield trades psi for damage. With a damage of 10 and a mult of 2 the cost is 20: a
    // purse of 50 pays it and no blow falls, while a purse of 8 is emptied and (20 - 8) / 2 = 6
    // damage goes through. A purse of exactly 20 takes the second branch too, and the hero is
    // struck for 0.
    const double cost = Conventions::toInt(damage * _psiShield->mult);
    const double purse = _ptr_state->getPSI();
    if (purse > cost) {
      const double charge = std::max(cost, damage);
      emitDamage(enums::DamageSignal::PSI, charge, target.get());
      _ptr_state->setPSI(purse - charge);
      hit = false;
    } else if (purse > 0) {
      emitDamage(enums::DamageSignal::PSI, purse, target.get());
      _ptr_state->setPSI(0);
      // The shield absorbs what the purse could pay.
      if (_psiShield->mult > 0) damage = Conventions::toInt((cost - purse) / _psiShield->mult);
    }
  }
  if (hit) damageMcguffin(target, damage);
  if (enemy->isSelected) signalUI->dispatch("select_enemy", vellum::core::Dynamic());
  // The enemy is used up whether the blow fell on the hero or on the shield.
  enemy->kill();
}

void BattleModel::damageMcguffin(const Ref<CreatureSprite>& target, double damage) {
  if (!target) return;
  const double amount = Conventions::toInt(damage);
  auto hero = std::dynamic_pointer_cast<DefenderSprite>(target);
  // The perfect mark goes before the damage and regardless of its amount, so an enemy's arrival
  // that strikes for 0 counts as well. The main hero stands for the whole battle, another hero for
  // his own target entry.
  if (target == get__mcguffin()) {
    losePerfect(*this);
  } else if (hero) {
    setAltTargetPerfect(hero, false);
  }
  // A hero not set up as a creature (no stat block) has no health to lose.
  if (target->cStats)
    target->takeDamage(amount, nullptr, true, false, true, true, -1, false, true, false, nullptr);
}

void BattleModel::apcSpawn(const Ref<CreatureSprite>& carrier, const std::string& side,
                           std::string spawnText, const std::vector<Ref<StructStringNumPoint>>& entries,
                           const std::string& effect, bool flag) {
  const bool noEffect = effect.empty();
  if (entries.empty()) return;
  std::string announced;
  auto carrierEnemy = std::dynamic_pointer_cast<EnemySprite>(carrier);
  // spawnText lives across the loop, so an entry without a text of its own repeats the type of the
  // one before it, or the argument for the first.
  for (const auto& entry : entries) {
    auto pt = entry->pt ? make<kite::math::KtPoint>(entry->pt->x, entry->pt->y)
                        : make<kite::math::KtPoint>(0.0, 0.0);
    if (entry->str && !entry->str->empty()) {
      spawnText = *entry->str;
      // Cuts the ending off the type, so "rat,effect=smoke" becomes "rat".
      const size_t marker = spawnText.find(",effect=");
      if (marker != std::string::npos) spawnText.resize(marker);
    }
    // Told once for a run of equal types: three entries of the same type give one trigger.
    if (spawnText != announced) {
      tutTrigger("apc_spawn", {spawnText});
      announced = spawnText;
    }
    // For a side other than "enemy" the trigger above is all that happens.
    if (side != "enemy") continue;
    auto passenger = hub()->factory_enemy->getMidSpawn(spawnText, carrier, getSquareHeight(),
                                                       self<BattleModel>(), noEffect, effect, flag);
    const double dx = carrier->squareX - carrier->get_locX();
    const double dy = carrier->squareY - carrier->get_locY();
    placeEnemy(passenger, carrier->squareX, carrier->squareY, !noEffect, dx, dy, false);
    passenger->squareX = carrier->squareX;
    passenger->squareY = carrier->squareY;
    // placeEnemy put currLoc on the whole square, but the carrier may be between two squares. Its
    // exact location is copied, and setMidWalk below goes on from the same progress.
    passenger->currLoc->set(carrier->currLoc->x, carrier->currLoc->y);
    // A lone passenger takes over the carrier's offset and walks in its track; several use their
    // entries' points so that they spread out.
    if (entries.size() == 1)
      passenger->setWalkOffset(carrier->walkOffsetX, carrier->walkOffsetY);
    else
      passenger->setWalkOffset(pt->x, pt->y);
    positionSprite(passenger.get(), passenger->get_apparentLocX(), passenger->get_apparentLocY());
    addEnemy(passenger);
    if (carrierEnemy) {
      passenger->setMidWalk(carrierEnemy->walkProgress);
      passenger->setMcguffinTarget(carrierEnemy->currTarget);
    }
  }
}

void BattleModel::initData() {
  music.clear();
  // The music was emptied above, so a map without the element leaves no text from before.
  if (_xml.hasElement("music")) music = U::xml_str(_xml.element("music"), "value");
  if (_xml.hasElement("gameover")) {
    const XmlElement over = _xml.element("gameover");
    gameOverOnFail = U::xml_bool(over, "value");
    gameOverScene = U::xml_str(over, "cutscene");
  }
}

// Sets up three lists: the full plan in _original_waves, copies still to come in _inactive_waves
// and the sent ones in _active_waves. The lists are made before the early return, so a map without
// waves leaves them empty and not null.
void BattleModel::initWaves() {
  altTargetsAlive = std::make_shared<std::map<std::string, bool>>();
  altTargetsPerfect = std::make_shared<std::map<std::string, bool>>();
  const XmlElement list = chooseWaves();
  _original_waves = std::make_shared<Waves>();
  _active_waves = std::make_shared<Waves>();
  _inactive_waves = std::make_shared<Waves>();
  if (!list) return;
  // Counts the map's own waves, before an endless battle doubles the plan; sendWave compares
  // against this number.
  wavesTotal = static_cast<int32_t>(list.elements("wave").size());
  infiniteWaves = U::xml_bool(list, "infinite");
  infiniteLevelUp = U::xml_i(list, "lvl_up");
  firstWait = U::xml_f(list, "first_wait");
  for (const auto& wave : readWaves(list)) {
    // Targets named by a wave start out alive and perfect. This is where names enter the two maps;
    // the setters later change only names they find.
    if (!wave->alt_target.empty()) {
      (*altTargetsAlive)[wave->alt_target] = true;
      (*altTargetsPerfect)[wave->alt_target] = true;
    }
    _original_waves->push_back(wave);
    if (wave->types && std::find(wave->types->begin(), wave->types->end(), "boss") != wave->types->end())
      isBossBattle = true;
  }
  if (infiniteWaves) {
    // Bounded by wavesTotal because the list grows inside the loop. With levels 1 and 2 and a rise
    // of 3, the second round gets levels 4 and 5, and the rise used later by sendWave becomes 6.
    for (int32_t k = 0; k < wavesTotal && k < static_cast<int32_t>(_original_waves->size()); ++k) {
      auto again = (*_original_waves)[static_cast<size_t>(k)]->copy();
      if (!again) throw Error(mapFile() + ": wave " + std::to_string(k + 1) + " could not repeat");
      again->level += infiniteLevelUp;
      _original_waves->push_back(again);
    }
    infiniteLevelUp *= 2;
  }
  // Chains the start times. With firstWait at 20 and a first wave with wait 10 and spawning_time
  // 5, the second wave is due at 35 and shows 30, because the display leaves the spawning time
  // out.
  for (size_t k = 0; k < _original_waves->size(); ++k) {
    EnemyWave& wave = *(*_original_waves)[k];
    if (k == 0) {
      wave.timeline_time = firstWait;
      wave.display_time = firstWait;
    } else {
      const EnemyWave& before = *(*_original_waves)[k - 1];
      wave.timeline_time = before.timeline_time + before.wait + before.spawning_time;
      wave.display_time = before.display_time + before.wait;
    }
  }
  // Copied after the times are worked out, since these copies are the ones updateWaves counts down
  // and sends while the plan stays as it is.
  for (const auto& wave : *_original_waves) {
    auto copy = wave->copy();
    if (copy) _inactive_waves->push_back(copy);
  }
}

// ---------------------------------------------------------------- removal

void BattleModel::removeEnemy(const Ref<EnemySprite>& enemy) {
  // During a step the walks and the index address members by position; taking one out now would
  // make later positions point to the wrong sprite.
  if (_inStep) {
    if (enemy) queueRemoval(enemy, nullptr);
    return;
  }
  removeEnemyNow(enemy);
}

void BattleModel::removeDefender(const Ref<DefenderSprite>& defender) {
  if (_inStep) {
    if (defender) queueRemoval(nullptr, defender);
    return;
  }
  removeDefenderNow(defender);
}

void BattleModel::queueRemoval(const Ref<EnemySprite>& enemy, const Ref<DefenderSprite>& defender) {
  // The callers pass exactly one of the two references and leave the other null.
  CreatureSprite& c = enemy ? static_cast<CreatureSprite&>(*enemy) : *defender;
  // Held out of its pool: a spawn later in the step would otherwise revive this very sprite,
  // and the removal would then take the new creature off the field.
  c.removalPending = true;
  _pendingRemovals.push_back({enemy, defender, c.life});
}

void BattleModel::flushRemovals() {
  // A removal may ask for more (a death that ends another); those join the queue's end.
  for (size_t k = 0; k < _pendingRemovals.size() && !_destroyed; ++k) {
    // Copied out, because the vector may grow and move its elements while this removal runs.
    const PendingRemoval r = _pendingRemovals[k];
    CreatureSprite& c = r.enemy ? static_cast<CreatureSprite&>(*r.enemy) : *r.defender;
    c.removalPending = false;
    // One that lives again is another creature now.
    if (c.life != r.life) continue;
    if (r.enemy) removeEnemyNow(r.enemy);
    if (r.defender) removeDefenderNow(r.defender);
  }
  releasePending();
  flushEndedSplashes();
}

void BattleModel::releasePending() {
  for (const auto& r : _pendingRemovals) {
    if (r.enemy) r.enemy->removalPending = false;
    if (r.defender) r.defender->removalPending = false;
  }
  _pendingRemovals.clear();
}

void BattleModel::removeEnemyNow(const Ref<EnemySprite>& enemy) {
  // Goes on only when the field did hold the sprite, so a second removal of the same enemy leaves
  // the groups alone.
  if (!enemy || !_battlefield || !_battlefield->removeEntity(enemy)) return;
  unaddEnemy(enemy, true);
  releaseZoneOwner(*enemy);
}

void BattleModel::removeDefenderNow(const Ref<DefenderSprite>& defender) {
  if (!defender || !_battlefield || !_battlefield->removeEntity(defender)) return;
  // Before the first wave, taking a hero back also takes him out of the recorded formation; later
  // removals leave it as it was.
  if (canSaveLayout() && hub() && hub()->battleLayout) hub()->battleLayout->remove(defender);
  unaddDefender(defender, true);
  releaseZoneOwner(*defender);
  if (!defender->charClass) return;
  if (defender->charClass->isAlly) _allies->remove(defender, true);
  if (defender->charClass->isMcguffin) _mcguffins->remove(defender, true);
  if (defender->charClass->isMinion) _minions->remove(defender, true);
}

void BattleModel::releaseZoneOwner(CreatureSprite& creature) {
  // The zone holds its owner: a creature the battle lets go of would otherwise keep itself.
  if (creature.zone && creature.zone->ptr_owner) creature.zone->set_ptr_owner(nullptr);
}

// ---------------------------------------------------------------- victory

bool BattleModel::checkAllEnemiesDead() {
  // A map's bosses are placed before the waves are read: no victory before there are waves.
  if (!_inactive_waves || !_active_waves) return false;
  // Waves still waiting rule out a victory before the enemies are even looked at.
  if (!_inactive_waves->empty()) return false;
  bool someDying = false;
  for (const auto& e : *_enemies->members) {
    // One whose removal waits for the step's end is gone already.
    if (!e || !e->alive || e->removalPending) continue;
    if (!e->dying) return false;
    someDying = true;
  }
  for (const auto& w : *_active_waves)
    if (w->count != 0) return false;
  // With only dying enemies left the answer is no for now, and a timer has checkVictory ask again
  // after 0.5 s. The timer is set after the wave test, so it is not started while a sent wave
  // still has enemies to bring.
  if (someDying) {
    _timer->timer("check_dead", 0.5, vellum::core::Callable<void()>::bind(this, &BattleModel::checkVictory),
                  true);
    return false;
  }
  return true;
}

void BattleModel::checkVictory() {
  if (_destroyed) return;
  auto hero = get__mcguffin();
  // No victory while the main protected hero is dead or dying, even when the last enemy falls in
  // the same step.
  if (!hero || !hero->alive || hero->dying) return;
  bool won = false;
  // Only "kill_all" is judged here; other condition texts leave won as it is, so a map without
  // "kill_all" does not win through this method.
  for (const auto& condition : _battlefield->victory_conditions)
    if (condition == "kill_all") won = checkAllEnemiesDead();
  // A host that answers true to the trigger takes the victory over, and the signal is then not
  // sent from here.
  if (won && !tutTrigger("victory")) gameVictory();
}

void BattleModel::gameVictory() {
  signalBattle->dispatch("victory", vellum::core::Dynamic());
}

// ---------------------------------------------------------------- alternative targets

std::string BattleModel::altTargetHandle(const Ref<DefenderSprite>& defender) {
  return heroName(defender ? defender->character : nullptr);
}

namespace {

// An unknown name reads as false, just like a target that is lost.
bool readTarget(const std::shared_ptr<std::map<std::string, bool>>& map, const std::string& name) {
  if (!map) return false;
  auto it = map->find(name);
  return it != map->end() && it->second;
}

// Changes a name already in the map and does not add one, so a hero whom no wave targets stays out
// of the counts.
void writeTarget(const std::shared_ptr<std::map<std::string, bool>>& map, const std::string& name,
                 bool value) {
  if (!map) return;
  auto it = map->find(name);
  if (it != map->end()) it->second = value;
}

}  // namespace

bool BattleModel::getAltTargetAlive(const Ref<DefenderSprite>& d) {
  return readTarget(altTargetsAlive, altTargetHandle(d));
}

bool BattleModel::getAltTargetPerfect(const Ref<DefenderSprite>& d) {
  return readTarget(altTargetsPerfect, altTargetHandle(d));
}

void BattleModel::setAltTargetAlive(const Ref<DefenderSprite>& d, bool value) {
  writeTarget(altTargetsAlive, altTargetHandle(d), value);
}

void BattleModel::setAltTargetPerfect(const Ref<DefenderSprite>& d, bool value) {
  writeTarget(altTargetsPerfect, altTargetHandle(d), value);
}

std::vector<std::string> BattleModel::getAltTargets() {
  std::vector<std::string> names;
  if (altTargetsAlive)
    for (const auto& entry : *altTargetsAlive) names.push_back(entry.first);
  return names;
}

std::vector<BattleModel::AltTargetStatus> BattleModel::getAltTargetStatus() {
  std::vector<AltTargetStatus> list;
  if (!altTargetsAlive) return list;
  for (const auto& [id, alive] : *altTargetsAlive) {
    AltTargetStatus record;
    record.id = id;
    const Texts parts = Conventions::split(id, '-');
    auto hero = parts.size() >= 2 && hub() && hub()->party_data
                    ? hub()->party_data->getCharacter(parts[0], parts[1])
                    : nullptr;
    // A name of no hero of the party tells nothing about a hero: no name, status 0.
    if (hero) {
      record.name = hero->get_name();
      // The flags add up: 2 for alive and unhurt, 1 for alive but hurt, 0 for fallen. The start of
      // a protected hero's death clears both.
      record.status = int32_t(alive) + int32_t(readTarget(altTargetsPerfect, id));
    }
    list.push_back(record);
  }
  return list;
}

// Without a flag the answer is the number of targets. If both flags are set, aliveOnly decides.
int32_t BattleModel::countAltTargets(bool aliveOnly, bool perfectOnly) {
  if (!altTargetsAlive) return 0;
  int32_t alive = 0, perfect = 0;
  for (const auto& [id, value] : *altTargetsAlive) {
    alive += value;
    perfect += readTarget(altTargetsPerfect, id);
  }
  if (aliveOnly) return alive;
  if (perfectOnly) return perfect;
  return int32_t(altTargetsAlive->size());
}

// ---------------------------------------------------------------- kills and rewards

void BattleModel::makeEnemyRewards(const Ref<EnemySprite>& enemy) {
  const double psi = enemy->psiReward;
  _gold += enemy->goldReward;
  _xp += enemy->xpReward;
  // Gold and xp go straight to the battle's totals, while psi is put on the field at the middle of
  // the sprite.
  if (psi > 0)
    _battlefield->makePSI(psi, enemy->x + enemy->get_width() * 0.5, enemy->y + enemy->get_height() * 0.5);
}

void BattleModel::killEnemy(const Ref<EnemySprite>& enemy) {
  if (!enemy->noReward) return;
  if (auto stats = std::dynamic_pointer_cast<EnemyStats>(enemy->cStats)) {
    _gold += stats->gold_reward;
    _xp += stats->xp_reward;
  }
}

void BattleModel::startKillEnemy(const Ref<EnemySprite>& enemy) {
  static const std::string none;
  withTutorialTexts(
      1, [&](Texts& values) { values[0].assign(enemy->name ? *enemy->name : none); },
      [&](const Texts& values) { tutTrigger("start_kill", values); });
  static const Texts noTypes;
  {
    // Held for the call: the trigger queues a copy of the kinds.
    const std::shared_ptr<Texts> kinds = enemy->_types;
    tutTrigger("start_kill_type", kinds ? *kinds : noTypes);
  }
  if (enemy->isSelected) kite::addons::ui::KtUI::event("select_enemy", nullptr, vellum::core::Dynamic());
  _battlefield->onKillEnemy(enemy);
  // Copied only for a kind that nukes: the nuke may change the list walked.
  const std::shared_ptr<Texts> kinds = enemy->_types;
  bool nukes = false;
  for (size_t i = 0; kinds && i < kinds->size(); ++i) nukes |= (*kinds)[i] == "nuke_on_kill";
  const Texts types = nukes ? *kinds : noTypes;
  // The nuke comes last because it kills the others and may thereby end the battle, hence the test
  // before each further round.
  for (const std::string& type : types)
    if (type == "nuke_on_kill" && !_destroyed) nukeEnemies(enemy);
}

void BattleModel::endKillEnemy(const Ref<EnemySprite>& enemy) {
  kills = vellum::core::Num::heldAdd(kills, 1);
  static const std::string none;
  withTutorialTexts(
      2,
      [&](Texts& values) {
        char number[16];
        values[0].assign(number, std::to_chars(number, number + sizeof number, kills).ptr);
        values[1].assign(enemy->name ? *enemy->name : none);
      },
      [&](const Texts& values) { tutTrigger("kill", values); });
  // Inside a step this only queues the removal, but it also sets removalPending.
  // checkAllEnemiesDead passes over such an enemy, so the last kill can win the battle at once.
  removeEnemy(enemy);
  checkVictory();
}

void BattleModel::startKillExalted(const Ref<EnemySprite>& enemy) {
  if (_ptr_state) _ptr_state->onExaltStartKilled(enemy);
}

void BattleModel::endKillExalted(const Ref<EnemySprite>& enemy) {
  kills = vellum::core::Num::heldAdd(kills, 1);
  int alive = 0, perfect = 0;
  for (const auto& [name, v] : *altTargetsAlive) alive += v;
  for (const auto& [name, v] : *altTargetsPerfect) perfect += v;
  tutTrigger("kill_exalted", {enemy->name.value_or(""), std::to_string(alive), std::to_string(perfect)},
             false, 0.1);
  // The callback holds the battle weakly, so a waiting timer neither keeps it alive nor calls into
  // one that is gone. The enemy is held strongly and lasts until the callback has run.
  std::weak_ptr<BattleModel> weak = self<BattleModel>();
  _timer->timer("check_dead", 0.2, [weak, enemy] {
    if (auto m = weak.lock()) m->endKillEnemy(enemy);
  }, true);
}

void BattleModel::nukeEnemies(const Ref<EnemySprite>& nuker) {
  // Walked from the end, with the index tested again, since a kill may shorten the list or set off
  // further kills. The nuker is already dying and is left out.
  for (size_t k = _enemies->members->size(); k-- > 0;) {
    if (k >= _enemies->members->size()) continue;
    Ref<EnemySprite> e = (*_enemies->members)[k];
    if (e && e->alive && !e->dying && e != nuker) e->instaKill(false, false, false, false);
    if (_destroyed) return;
  }
  kite::addons::ui::KtUI::event("nuke", nullptr, vellum::core::Dynamic());
  // Sent waves are emptied and waiting ones dropped, so nothing more will spawn and the check
  // below can find the battle won.
  for (const auto& w : *_active_waves) {
    w->count = 0;
    w->spawning = false;
    w->defeated = true;
  }
  _inactive_waves->clear();
  checkVictory();
}

// ---------------------------------------------------------------- signals

void BattleModel::onEnemySignal(int32_t event, Ref<EnemySprite> enemy) {
  if (!enemy) return;
  // START_KILL and END_KILL frame one death: triggers and nukes belong to the first, the count,
  // the removal and the victory check to the second. The exalted pair reaches endKillEnemy by way
  // of a timer.
  switch (event) {
    case enums::EnemySignal::START_KILL: startKillEnemy(enemy); break;
    case enums::EnemySignal::END_KILL: endKillEnemy(enemy); break;
    case enums::EnemySignal::START_KILL_EXALTED: startKillExalted(enemy); break;
    case enums::EnemySignal::END_KILL_EXALTED: endKillExalted(enemy); break;
    case enums::EnemySignal::MAKE_REWARD: makeEnemyRewards(enemy); break;
    case enums::EnemySignal::REACH_NODE:
      // Only the last five nodes before the target are told, which spares the host a trigger for
      // each square of a long path.
      if (enemy->nodesToTarget <= 5 && _ptr_state) {
        withTutorialTexts(
            2,
            [&](Texts& values) {
              static const std::string none;
              values[0].assign(enemy->name ? *enemy->name : none);
              char nodes[16];
              const auto end = std::to_chars(nodes, nodes + sizeof nodes, enemy->nodesToTarget).ptr;
              values[1].assign(nodes, end);
            },
            [&](const Texts& values) { _ptr_state->tutTrigger(REACH_NODE_TRIGGER, values); });
      }
      break;
    case enums::EnemySignal::START_SWIM:
      if (_ptr_state) {
        static const std::string none;
        withTutorialTexts(
            1, [&](Texts& values) { values[0].assign(enemy->name ? *enemy->name : none); },
            [&](const Texts& values) { _ptr_state->tutTrigger(START_SWIM_TRIGGER, values, true, 1.0); });
      }
      break;
    case enums::EnemySignal::REACH_END: hitMcguffin(enemy); break;
    default: break;
  }
}

void BattleModel::onDefenderSignal(enums::DefenderSignal event, Ref<DefenderSprite> defender) {
  if (!defender) return;
  const bool mcguffin = defender->charClass && defender->charClass->isMcguffin;
  switch (event) {
    case enums::DefenderSignal::START_KILL:
      if (_ptr_state) _ptr_state->onDefenderStartKilled(defender);
      // Both flags go at the start of the death, not at its end, so the target counts as lost
      // while the hero is still dying.
      if (mcguffin) {
        setAltTargetAlive(defender, false);
        setAltTargetPerfect(defender, false);
      }
      break;
    case enums::DefenderSignal::END_KILL:
      if (_ptr_state) _ptr_state->onDefenderEndKilled(defender);
      break;
    case enums::DefenderSignal::DAMAGED:
      // The flag can only be lost here: it is written only while still true, so a hero who was
      // hurt and then healed does not become perfect again.
      if (mcguffin && getAltTargetPerfect(defender)) setAltTargetPerfect(defender, !defender->wounded);
      // Any blow that hurts the main protected hero ends a perfect battle, not only an
      // enemy's strike at the end of its walk.
      if (defender->wounded && defender == get__mcguffin()) losePerfect(*this);
      // Told after the blow: the number's signal came before the health fell.
      if (_ptr_state) _ptr_state->onCreatureHealthChange(*defender);
      break;
  }
}

// Without a host the answer is false, which checkVictory takes as leave to send the victory
// signal.
bool BattleModel::tutTrigger(const std::string& name, const Texts& params, bool queue, double delay) {
  return _ptr_state ? _ptr_state->tutTrigger(name, params, queue, delay) : false;
}

void BattleModel::fireThorns(const Ref<CreatureSprite>& owner, const Ref<CreatureAttack>& attack,
                             const Ref<CreatureSprite>& target) {
  // Unlike meleeCollision, this does not ask whether the target is phased out.
  if (target && target->alive && !target->dying) target->hitByMelee(attack, owner, false);
}

// ---------------------------------------------------------------- collisions

namespace {

// The member at a quad-tree point's index, when it is one of the wanted class.
template <typename T, typename G>
Ref<T> memberAt(const G& group, int32_t id) {
  // Ids are positions taken when the point was inserted; the range test covers a group that is
  // gone or has become shorter.
  if (!group || id < 0 || size_t(id) >= group->members->size()) return nullptr;
  return std::dynamic_pointer_cast<T>((*group->members)[size_t(id)]);
}

// The member itself, unowned, for the tests before a hit: valid only until the group changes,
// so a caller holds a reference of its own before anything it calls could change it.
template <typename G>
auto* memberPtr(const G& group, int32_t id) {
  using Member = typename std::remove_reference_t<decltype((*group->members)[0])>::element_type;
  // The null is cast because a function with a deduced return type needs the same type from both
  // returns.
  if (!group || id < 0 || size_t(id) >= group->members->size()) return static_cast<Member*>(nullptr);
  return (*group->members)[size_t(id)].get();
}

bool standing(const CreatureSprite& c) { return c.alive && !c.dying; }

}  // namespace

// The kept list is moved out while in use. A query started from inside an overlap then finds none
// and makes its own, instead of overwriting the one being walked.
BattleModel::QueryList BattleModel::borrowQueryList() {
  QueryList list = std::move(_queryScratch);
  _queryScratch = nullptr;
  if (!list) list = std::make_shared<std::vector<qtree::XY>>();
  return list;
}

// Clearing keeps the capacity for the next query. When queries were nested, the list returned last
// is the one that is kept.
void BattleModel::returnQueryList(QueryList list) {
  list->clear();
  _queryScratch = std::move(list);
}


void BattleModel::updateDefenderCollisions() {
  if (!_qtree || !_defenders) return;
  for (size_t k = 0; k < _defenders->members->size(); ++k) {
    // Unheld, as in updateEnemies.
    DefenderSprite* d = (*_defenders->members)[k].get();
    if (!d || !standing(*d) || !d->zone || !d->zone->bounds) continue;
    auto points = borrowQueryList();
    _qtree->queryInto(*d->zone->bounds, qtree::QuadTree::ENEMY, *points);
    for (const auto& point : *points) {
      EnemySprite* e = memberPtr(_enemies, point.id);
      if (!e || !e->zone) continue;
      // Tells onOverlap which range was met: -1 for a defender with a single range, 0 for the ring
      // test of a dual range, 1 when only its outer test passes. -2 means no contact.
      int32_t reach = -2;
      if (!d->dual_range) {
        if (d->zone->testCollisionVsPoint(*e->zone, true)) reach = -1;
      } else {
        const bool outer = d->zone->testCollisionVsPoint(*e->zone, false);
        const bool ring = d->zone->testCollisionVsPoint(*e->zone, true);
        reach = ring ? 0 : outer ? 1 : -2;
      }
      if (reach == -2) continue;
      d->onOverlap(*e, reach);
    }
    returnQueryList(std::move(points));
    if (_destroyed) return;
  }
}

void BattleModel::updateEnemyCollisions() {
  if (!_qtree || !_enemies) return;
  for (size_t k = 0; k < _enemies->members->size(); ++k) {
    EnemySprite* candidate = (*_enemies->members)[k].get();
    // An EnemySprite's own onOverlap is empty: only a subclass, which may override it, is asked.
    if (!candidate || typeid(*candidate) == typeid(EnemySprite)) continue;
    if (!standing(*candidate) || !candidate->zone || !candidate->zone->bounds ||
        !candidate->get_hasAttacks())
      continue;
    // From here on a reference is held, because onOverlap runs the subclass's own code. The cheap
    // tests above spare the other enemies that cost.
    Ref<EnemySprite> e = (*_enemies->members)[k];
    auto points = borrowQueryList();
    _qtree->queryInto(*e->zone->bounds, qtree::QuadTree::DEFENDER, *points);
    for (const auto& point : *points) {
      DefenderSprite* d = memberPtr(_defenders, point.id);
      if (d && d->zone && e->zone->testCollisionVsPoint(*d->zone, true))
        e->onOverlap(Ref<DefenderSprite>((*_defenders->members)[size_t(point.id)]));
    }
    returnQueryList(std::move(points));
    if (_destroyed) return;
  }
}

void BattleModel::updateProjectileCollisions() {
  if (!_qtree || !_projectiles) return;
  for (size_t k = 0; k < _projectiles->members->size(); ++k) {
    Ref<ProjectileSprite> p = (*_projectiles->members)[k];
    if (!p || !p->alive || !p->zone || !p->zone->bounds) continue;
    // A projectile looks only for the opposing side, and one with another kind of owner hits
    // nobody.
    const bool ofDefender = p->owner_type == "defender";
    if (!ofDefender && p->owner_type != "enemy") continue;
    auto points = borrowQueryList();
    _qtree->queryInto(*p->zone->bounds,
                      ofDefender ? qtree::QuadTree::ENEMY : qtree::QuadTree::DEFENDER, *points);
    for (const auto& point : *points) {
      if (ofDefender) {
        auto e = memberAt<EnemySprite>(_enemies, point.id);
        if (!e || !p->zone->testCollisionVsPointXY(e->get_locX(), e->get_locY(), false)) continue;
        projectileCollision(p, e);
      } else {
        auto d = memberAt<DefenderSprite>(_defenders, point.id);
        if (!d || !p->zone->testCollisionVsPointXY(d->get_locX(), d->get_locY(), false)) continue;
        enemyProjectileCollision(p, d);
      }
      // A projectile used up by this hit must not strike the next candidate in the list, while a
      // piercing one that is still alive goes on.
      if (!p->alive || _destroyed) break;
    }
    returnQueryList(std::move(points));
    if (_destroyed) return;
  }
}

void BattleModel::updateSplashCollisions() {
  if (!_qtree || !_splashEffects) return;
  for (size_t k = 0; k < _splashEffects->members->size(); ++k) {
    auto s = std::dynamic_pointer_cast<SplashEffect>((*_splashEffects->members)[k]);
    // Only defenders' splashes strike here; an enemy's splash is settled at once in
    // fireEnemySplash.
    if (!s || !s->alive || s->owner_type != "defender" || !s->zone || !s->zone->bounds) continue;
    auto points = borrowQueryList();
    _qtree->queryInto(*s->zone->bounds, qtree::QuadTree::ENEMY, *points);
    for (const auto& point : *points) {
      auto e = memberAt<EnemySprite>(_enemies, point.id);
      if (!e || !standing(*e)) continue;
      if (!s->zone->testCollisionVsPointXY(e->get_locX(), e->get_locY(), false)) continue;
      if (!s->targets) s->targets = std::make_shared<SplashEffect::Targets>();
      Ref<CreatureSprite> asCreature = e;
      // The targets list remembers whom this splash has struck, so an enemy standing in it for
      // several steps is hit once.
      if (std::find(s->targets->begin(), s->targets->end(), asCreature) != s->targets->end()) continue;
      s->targets->push_back(asCreature);
      s->checkFixFlavors();
      projectileCollision(s->projectile, e);
      if (_destroyed) return;
    }
    returnQueryList(std::move(points));
  }
}

void BattleModel::meleeCollision(const Ref<CreatureSprite>& target, const Ref<CreatureAttack>& attack,
                                 const Ref<CreatureSprite>& attacker) {
  // The melee routes of both sides come through here, so a blow at a dead, dying or phased-out
  // creature is dropped in one place.
  if (target && standing(*target) && !target->phasedOut) target->hitByMelee(attack, attacker);
}

namespace {

void hitAndEnd(CreatureSprite& victim, const Ref<ProjectileSprite>& projectile) {
  victim.hitByProjectile(projectile);
  projectile->kill();
}

bool hasAreaFlavor(const ProjectileSprite& p) {
  if (!p.flavors) return false;
  for (const auto& f : *p.flavors)
    if (f && f->flavor == "area") return true;
  return false;
}

}  // namespace

void BattleModel::projectileCollision(const Ref<ProjectileSprite>& projectile, const Ref<EnemySprite>& enemy) {
  if (!projectile) return;
  if (!enemy) {
    // With nothing to hit, a plain projectile ends and a piercing one flies on.
    if (!projectile->isPierce) projectile->kill();
    return;
  }
  if (!standing(*enemy)) return;
  // A phased-out enemy can be struck only by a projectile with the "area" flavor; for others it is
  // an invalid target.
  if (enemy->phasedOut && !hasAreaFlavor(*projectile)) {
    projectile->onInvalidTarget();
    return;
  }
  const bool guided = projectile->get_isGuided();
  const bool aimedHere = projectile->target.get() == static_cast<kite::KtSprite*>(enemy.get());
  if (!projectile->isPierce) {
    // A guided projectile leaves alone all enemies but its target. Once it has lost its target it
    // strikes whatever it meets, as an unguided one does.
    if (!guided || !projectile->target || aimedHere) hitAndEnd(*enemy, projectile);
    return;
  }
  if (guided) {
    // Guided projectiles pass through everything but their target and count no pierces.
    if (aimedHere)
      hitAndEnd(*enemy, projectile);
    else
      enemy->hitByProjectile(projectile);
    return;
  }
  // An unguided piercing projectile may touch the same enemy in several steps, so those already
  // pierced are remembered and not struck again.
  if (projectile->checkAlreadyPierced(enemy.get())) return;
  enemy->hitByProjectile(projectile);
  projectile->keepGoing();
  projectile->addPierceTargetImmune(enemy);
  const std::string sound = projectile->attack ? projectile->attack->sfx_pierce : std::string();
  if (!sound.empty()) {
    // The sound changes with each pierce and stays on the last variant: from a counter of 0 and
    // with 3 variants, four hits play the endings 1, 2, 3 and 3.
    const int32_t variants = SoundManager::GAME ? SoundManager::GAME->checkSoundNum(sound) : 0;
    projectile->pierce_counter += 1;
    const int32_t k = std::min(projectile->pierce_counter, variants);
    if (SoundManager::GAME) SoundManager::GAME->playSFX(sound + "_" + std::to_string(k));
  }
  // With pierceTargets at 3 the projectile strikes three enemies and ends at the third.
  projectile->pierceTargets -= 1;
  if (projectile->pierceTargets < 1) projectile->kill();
}

void BattleModel::enemyProjectileCollision(const Ref<ProjectileSprite>& projectile,
                                           const Ref<DefenderSprite>& defender) {
  if (!projectile) return;
  if (!defender) {
    projectile->kill();
    return;
  }
  // A fallen defender is reported to the projectile as an invalid target, whereas
  // projectileCollision passes over a fallen enemy without a word.
  if (!standing(*defender)) {
    projectile->onInvalidTarget();
    return;
  }
  if (!projectile->get_isGuided() || !projectile->target ||
      projectile->target.get() == static_cast<kite::KtSprite*>(defender.get()))
    hitAndEnd(*defender, projectile);
}

// The side names the shooter, so "defender" expects an enemy as target. A target of the wrong kind
// is ignored.
void BattleModel::forceProjCollision(const Ref<ProjectileSprite>& projectile,
                                     const Ref<CreatureSprite>& target, const std::string& side) {
  if (side == "defender") {
    if (auto e = std::dynamic_pointer_cast<EnemySprite>(target)) projectileCollision(projectile, e);
  } else if (side == "enemy") {
    if (auto d = std::dynamic_pointer_cast<DefenderSprite>(target)) enemyProjectileCollision(projectile, d);
  }
}

// ---------------------------------------------------------------- melee and spell routes

void BattleModel::fireMelee(const Ref<CreatureSprite>& attacker, const Ref<CreatureSprite>& target,
                            const Ref<CreatureAttack>& attack, const Ref<kite::math::KtVector>&,
                            const std::string&) {
  meleeCollision(target, attack, attacker);
}

void BattleModel::fireEnemyMelee(const Ref<EnemySprite>& enemy, const Ref<DefenderSprite>& defender,
                                 const Ref<CreatureAttack>& attack) {
  meleeCollision(defender, attack, enemy);
}

void BattleModel::fireEnemySpell(const Ref<EnemySprite>& enemy, const Ref<EnemyAttack>& attack) {
  if (_ptr_state) _ptr_state->castEnemySpell(enemy, attack);
}

bool BattleModel::fireCreatureSpell(const Ref<Spell>& spell, const Ref<CreatureSprite>& caster,
                                    const Ref<CreatureAttack>& attack) {
  return _ptr_state && _ptr_state->castCreatureSpell(spell, caster, attack);
}

// ---------------------------------------------------------------- enemy placement

int32_t BattleModel::getSpritePositionX(double x, double offset) {
  // The offset counts in half squares: with squares 40 wide, an offset of 0.5 moves the sprite by
  // 10 pixels.
  const double sw = getSquareWidth();
  return Conventions::toInt(x * sw + getBattleFieldX()) + Conventions::toInt(offset * sw * 0.5);
}

int32_t BattleModel::getSpritePositionY(double y, double offset) {
  const double sh = getSquareHeight();
  return Conventions::toInt(y * sh + getBattleFieldY()) + Conventions::toInt(offset * sh * 0.5);
}

void BattleModel::positionSprite(kite::KtSprite* sprite, double x, double y, double offX,
                                 double offY) {
  if (!sprite) return;
  const int32_t px = getSpritePositionX(x, offX);
  const int32_t py = getSpritePositionY(y, offY);
  // Centres the sprite in its square. One 60 wide in a square of 40 gets (40 - 60) * 0.5 = -10 and
  // so sticks out by 10 pixels on both sides.
  sprite->set_x(px + Conventions::toInt(getSquareWidth() - sprite->get_width()) * 0.5);
  sprite->set_y(py + Conventions::toInt(getSquareHeight() - sprite->get_height()) * 0.5);
}

void BattleModel::placeEnemy(const Ref<EnemySprite>& enemy, int32_t x, int32_t y, bool spawn,
                             double offX, double offY, bool spawnOption) {
  if (enemy->isBoss) isBossBattle = true;
  positionSprite(enemy.get(), x, y, offX, offY);
  enemy->squareX = x;
  enemy->squareY = y;
  enemy->currLoc->set_x(x);
  enemy->currLoc->set_y(y);
  // Its next step was asked for where it was made: until its walk starts here, it stands here.
  if (enemy->nextLoc) enemy->nextLoc->set(x, y);
  // The zone has to follow at once, because updateEnemies takes the index point from its centre.
  if (enemy->zone) {
    enemy->zone->set_centerX(x);
    enemy->zone->set_centerY(y);
  }
  _battlefield->addEntity(enemy);
  if (spawn)
    enemy->startSpawn(spawnOption);
  else
    enemy->endSpawn();
}

// ---------------------------------------------------------------- target queries

namespace {

// The flag is a pointer to a bool member, so one test serves isMcguffin as well as isAlly. A
// defender without a class answers no.
bool classIs(const DefenderSprite& d, bool CharacterClass::*flag) {
  return d.charClass && (*d.charClass).*flag;
}

template <typename T>
std::vector<Ref<T>>& replaceFurthest(std::vector<Ref<T>>& list, const Ref<T>& candidate) {
  // Compares the distances that collectInRange left in scratchF. The test is strict from 0 on, so
  // an empty list, or one whose members all stand at distance 0, is left as it is.
  double best = 0;
  size_t index = list.size();
  for (size_t k = 0; k < list.size(); ++k)
    if (list[k] && list[k]->scratchF > best) {
      best = list[k]->scratchF;
      index = k;
    }
  if (index < list.size()) list[index] = candidate;
  return list;
}

// Takes the creature when it lies in range (all: any distance), its squared distance kept in
// scratchF: appended while the list is under the maximum (-1: none), else the furthest taken
// gives way to it.
template <typename T, typename Replace>
void collectInRange(std::vector<Ref<T>>& result, const Ref<T>& c, const kite::math::KtPoint& point,
                    bool all, double limit, int32_t max, const Replace& replace) {
  // Distances stay squared to save the root. With a range of 3 the limit is 9: a creature 2 across
  // and 2 down has 8 and is taken, one at exactly 9 is not.
  const double dx = c->get_locX() - point.x, dy = c->get_locY() - point.y;
  const double dist = dx * dx + dy * dy;
  if (!all && !(dist < limit)) return;
  c->scratchF = dist;
  if (max == -1 || static_cast<int64_t>(result.size()) < max)
    result.push_back(c);
  else
    replace(result, c);
}

// The need combined with a target count: -1 (all) wins, else the larger.
int32_t combineNeed(int32_t need, int32_t n) {
  if (need == -1 || n == -1) return -1;
  return std::max(need, n);
}

bool needSet(int32_t need) {
  return need == -1 || need > 0;
}

}  // namespace

Ref<Effect> BattleModel::getEffect(const std::string& name, double scale) {
  if (!hub() || !hub()->factory_effect) return nullptr;
  return hub()->factory_effect->getForBattle(name, getSquareHeight(), scale);
}

std::vector<Ref<DefenderSprite>> BattleModel::getAllDefendersInRange(const kite::math::KtPoint& point,
                                                                     double range, int32_t max,
                                                                     bool excludeMcguffins,
                                                                     bool excludeAllies) {
  std::vector<Ref<DefenderSprite>> result;
  defendersInRange(result, point, range, max, excludeMcguffins, excludeAllies);
  return result;
}

void BattleModel::defendersInRange(std::vector<Ref<DefenderSprite>>& result,
                                   const kite::math::KtPoint& point, double range, int32_t max,
                                   bool excludeMcguffins, bool excludeAllies) {
  // Empties the caller's vector but keeps its capacity, which lets fireEnemySplash use one buffer
  // again and again.
  result.clear();
  // A negative or NaN range takes in the whole field here, while in getAllEnemiesInRange only a
  // negative one does.
  const bool all = range < 0 || std::isnan(range);
  const double limit = range * range;
  for (size_t k = 0; _defenders && k < _defenders->members->size(); ++k) {
    Ref<DefenderSprite> d = (*_defenders->members)[k];
    if (!d || !standing(*d)) continue;
    if (excludeMcguffins && classIs(*d, &CharacterClass::isMcguffin)) continue;
    if (excludeAllies && classIs(*d, &CharacterClass::isAlly)) continue;
    collectInRange(result, d, point, all, limit, max,
                   [this](auto& list, const auto& c) { replaceFurthestDefender(list, c); });
  }
}

std::vector<Ref<EnemySprite>> BattleModel::getAllEnemiesInRange(const kite::math::KtPoint& point,
                                                                double range, bool includePhased,
                                                                int32_t max) {
  // A NaN range gives a limit nothing is below.
  const bool all = range < 0;
  const double limit = range * range;
  std::vector<Ref<EnemySprite>> result;
  for (size_t k = 0; _enemies && k < _enemies->members->size(); ++k) {
    Ref<EnemySprite> e = (*_enemies->members)[k];
    if (!e || !standing(*e)) continue;
    if (e->phasedOut && !includePhased) continue;
    collectInRange(result, e, point, all, limit, max,
                   [this](auto& list, const auto& c) { replaceFurthestEnemy(list, c); });
  }
  return result;
}

std::vector<Ref<DefenderSprite>>& BattleModel::replaceFurthestDefender(
    std::vector<Ref<DefenderSprite>>& list, const Ref<DefenderSprite>& candidate) {
  return replaceFurthest(list, candidate);
}

std::vector<Ref<EnemySprite>>& BattleModel::replaceFurthestEnemy(std::vector<Ref<EnemySprite>>& list,
                                                                 const Ref<EnemySprite>& candidate) {
  return replaceFurthest(list, candidate);
}

Ref<CreatureSprite> BattleModel::getRandomCreature(const std::string& type, bool excludeStationary,
                                                   bool excludeMcguffins, bool excludePhased,
                                                   const Texts* excludedTypes) {
  if (!_creatures || _creatures->empty()) return nullptr;
  auto qualifies = [&](const Ref<CreatureSprite>& c) {
    if (!c || !standing(*c) || c->battleObjectType != type) return false;
    if (excludeStationary && c->isStationary) return false;
    if (excludeMcguffins)
      if (auto d = vellum::core::cast<DefenderSprite>(c); d && classIs(*d, &CharacterClass::isMcguffin))
        return false;
    if (excludePhased)
      if (auto e = vellum::core::cast<EnemySprite>(c); e && e->phasedOut) return false;
    if (excludedTypes && c->_types)
      for (const std::string& t : *c->_types)
        if (std::find(excludedTypes->begin(), excludedTypes->end(), t) != excludedTypes->end())
          return false;
    return true;
  };
  // Asked first, so that drawing starts only when it can succeed. Then places are drawn until one
  // qualifies, which gives the qualifying creatures equal chances. The bound of 10000 draws ends
  // an unlucky run with null.
  if (std::none_of(_creatures->begin(), _creatures->end(), qualifies)) return nullptr;
  const int32_t last = static_cast<int32_t>(_creatures->size()) - 1;
  for (int draw = 0; draw < 10000; ++draw) {
    const auto& c = (*_creatures)[static_cast<size_t>(kite::KtG::random->int_(0, last))];
    if (qualifies(c)) return c;
  }
  return nullptr;
}

bool BattleModel::checkDefenderSpell(const Ref<CreatureAttack>& attack, const Ref<DefenderSprite>& defender) {
  if (!attack || !attack->skill_ptr || !hub() || !hub()->party_data) return false;
  // The skill names its spell; a missing attack, skill or party has already answered no above.
  const std::string name = attack->skill_ptr->GetInfo("spell");
  // The spell as the hero casts it at the attack's level; the rules' replacements come with
  // the battle screen's own spell lookup.
  auto spell = hub()->party_data->getSpell(name, defender ? defender->character : nullptr,
                                           attack->get_skill_level());
  return checkSpellHasTargets(spell);
}

// Works out which kinds of target the spell's actions ask for, then whether one of them is on the
// field. Healing is counted apart, since it needs a wounded creature and not just a standing one.
// A target type of "creature" or "any" asks for both sides.
bool BattleModel::checkSpellHasTargets(const Ref<Spell>& spell) {
  if (!spell || !spell->spellActions) return false;
  int32_t defenders = 0, enemies = 0, healDefenders = 0, healEnemies = 0;
  for (const auto& action : *spell->spellActions) {
    if (!action) continue;
    const int32_t n = action->getValueI("targets", spell.get(), 1);
    const std::string target = action->targetType.value_or("");
    const bool onDefenders = target == "defender" || target == "defender_or_interactive" ||
                             target == "creature" || target == "any";
    const bool onEnemies = target == "enemy" || target == "enemy_or_interactive" ||
                           target == "creature" || target == "any";
    if (action->verb == SpellVerb::Damage || action->verb == SpellVerb::GiveStatus) {
      if (onDefenders) defenders = combineNeed(defenders, n);
      if (onEnemies) enemies = combineNeed(enemies, n);
    } else if (action->verb == SpellVerb::Heal) {
      if (onDefenders) healDefenders = combineNeed(healDefenders, n);
      if (onEnemies) healEnemies = combineNeed(healEnemies, n);
    }
  }
  // One need that can be met is enough: a spell that hurts enemies and heals defenders may be cast
  // with nobody wounded as long as an enemy stands. Only the presence of a target counts, not the
  // number asked for. Protected heroes do not count as targets on the defenders' side.
  return (needSet(defenders) && countDefenders("", true) > 0) ||
         (needSet(enemies) && countEnemies() > 0) ||
         (needSet(healDefenders) && countWoundedDefenders(true) > 0) ||
         (needSet(healEnemies) && countWoundedEnemies(false) > 0);
}

// Among the defenders in reach a taunting one is preferred: a nearer one who does not taunt cannot
// push him out, and a farther one takes over from a best who does not taunt.
Ref<DefenderSprite> BattleModel::checkDefenderTargets(const Ref<EnemyAttack>& attack, double x, double y) {
  if (!attack || !_defenders) return nullptr;
  const double reach = attack->radius * attack->radius;
  double bestDist = std::numeric_limits<double>::infinity();
  Ref<DefenderSprite> best;
  for (size_t k = 0; k < _defenders->members->size(); ++k) {
    Ref<DefenderSprite> d = (*_defenders->members)[k];
    if (!d || !standing(*d) || !d->zone) continue;
    const double dy = d->zone->centerY - y, dx = d->zone->centerX - x;
    const double dist = dy * dy + dx * dx;
    // The edge of the reach counts as inside. Written as a negation, the test also drops a NaN
    // distance.
    if (!(reach >= dist)) continue;
    if (dist < bestDist) {
      if (best && best->isTaunting) {
        if (d->isTaunting) {
          best = d;
          bestDist = dist;
        }
      } else {
        best = d;
        bestDist = dist;
      }
    } else if (d->isTaunting && (!best || !best->isTaunting)) {
      best = d;
    }
  }
  return best;
}

Ref<DefenderSprite> BattleModel::findClosestDefender(double x, double y, double range,
                                                     bool excludeMcguffins, double chance,
                                                     int32_t direction,
                                                     const Ref<DefenderSprite>& leaveOut) {
  if (!_defenders) return nullptr;
  const double reach = range * range;
  double bestDist = std::numeric_limits<double>::infinity();
  // Turns the chance into how readily a nearer defender replaces the one found before: 0 becomes
  // 0.25, 0.2 becomes 0.4, and 1 stays 1, which gives the nearest for certain. A negative value
  // counts as 0.
  if (chance < 0)
    chance = 0.25;
  else if (chance > 1)
    chance = 1;
  else if (chance != 1)
    chance = chance * 0.75 + 0.25;
  Ref<DefenderSprite> best;
  for (size_t k = 0; k < _defenders->members->size(); ++k) {
    Ref<DefenderSprite> d = (*_defenders->members)[k];
    if (!d || !standing(*d) || !d->active || !d->zone) continue;
    if (excludeMcguffins && classIs(*d, &CharacterClass::isMcguffin)) continue;
    if (leaveOut && d == leaveOut) continue;
    const double dx = d->zone->centerX - x, dy = d->zone->centerY - y;
    // Direction 1 avoids defenders at a greater x and -1 those at a smaller x. An avoided one is
    // taken only when none was found before it.
    const bool avoided = (direction == 1 && dx > 0) || (direction == -1 && dx < 0);
    const double dist = dx * dx + dy * dy;
    if (!(reach >= dist) || !(dist < bestDist)) continue;
    if (avoided && best) continue;
    // The first candidate is taken without a draw, so a defender in reach is found whatever the
    // chance is.
    if (chance != 1 && best && !(chance > vellum::core::Random::fraction())) continue;
    best = d;
    bestDist = dist;
  }
  return best;
}

// The nearest enemy within the attack's radius, its edge included. The mode "wounded" leaves out
// the unhurt; other texts filter nothing.
Ref<EnemySprite> BattleModel::checkEnemyTargets(const Ref<EnemyAttack>& attack, double x, double y,
                                                const std::string& mode) {
  if (!attack || !_enemies) return nullptr;
  const double reach = attack->radius * attack->radius;
  double bestDist = std::numeric_limits<double>::infinity();
  Ref<EnemySprite> best;
  for (size_t k = 0; k < _enemies->members->size(); ++k) {
    Ref<EnemySprite> e = (*_enemies->members)[k];
    if (!e || !standing(*e) || e->phasedOut || !e->zone) continue;
    if (mode == "wounded" && !e->wounded) continue;
    const double dy = e->zone->centerY - y, dx = e->zone->centerX - x;
    const double dist = dy * dy + dx * dx;
    if (dist <= reach && dist < bestDist) {
      best = e;
      bestDist = dist;
    }
  }
  return best;
}

// ---------------------------------------------------------------- counts

int32_t BattleModel::countDefenders(const std::string& classId, bool excludeMcguffins,
                                    bool excludeAllies) {
  int32_t n = 0;
  for (size_t k = 0; _defenders && k < _defenders->members->size(); ++k) {
    const Ref<DefenderSprite>& d = (*_defenders->members)[k];
    if (!d || !standing(*d)) continue;
    // An empty class id lets all classes through. A defender without a class is counted only in
    // that case.
    if (!classId.empty() && (!d->charClass || d->charClass->id != classId)) continue;
    if (excludeMcguffins && classIs(*d, &CharacterClass::isMcguffin)) continue;
    if (excludeAllies && classIs(*d, &CharacterClass::isAlly)) continue;
    ++n;
  }
  return n;
}

// The answer is the highest boost among the matching defenders, not their number or sum: boosts of
// 1, 3 and 2 give 3, and no match gives 0.
int32_t BattleModel::countDefenderBoost(const std::string& classId, const std::string& handle) {
  int32_t best = 0;
  for (size_t k = 0; _defenders && k < _defenders->members->size(); ++k) {
    const Ref<DefenderSprite>& d = (*_defenders->members)[k];
    if (!d || !standing(*d)) continue;
    if (!classId.empty() && (!d->charClass || d->charClass->id != classId)) continue;
    if (!handle.empty() && (!d->character || d->character->get_handle() != handle)) continue;
    best = std::max(best, d->boost);
  }
  return best;
}

int32_t BattleModel::countWoundedDefenders(bool excludeMcguffins, bool excludeAllies) {
  int32_t n = 0;
  for (size_t k = 0; _defenders && k < _defenders->members->size(); ++k) {
    const Ref<DefenderSprite>& d = (*_defenders->members)[k];
    if (!d || !standing(*d) || !d->wounded) continue;
    if (excludeMcguffins && classIs(*d, &CharacterClass::isMcguffin)) continue;
    if (excludeAllies && classIs(*d, &CharacterClass::isAlly)) continue;
    ++n;
  }
  return n;
}

int32_t BattleModel::countEnemies(const std::string& name, bool excludeStationary) {
  int32_t n = 0;
  for (size_t k = 0; _enemies && k < _enemies->members->size(); ++k) {
    const Ref<EnemySprite>& e = (*_enemies->members)[k];
    if (!e || !standing(*e)) continue;
    // An enemy without a name is treated as having an empty one, so a search by name passes it
    // over.
    if (!name.empty() && e->name.value_or("") != name) continue;
    if (excludeStationary && e->isStationary) continue;
    ++n;
  }
  return n;
}

int32_t BattleModel::countWoundedEnemies(bool excludeStationary) {
  int32_t n = 0;
  for (size_t k = 0; _enemies && k < _enemies->members->size(); ++k) {
    const Ref<EnemySprite>& e = (*_enemies->members)[k];
    if (!e || !standing(*e) || !e->wounded) continue;
    if (excludeStationary && e->isStationary) continue;
    ++n;
  }
  return n;
}

// ---------------------------------------------------------------- damage numbers

void BattleModel::onDamageSignal(int32_t kind, double amount, Ref<CreatureSprite> creature) {
  showDamage(kind, amount, creature.get());
}

void BattleModel::showDamage(int32_t kind, double amount, CreatureSprite* creature) {
  using Kind = enums::DamageSignal;
  // Only the number depends on the option and the kind. The health change at the end is reported
  // to the host either way.
  const bool shown = kind != -1 && kind != Kind::REGENERATE && hub() && hub()->options &&
                     hub()->options->getBool(NUMBERS_OPTION);
  if (shown && creature && _battlefield) {
    // Adding 0.5 before the cut to a whole number rounds, so 7.6 shows as 8. The kinds below
    // replace this text with a word.
    std::string text = Conventions::print(Conventions::toInt(amount + 0.5));
    const double lift = kind == Kind::BLEED_BIG ? 0.75 : kind == Kind::BLEED ? 0.5 : 0;
    const double sw = getSquareWidth(), sh = getSquareHeight();
    const int32_t x = Conventions::toInt(creature->get_apparentLocX() * sw + _battlefield->get_x());
    const int32_t y = Conventions::toInt(creature->get_apparentLocY() * sh + _battlefield->get_y()) +
                      Conventions::toInt(lift * sh * 0.5);
    switch (kind) {
      case Kind::MISSED: text = UU::sysTxt("$MISC_MISS"); break;
      case Kind::TROLLOL: text = UU::sysTxt("$MISC_PROBLEM?"); break;
      case Kind::COUNTER: text = UU::sysTxt("$MISC_COUNTER"); break;
      case Kind::DEVOURED: text = UU::sysTxt("$MISC_NOM!"); break;
      case Kind::SAVED: text = UU::sysTxt("$MISC_SAVED!"); break;
      case Kind::PSI: {
        char buf[40];
        // Prints psi without needless zeros: 12 stays "12" and 12.5 stays "12.5".
        std::snprintf(buf, sizeof buf, "%.15g", amount);
        text = std::string("-") + buf + " " + UU::sysTxt("$MISC_PSI");
        break;
      }
      // A barrier shows its tutorial in place of a number and leaves early, so no health change is
      // reported either.
      case Kind::EXALTED_BARRIER:
        tutTrigger("exalted_barrier", {}, true, 2);
        return;
      default: break;
    }
    if (hub()->factory_effect) {
      // The effect may outlast the battle, so its end callback holds the battle weakly.
      std::weak_ptr<BattleModel> weak = self<BattleModel>();
      auto effect = hub()->factory_effect->getNumberEffect(
          kind, text, getSquareHeight(), make<kite::math::KtPoint>(x, y), true,
          [weak](const Ref<NumberEffect>& e) {
            if (auto m = weak.lock()) m->onKillNumberEffect(e);
          });
      // None when the data has no number of the kind.
      if (effect) {
        // Half the width is taken off so that the text is centred on the point and does not start
        // there.
        if (effect->offset)
          effect->offset->x -= Conventions::toInt(effect->get_width() * 0.5);
        if (!effect->recycled) _battlefield->addEffect(effect);
      }
    }
  }
  if (_ptr_state && creature) _ptr_state->onCreatureHealthChange(*creature);
}

// When the battle's own handler is the only one, showDamage is called directly and no reference is
// made. Any further listener brings the full dispatch back, which reaches showDamage through
// onDamageSignal; both ways have to do the same. Once the signals are gone nothing happens.
void BattleModel::emitDamage(int32_t kind, double amount, CreatureSprite* creature) {
  DamageSignal* signal = signalDamage.get();
  if (!signal) return;
  const auto& handlers = signal->handlers;
  // The raiser is in the middle of its own update, so it outlives the call: no count taken.
  if (handlers && handlers->size() == 1 && (*handlers)[0] == _ownDamageHandler)
    showDamage(kind, amount, creature);
  else
    signal->dispatch(kind, amount, creature ? creature->self<CreatureSprite>() : nullptr);
}

void BattleModel::onKillNumberEffect(const Ref<NumberEffect>& effect) {
  if (!effect) return;
  // Out of the field's effect list as well as its layer, or the list keeps every number.
  if (_battlefield) _battlefield->removeEffect(effect);
  effect->destroy();
}

}  // namespace com::corvanta::vexil

// ---------------------------------------------------------------- splash attacks

namespace com::corvanta::vexil {

namespace {

// A defender's own zone shape for a splash: a double circle splashes as a circle.
std::optional<std::string> splashShapeOf(const Ref<Zone>& zone) {
  if (zone->shape && *zone->shape == CreatureAttack::SHAPE_DOUBLE_CIRCLE)
    return std::string(CreatureAttack::SHAPE_CIRCLE);
  return zone->shape;
}

}  // namespace

void BattleModel::updateSplash(double dt) {
  // Tells endSplashEffect to note a splash that ends during the walk instead of taking it out of
  // the list.
  _splashStepping = true;
  // By index with a held reference: a splash may end itself while the walk goes on.
  for (size_t k = 0; _splashEffects && k < _splashEffects->members->size(); ++k) {
    Ref<SplashEffect> s = std::dynamic_pointer_cast<SplashEffect>((*_splashEffects->members)[k]);
    if (s && s->alive) s->updateEffects(dt);
    if (_destroyed) break;
  }
  _splashStepping = false;
  // In a step flushRemovals does this at the end; called on its own, the walk has to clear up
  // after itself.
  if (!_inStep) flushEndedSplashes();
}

bool BattleModel::splashEnded(const kite::KtBasic& splash) const {
  for (const auto& s : _splashEnded)
    if (s.get() == &splash) return true;
  return false;
}

void BattleModel::flushEndedSplashes() {
  std::vector<Ref<SplashEffect>> ended;
  // Swapped into a local list first, so a splash that ends during the removals joins a fresh list
  // and not the one being walked.
  ended.swap(_splashEnded);
  for (const auto& s : ended)
    if (_splashEffects) _splashEffects->remove(s, true);
}

// Builds a projectile that carries the attack, an area and a list of targets, and hands them to a
// revived or new SplashEffect. The centre comes from the enemy if there is one, then from the
// point, then from the defender, and last from the middle of the field.
void BattleModel::fireSplash(const Ref<DefenderSprite>& defender, const Ref<CreatureAttack>& attack,
                             const std::shared_ptr<SplashTargets>& targets, double delay,
                             const Ref<kite::math::KtPoint>& point, bool harmless,
                             const Ref<EnemySprite>& enemy, const std::string& loopSound,
                             const Ref<CreatureSprite>& alreadyHit) {
  fixSplashFlavors(attack);
  if (!attack->sfx_splash.empty() && SoundManager::GAME)
    SoundManager::GAME->playRandomSFX(attack->sfx_splash);
  // A copy, because targets outside the area are erased below and the caller's list must not lose
  // them.
  auto list = targets ? std::make_shared<SplashTargets>(*targets) : std::make_shared<SplashTargets>();
  Ref<ProjectileSprite> projectile = hub()->factory_defender->getProjectile(
      std::static_pointer_cast<BattleModel>(shared_from_this()), attack, defender);
  if (!projectile->recycled) _projectiles->add(projectile);
  if (!defender && point) {
    projectile->currLoc->set(point->x, point->y);
  }
  Ref<Zone> area;
  if (enemy) {
    area = enemy->zone->copy();
  } else if (defender) {
    // Copied so that the splash radius and centre can be set without changing the zone the
    // defender aims with.
    area = defender->zone->copy();
    area->shape = splashShapeOf(defender->zone);
  } else {
    area = make<Zone>();
    area->shape = std::string(CreatureAttack::SHAPE_CIRCLE);
    area->shape = attack->shape;
  }
  area->set_radius(attack->splash_radius);
  // Squares are counted from 0, so the middle of a field 9 squares wide is 4.
  const double midX = _battlefield->widthInSquares * 0.5 - 0.5;
  const double midY = _battlefield->heightInSquares * 0.5 - 0.5;
  if (enemy) {
    area->set_centerX(enemy->zone->centerX);
    area->set_centerY(enemy->zone->centerY);
  } else if (point) {
    area->set_centerX(point->x);
    area->set_centerY(point->y);
  } else if (defender && defender->zone) {
    // A protected hero's splash spreads from the middle of the field, not from his own square.
    const bool mcguffin = defender->charClass && defender->charClass->isMcguffin;
    area->set_centerX(mcguffin ? midX : defender->zone->centerX);
    area->set_centerY(mcguffin ? midY : defender->zone->centerY);
  } else {
    area->set_centerX(midX);
    area->set_centerY(midY);
  }
  // Walked from the end, so an erase does not move the entries still to be tested. Targets without
  // a zone are dropped.
  for (size_t i = list->size(); i-- > 0;) {
    const Ref<CreatureSprite>& c = (*list)[i];
    bool keep = false;
    if (c && c->zone) {
      if (defender && defender->dual_range)
        keep = area->testCollisionVsPoint_Inner(*c->zone);
      else
        keep = area->testCollisionVsPointXY(c->zone->centerX, c->zone->centerY, true);
    }
    if (!keep) list->erase(list->begin() + std::ptrdiff_t(i));
  }
  // An ended splash is destroyed, not only dead: it cannot be set up again.
  Ref<SplashEffect> splash = std::dynamic_pointer_cast<SplashEffect>(
      _splashEffects->getFirstDeadWhere([this](const kite::KtBasic& s) { return !splashEnded(s); }));
  // Set again because the area may be a copy of an enemy's zone. The targets were tested with that
  // shape, while the splash itself takes the defender's.
  if (defender) area->shape = splashShapeOf(defender->zone);
  if (splash)
    splash->refurbish(attack->list_effects, area, list, projectile, delay, true);
  else
    splash = make<SplashEffect>(this, attack->list_effects, area, list, projectile, delay, true);
  splash->already_hit = alreadyHit;
  if (!loopSound.empty()) {
    splash->sfx_loop = loopSound;
    splash->played_sfx_loop = false;
  }
  splash->harmless = harmless;
  if (!splash->recycled) _splashEffects->add(splash);
  if (splash->hilight && splash->hilight_loc) {
    splash->hilight->set_x(splash->hilight_loc->x * getSquareWidth() + _battlefield->get_x());
    splash->hilight->set_y(splash->hilight_loc->y * getSquareHeight() + _battlefield->get_y());
    _battlefield->addEffect(splash->hilight);
  }
  for (const auto& e : *splash->list_effects) _battlefield->addEffect(e);
}

void BattleModel::fireProjectileSplash(const Ref<DefenderSprite>& defender,
                                       const Ref<CreatureAttack>& attack,
                                       const std::shared_ptr<SplashTargets>& targets, double delay,
                                       const Ref<kite::math::KtPoint>& point,
                                       const Ref<CreatureSprite>& alreadyHit) {
  std::shared_ptr<SplashTargets> list = targets;
  // Without a list, the enemies within the splash radius of the point are taken, so the point must
  // be given then. An empty list that is passed in stays empty.
  if (!list) {
    list = std::make_shared<SplashTargets>();
    for (const auto& e : getAllEnemiesInRange(*point, attack->splash_radius)) list->push_back(e);
  }
  fireSplash(defender, attack, list, delay, point, false, nullptr, "", alreadyHit);
}

// An attack with an area flavor loses its ranged ones. The attack's own list is changed, so the
// next splash of the same attack finds nothing left to take out.
void BattleModel::fixSplashFlavors(const Ref<CreatureAttack>& attack) {
  if (!attack->list_flavors) return;
  auto& flavors = *attack->list_flavors;
  bool area = false;
  for (const auto& f : flavors)
    if (f && Flavor::containsStr(f->flavor, "area")) {
      area = true;
      break;
    }
  if (!area) return;
  // From the end, since erasing would otherwise skip the flavor that moves into the gap.
  for (size_t i = flavors.size(); i-- > 0;)
    if (flavors[i] && Flavor::containsStr(flavors[i]->flavor, "ranged"))
      flavors.erase(flavors.begin() + std::ptrdiff_t(i));
}

void BattleModel::endSplashEffect(const Ref<SplashEffect>& splash) {
  if (!splash) return;
  // The effects leave the field before the splash is destroyed, while its list of them can still
  // be read.
  if (splash->list_effects)
    for (const auto& e : *splash->list_effects) _battlefield->removeEffect(e);
  if (splash->hilight) _battlefield->removeEffect(splash->hilight);
  splash->destroy();
  // As every removal in a step: the group keeps its members until the step's end.
  if (_splashStepping || _inStep)
    _splashEnded.push_back(splash);
  else
    _splashEffects->remove(splash, true);
}

void BattleModel::damageEnemiesHealAttack(const Ref<CreatureAttack>& attack,
                                          const Ref<DefenderSprite>& defender) {
  // The splash is fired as harmless and without targets; the damage comes from the loop below.
  fireSplash(defender, attack, nullptr, 0, nullptr, true, nullptr, "", nullptr);
  const double r = defender->zone->radius;
  const double x = defender->currLoc->x, y = defender->currLoc->y;
  for (size_t k = 0; k < _enemies->members->size(); ++k) {
    Ref<EnemySprite> e = (*_enemies->members)[k];
    if (!e || e->dying || !e->alive) continue;
    const double ex = e->get_apparentLocX(), ey = e->get_apparentLocY();
    // The area is a square box, corners included, although it is built from a radius: radius 2
    // around (5, 5) takes in 3 to 7 on both axes.
    if (ex >= x - r && ex <= x + r && ey >= y - r && ey <= y + r)
      e->takeDamage(attack->alt_final_damage, attack->list_flavors, false, false, false, true, -1,
                    false, false, false, nullptr);
  }
}

// ---------------------------------------------------------------- enemy attacks

void BattleModel::fireEnemySplash(const Ref<EnemySprite>& enemy, const Ref<EnemyAttack>& attack) {
  if (!enemy || !attack) throw vellum::core::NullReferenceError();
  // One kept point serves all splashes, which avoids an allocation for each; the local reference
  // keeps it alive through the call.
  const Ref<kite::math::KtPoint> centre = _splashCentre;
  centre->set(enemy->get_apparentLocX(), enemy->get_apparentLocY());
  bool heals = false;
  if (attack->isHelp && attack->list_flavors)
    for (const auto& f : *attack->list_flavors)
      if (f && Flavor::containsStr(f->flavor, "heal")) heals = true;
  if (heals) {
    // A healing attack works on the enemies' own side, phased-out ones included, and ends here
    // without touching a defender.
    const auto allies = getAllEnemiesInRange(*centre, attack->radius, true, -1);
    auto mine = std::make_shared<CreatureSprite::Flavors>();
    auto theirs = std::make_shared<CreatureSprite::Flavors>();
    // Splits the flavors by receiver: "self" goes only to the caster, "other" only to the rest,
    // and anything else to both. They are copied, so the attack's own flavors stay as they are.
    for (const auto& f : *attack->list_flavors) {
      if (!f) continue;
      if (f->if_target != "other") mine->push_back(f->copy());
      if (f->if_target != "self") theirs->push_back(f->copy());
    }
    for (const auto& ally : allies)
      if (ally && ally->wounded)
        ally->hitByHealSpell(attack->final_damage, "minor", ally == enemy ? mine : theirs);
    return;
  }
  // The kept buffer is moved out during the hits. If a hit sets off another splash, that one makes
  // its own buffer instead of overwriting this one, and whichever comes back first is kept.
  std::vector<Ref<DefenderSprite>> targets = std::move(_splashTargets);
  // Room for every defender on the field, made when the field has grown since.
  if (_defenders && targets.capacity() < _defenders->members->size())
    targets.reserve(_defenders->members->size());
  // Protected heroes are left out of an enemy's splash, allies are not.
  defendersInRange(targets, *centre, attack->radius, -1, true, false);
  for (const auto& d : targets)
    // A stand-in defender that was never set up has no stats to take a hit with.
    if (d && d->cStats) d->hitByMelee(attack, enemy, true);
  targets.clear();
  if (_splashTargets.empty()) _splashTargets = std::move(targets);
}

void BattleModel::fireEnemyProjectile(const Ref<EnemySprite>& enemy, const Ref<EnemyAttack>& attack,
                                      Ref<DefenderSprite> target, Ref<kite::math::KtVector> vector,
                                      const std::string& word, int32_t direction) {
  if (!enemy || !attack) throw vellum::core::NullReferenceError();
  // Picks a target within the attack's radius, protected heroes excluded. findClosestDefender
  // turns the chance of 0.25 into 0.4375, so a nearer defender does not always win.
  if (!target && enemy->zone)
    target = findClosestDefender(enemy->zone->centerX, enemy->zone->centerY, attack->radius, true,
                                 0.25, direction, nullptr);
  if (!target) return;
  if (!vector) vector = make<kite::math::KtVector>();
  launchProjectile(Ref<Factory_Enemy>(hub()->factory_enemy)
                       ->getProjectile(self<BattleModel>(), attack, enemy, target, vector, word));
}

// ---------------------------------------------------------------- projectile launches

void BattleModel::launchProjectile(const Ref<ProjectileSprite>& projectile) {
  // A recycled projectile still has its place on the field and in the group from its first launch;
  // adding it again would list it twice.
  if (!projectile || projectile->recycled) return;
  _battlefield->addEntity(projectile);
  _projectiles->add(projectile);
}

void BattleModel::fireProjectile(const Ref<CreatureSprite>& owner, const Ref<CreatureSprite>& target,
                                 const Ref<CreatureAttack>& attack,
                                 const Ref<kite::math::KtVector>& vector, const std::string& word,
                                 const Ref<kite::math::KtPoint>& point) {
  launchProjectile(Ref<Factory_Defender>(hub()->factory_defender)
                       ->getProjectile(self<BattleModel>(), attack, owner, target, vector, word,
                                       point));
}

void BattleModel::fireSpreadProjectile(const Ref<CreatureSprite>& owner,
                                       const Ref<CreatureSprite>& target,
                                       const Ref<CreatureAttack>& attack,
                                       const Ref<kite::math::KtVector>&, const std::string& word,
                                       const Ref<kite::math::KtPoint>& point) {
  if (!target) return;
  const int32_t n = attack->num_attacks;
  if (n < 1) return;
  const double dx = target->get_locX() - owner->get_locX();
  const double dy = target->get_locY() - owner->get_locY();
  const double pi = std::numbers::pi;
  // The fan is pi/16 wide plus pi/64 for each shot after the first. Three shots span 3 * pi / 32,
  // about 16.9 degrees, with a step of half that between neighbours.
  const double width = pi * 0.0625 + pi * (n - 1) * 0.015625;
  // A fan of one is the single shot at the target (the step would divide by zero).
  const double step = n > 1 ? width / (n - 1) : 0;
  const double half = n > 1 ? -width / 2 : 0;
  // Turns the aim back by half the width, so that the loop starts at one edge of the fan and its
  // middle points at the target.
  double bx = dx * std::cos(half) - dy * std::sin(half);
  double by = dx * std::sin(half) + dy * std::cos(half);
  {
    // The vector comes from a pool. Its parts are copied out before put gives it back, as it may
    // be handed out again after that.
    Ref<kite::math::KtVector> b = kite::math::KtVector::get(bx, by);
    b->normalize();
    bx = b->x, by = b->y;
    b->put();
  }
  auto& factory = *Ref<Factory_Defender>(hub()->factory_defender);
  const Ref<BattleModel> me = self<BattleModel>();
  for (int32_t i = 0; i < n; ++i) {
    // Each shot turns from the edge by its own multiple of the step, which keeps rounding errors
    // from adding up along the fan.
    const double theta = i * step;
    const double c = std::cos(theta), s = std::sin(theta);
    Ref<kite::math::KtVector> dir = kite::math::KtVector::get(bx * c - by * s, bx * s + by * c);
    Ref<ProjectileSprite> p = factory.getProjectile(me, attack, owner, target, dir, word, point);
    dir->put();
    if (p) launchProjectile(p);
  }
}

bool BattleModel::retargetProjectile(const Ref<ProjectileSprite>& projectile) {
  // Looks only into the quadrant the projectile flies towards. With speeds 2 and -1 an enemy must
  // have a greater x and a smaller y; one exactly level with it on either axis is passed over. A
  // speed of 0 counts as positive.
  const double sx = projectile->speed_x < 0 ? -1 : 1;
  const double sy = projectile->speed_y < 0 ? -1 : 1;
  const double px = projectile->get_locX(), py = projectile->get_locY();
  Ref<EnemySprite> best;
  double bestD2 = std::numeric_limits<double>::infinity();
  for (size_t k = 0; _enemies && k < _enemies->members->size(); ++k) {
    const Ref<EnemySprite>& e = (*_enemies->members)[k];
    if (!e || !e->alive || e->dying || e->phasedOut) continue;
    const double dx = e->get_locX() - px, dy = e->get_locY() - py;
    if (!(sx * dx > 0 && sy * dy > 0)) continue;
    const double d2 = dx * dx + dy * dy;
    if (d2 < bestD2) {
      bestD2 = d2;
      best = e;
    }
  }
  // No enemy ahead: the projectile is left unchanged, and the caller has to decide what becomes of
  // it.
  if (!best) return false;
  projectile->retarget(best);
  return true;
}

}  // namespace com::corvanta::vexil
