#include "vexil/party/LevelUpTable.h"

#include <gtest/gtest.h>

#include "vellum/core/Error.h"
#include "vexil/UserFoldersFixture.h"
#include "vexil/data/CharacterTable.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/spells/DefenderStats.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

// Defender data with class entries of the given ids and caps, tables served from memory.
class LevelUpTableTest : public testing::UserFoldersFixture {
 protected:
  void defender(const std::vector<std::string>& ids, const std::string& caps = "") {
    std::string xml = "<data>" + caps + "<class_data>";
    for (const auto& id : ids) xml += "<class_entry id=\"" + id + "\"/>";
    addText("assets/xml/defender.xml", xml + "</class_data></data>");
  }
  void table(const std::string& name, const std::string& text) {
    addText("assets/tables/" + name + ".tsv", text);
  }
  // Minimal exp and recruit tables, so a test states only the table it is about.
  void plainTables() {
    table("exp", "level\texp_add\texp_total\n1\t10\t10");
    table("recruit", "recruit_round\n100");
  }
  void addClass(const std::string& id, double cost, double rmax = 3, double rmin = 1) {
    if (!hub->list_classes)
      hub->list_classes = std::make_shared<std::vector<Ref<CharacterClass>>>();
    hub->list_classes->push_back(make<CharacterClass>(id, id, nullptr, nullptr, cost, rmax, rmin));
  }
  std::string loadError() {
    try {
      make<LevelUpTable>();
    } catch (const vellum::core::Error& e) {
      return e.message();
    }
    return "";
  }
};

TEST_F(LevelUpTableTest, ExperienceColumnsByTheRowIndexRule) {
  defender({}, "<level_cap value=\"5\"/><recruit_cap value=\"3\"/>");
  // A level cell with trailing letters or blanks addresses that number; later rows win;
  // negative levels change nothing; a level past the cap (up to the boost cap's last level, 6)
  // extends the column.
  table("exp",
        "level\texp_add\texp_total\n"
        "1\t10\t10\n"
        "2 \t20\t30\n"
        "3rd\t30\t60\n"
        "2\t25\t35\n"
        "-1\t99\t99\n"
        "6\t80\t800");
  // Without a level column the first data row is entry 1; a short row reads 0.
  table("recruit", "recruit_add\trecruit_round\n5\t50\n6\n0x10\t70");
  auto t = make<LevelUpTable>();
  EXPECT_EQ(t->MAX_LEVEL, 5);
  EXPECT_EQ(t->MAX_RECRUITS, 3);
  EXPECT_EQ(*t->getDataTable("exp_add"), (std::vector<int32_t>{0, 10, 25, 30, 0, 0, 80}));
  EXPECT_EQ(*t->getDataTable("level"), (std::vector<int32_t>{0, 1, 2, 3, 0, 0, 6}));
  EXPECT_EQ(*t->getDataTable("recruit_round"), (std::vector<int32_t>{0, 50, 0, 70}));
  EXPECT_EQ(*t->getDataTable("recruit_add"), (std::vector<int32_t>{0, 5, 6, 16}));
  struct Case {
    int32_t level, total, add, next;
  };
  for (const Case& c : {Case{-1, 0, 0, 0}, Case{0, 0, 0, 10}, Case{2, 35, 25, 30},
                        Case{6, 800, 80, 0}, Case{7, 0, 0, 0}}) {
    EXPECT_EQ(t->getTotalExpForLevel(c.level), c.total) << c.level;
    EXPECT_EQ(t->getExpForLevel(c.level), c.add) << c.level;
    EXPECT_EQ(t->getExpForNextLevel(c.level), c.next) << c.level;
    EXPECT_EQ(t->getExpForNextLevel(c.level), t->getExpForLevel(c.level + 1));
  }
  EXPECT_EQ(t->getRecruitCost(3), 70);
  EXPECT_EQ(t->getRecruitCost(4), 0);
  EXPECT_EQ(t->getDataTable("Exp_add"), nullptr);
}

