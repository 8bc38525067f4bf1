/*
 * Supplies the fixture for spell tests: a battle whose model, screen, hero panel and sound manager
 * are replaced by recording subclasses. SetUp wires these together, so a spell run through the
 * screen leaves its trace in their vectors and counters, which a test then reads. Some overrides
 * answer from a settable field, such as zapAnswer or cooled, and others pass the call on to the
 * real class after noting it. The random generator and the sound manager are process-wide statics,
 * so SetUp saves them and TearDown puts them back. The static helpers build spells and actions
 * from short XML text.
 */
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kite/KtG.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRandom.h"
#include "vellum/core/Dynamic.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/BattleModelFixture.h"
#include "vexil/battle/BattleField.h"
#include "vexil/battle/BattleFieldUtility.h"
#include "vexil/battle/BattleModel.h"
#include "vexil/battle/Rules.h"
#include "vexil/creatures/CreatureAttack.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/creatures/Zone.h"
#include "vexil/hud/UI_BattleMcguffinMenu.h"
#include "vexil/screens/State_Battle.h"
#include "vexil/spells/CreatureAttackFlavor.h"
#include "vexil/spells/Spell.h"
#include "vexil/spells/SpellAction.h"
#include "vexil/util/SoundManager.h"

namespace com::corvanta::vexil::test {

// A model that keeps the splashes it is asked to fire (and fires none), counts the random
// creature draws, and may report another number of protected heroes.
class SpellModel : public BattleModel {
 public:
  struct Splash {
    vellum::core::Ref<DefenderSprite> defender;
    vellum::core::Ref<CreatureAttack> attack;
    std::vector<vellum::core::Ref<CreatureSprite>> targets;
    // The same point object the caller passed, not a copy: if it is moved after the call, the
    // record shows the new position.
    vellum::core::Ref<kite::math::KtPoint> point;
    bool harmless = false;
    vellum::core::Ref<EnemySprite> enemy;
    std::string loop;
  };
  std::vector<Splash> splashes;
  int32_t randomDraws = 0;
  // Unset means the model's own count is used. A set 0 is a real answer, so a test can report no
  // protected heroes.
  std::optional<int32_t> mcguffins;

  void fireSplash(const vellum::core::Ref<DefenderSprite>& defender,
                  const vellum::core::Ref<CreatureAttack>& attack,
                  const std::shared_ptr<SplashTargets>& targets, double,
                  const vellum::core::Ref<kite::math::KtPoint>& point, bool harmless,
                  const vellum::core::Ref<EnemySprite>& enemy, const std::string& loopSound,
                  const vellum::core::Ref<CreatureSprite>&) override {
    // The target list is copied, so later changes to the caller's list don't reach the record,
    // though the creatures in it are shared. A null list is stored as an empty one, which means a
    // test can't tell the two apart here.
    splashes.push_back({defender, attack, targets ? *targets : SplashTargets{}, point, harmless,
                        enemy, loopSound});
  }
  vellum::core::Ref<CreatureSprite> getRandomCreature(const std::string& type, bool a, bool b,
                                                      bool c, const Texts* noTarget) override {
    // Counted before the real draw, so a draw that finds no creature counts too.
    ++randomDraws;
    return BattleModel::getRandomCreature(type, a, b, c, noTarget);
  }
  int32_t countMcguffins() override {
    return mcguffins ? *mcguffins : BattleModel::countMcguffins();
  }
};

// The screen with the zap road and the visuals recorded, the tutorial triggers and boosts
// kept.
class SpellScreen : public State_Battle {
 public:
  struct Zap {
    vellum::core::Ref<Spell> spell;
    vellum::core::Ref<CreatureSprite> caster;
    vellum::core::Ref<CreatureAttack> attack;
    bool casterFlag = false;
  };
  std::vector<Zap> zaps;
  // What castSpellZap returns while realZap is false. With realZap on, the real method's result is
  // returned and this field has no effect.
  bool zapAnswer = true;
  std::vector<std::pair<std::string, std::vector<std::string>>> triggers;
  std::vector<std::pair<vellum::core::Ref<DefenderSprite>, bool>> boosts;
  bool boostAnswer = true;
  std::vector<vellum::core::Ref<Spell>> globalVisuals, mcgAnims;
  std::vector<vellum::core::Ref<CreatureSprite>> exaltBursts;
  // The ends asked for, with their record flags; the screen stays (no game to switch).
  std::vector<bool> ends;
  void endBattle(bool record) override { ends.push_back(record); }

  // With realZap the zap road runs; its bolts are kept, and drawn with realBolts.
  bool realZap = false;
  // Checked in castSpellZapSub on its own, independently of realZap. The bolt is recorded
  // whichever way it is set.
  bool realBolts = false;
  struct Bolt {
    vellum::core::Ref<CreatureSprite> from;
    double x = 0, y = 0;
    int32_t index = 0;
  };
  std::vector<Bolt> bolts;

