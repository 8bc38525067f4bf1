#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BattleModelFixture.h"
#include "OptionsTestUtil.h"
#include "StatGridTestUtil.h"
#include "vexil/creatures/CreatureAttack.h"
#include "vexil/creatures/DefenderParams.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/data/SquareScale.h"
#include "vexil/enums/DefenderSignal.h"
#include "vexil/party/Skill.h"
#include "vexil/party/SkillLevels.h"
#include "vexil/spells/DefenderStats.h"
#include "vexil/util/ArrayStringPair.h"

namespace com::corvanta::vexil::test {

// The sample game's data and a battle over a map of the sample picture (20 x 12 squares of 32
// pixels), with sample defenders built from their files: the berserker's entity file, the
// class of defender.xml and its level-up table. Every defender signal is recorded.
class DefenderFixture : public BattleModelFixture {
 protected:
  template <typename T, typename... A>
  static Ref<T> make(A&&... a) { return vellum::core::make<T>(std::forward<A>(a)...); }

 protected:
  using Rows = testing::StatRows;

  void SetUp() override {
    BattleModelFixture::SetUp();
    writeMap("<end name=\"a\" x=\"19\" y=\"6\"/>", easyWaves());
    makeBattle();
    // Level 0 has no row in the level-up tables.
    for (const auto& hero : {keeper, ox, bow1, bow2}) hero->set_level(5);
    model->signalDefender->add(BattleModel::DefenderSignal::Listener(
        [this](enums::DefenderSignal s, Ref<DefenderSprite>) { signals.push_back(s); }));
  }
  void TearDown() override {
    for (const auto& d : made) d->destroy();
    made.clear();
    BattleModelFixture::TearDown();
  }

  // The battle over the test map; a fixture may make a model of its own kind.
  virtual void makeBattle() { battle("test_map", "easy"); }

  void hd() { hub->options = testing::optionsOf({{"video.graphics.sprites", "hd"}}); }

  static std::shared_ptr<std::vector<ArrayStringPair>> grid(const Rows& rows) {
    return testing::statGrid(rows);
  }
  // A melee attack of three levels (cool-down 2, 1.5, 1) unlocked at that boost level.
  static Ref<CreatureAttack> attack(const std::string& name, int32_t minBoost = 1,
                                    double minLevel = 0) {
    auto a = make<CreatureAttack>(name, std::string(CreatureAttack::MELEE), 1.0, 0.0,
                                  std::nullopt, nullptr, nullptr, minLevel, minBoost);
    a->setSkill(make<Skill>());
    a->makeStatGrid(grid({{{"attack_mult", "1"}, {"cooldown", "2"}, {"num_attacks", "1"}},
                          {{"attack_mult", "1.5"}, {"cooldown", "1.5"}, {"num_attacks", "1"}},
                          {{"attack_mult", "2"}, {"cooldown", "1"}, {"num_attacks", "2"}}}));
    return a;
  }
  // The hero's record: the graphics of its class's entity file (skin "hero"), the level-up
  // table's stats at its level, the attacks given, the class given or the game's.
  Ref<DefenderParams> params(const Ref<Character>& hero,
                             std::vector<Ref<CreatureAttack>> attacks = {},
                             Ref<CharacterClass> charClass = nullptr) {
    auto f = hub->factory_defender;
    auto g = f->getGraphicSub(hero->get_charClass(), "defenders", nullptr, "hero", "")->copy();
    auto stats = f->getAdjustedCharacterStats(hero, false);
    auto p = make<DefenderParams>(hero, charClass ? charClass : cls(hero->get_charClass()),
                                  std::make_shared<vellum::geom::Point>(0, 0), g, stats,
                                  std::make_shared<DefenderParams::Attacks>(std::move(attacks)));
    p->squareScale = SquareScale::getSquareScale(model->getSquareHeight());
    return p;
  }
  template <typename T = DefenderSprite>
  Ref<T> defender(const Ref<DefenderParams>& p) {
    auto d = make<T>(p, model);
    made.push_back(d);
    return d;
  }
  Ref<DefenderSprite> defender(const Ref<Character>& hero,
                               std::vector<Ref<CreatureAttack>> attacks = {}) {
    return defender(params(hero, std::move(attacks)));
  }
  static Ref<SkillLevels> learned(std::vector<int32_t> attacks, std::vector<int32_t> passives = {}) {
    auto s = make<SkillLevels>();
    s->attacks = std::move(attacks);
    s->passives = std::move(passives);
    return s;
  }

  std::vector<enums::DefenderSignal> signals;
  std::vector<Ref<DefenderSprite>> made;
};

}  // namespace com::corvanta::vexil::test