TEST_F(LevelUpTableTest, CapsFromTheDefenderData) {
  struct Case {
    const char* caps;
    int32_t level, boost, recruits;
  };
  for (const Case& c :
       {Case{"", 60, 5, 30}, Case{"<level_cap/><boost_cap/><recruit_cap/>", 60, 5, 30},
        Case{"<level_cap value=\"x\"/><boost_cap value=\"7\"/>", 0, 7, 30}}) {
    defender({}, c.caps);
    plainTables();
    auto t = make<LevelUpTable>();
    EXPECT_EQ(t->MAX_LEVEL, c.level) << c.caps;
    EXPECT_EQ(t->MAX_BOOST, c.boost) << c.caps;
    EXPECT_EQ(t->MAX_RECRUITS, c.recruits) << c.caps;
  }
  // A level cap without a number: the level columns grow from nothing.
  EXPECT_EQ(*make<LevelUpTable>()->getDataTable("exp_add"), (std::vector<int32_t>{0, 10}));
}

TEST_F(LevelUpTableTest, ATrailingLineBreakWritesZeroAtEntryZero) {
  defender({}, "<level_cap value=\"3\"/>");
  table("exp", "level\texp_add\n0\t7\n2\t9\n");
  table("recruit", "recruit_round\n100");
  auto t = make<LevelUpTable>();
  EXPECT_EQ(*t->getDataTable("exp_add"), (std::vector<int32_t>{0, 0, 9}));
  // "\r\n" anywhere makes it the line break; a level cell without a digit is entry 0.
  table("exp", "level\texp_add\r\n2\t9\r\nnone\t4\n1\t3");
  EXPECT_EQ(*make<LevelUpTable>()->getDataTable("exp_add"), (std::vector<int32_t>{4, 0, 9}));
}

TEST_F(LevelUpTableTest, ClassTablesGiveStatsBoostsAndPrices) {
  defender({"Knight", "ghost"}, "<level_cap value=\"3\"/>");
  plainTables();
  table("knight",
        "level\thp\tattack\tdefense_cap\tmin_range\txp\tboost_attack\tboost_cost\tmid_boost_x\t"
        "boost_unknown\n"
        "1\t10\t2\t0.5\t9\t4\t1\t0\t7\t1\n"
        "2\t20.5\t3e1\tbad\t9\t4\t1.5\t10.25\t8\t1\n"
        "3\t30\t4\t0.5\t9\t4\t2\t20\t9\t1");
  addClass("knight", 12.5, 4, 2);
  auto t = make<LevelUpTable>();
  auto s = t->getStats("KNIGHT", 2);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->hp, 20.5);
  EXPECT_EQ(s->attack, 30);
  EXPECT_EQ(s->defense_cap, 0);  // no number reads 0
  // The table is found in lower case, the class with the id as given: none here.
  EXPECT_EQ(s->range, 1);
  EXPECT_EQ(s->min_range, 0);
  // Range from the class (the table has no range column); min_range from the class too.
  EXPECT_EQ(t->getStats("knight", 2)->range, 4);
  EXPECT_EQ(t->getStats("knight", 2)->min_range, 2);
  // Stats the table lacks keep the block's start values; "xp" is no table stat.
  EXPECT_EQ(s->attack_speed, 1);
  EXPECT_EQ(s->xp, 0);
  EXPECT_EQ(t->getStats("knight", 1)->hp, 10);
  EXPECT_NE(t->getStats("knight", 1), t->getStats("knight", 1));

  auto boosts = t->getBoostStats("knight", 2);
  EXPECT_EQ(boosts,
            (std::map<std::string, double>{{"attack", 1.5}, {"cost", 10.25}, {"mid_x", 8}}));
  EXPECT_EQ(t->getBoostCost("knight", 3), 20);
  // The ghost class has no table file: a header of one empty cell and no rows.
  ASSERT_TRUE(t->getCharTable("ghost"));
  EXPECT_EQ(t->getCharTable("ghost")->getList(), std::vector<std::string>{""});
  EXPECT_THROW(t->getBoostCost("ghost", 1), vellum::core::Error);
  // A class id without any table.
  EXPECT_EQ(t->getStats("nobody", 1), nullptr);
  EXPECT_EQ(t->getBoostCost("nobody", 1), -1);
  EXPECT_TRUE(t->getBoostStats("nobody", 1).empty());
}

TEST_F(LevelUpTableTest, StatsWithoutAClassKeepTheRangeUnset) {
  defender({"orphan"});
  plainTables();
  table("orphan", "level\thp\n1\t5");
  auto s = make<LevelUpTable>()->getStats("orphan", 1);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->hp, 5);
  EXPECT_EQ(s->range, 1);
}

