// The writer's committed slot tests/data/saves/current.evg read back field by field against
// the fixture game that wrote it, and the round trip: the game written, read, written and read
// again gives the same eight objects, every field of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "vexil/SaveGameFixture.h"
#include "vexil/data/BonusData.h"
#include "vexil/data/IndexData.h"
#include "vexil/party/Character.h"
#include "vexil/progress/SaveDocument.h"
#include "vexil/progress/SaveLoad.h"
#include "vexil/util/ArrayStringPair.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::cast;
using vellum::core::make;
using vellum::core::Ref;
using Texts = std::vector<std::string>;

// Padded to eight digits, so that a zero alpha stays visible: 0x00ABCDEF prints as 00ABCDEF, not
// as ABCDEF.
std::string hex(uint32_t v) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%08X", v);
  return buffer;
}
// Seventeen significant digits tell any two different doubles apart, so equal texts mean equal
// values. Whole numbers print without a point, which is why expected texts say "xp 1234", while
// 0.1 would print as 0.10000000000000001.
std::string num(double v) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", v);
  return buffer;
}
// The mark follows each item instead of standing between them, so an empty list gives [] and a
// list with one empty text gives [;].
std::string list(const Texts& items) {
  std::string out = "[";
  for (const auto& i : items) out += i + ";";
  return out + "]";
}
// Also takes the vector<bool> lists, such as ignoreList, and prints their flags as numbers:
// {false, true} gives [0;1;].
template <typename T>
std::string ints(const std::vector<T>& items) {
  std::string out = "[";
  for (auto i : items) out += std::to_string(i) + ";";
  return out + "]";
}

// Every field of the records as text, so two reads compare whole and a difference shows.
std::string describe(const Ref<CharacterSave>& c) {
  if (!c) return "none";
  std::string out = "{hero " + std::to_string(c->_isHero) + " handle " + c->_handle + " name " +
                     c->_name + " class " + c->_charClass + "/" + c->_className + " xp " +
                     num(c->_xp) + " level " + std::to_string(c->_level) + " colors ";
  // A missing colour list prints "none" and an empty one prints nothing, so the two stay apart.
  // That is why cadoc's expected text has two spaces between "colors" and "sex".
  if (c->_colors)
    for (auto col : *c->_colors) out += hex(static_cast<uint32_t>(col)) + ";";
  else
    out += "none";
  out += " sex " + c->_sex + " field " + std::to_string(c->_onField);
  out += c->skillLevels ? " skills " + ints(c->skillLevels->attacks) + ints(c->skillLevels->passives)
                        : " skills none";
  out += " points " + std::to_string(c->skill_points);
  out += " items " + (c->_item_handles ? list(*c->_item_handles) : std::string("none"));
  // The five digits are effect, chance, cheap, bulldog and boss, so strongest01100 means chance
  // and cheap. A priority that was never set prints <unset>, which differs from the text "null"
  // that expected results show for cadoc and the protected hero.
  out += " target " + c->default_target_priority.value_or("<unset>") +
         std::to_string(c->default_target_effect) + std::to_string(c->default_target_chance) +
         std::to_string(c->default_target_cheap) + std::to_string(c->default_target_bulldog) +
         std::to_string(c->default_target_boss) + "}";
  return out;
}

