/*
 * Checks how a ScenarioReward turns its type and value strings into a description, an item and a
 * count, and how it copies and halves itself. Item rewards look their item up through the global
 * OmniData::OMNI, so the fixture swaps in a fresh hub for each test and puts the old one back
 * afterwards. That hub gets the stub item index only when a test calls loadIndex, which lets a
 * test create a reward before or after the index exists. The stub logs its lookups, so the tests
 * can also tell a kept result from a repeated search.
 */
#include "vexil/data/ScenarioReward.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vexil/items/Item.h"
#include "vexil/items/ItemIndex.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/util/LexiconEx.h"
#include "loom/Assets.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

class NamedItem : public Item {
 public:
  std::string name;
  std::string get_name() override { return name; }
  std::string toString() override { return "Item{" + name + "}"; }
};

// Holds one sword of level 3 and records what it was asked for.
class OneSwordIndex : public ItemIndex {
 public:
  Ref<NamedItem> sword = make<NamedItem>();
  std::vector<std::string> asked;
  Ref<Item> getItem(enums::ItemClass itemClass, const std::string& type, int32_t level) override {
    // An entry reads class number, type and level, so a weapon_sword_3 reward is logged as
    // "0:sword:3".
    asked.push_back(std::to_string(static_cast<int>(itemClass)) + ":" + type + ":" +
                    std::to_string(level));
    // All three parts must match; a wrong class, such as armor_sword_3, misses just as a wrong
    // level does.
    if (itemClass == enums::ItemClass::Weapon && type == "sword" && level == 3) return sword;
    return nullptr;
  }
};

class ScenarioRewardTest : public ::testing::Test {
 protected:
  // The index is built here but not attached to the hub, so rewards find no item until loadIndex
  // runs.
  void SetUp() override {
    old = OmniData::OMNI;
    OmniData::OMNI = make<OmniData>();
    index->sword->name = "Rusty sword";
  }
  void TearDown() override { OmniData::OMNI = old; }
  void loadIndex() { OmniData::OMNI->itemIndex = index; }

  // GoogleTest builds a new fixture object per test, so the log starts empty and a renamed or
  // removed sword does not carry over.
  Ref<OneSwordIndex> index = make<OneSwordIndex>();
  Ref<OmniData> old;
};

TEST_F(ScenarioRewardTest, PrintsItsFields) {
  // The printed order is type, value, description, difficulty, special, perfect, item, item count,
  // achievement. The constructor takes perfect before special, so the two swap places in the text.
  EXPECT_EQ(make<ScenarioReward>("xp", "100")->toString(), "[xp,100,+ 100 XP,,,false,null,0,]");
  EXPECT_EQ(make<ScenarioReward>()->toString(), "[,,,,,false,null,0,]");
  EXPECT_EQ(make<ScenarioReward>("gold", "5", "easy", true, "perfect", "ach")->toString(),
            "[gold,5,+ 5 SCRAP,easy,perfect,true,null,0,ach]");
}