TEST_F(LevelUpTableTest, SellGainSumsBoostLevelsUpToTheCap) {
  defender({"archer"}, "<boost_cap value=\"5\"/>");
  plainTables();
  // Boost level L costs 10^(L-1): every sum shows which levels it took.
  table("archer", "boost_cost\n1\n10\n100\n1000\n10000\n100000\n1000000\n10000000\n100000000");
  addClass("archer", 0.5);
  auto t = make<LevelUpTable>();
  struct Case {
    int32_t boost;
    double multiplier, gain;
  };
  // 0.5 rounds half up to 1; levels 2 to 6 at most.
  for (const Case& c : {Case{0, 1, 1}, Case{1, 1, 1}, Case{1, 0.5, 0.5}, Case{2, 1, 11},
                        Case{3, 2, 222}, Case{9, 1, 111111}, Case{INT32_MAX, 1, 111111}})
    EXPECT_EQ(t->getSellGain("archer", c.boost, c.multiplier), c.gain) << c.boost;
}

TEST_F(LevelUpTableTest, SellGainRoundsHalfUp) {
  defender({"a", "b"});
  plainTables();
  table("a", "boost_cost\n0\n2");
  table("b", "boost_cost\n0\n-7.5");
  addClass("a", 10.5);
  addClass("b", 5);
  auto t = make<LevelUpTable>();
  EXPECT_EQ(t->getSellGain("a", 2), 13);  // 12.5
  EXPECT_EQ(t->getSellGain("b", 2), -2);  // -2.5
}

TEST_F(LevelUpTableTest, BadDataStopsTheLoad) {
  struct Case {
    std::string defender, exp, cls, message;
  };
  const std::string caps = "<data><class_data><class_entry id=\"c\"/></class_data></data>";
  std::string bigLine = "boost_cost";
  for (int i = 0; i < 256; ++i) bigLine += "\tx";
  for (const Case& c : std::vector<Case>{
           {"<data/>", "", "", "assets/xml/defender.xml: data is missing element class_data"},
           {"<data><class_data><class_entry id=\"../x\"/></class_data></data>", "", "",
            "assets/xml/defender.xml: class_entry \"../x\" names no table"},
           {"<data><class_data><class_entry id=\"/etc/x\"/></class_data></data>", "", "",
            "assets/xml/defender.xml: class_entry \"/etc/x\" names no table"},
           {"<data><level_cap value=\"10001\"/><class_data/></data>", "", "",
            "assets/xml/defender.xml: level_cap 10001 is over the limit of 10000"},
           {caps, "level\texp_add\tbonus\n1\t1\t1", "boost_cost\n1",
            "assets/tables/exp.tsv: unrecognized field name (bonus)!"},
           // A field name is shown escaped, never as the file's raw bytes.
           {caps, "level\tbo\x1bnus\n1\t1", "boost_cost\n1",
            "assets/tables/exp.tsv: unrecognized field name (bo\\x1bnus)!"},
           {caps, "level\n10001", "boost_cost\n1",
            "assets/tables/exp.tsv line 2: row index 10001 is over the limit of 60"},
           // Rows past the level cap would lengthen every column of the table.
           {caps, "level\n1", "level\thp\n1\t1\n61\t1",
            "assets/tables/c.tsv line 3: row index 61 is over the limit of 60"},
           {"<data><recruit_cap value=\"80\"/>" + caps.substr(6), "level\n1", "level\n81",
            "assets/tables/c.tsv line 2: row index 81 is over the limit of 80"},
           {caps, "level\n1", "", "assets/tables/c.tsv: the table is empty"},
           {caps, "level\n1", "boost_cost\n1\n" + bigLine,
            "assets/tables/c.tsv line 3: 257 cells is over the limit of 256"},
           {caps, "level\n1", bigLine, "assets/tables/c.tsv line 1: 257 cells"},
           {caps, "level\n1", std::string(LevelUpTable::MAX_FILE_BYTES + 1, '1'),
            "assets/tables/c.tsv: 1048577 bytes is over the limit"},
       }) {
    addText("assets/xml/defender.xml", c.defender);
    table("exp", c.exp.empty() ? "level\n1" : c.exp);
    table("recruit", "recruit_round\n1");
    table("c", c.cls);
    EXPECT_EQ(loadError().rfind(c.message, 0), 0u) << loadError();
  }
  // Only the tables in memory from here on.
  library->roots = {root.string()};
  // A missing level table is named.
  addText("assets/xml/defender.xml", "<data><class_data/></data>");
  library->entries.erase("assets/tables/recruit.tsv");
  EXPECT_EQ(loadError(), "assets/tables/recruit.tsv: the table is missing");
  table("recruit", "recruit_round\n1");
  library->entries.erase("assets/tables/exp.tsv");
  EXPECT_EQ(loadError(), "assets/tables/exp.tsv: the table is missing");
  // No defender data at all.
  library->entries.erase("assets/xml/defender.xml");
  EXPECT_EQ(loadError(), "assets/xml/defender.xml: the defender data is missing");
}