std::string describe(const Ref<PartySaveData>& p) {
  std::string out = "classes " + (p->list_classes ? list(*p->list_classes) : "none") +
                    "\nhero " + describe(p->mcguffin) + "\ngold " + std::to_string(p->gold) +
                    " imported " + std::to_string(p->from_imported_file) + " " +
                    p->imported_file_version + "\n";
  for (const auto& [id, saves] : p->map_character_saves) {
    out += "saves " + id + ":";
    for (const auto& s : *saves) out += " " + describe(s);
    out += "\n";
  }
  out += "counters " + std::to_string(p->level_ups) + " " + std::to_string(p->points_spent) + " " +
         std::to_string(p->gold_spent) + " " + std::to_string(p->virgin_hit_any) + " " +
         p->virgin_hit_hero + p->virgin_hit_gen + p->virgin_die_hero + p->virgin_die_gen +
         p->virgin_boost5_hero + "\ninventory";
  // The keys come from the index itself, so each find is followed without a null check. Items
  // print grouped by key, not as one list in the order they were added.
  for (const auto& key : p->inventory->index->keys())
    for (const auto& e : **p->inventory->index->find(key)) out += " " + e->toString() + e->special;
  out += "\nhidden " + (p->plus_classes_hidden ? list(*p->plus_classes_hidden) : "none") +
         "\nsettings " + num(p->xpMult) + " " + num(p->goldMult) + " " + num(p->failPenalty) + " " +
         std::to_string(p->heroMode);
  return out;
}

std::string pairs(const GameProgress::List<StructIntIntPair>& items) {
  std::string out = "[";
  for (const auto& i : items) out += std::to_string(i->x) + ":" + std::to_string(i->y) + ";";
  return out + "]";
}
std::string pairs(const GameProgress::List<StructStringStringPair>& items) {
  std::string out = "[";
  for (const auto& i : items) out += i->a.value_or("<none>") + ":" + i->b.value_or("<none>") + ";";
  return out + "]";
}

// The three groups after "plots" are line names, their progress and the ignore flags, matched by
// position. The four after "results" run casual, easy, medium, hard, and the expected texts below
// depend on that order.
std::string describe(const Ref<GameProgress>& g) {
  return "played " + num(g->secPlayed) + " saved " + std::to_string(g->timeLastSaved) +
         " percent " + num(g->progressPercent) + " pos " + std::to_string(g->currPos) +
         "\nplots " + list(g->plotLines) + list(g->plotProgressions) + ints(g->ignoreList) +
         "\nlinks " + pairs(g->pearlConnections) + " visible " + ints(g->visiblePearls) +
         "\nstarted " + list(g->pearlsStarted) + list(g->pearlsDisabled) + list(g->townsStarted) +
         "\nresults " + pairs(g->pearlCasualProgress) + pairs(g->pearlEasyProgress) +
         pairs(g->pearlMedProgress) + pairs(g->pearlHardProgress) + "\nscenes " +
         list(g->list_cutscenes) + pairs(g->list_town_cutscenes_unlocked) +
         list(g->list_cutscenes_started) + list(g->list_puppets) + list(g->list_puppets_started) +
         "\nfeatures " + pairs(g->list_yougot_started) + list(g->list_features_hidden) +
         list(g->list_features_shown) + pairs(g->list_generic_triggers);
}

std::string describe(const Ref<BonusProgress>& b) {
  std::string out = "plus " + std::to_string(b->_plus);
  if (b->list_index)
    for (const auto& [level, entry] : *b->list_index) {
      // Both the map key and the level id inside the entry are printed, so an entry filed under
      // the wrong level shows as a difference.
      out += " " + level + "=" + entry->level_id + "{";
      for (const auto& a : *entry->achievements)
        out += a->type + "," + a->title + "," + a->criteria + "," + a->value + "," +
               std::to_string(a->achieved) + ";";
      out += "}";
    }
  return out;
}

std::string describe(const Ref<JournalProgress>& j) {
  return list(*j->content_unlocked) + list(*j->pages_visited);
}

std::string describe(const Ref<BattleLayout>& l) {
  std::string out = l->levelID + " " + l->difficulty + " " + list(l->order);
  for (const auto& [id, e] : l->map) {
    out += " " + id + "{" + e->charClass + "," + e->handle + "," + std::to_string(e->x) + "," +
           std::to_string(e->y) + "," + std::to_string(e->boost) + ",";
    // Without a target nothing is printed between the two commas. The flags start with chance and
    // then effect, the reverse of the order used for a character, so the digits of the two texts
    // cannot be compared directly.
    if (e->target)
      out += e->target->priority + std::to_string(e->target->chance) +
             std::to_string(e->target->effect) + std::to_string(e->target->cheap) +
             std::to_string(e->target->bulldog) + std::to_string(e->target->boss);
    out += "," + (e->attacksDisabled ? ints(*e->attacksDisabled) : std::string("none")) + "}";
  }
  return out;
}