TEST_F(ScenarioRewardTest, DescriptionsByType) {
  struct Case {
    const char* type;
    const char* value;
    const char* description;
  };
  // The value counts as zero by its leading number: "0abc" and " 0" give "Nothing!", while "12abc"
  // is printed whole as it was given.
  const Case cases[] = {
      {"finish", "", "Ends the game"},
      {"finishpuppet", "x", "Ends the game"},
      {"progress", "", "Unlocks next level"},
      {"progressquest", "", "Quest completed"},
      {"xp", "250", "+ 250 XP"},
      {"xp", "0", "Nothing!"},
      {"xp", "0.0", "Nothing!"},
      {"xp", "0abc", "Nothing!"},
      {"xp", "12abc", "+ 12abc XP"},
      {"xp", "abc", "+ abc XP"},  // not a number is not zero
      {"xp", "", "+  XP"},
      {"xp", " 0", "Nothing!"},
      {"gold", "40", "+ 40 SCRAP"},
      {"gold", "0", "Nothing!"},
      {"XP", "100", ""},  // types match exactly
      {"Gold", "100", ""},
      {"chest", "100", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(make<ScenarioReward>(c.type, c.value)->get_description(), c.description)
        << c.type << " " << c.value;
}

// The map preview shows a reward in the player's language; in English as the record reads.
TEST_F(ScenarioRewardTest, TheShownDescriptionIsInThePlayersLanguage) {
  struct Case {
    const char* type;
    const char* value;
    const char* french;
  };
  // The byte strings are split before an E because a hex escape would otherwise swallow that
  // letter as one more hex digit.
  const Case cases[] = {
      {"finish", "", "Fin du jeu"},         {"progress", "", "Ouvre le niveau suivant"},
      {"progressquest", "", "Quête accomplie"}, {"xp", "250", "+ 250 PX"},
      {"xp", "0", "Rien !"},                {"gold", "40", "+ 40 OR"},
      {"chest", "100", ""},
      {"item", "weapon_sword_3", "   \xC3\x89P\xC3\x89" "E ROUILL\xC3\x89" "E"},
  };
  // An item's name is upper-cased by whole characters.
  index->sword->name = "\xC3\x89p\xC3\xA9" "e rouill\xC3\xA9" "e";
  loadIndex();
  loom::Assets::initialize();
  for (const char* locale : {"en-US", "fr-FR"}) {
    SCOPED_TRACE(locale);
    OmniData::OMNI->LOCALE_DATA = make<LexiconEx>();
    OmniData::OMNI->LOCALE_DATA->init(locale, nullptr, true, true);
    for (const Case& c : cases) {
      const auto reward = make<ScenarioReward>(c.type, c.value);
      // The item's name comes from the index and not from the locale, so the item row expects the
      // same accented text in both languages.
      EXPECT_EQ(reward->shownDescription(),
                std::string(locale) == "en-US" && c.type != std::string("item")
                    ? reward->get_description()
                    : c.french)
          << c.type << " " << c.value;
    }
  }
}

TEST_F(ScenarioRewardTest, ItemRewardsResolveThroughTheIndex) {
  loadIndex();
  struct Case {
    const char* value;
    const char* description;
    int32_t count;
    bool found;
  };
  // The parts are class, type, level and an optional count. A missing count gives 1, an unreadable
  // one gives 0, and the "x2" suffix appears for the count of 2 but not for 0 or 1.
  const Case cases[] = {
      {"weapon_sword_3", "   RUSTY SWORD", 1, true},
      {"weapon_sword_3_2", "   RUSTY SWORD x2", 2, true},
      {"weapon_sword_3_1", "   RUSTY SWORD", 1, true},
      {"weapon_sword_3_x", "   RUSTY SWORD", 0, true},
      {"weapon_sword", "   {ERROR}", 1, false},  // level 0
      {"armor_sword_3", "   {ERROR}", 1, false},
  };
  for (const Case& c : cases) {
    auto r = make<ScenarioReward>("item", c.value);
    EXPECT_EQ(r->get_description(), c.description) << c.value;
    EXPECT_EQ(r->item_count, c.count) << c.value;
    EXPECT_EQ(r->item == index->sword, c.found) << c.value;
  }
  EXPECT_EQ(index->asked.front(), "0:sword:3");
  EXPECT_EQ(make<ScenarioReward>("item", "weapon_sword_3_2")->toString(),
            "[item,weapon_sword_3_2,   RUSTY SWORD x2,,,false,Item{Rusty sword},2,]");
}

TEST_F(ScenarioRewardTest, AnItemRewardMadeBeforeTheIndexIsRepairedOnRead) {
  auto r = make<ScenarioReward>("item", "weapon_sword_3_2");
  EXPECT_TRUE(index->asked.empty());
  EXPECT_EQ(r->item, nullptr);
  loadIndex();
  EXPECT_EQ(r->get_description(), "   RUSTY SWORD x2");
  EXPECT_EQ(r->item, index->sword);
  // Once resolved the description is kept: no further lookups.
  index->asked.clear();
  EXPECT_EQ(r->get_description(), "   RUSTY SWORD x2");
  EXPECT_TRUE(index->asked.empty());
  // refresh looks up again; an item the index no longer holds is dropped.
  index->sword = nullptr;
  // The stub now returns its null sword even for the matching key, so this lookup finds nothing.
  r->refresh();
  EXPECT_EQ(r->item, nullptr);
  EXPECT_EQ(r->get_description(), "   {ERROR}");
}

TEST_F(ScenarioRewardTest, CopiesResolveTheirOwnItem) {
  loadIndex();
  auto r = make<ScenarioReward>("item", "weapon_sword_3", "easy", true, "perfect", "a");
  // A count that disagrees with the value string shows that copy works the count out again from
  // "weapon_sword_3" and gets 1, rather than taking over the 9.
  r->item_count = 9;
  auto c = r->copy();
  EXPECT_EQ(c->toString(), r->toString().replace(r->toString().rfind(",9,"), 3, ",1,"));
  EXPECT_EQ(c->item, index->sword);
  // One lookup for the original and one for the copy; printing them added none.
  EXPECT_EQ(index->asked.size(), 2u);
  // The item value is no number: its half names the same item.
  auto h = r->copyHalf();
  EXPECT_EQ(h->value, "weapon_sword_3");
  EXPECT_EQ(h->item, index->sword);
  EXPECT_EQ(h->difficulty, "easy");
  EXPECT_TRUE(h->perfect);
  EXPECT_EQ(h->special, "perfect");
  EXPECT_EQ(h->achievement, "a");
  // Destroying the reward drops its link to the item, but the item itself, still held by the
  // index, keeps its name.
  r->destroy();
  EXPECT_EQ(r->item, nullptr);
  EXPECT_EQ(index->sword->name, "Rusty sword");
}

TEST_F(ScenarioRewardTest, CopyHalfRoundsHalfUp) {
  struct Case {
    const char* value;
    const char* half;
  };
  // Halves round towards positive infinity: 7 gives 3.5 and then 4, while -3 gives -1.5 and then
  // -1. Results beyond 32 bits stop at the limits, so 1e10 becomes 2147483647, and text without a
  // leading number is kept as it is.
  const Case cases[] = {{"100", "50"},
                        {"7", "4"},
                        {"5", "3"},
                        {"4", "2"},
                        {"2.5", "1"},
                        {"1", "1"},
                        {"0", "0"},
                        {"-3", "-1"},
                        {"12abc", "6"},
                        {"abc", "abc"},
                        {"", ""},
                        {"1e10", "2147483647"},
                        {"-1e10", "-2147483648"},
                        {"inf", "2147483647"}};
  for (const Case& c : cases)
    EXPECT_EQ(make<ScenarioReward>("xp", c.value)->copyHalf()->value, c.half) << c.value;
  // The half's description is built from the new value: 5 halves to 2.5, which rounds to 3.
  EXPECT_EQ(make<ScenarioReward>("xp", "5")->copyHalf()->get_description(), "+ 3 XP");
}

}  // namespace
}  // namespace com::corvanta::vexil