TEST_F(LevelUpTableTest, TheClassTablesAreBoundedInNumberAndCells) {
  plainTables();
  std::vector<std::string> ids;
  for (size_t i = 0; i <= LevelUpTable::MAX_CLASSES; ++i) ids.push_back("c" + std::to_string(i));
  defender(ids);
  EXPECT_EQ(loadError(), "assets/xml/defender.xml: 257 class entries is over the limit of 256");
  ids.pop_back();
  defender(ids);
  for (const auto& id : ids) table(id, "level\thp\n1\t2");
  EXPECT_EQ(loadError(), "");
  // At the highest level cap, two tables of 256 columns would hold 5 million cells.
  std::string header = "level";
  for (int i = 1; i < 256; ++i) header += "\ts" + std::to_string(i);
  defender({"a", "b"}, "<level_cap value=\"10000\"/>");
  table("a", header + "\n1");
  table("b", header + "\n1");
  EXPECT_EQ(loadError(), "assets/tables/a.tsv: the class tables would hold more than " +
                             std::to_string(LevelUpTable::MAX_HELD_CELLS) + " stat cells");
  defender({"a"}, "<level_cap value=\"10000\"/>");
  EXPECT_EQ(loadError(), "");
}

TEST_F(LevelUpTableTest, DestroyReleasesEverything) {
  defender({"c"});
  plainTables();
  table("c", "hp\n1");
  auto t = make<LevelUpTable>();
  auto chars = t->getCharTable("c");
  auto column = t->getDataTable("exp_add");
  t->destroy();
  EXPECT_EQ(t->char_index, nullptr);
  EXPECT_EQ(t->data_index, nullptr);
  EXPECT_EQ(t->file_list, nullptr);
  EXPECT_EQ(chars->data, nullptr);
  EXPECT_TRUE(column->empty());
  t->destroy();
}

// The shipped defender data and tables.
TEST_F(LevelUpTableTest, ShippedTables) {
  addClass("berserker", 40, 1.5, 0);
  auto t = make<LevelUpTable>();
  EXPECT_EQ(t->MAX_LEVEL, 60);
  EXPECT_EQ(t->MAX_BOOST, 5);
  EXPECT_EQ(t->MAX_RECRUITS, 30);
  EXPECT_EQ(t->getDataTable("exp_add")->size(), 61u);
  EXPECT_EQ(t->getExpForLevel(2), 120);
  EXPECT_EQ(t->getTotalExpForLevel(3), 290);
  EXPECT_EQ(t->getRecruitCost(1), 100);
  auto l1 = t->getStats("berserker", 1);
  auto l10 = t->getStats("berserker", 10);
  ASSERT_TRUE(l1 && l10);
  EXPECT_EQ(l1->hp, 30);
  EXPECT_EQ(l1->attack, 6);
  EXPECT_EQ(l10->hp, 75);
  EXPECT_EQ(l10->attack, 15);
  EXPECT_EQ(l10->range, 1.5);
  EXPECT_EQ(t->getBoostCost("berserker", 2), 20);
  EXPECT_EQ(t->getBoostCost("berserker", 3), 35);
  EXPECT_EQ(t->getBoostStats("berserker", 2).at("attack"), 1.25);
  // 40 + 20 + 35, halved.
  EXPECT_EQ(t->getSellGain("berserker", 3, 0.5), 47.5);
  for (const char* id : {"archer", "mcguffin"}) EXPECT_TRUE(t->getCharTable(id)) << id;
}

}  // namespace
}  // namespace com::corvanta::vexil