class SaveReadCurrentTest : public testing::SaveGameFixture {
 protected:
  void SetUp() override {
    SaveGameFixture::SetUp();
    // Runs after the base SetUp because it writes into hub, and before a test body reads a slot,
    // since plot lines and feats are looked up there.
    holdTheSavedStory();
  }
  // The name is passed along with whatever text is read, the committed slot or one just printed,
  // so both take the same path through readSlot.
  static Game read(const std::string& text) { return readSlot(text, "current.evg"); }
  static std::string text(const Game& g) { return SaveDocument::printSaveXML(write(g)); }
  // A file that cannot be opened gives an empty string and no error here; the failure then appears
  // in the test that uses the text.
  static std::string current() {
    std::ifstream file(std::string(EV_SOURCE_DIR) + "/tests/data/saves/current.evg");
    std::stringstream s;
    s << file.rdbuf();
    return s.str();
  }
};

TEST_F(SaveReadCurrentTest, TheCommittedSlotReadsBackTheFixtureGameFieldByField) {
  // Where reading changes a value the expected result is spelled out below; where nothing may
  // change, the two games are compared with each other.
  const Game want = fixtureGame();
  const Game got = read(current());
  // A slot that did not read leaves party null, and the lines below follow it without another
  // check.
  ASSERT_TRUE(got.party);

  // The party: what the reader cannot keep is the part the save rules drop or fold.
  const auto& p = got.party;
  EXPECT_EQ(*p->list_classes, *want.party->list_classes);
  EXPECT_EQ(p->gold, 1500);
  EXPECT_EQ(p->gold_spent, 420);
  EXPECT_TRUE(p->from_imported_file);
  EXPECT_EQ(p->imported_file_version, "0.0.0");
  EXPECT_EQ(*p->plus_classes_hidden, *want.party->plus_classes_hidden);
  EXPECT_DOUBLE_EQ(p->xpMult, 1.5);
  EXPECT_DOUBLE_EQ(p->goldMult, 0.75);
  EXPECT_DOUBLE_EQ(p->failPenalty, 0.5);
  EXPECT_TRUE(p->heroMode);
  EXPECT_EQ(p->virgin_hit_hero, PartySaveData::ALL_TRUE);
  // The protected hero's class has no skills, so both level lists are empty. The xp of 1234.5 has
  // lost its half, and the last target digit is the boss flag, which fixtureGame leaves alone for
  // this record.
  EXPECT_EQ(describe(p->mcguffin),
            "{hero 0 handle mcguffin name Aldra class mcguffin/ xp 1234 level 5 colors FFC08040; "
            "sex f field 0 skills [][] points 0 items [] target null00001}");
  const auto& knights = *p->getListFromString("knight");
  // Stops the test before knights[1] is taken from a list that may be shorter.
  ASSERT_EQ(knights.size(), 2u);
  // Names are folded and capitalised a word at a time; xp keeps its whole part; colours are
  // opaque; the bulldog flag is not saved.
  EXPECT_EQ(describe(knights[0]),
            "{hero 1 handle bran name Bran \"the Bold\" & <co> class knight/ xp 2048 level 7 "
            "colors FF112233;FFABCDEF;FFFEDCBA; sex m field 0 skills [2;0;1;][1;0;] points 3 "
            "items [] target strongest01100}");
  // Cadoc was saved with a single attack level; the reader fills up to the knight's three attack
  // and two passive slots with zeros.
  EXPECT_EQ(describe(knights[1]),
            "{hero 0 handle cadoc name Cadoc class knight/ xp 0 level 2 colors  sex m field 0 "
            "skills [1;0;0;][0;0;] points 0 items [] target null00001}");
  EXPECT_EQ(describe((*p->getListFromString("mage"))[0]),
            "{hero 1 handle eryn name Eryn class mage/ xp 300 level 4 colors FF00FF00; sex f "
            "field 0 skills [1;3;][2;] points 1 items [] target weakest10001}");
  // This compares references, so getHero has to return the very record in the class list, the
  // knight with _isHero set, and not a copy.
  EXPECT_EQ(p->getHero("knight"), knights[0]);
  // The text is cut at "inventory" because the heroes and the gold before it were checked above.
  // What remains covers the items, the hidden classes and the settings in one comparison.
  EXPECT_EQ(describe(p).substr(describe(p).find("inventory")),
            "inventory InventoryEntry{weapon,sword,3,knight_bran,-1} InventoryEntry{weapon,sword,1,,-1} "
            "InventoryEntry{armor,mail,2,mage_eryn,-1} InventoryEntry{accessory,ring,1,,-1}\n"
            "hidden [mage;]\nsettings 1.5 0.75 0.5 1");

  // The first pass: results carry down to the easier difficulties as they are read, so
  // tower's hard pass shows on every list and ford's easy perfect on casual.
  EXPECT_EQ(describe(got.progress),
            "played 3725 saved 1767225600500 percent 37.5 pos 2\n"
            "plots [main;side;][bridge;none;][0;1;]\n"
            "links [0:2;2:3;] visible [0;1;2;-1;]\n"
            "started [ford;glade;][tower;][mill;]\n"
            "results [0:2;2:1;3:1;][0:2;3:1;][0:1;3:1;][3:1;]\n"
            "scenes [intro;][mill:mill_talk;][bridge_scene;][ford_show;][glade_show;]\n"
            "features [spell:spark;][shop;][journal;party:hero@2;][bell:rung;]");
  // The second pass was saved with "main" alone; "side" is added from the plot table at "ask" and
  // not ignored. Ford's casual pass stays on the casual list, since results carry down to easier
  // difficulties and never up to harder ones.
  EXPECT_EQ(describe(got.plusProgress),
            "played 60 saved 1767225600500 percent 0 pos 0\n"
            "plots [main;side;][start;ask;][0;0;]\n"
            "links [] visible [0;]\n"
            "started [][][]\n"
            "results [0:1;][][][]\n"
            "scenes [][][][][]\n"
            "features [][][journal;][]");
  EXPECT_EQ(describe(got.bonus), describe(want.bonus));
  EXPECT_EQ(describe(got.plusBonus), describe(want.plusBonus));
  EXPECT_EQ(describe(got.journal), describe(want.journal));
  EXPECT_EQ(describe(got.plusJournal), describe(want.plusJournal));
  // The layout keeps one switch per boost level of the table (none here): attack 1 is past it.
  EXPECT_EQ(got.layout->levelID, "ford");
  EXPECT_EQ(got.layout->difficulty, "medium");
  // With exactly one entry established, begin() below is sure to point at bran's entry.
  ASSERT_EQ(got.layout->map.size(), 1u);
  const auto& entry = got.layout->map.begin()->second;
  EXPECT_EQ(entry->handle, "bran");
  EXPECT_EQ(entry->x, 3);
  EXPECT_EQ(entry->y, 4);
  EXPECT_EQ(entry->boost, 2);
  EXPECT_EQ(entry->target->priority, "strongest");
  EXPECT_TRUE(entry->target->chance);
}

