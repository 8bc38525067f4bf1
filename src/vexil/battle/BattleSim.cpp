/*
 * Runs a battle in fixed time steps without a screen and renders its state as text that can be
 * compared between runs. init takes over process-wide state (the clock, PLAY_PLUS, the random
 * sources), then builds host, field and model and places the heroes; step advances them, and
 * digest, outcome and summary read the result. Signals from the model reach the host and, if a
 * transcript was asked for, the list of heard lines that goes into the digest. destroy restores
 * the clock and PLAY_PLUS. Because that state is global, two live runs would disturb each other.
 */
#include "vexil/battle/BattleSim.h"

#include <cstdio>

#include "kite/KtG.h"
#include "kite/KtObject.h"
#include "kite/math/KtRandom.h"
#include "vellum/core/Error.h"
#include "vellum/core/Random.h"
#include "vexil/battle/BattleField.h"
#include "vexil/battle/BattleFieldUtility.h"
#include "vexil/battle/BattleModel.h"
#include "vexil/battle/BattleSimHost.h"
#include "vexil/battle/EnemyWave.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/creatures/Factory_Defender.h"
#include "vexil/creatures/Factory_Enemy.h"
#include "vexil/data/DefaultMapInfo.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/OmniData.h"
#include "vexil/effects/Factory_Effect.h"
#include "vexil/effects/ProjectileSprite.h"
#include "vexil/party/Character.h"
#include "vexil/party/HeroEntry.h"
#include "vexil/party/PartyData.h"
#include "vexil/util/GameClock.h"
#include "vexil/util/PMRandom.h"
#include "vexil/util/SortaRandom.h"

namespace com::corvanta::vexil {

using vellum::core::Dynamic;
using vellum::core::Error;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// Agrees with the updateFramerate of 60 that init sets; change the two together.
constexpr double STEP = 1.0 / 60;

// A missing id prints as "-", so the fields after it in a digest line keep their places.
std::string text(const std::optional<std::string>& t) {
  return t.value_or("-");
}

std::string flag(bool b) {
  return b ? "1" : "0";
}

// The comma goes before each text but the first: "a" and "b" append "[a,b]", and an empty list
// appends "[]".
void joinTexts(std::string& out, const std::vector<std::string>& texts) {
  out += "[";
  for (size_t k = 0; k < texts.size(); ++k) out += (k ? "," : "") + texts[k];
  out += "]";
}

// id square location health movement alive dying spawning
void describe(std::string& out, const VEXILEntitySprite& s, const std::string& id, int32_t sx,
              int32_t sy, const std::string& movement, bool dying, bool spawning) {
  out += id + " " + std::to_string(sx) + "," + std::to_string(sy) + " ";
  out += s.currLoc ? BattleSim::exact(s.currLoc->x) + "," + BattleSim::exact(s.currLoc->y) : "-";
  out += " " + BattleSim::exact(s.health) + " " + movement + " " + flag(s.alive) + flag(dying) +
         flag(spawning) + ";";
}

// A null list prints as "[]", the same as an empty one, and null entries are skipped.
void describeWaves(std::string& out, const std::shared_ptr<BattleModel::Waves>& waves) {
  out += "[";
  if (waves)
    for (const auto& w : *waves)
      if (w)
        out += std::to_string(w->count) + " " + BattleSim::exact(w->time_spawn) + " " +
               BattleSim::exact(w->timeline_time) + " " + BattleSim::exact(w->display_time) + ";";
  out += "]";
}

}  // namespace

// Hexadecimal floating point loses no bits, so two values that differ only in the last bit still
// give different digests. The longest finite double needs about 24 characters, well within the
// buffer.
std::string BattleSim::exact(double v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%a", v);
  return buf;
}

// Makes a new Character from each listed hero that has both a handle and a class. Without game
// data the party comes back empty rather than null.
Ref<PartyData> BattleSim::sampleParty() {
  auto party = make<PartyData>();
  OmniData* hub = OmniData::OMNI.get();
  if (hub && hub->list_heroes)
    for (const auto& h : *hub->list_heroes) {
      if (!h || !h->handle || !h->_class) continue;
      party->addCharacter(h->makeCharacter());
    }
  return party;
}