  bool castSpellZap(const vellum::core::Ref<Spell>& spell,
                    const vellum::core::Ref<CreatureSprite>& caster,
                    const vellum::core::Ref<CreatureAttack>& attack, bool casterFlag) override {
    // Recorded before the real road runs, so the entry is there whatever that road answers.
    zaps.push_back({spell, caster, attack, casterFlag});
    if (realZap) return State_Battle::castSpellZap(spell, caster, attack, casterFlag);
    return zapAnswer;
  }
  std::vector<std::pair<vellum::core::Ref<kite::math::KtPoint>, vellum::core::Ref<kite::math::KtPoint>>>
      pixelBolts;
  void addSpellBolt(const vellum::core::Ref<Spell>& spell,
                    const vellum::core::Ref<kite::math::KtPoint>& from,
                    const vellum::core::Ref<kite::math::KtPoint>& to, bool withAlphas) override {
    // Fresh points are made from the coordinates, so the record keeps the values of this moment
    // even if the caller reuses or moves its points. Both ends must be non-null. The real method
    // still runs afterwards.
    pixelBolts.emplace_back(vellum::core::make<kite::math::KtPoint>(from->x, from->y),
                            vellum::core::make<kite::math::KtPoint>(to->x, to->y));
    State_Battle::addSpellBolt(spell, from, to, withAlphas);
  }
  void castSpellZapSub(const vellum::core::Ref<Spell>& spell,
                       vellum::core::Ref<CreatureSprite> caster,
                       const vellum::core::Ref<CreatureAttack>& attack,
                       const vellum::core::Ref<kite::math::KtPoint>& target,
                       int32_t index) override {
    // The target is stored as plain numbers for the same reason, so it must be non-null even when
    // nothing is drawn.
    bolts.push_back({caster, target->x, target->y, index});
    if (realBolts) State_Battle::castSpellZapSub(spell, caster, attack, target, index);
  }
  bool tutTrigger(const std::string& trigger, const std::vector<std::string>& values, bool,
                  double) override {
    triggers.emplace_back(trigger, values);
    // Answers false for any trigger, so a caller sees no tutorial step taken; the name and values
    // are still kept.
    return false;
  }
  bool tryBoost(const vellum::core::Ref<DefenderSprite>& d, bool free, bool) override {
    boosts.emplace_back(d, free);
    return boostAnswer;
  }
  void castGlobalEffectVisual(const vellum::core::Ref<Spell>& spell) override {
    globalVisuals.push_back(spell);
  }
  void doMcgSpellAnim(const vellum::core::Ref<Spell>& spell) override { mcgAnims.push_back(spell); }
  void castExaltBurstVisual(const vellum::core::Ref<Character>&,
                            const vellum::core::Ref<CreatureSprite>& creature) override {
    exaltBursts.push_back(creature);
  }
  int32_t count(const std::string& trigger) const {
    int32_t n = 0;
    // The comparison adds 1 or 0. Names must match exactly: after triggers "a", "b", "a",
    // count("a") is 2.
    for (const auto& t : triggers) n += t.first == trigger;
    return n;
  }
};

// The hero panel's cooldowns as the test sets them.
class RecordingMenu : public UI_BattleMcguffinMenu {
 public:
  // One answer for any spell asked about. cooldownSpell doesn't change it, so a test that wants a
  // spell to be cooling must set this to false itself.
  bool cooled = true;
  std::vector<vellum::core::Ref<Spell>> cooldowns;
  int32_t updates = 0;
  bool isSpellCooledDown(const vellum::core::Ref<Spell>&) override { return cooled; }
  void cooldownSpell(const vellum::core::Ref<Spell>& spell) override { cooldowns.push_back(spell); }
  void updateSpells(double elapsed, bool refresh) override {
    // Counts just the forced refreshes, those with no time passed: updateSpells(0, true) adds one,
    // while updateSpells(0.1, true) and updateSpells(0, false) add nothing.
    if (refresh && elapsed == 0) ++updates;
  }
};

class RecordingSound : public SoundManager {
 public:
  std::vector<std::string> played;
  void playRandomSFX(const std::string& id) override { played.push_back(id); }
  // The "sfx " prefix tells the two calls apart in one list that keeps their order: playSFX("x")
  // leaves "sfx x", playRandomSFX("x") leaves "x".
  void playSFX(const std::string& id, bool) override { played.push_back("sfx " + id); }
};

// A creature that keeps what it is dealt and otherwise stays as it is.
class Dummy : public EnemySprite {
 public:
  std::vector<double> damage, healing;
  int32_t statuses = 0;
  bool takeDamage(double amount, const std::shared_ptr<Flavors>&, bool, bool, bool, bool, int32_t,
                  bool, bool, bool, const vellum::core::Ref<CreatureSprite>&) override {
    // The amount is kept as passed in, and health isn't touched, so repeated hits can't kill the
    // dummy. The true result reports the hit as taken.
    damage.push_back(amount);
    return true;
  }
  void getHealed(double amount, const std::shared_ptr<Flavors>&, bool, bool) override {
    healing.push_back(amount);
  }
  double applyFlavor(const vellum::core::Ref<CreatureAttackFlavor>&, double d) override {
    ++statuses;
    // Handing the amount back unchanged means a flavour never alters the damage that a test
    // compares.
    return d;
  }
};

// The battle over the sample map's picture with the recording screen, model, panel and sound,
// the rules empty and the shared generator seeded.
class SpellsFixture : public BattleModelFixture {
 protected:
  template <typename T>
  using Ref = vellum::core::Ref<T>;