TEST_F(SaveReadCurrentTest, TheRoundTripKeepsEveryFieldOfTheEightObjects) {
  // Written once, the fixture game is the committed slot; read, written and read again, the
  // objects are the same as after the first read, field by field, and so is the text.
  const std::string first = text(fixtureGame());
  // The loop below drops line breaks from the end of the committed text unless the printed text
  // ends in one too, so a final newline in the file does not count as a difference. Everything
  // before it has to match exactly.
  std::string committed = current();
  while (!committed.empty() && committed.back() == '\n' && first.back() != '\n') committed.pop_back();
  EXPECT_EQ(first, committed);
  const Game once = read(first);
  ASSERT_TRUE(once.party);
  // The first read already changes values, such as xp 1234.5 to 1234, so this text may differ from
  // the first. From here on nothing may change, which is why once is compared with twice and not
  // with the fixture game.
  const std::string second = text(once);
  const Game twice = read(second);
  ASSERT_TRUE(twice.party);
  EXPECT_EQ(describe(twice.party), describe(once.party));
  EXPECT_EQ(describe(twice.progress), describe(once.progress));
  EXPECT_EQ(describe(twice.bonus), describe(once.bonus));
  EXPECT_EQ(describe(twice.journal), describe(once.journal));
  EXPECT_EQ(describe(twice.plusProgress), describe(once.plusProgress));
  EXPECT_EQ(describe(twice.plusBonus), describe(once.plusBonus));
  EXPECT_EQ(describe(twice.plusJournal), describe(once.plusJournal));
  EXPECT_EQ(describe(twice.layout), describe(once.layout));
  // The comparisons above cover what describe prints; this one also holds the document itself to
  // the same text.
  EXPECT_EQ(text(twice), second);
}