// The checks up to the placements throw before any global state is touched, so a rejected setup
// needs no cleanup. After them the order matters: globals are saved before being overwritten, and
// the random sources are seeded before the field and model are built, so that building draws from
// the seeded sequences.
void BattleSim::init(const Setup& setup) {
  OmniData* hub = OmniData::OMNI.get();
  if (!hub || !hub->index || !hub->GRAPHICS) throw Error("a battle run needs the game's data");
  // The heroes to place, found before anything is set up.
  std::vector<std::pair<Ref<Character>, Placement>> placed;
  for (const auto& p : setup.placements) {
    Ref<Character> hero;
    // The search does not stop at a match, so if a handle occurs twice the last character found is
    // the one placed.
    if (hub->party_data && hub->party_data->_list_characters)
      for (const auto& list : *hub->party_data->_list_characters)
        if (list)
          for (const auto& c : *list)
            if (c && c->get_handle() == p.handle) hero = c;
    const auto& own = hub->party_data ? hub->party_data->_mcguffin : nullptr;
    // Reached only when the lists held no match; it separates the hero being protected from one
    // the party lacks, so the error names the real cause.
    if (!hero && own && own->get_handle() == p.handle)
      throw Error("the protected hero \"" + p.handle + "\" stands on the map's end already");
    if (!hero) throw Error("the party has no hero \"" + p.handle + "\" to place");
    placed.emplace_back(hero, p);
  }
  // Factories that already exist are kept and shared with the run; only absent ones are made.
  if (!hub->factory_defender) hub->factory_defender = make<Factory_Defender>();
  if (!hub->factory_enemy) hub->factory_enemy = make<Factory_Enemy>();
  if (!hub->factory_effect) hub->factory_effect = make<Factory_Effect>(hub);
  // Numbered from the start and the map's generators fresh, as in a newly started game.
  CreatureSprite::resetStatics();
  BattleFieldUtility::resetStatics();
  kite::KtG::updateFramerate = 60;
  _savedElapsed = GameClock::elapsed;
  _savedTimeMult = GameClock::timeMult;
  GameClock::timeMult = 1;
  _savedPlus = hub->PLAY_PLUS;
  // Tells destroy that _savedPlus holds a real value; without it, a run that failed earlier could
  // overwrite PLAY_PLUS with one never saved.
  _setPlus = true;
  hub->PLAY_PLUS = setup.plus;
  _fraction = make<kite::math::KtRandom>(setup.fractionSeed);
  _transcript = setup.transcript;
  // The global source holds the generator weakly, so it cannot keep it alive past the run; once
  // the generator is gone the source yields 0.0.
  std::weak_ptr<kite::math::KtRandom> fraction = _fraction;
  vellum::core::Random::setSource([fraction] {
    auto r = fraction.lock();
    return r ? r->float_() : 0.0;
  });
  // This generator is separate from the fraction source above and has its own seed, so a
  // repeatable run needs both seeds to be the same.
  kite::KtG::random->set_initialSeed(setup.seed);

  // A battle that fails to build leaves nothing of the run behind (the fraction source above all).
  try {
    host = make<BattleSimHost>();
    host->sim = self<BattleSim>();
    DefaultMapInfo geometry;
    geometry.widthInSquares = setup.widthInSquares;
    geometry.heightInSquares = setup.heightInSquares;
    geometry.tilesPerSquare = hub->index->tiles_per_square;
    geometry.tilesetStyle = hub->index->tileset_style;
    // Squares take their width as well as their height from the graphic's height. With a height of
    // 40, a map 10 squares wide gives a view 400 wide.
    geometry.squareWidth = geometry.squareHeight = hub->GRAPHICS->getHeight("square");
    kite::KtObject view;
    view.width = double(setup.widthInSquares) * geometry.squareWidth;
    view.height = double(setup.heightInSquares) * geometry.squareHeight;
    field = make<BattleField>(host);
    field->init(setup.map, setup.difficulty, geometry, view);
    model = make<BattleModel>(setup.map, setup.difficulty, host, field);
    host->model = model;
    if (auto hero = model->get__mcguffin()) host->mcguffin = hero->character;
    // The model is owned by this object, so a strong reference in its callback would form a cycle
    // and neither would be freed.
    std::weak_ptr<BattleSim> weak = self<BattleSim>();
    model->_saveRequest = [weak] {
      if (auto sim = weak.lock()) ++sim->saveRequests;
    };
    // Listeners go on before the waves start and the heroes are placed, so signals raised by those
    // calls already reach the host.
    listen();
    model->startWaves();
    for (const auto& [hero, p] : placed) model->placeDefender(hero, nullptr, p.x, p.y);
    model->addRuleTimers(host->getRules());
  } catch (...) {
    // destroy copes with a half-built run because it tests each part for null. It also marks the
    // run destroyed, so a later step does nothing.
    destroy();
    throw;
  }
  // Drops the lines heard while building, so a digest taken before the first step shows none of
  // them.
  heard.clear();
}

