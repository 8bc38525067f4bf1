/*
 * Builds save games in memory, turns them into a document and reads text back into the same shape,
 * so a test can compare what went out with what came in. SetUp fills the hub with sites and
 * classes, which records refer to by number and name. fixtureGame assembles the eight objects from
 * the small record builders, write hands them to SaveDocument, and readSlot takes text through
 * Main and SaveLoad. The tables in hub are shared by all of this, so they have to be in place
 * before a slot is read.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "UserFoldersFixture.h"
#include "vexil/app/Main.h"
#include "vexil/battle/BattleLayout.h"
#include "vexil/battle/BattleLayoutEntry.h"
#include "vexil/battle/BattleLayoutTarget.h"
#include "vexil/data/BonusData.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/OmniData.h"
#include "vexil/items/Inventory.h"
#include "vexil/items/InventoryEntry.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/CharacterSave.h"
#include "vexil/party/PartySaveData.h"
#include "vexil/party/Skill.h"
#include "vexil/party/SkillLevels.h"
#include "vexil/party/SkillTree.h"
#include "vexil/progress/BonusProgress.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/progress/JournalProgress.h"
#include "vexil/progress/SaveDocument.h"
#include "vexil/progress/SaveLoad.h"
#include "vexil/util/ArrayStringPair.h"
#include "vexil/util/StructIntIntPair.h"
#include "vexil/util/StructStringIntPair.h"
#include "vexil/util/StructStringStringPair.h"

namespace com::corvanta::vexil::testing {

// A game to save, with no shipped table in it: over temporary user folders, a hub whose class
// table holds "mcguffin", "knight" (attack slots slash, an empty one and bash; passives guard
// and rally) and "mage" (spark, frost; focus), and whose site list is ford 0, mill 1 (a town),
// glade 2 and tower 3. `fixtureGame` is the game of the committed save of today's format:
// every section and group of the document filled.
class SaveGameFixture : public UserFoldersFixture {
 protected:
  template <typename T>
  using Ref = vellum::core::Ref<T>;

  // The eight save objects in the writer's order.
  struct Game {
    // readSlot fills this aggregate by position from objects 0 to 7, so the members have to keep
    // this order. Exchanging progress and plusProgress would still compile, as their types are the
    // same, and would swap the two passes.
    Ref<PartySaveData> party;
    Ref<GameProgress> progress;
    Ref<BonusProgress> bonus;
    Ref<JournalProgress> journal;
    Ref<GameProgress> plusProgress;
    Ref<BonusProgress> plusBonus;
    Ref<JournalProgress> plusJournal;
    Ref<BattleLayout> layout;
  };

  // Far above the range of int32_t, so the time has to stay 64 bits wide through writing and
  // reading. The final 500 shows whether the last digits survive: the slot test expects
  // 1767225600500 back.
  static constexpr int64_t kSavedAt = 1'767'225'600'500;

  void SetUp() override {
    UserFoldersFixture::SetUp();
    // The flag is static and outlives the test, so its value is kept here for TearDown to put
    // back; otherwise later tests in the same process would run with false.
    savedFresh = Main::need_fresh_pearl_list;
    Main::need_fresh_pearl_list = false;
    hub->list_map_pearls = std::make_shared<std::vector<Ref<StructStringIntPair>>>();
    // Ids count up with the position in the list, so ford is 0 and tower is 3. The site numbers in
    // fixtureGame's results and links depend on this order.
    int32_t id = 0;
    for (const char* level : {"ford", "mill", "glade", "tower"}) {
      auto entry = vellum::core::make<StructStringIntPair>();
      entry->str = level;
      entry->val = id++;
      hub->list_map_pearls->push_back(entry);
    }
    hub->list_classes = std::make_shared<std::vector<Ref<CharacterClass>>>();
    addClass("mcguffin", {}, {});
    // The empty name holds attack slot 1 open, which puts bash in slot 2. Bran's attack levels {2,
    // 0, 1} line up with these three slots, and cadoc's single level is read back as three.
    addClass("knight", {"slash", "", "bash"}, {"guard", "rally"});
    addClass("mage", {"spark", "frost"}, {"focus"});
  }

  void TearDown() override {
    Main::need_fresh_pearl_list = savedFresh;
    UserFoldersFixture::TearDown();
  }

  // The committed save's story and bonus data: the lines "main" (start) and "side" (ask), and
  // the feats of ford (kill_wave 5, pass) and, in the second pass, glade (reach_wave 3).
  void holdTheSavedStory() {
    // The second pass of fixtureGame saves the line "main" alone, yet the slot test expects "side"
    // at "ask" to be read back beside it. That holds only with this table in the hub before the
    // read.
    hub->xml_game_progression_str =
        std::string("<game_progression><plotlines><plotline name='main'><element name='start'/>"
                    "</plotline><plotline name='side'><element name='ask'/></plotline>"
                    "</plotlines></game_progression>");
    hub->index = Ref<IndexData>(std::make_shared<IndexData>());
    // Types and criteria here agree with the achievements in fixtureGame, such as kill_wave with 5
    // for ford and reach_wave with 3 for glade. Change one side and the other has to follow.
    hub->index->_bonuses = bonuses("ford", {{"kill_wave", "5"}, {"pass", ""}});
    hub->index->_bonuses_plus = bonuses("glade", {{"reach_wave", "3"}});
  }

  static std::shared_ptr<IndexData::Bonuses> bonuses(
      const std::string& level, const std::vector<std::pair<std::string, std::string>>& feats) {
    // One record for one level, wrapped in a list of its own. A feat without a criterion, such as
    // pass, is still pushed, with an empty text in that place.
    auto data = vellum::core::make<BonusData>();
    data->id = level;
    data->reward_feats = ArrayStringPair::_new();
    for (const auto& [type, criteria] : feats) ArrayStringPair::push(data->reward_feats, type, criteria);
    return std::make_shared<IndexData::Bonuses>(IndexData::Bonuses{data});
  }

  // A slot's text read as the game reads the file of that name; none where it does not read.
  static Game readSlot(const std::string& text, const std::string& file) {
    auto objects = SaveLoad::getSaveFromXML(Main::readSaveText(text, file));
    // A gtest ASSERT needs a function that returns void, so the failure is recorded with EXPECT
    // and an empty Game is returned. Callers then stop at their own check that party is set,
    // before following a null object.
    EXPECT_TRUE(objects);
    if (!objects) return {};
    using vellum::core::cast;
    return {cast<PartySaveData>((*objects)[0]),  cast<GameProgress>((*objects)[1]),
            cast<BonusProgress>((*objects)[2]),  cast<JournalProgress>((*objects)[3]),
            cast<GameProgress>((*objects)[4]),   cast<BonusProgress>((*objects)[5]),
            cast<JournalProgress>((*objects)[6]), cast<BattleLayout>((*objects)[7])};
  }

  // A class whose tree holds skills of those names; an empty name leaves its slot empty.
  Ref<CharacterClass> addClass(const std::string& id, const std::vector<std::string>& attacks,
                               const std::vector<std::string>& passives) {
    // The lists are filled through the tree's own pointers, so a newly made SkillTree has to bring
    // both attacks and passives with it.
    auto tree = vellum::core::make<SkillTree>();
    auto fill = [](SkillTree::Skills& list, const std::vector<std::string>& names) {
      for (const auto& name : names) {
        if (name.empty()) {
          // A null is pushed instead of skipping the name, so that later skills keep their slot
          // numbers.
          list.push_back(nullptr);
          continue;
        }
        auto skill = vellum::core::make<Skill>();
        skill->name = name;
        // Taken before the push, the size is the slot the skill is about to get: for slash, empty,
        // bash the list holds two entries when bash arrives, so its index is 2.
        skill->index = static_cast<int32_t>(list.size());
        list.push_back(skill);
      }
    };
    fill(*tree->attacks, attacks);
    fill(*tree->passives, passives);
    auto cls = vellum::core::make<CharacterClass>(id, id);
    cls->skillTree = tree;
    hub->list_classes->push_back(cls);
    return cls;
  }

  // A character record with its skill levels (none learned unless given).
  static Ref<CharacterSave> character(const std::string& classId, const std::string& handle,
                                      const std::string& name, std::vector<int32_t> attacks = {},
                                      std::vector<int32_t> passives = {}) {
    auto save = vellum::core::make<CharacterSave>();
    save->_charClass = classId;
    save->_handle = handle;
    save->_name = name;
    // Levels are stored as given and are not measured against the class's tree. Cadoc's {1} is one
    // level for a class with three attack and two passive slots, and reads back as [1;0;0;][0;0;].
    save->skillLevels = vellum::core::make<SkillLevels>();
    save->skillLevels->attacks = std::move(attacks);
    save->skillLevels->passives = std::move(passives);
    return save;
  }

  // A party record of the protected hero alone and no classes.
  static Ref<PartySaveData> heroOnly() {
    auto party = vellum::core::make<PartySaveData>();
    // The protected hero lives in a field of its own, apart from map_character_saves, so this
    // party has a hero while its class map gets no entry here.
    party->mcguffin = character("mcguffin", "mcguffin", "Aldra");
    return party;
  }

  // In the result lists the second number is 0 for no pass, 1 for passed and 2 for perfect. The
  // same pair type carries pearlConnections, where both numbers are sites: result(0, 2) there
  // links ford with glade.
  static Ref<StructIntIntPair> result(int32_t site, int32_t status) {
    return vellum::core::make<StructIntIntPair>(site, status);
  }
  static Ref<StructStringStringPair> pair(const std::string& a, const std::string& b) {
    return vellum::core::make<StructStringStringPair>(a, b);
  }

  // A progress record holding nothing: no plot lines, whatever the shipped table has.
  static Ref<GameProgress> emptyProgress() {
    auto progress = vellum::core::make<GameProgress>();
    // The three lists run in parallel, one position for each plot line, so they are emptied
    // together; clearing one alone would leave them out of step.
    progress->plotLines.clear();
    progress->plotProgressions.clear();
    progress->ignoreList.clear();
    return progress;
  }

  // A bonus record of exactly these entries.
  static Ref<BonusProgress> bonusOf(
      bool plus,
      const std::vector<std::pair<std::string, std::vector<Ref<BonusAchievement>>>>& entries) {
    auto bonus = vellum::core::make<BonusProgress>(plus);
    // A new index replaces whatever the constructor may have set up from the hub's feats, so the
    // record holds the given entries and no others. If a level is given twice, the later entry
    // takes its place.
    bonus->list_index = std::make_shared<BonusProgress::Index>();
    for (const auto& [level, feats] : entries)
      (*bonus->list_index)[level] = vellum::core::make<BonusProgressEntry>(
          level, std::make_shared<BonusProgressEntry::Achievements>(feats));
    return bonus;
  }

  static Ref<JournalProgress> journalOf(const std::vector<std::string>& content,
                                        const std::vector<std::string>& pages) {
    auto journal = vellum::core::make<JournalProgress>();
    *journal->content_unlocked = content;
    *journal->pages_visited = pages;
    return journal;
  }

  // Each call makes new records, so a test may alter its game without disturbing another. The
  // round-trip test compares the text of this game with tests/data/saves/current.evg, so changing
  // a value here means that file has to be written again.
  static Game fixtureGame() {
    using enums::ItemClass;
    using vellum::core::make;
    Game game;
    auto party = make<PartySaveData>();
    party->mcguffin = character("mcguffin", "mcguffin", "Aldra");
    party->mcguffin->_sex = "f";
    party->mcguffin->_level = 5;
    // Reading keeps the whole part: this comes back as 1234, bran's 2048.25 as 2048 and cadoc's
    // 0.1 as 0.
    party->mcguffin->_xp = 1234.5;
    party->mcguffin->_colors = std::make_shared<std::vector<kite::util::KtColor>>(
        std::vector<kite::util::KtColor>{kite::util::KtColor(uint32_t{0xFFC08040})});

    // Quotes, an ampersand and angle brackets have to be escaped in XML, so this name tests the
    // way out and back. It does not return unchanged: <Co> is read as <co>.
    auto bran = character("knight", "bran", "Bran \"the Bold\" & <Co>", {2, 0, 1}, {1, 0});
    bran->_sex = "m";
    bran->_isHero = true;
    bran->_level = 7;
    bran->_xp = 2048.25;
    bran->skill_points = 3;
    // The three alpha values differ (FF, 00 and 80) while the reader makes colours opaque, so the
    // last two come back as FFABCDEF and FFFEDCBA.
    bran->_colors =
        std::make_shared<std::vector<kite::util::KtColor>>(std::vector<kite::util::KtColor>{
            kite::util::KtColor(uint32_t{0xFF112233}), kite::util::KtColor(uint32_t{0x00ABCDEF}),
            kite::util::KtColor(uint32_t{0x80FEDCBA})});
    bran->default_target_priority = "strongest";
    bran->default_target_chance = true;
    bran->default_target_cheap = true;
    // Set outright because records that leave this field alone, such as cadoc and eryn, read back
    // with it true. Bran is the character whose target flags end in 0.
    bran->default_target_boss = false;
    bran->default_target_bulldog = true;
    // No colours are given here, and the slot test expects an empty list after reading, not a
    // missing one.
    auto cadoc = character("knight", "cadoc", "Cadoc", {1});
    cadoc->_sex = "m";
    cadoc->_level = 2;
    cadoc->_xp = 0.1;
    auto eryn = character("mage", "eryn", "Eryn", {1, 3}, {2});
    eryn->_sex = "f";
    eryn->_isHero = true;
    eryn->_level = 4;
    eryn->_xp = 300;
    eryn->skill_points = 1;
    eryn->_colors = std::make_shared<std::vector<kite::util::KtColor>>(
        std::vector<kite::util::KtColor>{kite::util::KtColor(uint32_t{0xFF00FF00})});
    eryn->default_target_priority = "weakest";
    eryn->default_target_effect = true;
    party->list_classes =
        std::make_shared<std::vector<std::string>>(std::vector<std::string>{"knight", "mage"});
    party->map_character_saves["knight"] =
        std::make_shared<PartySaveData::Saves>(PartySaveData::Saves{bran, cadoc});
    party->map_character_saves["mage"] =
        std::make_shared<PartySaveData::Saves>(PartySaveData::Saves{eryn});
    party->plus_classes_hidden =
        std::make_shared<std::vector<std::string>>(std::vector<std::string>{"mage"});
    party->gold = 1500;
    party->gold_spent = 420;
    party->xpMult = 1.5;
    party->goldMult = 0.75;
    party->failPenalty = 0.5;
    party->heroMode = true;
    auto own = [&](ItemClass c, const std::string& type, int32_t level, const std::string& owner) {
      // The entry goes straight into the list for its class and type, past addItem and the cap
      // applied there. Both swords therefore share one list, in this order. The owner is the class
      // id and the handle joined by an underscore, or empty for an item nobody holds.
      party->inventory->getList(c, type)->push_back(make<InventoryEntry>(c, type, level, owner));
    };
    own(ItemClass::Weapon, "sword", 3, "knight_bran");
    own(ItemClass::Weapon, "sword", 1, "");
    own(ItemClass::Armor, "mail", 2, "mage_eryn");
    own(ItemClass::Accessory, "ring", 1, "");
    game.party = party;

    auto progress = emptyProgress();
    // The next three lists are read across by position: main stands at bridge and is not ignored,
    // side stands at none and is ignored.
    progress->plotLines = {"main", "side"};
    progress->plotProgressions = {"bridge", "none"};
    progress->ignoreList = {false, true};
    // ford: perfect up to easy, passed on medium; glade: casual passed; tower: passed on hard,
    // booked on the easier difficulties too as a win books it.
    progress->pearlCasualProgress = {result(0, 2), result(2, 1), result(3, 1)};
    // Glade's entry has status 0, which does not survive reading: the easy list comes back as 0:2
    // and 3:1, without site 2.
    progress->pearlEasyProgress = {result(0, 2), result(2, 0), result(3, 1)};
    progress->pearlMedProgress = {result(0, 1), result(3, 1)};
    progress->pearlHardProgress = {result(3, 1)};
    progress->townsStarted = {"mill"};
    progress->pearlsStarted = {"ford", "glade"};
    progress->list_cutscenes = {"intro"};
    progress->list_puppets = {"ford_show"};
    progress->list_cutscenes_started = {"bridge_scene"};
    progress->list_town_cutscenes_unlocked = {pair("mill", "mill_talk")};
    progress->list_puppets_started = {"glade_show"};
    progress->currPos = 2;
    progress->secPlayed = 3725.5;
    progress->timeLastSaved = kSavedAt;
    progress->progressPercent = 37.5;
    progress->list_features_hidden = {"shop"};
    progress->list_features_shown = {"journal", "party:hero@2"};
    progress->list_yougot_started = {pair("spell", "spark")};
    progress->pearlConnections = {result(0, 2), result(2, 3)};
    progress->pearlsDisabled = {"tower"};
    progress->list_generic_triggers = {pair("bell", "rung")};
    // The -1 is no site's id, yet it has to come back in its place: the slot test expects
    // [0;1;2;-1;].
    progress->visiblePearls = {0, 1, 2, -1};
    game.progress = progress;

    auto plus = emptyProgress();
    plus->plotLines = {"main"};
    plus->plotProgressions = {"start"};
    plus->ignoreList = {false};
    plus->pearlCasualProgress = {result(0, 1)};
    plus->secPlayed = 60;
    plus->timeLastSaved = kSavedAt;
    plus->list_features_shown = {"journal"};
    plus->visiblePearls = {0};
    game.plusProgress = plus;

    game.bonus = bonusOf(false, {{"ford",
                                  {make<BonusAchievement>("kill_wave", "5", "7", true),
                                   make<BonusAchievement>("pass", "", "0", false)}}});
    game.plusBonus =
        bonusOf(true, {{"glade", {make<BonusAchievement>("reach_wave", "3", "3", true)}}});
    game.journal = journalOf({"hero_bran", "site_ford"}, {"hero_bran"});
    game.plusJournal = journalOf({"site_glade"}, {});

    auto layout = make<BattleLayout>();
    layout->start("ford", "medium");
    auto entry = make<BattleLayoutEntry>();
    entry->charClass = "knight";
    entry->handle = "bran";
    entry->x = 3;
    entry->y = 4;
    entry->boost = 2;
    entry->attacksDisabled = std::make_shared<std::vector<bool>>(std::vector<bool>{false, true});
    entry->target = make<BattleLayoutTarget>();
    entry->target->priority = "strongest";
    entry->target->chance = true;
    // The key is built from the same class and handle as the entry's own fields; if they differed,
    // the map would file the entry under another character.
    layout->map[BattleLayout::entryId("knight", "bran")] = entry;
    game.layout = layout;
    return game;
  }

  static vellum::xml::XmlElement write(const Game& g) {
    return SaveDocument::generateSaveXML(g.party, g.progress, g.bonus, g.journal, g.plusProgress,
                                         g.plusBonus, g.plusJournal, g.layout);
  }
  // The root "data" of the document written.
  static vellum::xml::XmlElement dataOf(const Game& g) { return write(g).element("data"); }

 private:
  bool savedFresh = false;
};

}  // namespace com::corvanta::vexil::testing