// What the party can hold, the writer writes and the reader takes back whole: an inventory
// filled to its cap, or asked for one more (refused as it is added), reads back at its size
// and never turns the slot into "no save".
TEST_F(SaveReadCurrentTest, TheLargestInventoryThePartyCanHoldIsReadBackWhole) {
  using enums::ItemClass;
  constexpr size_t cap = Inventory::MAX_SAVED_ITEMS;
  // One below, at and one above the cap. In the last round addItem refuses the final sword, so cap
  // + 1 asked gives min(cap + 1, cap) = cap read back.
  for (const size_t asked : {cap - 1, cap, cap + 1}) {
    Game game = fixtureGame();
    // A new inventory replaces the fixture's four items, which would otherwise count towards the
    // cap and the final size.
    auto inventory = make<Inventory>();
    // The swords have no owner, and their levels run 1, 2, 3 and start again, so the inventory is
    // not made of identical entries.
    for (size_t i = 0; i < asked; ++i)
      inventory->addItem(make<InventoryEntry>(ItemClass::Weapon, "sword",
                                              1 + static_cast<int32_t>(i % 3), ""));
    game.party->inventory = inventory;
    const Game got = read(text(game));
    ASSERT_TRUE(got.party) << asked;
    EXPECT_EQ(got.party->inventory->size(), std::min(asked, cap)) << asked;
  }
}