// The recording callback holds the sim weakly, for the same reason as the save callback: the model
// keeps it in its signals.
void BattleSim::listen() {
  std::weak_ptr<BattleSim> weak = self<BattleSim>();
  auto hear = [weak](std::string line) {
    if (auto sim = weak.lock()) sim->heard.push_back(std::move(line));
  };
  // The host's listeners first, where the screen adds its own when it builds the model.
  model->signalUI->add(BattleModel::UISignal::Listener::bind(host.get(), &BattleSimHost::onSignalUI));
  model->signalBattle->add(
      BattleModel::BattleSignal::Listener::bind(host.get(), &BattleSimHost::onSignalBattle));
  model->signalTutorial->add(
      BattleModel::TutorialSignal::Listener::bind(host.get(), &BattleSimHost::onSignalTutorial));
  if (_transcript) transcribe(*model, hear);
}

// Uses nothing but the given model and sink, so it can record any model. Each listener keeps its
// own copy of the sink, so whatever the sink captures must stay valid as long as the model can
// signal.
void BattleSim::transcribe(BattleModel& model, const std::function<void(std::string)>& hear) {
  model.signalUI->add([hear](std::string message, Dynamic data) {
    std::string line = "ui:" + message;
    // Only boolean data is written out, as in "ui:" plus the message plus "=true"; for other kinds
    // the line carries the message alone.
    if (data.kind() == Dynamic::Kind::Bool) line += data.asBool() ? "=true" : "=false";
    hear(line);
  });
  model.signalBattle->add([hear](std::string message, Dynamic) { hear("battle:" + message); });
  model.signalTutorial->add([hear](std::string message, std::vector<std::string> params) {
    std::string line = "tut:" + message;
    joinTexts(line, params);
    hear(line);
  });
  // An event number 3 without an enemy gives "enemy:3:-".
  model.signalEnemy->add([hear](int32_t event, Ref<EnemySprite> e) {
    hear("enemy:" + std::to_string(event) + ":" + (e ? text(e->unique_id) : "-"));
  });
  model.signalDefender->add([hear](enums::DefenderSignal event, Ref<DefenderSprite> d) {
    hear("defender:" + std::to_string(static_cast<int32_t>(event)) + ":" +
         (d ? text(d->unique_id) : "-"));
  });
  model.signalDamage->add([hear](int32_t kind, double amount, Ref<CreatureSprite> c) {
    hear("damage:" + std::to_string(kind) + ":" + exact(amount) + ":" +
         (c ? text(c->unique_id) : "-"));
  });
}

// Needs a completed init. Clearing the heard lines first limits each digest to the signals of its
// own step. The multiplier is read afresh every step, so at 2 a step covers 1/30 of a second. The
// field updates before the model and draws after it, so drawing follows the model's changes.
void BattleSim::step() {
  if (_destroyed) return;
  heard.clear();
  ++steps;
  GameClock::elapsed = STEP * GameClock::timeMult;
  field->update(GameClock::elapsed);
  model->update(GameClock::elapsed);
  model->present();
  field->draw();
}