  void SetUp() override {
    BattleModelFixture::SetUp();
    savedRandom = kite::KtG::random;
    // Replaced and seeded before the battle is built, so draws made while building it come from
    // the fixed sequence too.
    kite::KtG::random = vellum::core::make<kite::math::KtRandom>();
    kite::KtG::random->set_initialSeed(7);
    savedSound = SoundManager::GAME;
    sounds = vellum::core::make<RecordingSound>();
    SoundManager::GAME = sounds;
    screen = vellum::core::make<SpellScreen>();
    state = screen;
    writeMap("<end name=\"a\" x=\"19\" y=\"6\"/>", easyWaves());
    m = battle<SpellModel>("test_map", "easy");
    screen->_battlefield = field;
    screen->_rules = vellum::core::make<Rules>();
    menu = vellum::core::make<RecordingMenu>(0.0, 0.0);
    screen->_mcguffinMenu = menu;
    keeperSprite = m->get__mcguffin();
    // Puts the keeper on the same square as the map's end "a", so tests can measure distances from
    // a known place.
    at(keeperSprite, 19, 6);
  }
  void TearDown() override {
    // Unhooks the panel, field and model from the screen before the base fixture takes the battle
    // down. The statics go back first as well, mirroring SetUp, where the base runs first.
    screen->_mcguffinMenu = nullptr;
    screen->_battlefield = nullptr;
    screen->_model = nullptr;
    kite::KtG::random = savedRandom;
    SoundManager::GAME = savedSound;
    BattleModelFixture::TearDown();
  }

  Ref<EnemySprite> enemy(double x, double y) {
    auto e = at(m->spawnEnemyManually("mire_rat", 1, "a"), x, y);
    // The spawn is ended at once, so the enemy is past its spawning phase when the test gets it.
    e->endSpawn();
    return e;
  }
  Ref<Dummy> dummy(double x, double y) {
    // Made directly and not handed to the model, so a test must pass it to the code under test
    // itself.
    auto d = vellum::core::make<Dummy>();
    d->currLoc->set(x, y);
    return d;
  }
  static SpellAction::List actions(const std::string& xml) {
    // The wrapper element gives the parser a single root, so the text may hold several action
    // elements side by side.
    return SpellAction::arrayFromXML(
        vellum::xml::XmlElement::parse("<s>" + xml + "</s>", "test").element("s"));
  }
  // Takes attribute text only: action("a=\"1\"") parses <action a="1"/> and returns the first
  // entry of the resulting list.
  static Ref<SpellAction> action(const std::string& values) { return (*actions("<action " + values + "/>"))[0]; }
  // A spell of the kind with these action elements.
  static Ref<Spell> spell(const std::string& type, const std::string& xml, double x = 0,
                          double y = 0, double z = 0) {
    auto s = vellum::core::make<Spell>(type, "test_spell", 99, "10", "", x, y, z, 0,
                                       "test_sound", vellum::core::Dynamic(),
                                       vellum::core::make<kite::math::KtPoint>(0, 0), false,
                                       actions(xml));
    // Set after construction, so a test can overwrite cost and level on the returned spell in the
    // same way.
    s->cost = 10;
    s->level = 1;
    return s;
  }
  // The sample map's picture under this feature's art path, so a feature can be made.
  void featureArt(const std::string& id) {
    std::ifstream png(std::string(EV_SOURCE_DIR) + "/assets/maps/harrow_ford.png", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
    // Assigning through the key replaces an entry already at that path. Call this before making
    // the feature, since its picture is looked up there.
    library->entries[BattleFieldUtility::featurePath(id, std::nullopt) ] = {"IMAGE", bytes, ""};
  }

  Ref<SpellScreen> screen;
  Ref<SpellModel> m;
  Ref<RecordingMenu> menu;
  Ref<RecordingSound> sounds;
  // Holding the earlier manager here keeps it alive while the recording one stands in the static.
  Ref<SoundManager> savedSound;
  Ref<DefenderSprite> keeperSprite;
  Ref<kite::math::KtRandom> savedRandom;
};

}  // namespace com::corvanta::vexil::test