// Section by section, the largest the game holds is written and read back whole; a value one
// past a cap is held at the cap (as the game holds it), never refused with the whole slot.
TEST_F(SaveReadCurrentTest, EachSectionAtTheGamesCapsAndOnePastIsReadBackWhole) {
  // Static, so the lambdas below can use it without capturing it, even where a gtest macro takes
  // it by reference.
  static constexpr int32_t lastSite = IndexData::MAX_PEARL_ID;
  // A site list as long as the map index lets it be.
  for (int32_t id = static_cast<int32_t>(hub->list_map_pearls->size()); id <= lastSite; ++id) {
    // The loop starts at the current size: with the four sites of SetUp holding ids 0 to 3, the
    // first one added is site_4 with id 4. Ids stay equal to positions and the list ends with
    // lastSite + 1 entries.
    auto entry = make<StructStringIntPair>();
    entry->str = "site_" + std::to_string(id);
    entry->val = id;
    hub->list_map_pearls->push_back(entry);
  }
  // Fill alters a new fixture game before it is written, and check sees what was read back. The
  // text in what names the case in a failure message.
  struct Case {
    const char* what;
    std::function<void(Game&)> fill;
    std::function<void(const Game&)> check;
  };
  auto everySite = [](GameProgress& p, int32_t status) {
    for (auto* line : {&p.pearlCasualProgress, &p.pearlEasyProgress, &p.pearlMedProgress,
                       &p.pearlHardProgress}) {
      // The fixture's own results go first; left in place, they would give some sites two entries
      // in one list.
      line->clear();
      for (int32_t id = 0; id <= lastSite; ++id) line->push_back(result(id, status));
    }
  };
  auto heldEverywhere = [](const GameProgress& p, int32_t status) {
    for (const auto* line : {&p.pearlCasualProgress, &p.pearlEasyProgress, &p.pearlMedProgress,
                             &p.pearlHardProgress}) {
      // Ids start at 0, hence one more than lastSite. All four lists carry the same status, so
      // carrying results down to easier difficulties adds nothing and their lengths stay equal.
      // This also guards back() below against an empty list.
      ASSERT_EQ(line->size(), static_cast<size_t>(lastSite) + 1);
      EXPECT_EQ(line->back()->x, lastSite);
      EXPECT_EQ(line->back()->y, status);
    }
  };
  const std::vector<Case> cases = {
      {"party: the hero at the level cap",
       [](Game& g) { g.party->mcguffin->_level = Character::MAX_LEVEL_CAP; },
       [](const Game& g) { EXPECT_EQ(g.party->mcguffin->_level, Character::MAX_LEVEL_CAP); }},
      {"party: a hero one level past the cap is held at it",
       [](Game& g) { g.party->map_character_saves["knight"]->front()->_level = Character::MAX_LEVEL_CAP + 1; },
       [](const Game& g) {
         EXPECT_EQ(g.party->map_character_saves.at("knight")->front()->_level,
                   Character::MAX_LEVEL_CAP);
       }},
      {"progress: every site of the longest site list passed on every difficulty",
       [&](Game& g) {
         everySite(*g.progress, 1);
         // Without this the fixture's 0, 1, 2 and -1 would remain in front, and the list would
         // hold lastSite + 5 entries instead of lastSite + 1.
         g.progress->visiblePearls.clear();
         for (int32_t id = 0; id <= lastSite; ++id) g.progress->visiblePearls.push_back(id);
         // The assignment replaces the fixture's two links, so the check can expect exactly one,
         // reaching from the first site to the last.
         g.progress->pearlConnections = {make<StructIntIntPair>(0, lastSite)};
       },
       [&](const Game& g) {
         heldEverywhere(*g.progress, 1);
         ASSERT_EQ(g.progress->visiblePearls.size(), static_cast<size_t>(lastSite) + 1);
         EXPECT_EQ(g.progress->visiblePearls.back(), lastSite);
         ASSERT_EQ(g.progress->pearlConnections.size(), 1u);
         EXPECT_EQ(g.progress->pearlConnections[0]->y, lastSite);
       }},
      {"second pass: every site perfect",
       [&](Game& g) { everySite(*g.plusProgress, 2); },
       [&](const Game& g) { heldEverywhere(*g.plusProgress, 2); }},
  };
  for (const Case& c : cases) {
    // The checks run inside lambdas, where a failure would otherwise not tell which case it
    // belongs to.
    SCOPED_TRACE(c.what);
    Game game = fixtureGame();
    c.fill(game);
    const std::string written = text(game);
    // Checked before the read, so a document that has grown past the limit is reported as such and
    // not just as a slot that would not read.
    EXPECT_LE(written.size(), Main::MAX_SAVE_BYTES) << "the reader takes the whole file";
    const Game got = read(written);
    // These are the three objects the checks follow. An ASSERT inside a check leaves that lambda
    // only, so this one has to stand here to end the test.
    ASSERT_TRUE(got.party && got.progress && got.plusProgress);
    c.check(got);
    // The comparison starts from the game as read, not from the text first written, because
    // reading may change values, such as a level past the cap. After that, another write and read
    // must give the same text.
    EXPECT_EQ(text(got), text(read(text(got)))) << "and keeps it as it reads it";
  }
}

}  // namespace
}  // namespace com::corvanta::vexil