std::string BattleSim::digest() {
  return digestOf(steps, *model, host->psi, _fraction.get(), saveRequests, heard);
}

// Everything comes in as arguments, so a model run by something other than BattleSim can be
// digested in the same format and compared as a string.
std::string BattleSim::digestOf(int32_t steps, const BattleModel& model, double psi,
                                const kite::math::KtRandom* fraction, int32_t saveRequests,
                                const std::vector<std::string>& heard) {
  std::string out = std::to_string(steps) + " E[";
  for (const auto& e : *model._enemies->members)
    if (e)
      describe(out, *e, text(e->unique_id), e->squareX, e->squareY,
               std::to_string(e->walkDirX) + "," + std::to_string(e->walkDirY), e->dying,
               e->spawning);
  out += "] D[";
  for (const auto& d : *model._defenders->members)
    if (d) describe(out, *d, text(d->unique_id), d->squareX, d->squareY, "-", d->dying, d->spawning);
  out += "] P[";
  // Projectiles reuse the creature layout: the owner type stands in for the id, and the square,
  // movement, dying and spawning fields are fixed fillers.
  for (const auto& p : *model._projectiles->members)
    if (p) describe(out, *p, p->owner_type, 0, 0, "-", false, false);
  out += "] A";
  describeWaves(out, model._active_waves);
  out += " I";
  describeWaves(out, model._inactive_waves);
  out += " acc=" + exact(model._accumulator) + " kills=" + std::to_string(model.kills) +
         " gold=" + exact(model._gold) + " xp=" + exact(model._xp) + " psi=" + exact(psi) +
         " perfect=" + flag(model.isPerfect);
  // Generator positions are included so that an extra or missing random draw shows up at once,
  // even before it changes a creature. Absent generators print as "-".
  out += " rnd=" + exact(kite::KtG::random->internalSeed) + "," +
         (fraction ? exact(fraction->internalSeed) : std::string("-")) + "," +
         (BattleFieldUtility::_randEngine ? std::to_string(BattleFieldUtility::_randEngine->seed)
                                          : std::string("-")) +
         "," + (model._walkOffsets ? std::to_string(model._walkOffsets->pos) : std::string("-"));
  out += " saves=" + std::to_string(saveRequests) + " sig";
  joinTexts(out, heard);
  return out;
}

// A win is tested first, so a host with both flags set reports victory. After destroy the host is
// gone and the answer is "none", so ask before then.
std::string BattleSim::outcome() {
  if (host && host->battleWon) return "victory";
  if (host && host->battleOver) return "defeat";
  return "none";
}

std::string BattleSim::summary() {
  // Fifteen significant digits keep the summary readable, 0.1 printing as 0.1, whereas the digest
  // needs every bit.
  auto number = [](double v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return std::string(buf);
  };
  return "steps=" + std::to_string(steps) + " waves=" + std::to_string(model->wavesCount) +
         " spawned=" + std::to_string(spawned) + " kills=" + std::to_string(model->kills) +
         " gold=" + number(model->_gold) + " xp=" + number(model->_xp) +
         " perfect=" + (model->isPerfect ? "true" : "false") + " outcome=" + outcome();
}

// Safe to call twice, since the second call returns at once. The parts are taken down in the
// reverse of the order init built them: model, field, host.
void BattleSim::destroy() {
  if (_destroyed) return;
  _destroyed = true;
  if (model) model->destroy();
  if (field) field->destroy();
  if (host) host->destroy();
  model = nullptr;
  field = nullptr;
  host = nullptr;
  vellum::core::Random::setSource(nullptr);
  _fraction = nullptr;
  GameClock::elapsed = _savedElapsed;
  GameClock::timeMult = _savedTimeMult;
  if (_setPlus && OmniData::OMNI) OmniData::OMNI->PLAY_PLUS = _savedPlus;
}

}  // namespace com::corvanta::vexil
