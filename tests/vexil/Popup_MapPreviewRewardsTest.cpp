// The map preview's rewards: the pass and perfect rewards of a site by its result, their item
// icons, and a bonus mission's page with a line per criterion (texts, items, earned flags of
// the pass being played, even spacing), its map and its easy waves.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GoldenImage.h"
#include "kite/KtG.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/input/mouse/KtMouse.h"
#include "vellum/core/Error.h"
#include "vellum/text/TextField.h"
#include "vellum/text/TextFormat.h"
#include "vexil/app/StateError.h"
#include "vexil/MapPreviewFixture.h"
#include "vexil/battle/BattleFieldPreview.h"
#include "vexil/data/BonusData.h"
#include "vexil/data/ScenarioReward.h"
#include "vexil/items/Item.h"
#include "vexil/progress/BonusProgress.h"
#include "vexil/ui/Popup_MapPreview_BonusLine.h"
#include "vexil/ui/UI_MapPreviewStar.h"
#include "vexil/util/ArrayStringPair.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

// These tests build a bonus mission in memory, open the preview on it and read back the lines it
// made, or open a site's page and read its reward texts and icons. The mission's lists, the
// library's entries and the progress records are read as the page opens, so a test sets them up
// first.
class Popup_MapPreviewRewardsTest : public testing::MapPreviewFixture {
 protected:
  struct Feat {
    std::string feat, goal, type, value;
  };
  // A mission on the weir's ground with those feats; rewards past `rewards` are left out.
  Ref<BonusData> mission(const std::vector<Feat>& feats, size_t rewards = 99,
                         const std::string& map = "thorn_weir") {
    // The three lists run side by side: index i of the feats, of the rewards and of the earned
    // flags speaks of the same criterion. Flags start at 0, not earned.
    auto b = make<BonusData>();
    b->id = map;
    b->title = "$BONUS_WEIR_NIGHT";
    b->description = "$BONUS_WEIR_NIGHT_DESC";
    b->reward_feats = ArrayStringPair::_new();
    b->rewards = std::make_shared<BonusData::Rewards>();
    b->rewards_earned = std::make_shared<std::vector<int32_t>>();
    for (size_t i = 0; i < feats.size(); ++i) {
      ArrayStringPair::push(b->reward_feats, feats[i].feat, feats[i].goal);
      // Just this list is cut short. Four feats with `rewards` at 3 give lists of 4, 3 and 4,
      // which is how a feat without a reward is made.
      if (i < rewards) b->rewards->push_back(make<ScenarioReward>(feats[i].type, feats[i].value));
      b->rewards_earned->push_back(0);
    }
    return b;
  }
  // A bonus page has no site, so the first argument is null and the mission travels in the record,
  // with the place the page is put at.
  Ref<Popup_MapPreview> openBonus(const Ref<BonusData>& b) {
    auto info = std::make_shared<Popup_MapPreview::BonusInfo>();
    info->bonus = b;
    info->x = -10;
    info->y = 60;
    return open(nullptr, info);
  }
  static std::string title(const Ref<Popup_MapPreview_BonusLine>& l) {
    return l->getKtText("txt_title")->text;
  }
  static std::string body(const Ref<Popup_MapPreview_BonusLine>& l) {
    return l->getKtText("txt_body")->text;
  }
  // The asset's text with one piece replaced, served in place of its file.
  void replaceText(const std::string& id, const std::string& from, const std::string& to) {
    // The text is read from the source tree on each call, not from the library, so a second call
    // for the same id would drop the first call's change. Only the first match is replaced.
    std::string text = read(std::string(EV_SOURCE_DIR) + "/" + id);
    const size_t at = text.find(from);
    // A piece that is not found fails the test here, before the entry is made, so a changed layout
    // cannot leave a test running quietly on the unpatched file.
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    library->entries[id] = {
        "TEXT", std::vector<uint8_t>(text.begin(), text.end()), ""};
  }
  // The mask drops the alpha byte, so colours compare as plain RGB. A format without a colour
  // counts as 0, black.
  static uint32_t colourOf(const Ref<kite::text::KtText>& t) {
    return t->textField->get_defaultTextFormat()->color.value_or(0) & 0xFFFFFFu;
  }
};

TEST_F(Popup_MapPreviewRewardsTest, EachCriterionAndRewardHasItsText) {
  // "Gold" with a capital must read as scrap just as "gold" does, and a reward type with no text
  // of its own, "fame", must still get its line.
  auto p = openBonus(mission({{"reach_wave", "10", "Gold", "250"},
                              {"kill_wave", "3", "xp", "40"},
                              {"pass", "7", "item", "weapon_sword_2"},
                              {"perfect", "", "fame", "9"}}));
  ASSERT_EQ(p->bonusLines.size(), 4u);
  EXPECT_EQ(title(p->bonusLines[0]), "Reach wave 10");
  EXPECT_EQ(body(p->bonusLines[0]), "250 SCRAP");
  EXPECT_EQ(title(p->bonusLines[1]), "Beat wave 3");
  EXPECT_EQ(body(p->bonusLines[1]), "40 XP");
  EXPECT_EQ(title(p->bonusLines[2]), "PASS") << "whatever its goal";
  EXPECT_EQ(body(p->bonusLines[2]), "Militia Sword");
  EXPECT_EQ(title(p->bonusLines[3]), "PERFECT");
  EXPECT_EQ(body(p->bonusLines[3]), ".........");
  // The item resolved stays with the reward; its icon replaced the placeholder.
  EXPECT_NE((*p->_bonusData->bonus->rewards)[2]->item, nullptr);
  // The item's icon took the placeholder's place, left of the centred reward text.
  const auto& withItem = p->bonusLines[2];
  const auto icon = withItem->getAsset("icon_placeholder");
  EXPECT_GT(icon->x - withItem->x, 0);
  EXPECT_LT(icon->x - withItem->x + icon->get_width(), 250);
  // A line without an item leaves the placeholder at the line's left edge.
  EXPECT_EQ(p->bonusLines[0]->getAsset("icon_placeholder")->x, p->bonusLines[0]->x)
      << "no item, no icon";
  // The page shows the mission's map and its easy waves.
  ASSERT_NE(p->thePreview, nullptr);
  EXPECT_EQ(p->_ui->getKtText("text_waves_value")->text, "3");
}

TEST_F(Popup_MapPreviewRewardsTest, FourFeatsAndThreeRewardsMakeThreeLinesSpreadEvenly) {
  auto p = openBonus(mission({{"reach_wave", "2", "gold", "1"},
                              {"kill_wave", "2", "gold", "2"},
                              {"pass", "", "gold", "3"},
                              {"perfect", "", "gold", "4"}},
                             3));
  // The shorter of the two lists decides: the fourth feat has no reward and makes no line.
  ASSERT_EQ(p->bonusLines.size(), 3u);
  const auto region = p->_ui->getAsset("reg_bonus");
  const double h = p->bonusLines[0]->get_height();
  const double gap = (region->get_height() - 3 * h) / 4;
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(p->bonusLines[i]->y, region->y + gap + i * (gap + h)) << i;
    // Across, each line is centred on the region by its own width.
    EXPECT_DOUBLE_EQ(p->bonusLines[i]->x, region->x + region->get_width() * 0.5 -
                                              p->bonusLines[i]->get_width() * 0.5);
  }
}

TEST_F(Popup_MapPreviewRewardsTest, SixtyPixelLinesInThreeHundredPixelsStandThirtyApart) {
  // The layout's region made 300 high for lines made 60 high.
  replaceText("assets/xml/ui/popup_map_preview.xml",
              R"(<region name="reg_bonus" x="back.x+30pt" y="200pt" width="500pt" height="170pt"/>)",
              R"(<region name="reg_bonus" x="back.x+30pt" y="100pt" width="500pt" height="300pt"/>)");
  // Both layouts have to be replaced before the page is opened, as it is built from them then.
  replaceText("assets/xml/ui/popup_map_preview_bonusline.xml",
              R"(<sprite name="line_back" x="0pt" y="0pt" width="500pt" height="34pt" color="0x40000000"/>)",
              R"(<sprite name="line_back" x="0pt" y="0pt" width="500pt" height="60pt" color="0x40000000"/>)");
  auto p = openBonus(mission({{"pass", "", "gold", "1"}, {"perfect", "", "gold", "2"},
                              {"reach_wave", "1", "gold", "3"}}));
  ASSERT_EQ(p->bonusLines.size(), 3u);
  ASSERT_EQ(p->bonusLines[0]->get_height(), 60);
  const double top = p->_ui->getAsset("reg_bonus")->y;
  // Three lines take 180 of the 300 pixels, and the 120 left make four gaps of 30. Each line then
  // starts 60 + 30 = 90 below the one before: 30, 120, 210.
  EXPECT_EQ(p->bonusLines[0]->y - top, 30);
  EXPECT_EQ(p->bonusLines[1]->y - top, 120);
  EXPECT_EQ(p->bonusLines[2]->y - top, 210);
}

TEST_F(Popup_MapPreviewRewardsTest, AnItemRewardNamingNoItemMakesNoLine) {
  // The reward without an item comes first, so the line that remains shows two things: the page
  // goes on after the skipped one, and "perfect" keeps its own title rather than taking that of
  // "pass".
  auto p = openBonus(mission({{"pass", "", "item", "weapon_nothing_1"}, {"perfect", "", "xp", "5"}}));
  ASSERT_EQ(p->bonusLines.size(), 1u);
  EXPECT_EQ(title(p->bonusLines[0]), "PERFECT");
}

// The page cannot be built: the error screen tells it, and the run goes on.
TEST_F(Popup_MapPreviewRewardsTest, AnUnknownCriterionIsToldOnTheErrorScreenNamingTheMission) {
  auto b = mission({{"pass", "", "gold", "1"}, {"win_fast", "", "gold", "2"}});
  // An empty record leaves isBonus false, so the mission and the flag are set by hand before the
  // popup is opened and builds its page.
  auto p = make<Popup_MapPreview>(nullptr, std::make_shared<Popup_MapPreview::BonusInfo>());
  p->_bonusData->bonus = b;
  p->isBonus = true;
  overworld->openSubState(p);
  Ref<StateError> shown;
  // The error screen may take some frames to become the current state. The cast gives null until
  // then, and 120 frames without it fail the assertion below.
  for (int i = 0; i < 120 && !shown; ++i) {
    step();
    shown = vellum::core::cast<StateError>(kite::KtG::get_state());
  }
  ASSERT_TRUE(shown && shown->error);
  EXPECT_NE(shown->error->message().find(
                "bonus mission \"thorn_weir\": unknown bonus criteria: win_fast"),
            std::string::npos)
      << shown->error->message();
}

TEST_F(Popup_MapPreviewRewardsTest, EarnedFlagsComeFromTheProgressOfThePassPlayedElseTheMission) {
  // A map of no waves and no picture, so the plus pass finds no enemies to miss; the page
  // leaves out its thumbnail.
  const std::string map = "<data><tiles default=\"meadow\"/></data>";
  library->entries["assets/maps/bare_field.xml"] = {"TEXT", std::vector<uint8_t>(map.begin(), map.end()), ""};
  struct Case {
    const char* name;
    bool plus;
    bool entry;            // a progress entry for the mission in the pass's record
    bool achieved;         // its first feat achieved
    int32_t earnedFlag;    // the mission's own flag of the first reward
    bool unlocked;
  };
  // An entry in the record wins over the mission's flag in both directions: the first row unlocks
  // over a 0, the second locks over a 1. The flag decides only where the record has no entry.
  for (const auto& c : {Case{"achieved over a 0 flag", false, true, true, 0, true},
                        Case{"entry not achieved over a 1 flag", false, true, false, 1, false},
                        Case{"no entry, the flag 1", false, false, false, 1, true},
                        Case{"no entry, the flag 0", false, false, false, 0, false},
                        Case{"plus: its own record", true, true, true, 0, true}}) {
    SCOPED_TRACE(c.name);
    hub->PLAY_PLUS = c.plus;
    // The 99 is the default reward limit, spelled out only to reach the map argument behind it.
    auto b = mission({{"pass", "", "gold", "1"}, {"perfect", "", "gold", "2"}}, 99, "bare_field");
    (*b->rewards_earned)[0] = c.earnedFlag;
    // `pass` is the record the page must read and `other` the one it must leave alone. Both are
    // references to the hub's own fields, so what is written through them is what the page finds.
    auto& pass = c.plus ? hub->bonusProgress_plus : hub->bonusProgress;
    auto& other = c.plus ? hub->bonusProgress : hub->bonusProgress_plus;
    ASSERT_NE(pass, nullptr);
    // The records live on from one row to the next, so an entry left by an earlier row is taken
    // out of both.
    pass->list_index->erase("bare_field");
    if (other) other->list_index->erase("bare_field");
    if (c.entry) {
      auto feats = std::make_shared<BonusProgressEntry::Achievements>();
      // Only this first feat varies by row. The second stays unachieved, and its line is not
      // checked beyond being there.
      feats->push_back(make<BonusAchievement>("pass", "", "0", c.achieved));
      feats->push_back(make<BonusAchievement>("perfect", "", "0", false));
      (*pass->list_index)["bare_field"] = make<BonusProgressEntry>("bare_field", feats);
      if (c.plus && other) {
        // The first pass's record says the opposite: it must not be read.
        auto firstFeats = std::make_shared<BonusProgressEntry::Achievements>();
        firstFeats->push_back(make<BonusAchievement>("pass", "", "0", !c.achieved));
        (*other->list_index)["bare_field"] = make<BonusProgressEntry>("bare_field", firstFeats);
      }
    }
    auto p = openBonus(b);
    ASSERT_EQ(p->bonusLines.size(), 2u);
    ASSERT_NE(p->thePreview, nullptr);
    EXPECT_TRUE(p->thePreview->members->empty()) << "no picture to show";
    // The flag and the mode the line is drawn in must agree.
    EXPECT_EQ(p->bonusLines[0]->locked, !c.unlocked);
    EXPECT_EQ(p->bonusLines[0]->get_currMode(), c.unlocked ? "unlocked" : "locked");
    p->close();
    step();
    // The hub outlives the turn, so the plus flag is put back before the next row opens its page.
    hub->PLAY_PLUS = false;
  }
}

TEST_F(Popup_MapPreviewRewardsTest, ABookWeaponIsLookedUpAsAnAccessoryAndBadValuesGiveNone) {
  // The page is opened only for its lookup; the site's own rewards play no part here.
  auto p = open(site("thorn_weir"));
  struct Case {
    const char* value;
    bool found;
  };
  // A value has to have exactly three parts, the last a number. Two parts, four parts or "x" for
  // the number give null instead of an error.
  for (const auto& c : {Case{"weapon_sword_2", true}, Case{"accessory_ring_1", true},
                        Case{"weapon_sword", false}, Case{"weapon_sword_2_3", false},
                        Case{"weapon_sword_x", false}}) {
    SCOPED_TRACE(c.value);
    auto r = make<ScenarioReward>("item", c.value);
    // With the item cleared, the answer has to come from the value's text.
    r->item = nullptr;
    EXPECT_EQ(p->getItemFromReward(r) != nullptr, c.found);
  }
  // "weapon_book_1" asks the index for an accessory book: the sample has none.
  auto book = make<ScenarioReward>("item", "weapon_book_1");
  book->item = nullptr;
  EXPECT_EQ(p->getItemFromReward(book), nullptr);
}

TEST_F(Popup_MapPreviewRewardsTest, ASitesRewardsTakeTheEarnedStyleByItsResult) {
  // The results are recorded before the page opens. Medium gets none, so the table has a site
  // passed, perfected and not yet beaten.
  story().setPearlProgress("thorn_weir", "easy", "pass");
  story().setPearlProgress("thorn_weir", "casual", "perfect");
  auto p = open(site("thorn_weir"));
  const uint32_t earned = 0xFFE0A0, notEarned = 0x7C8898;
  struct Case {
    const char* difficulty;
    uint32_t pass, perfect;
  };
  // A perfect result earns the pass reward too, so casual shows both in the earned colour, while a
  // pass on easy earns only the first.
  for (const auto& c : {Case{"easy", earned, notEarned}, Case{"casual", earned, earned},
                        Case{"medium", notEarned, notEarned}}) {
    SCOPED_TRACE(c.difficulty);
    p->getStar(c.difficulty)->onClick();
    EXPECT_EQ(colourOf(p->_ui->getKtText("text_reward_pass_value")), c.pass);
    EXPECT_EQ(colourOf(p->_ui->getKtText("text_reward_pass")), c.pass);
    EXPECT_EQ(colourOf(p->_ui->getKtText("text_reward_perfect_value")), c.perfect);
  }
}

TEST_F(Popup_MapPreviewRewardsTest, TwoItemRewardsOneAfterTheOtherLeaveOneIcon) {
  auto p = open(site("thorn_weir"));
  // Item pass rewards for easy and medium.
  auto pearl = p->_pearlData;
  auto list = std::make_shared<std::vector<Ref<ScenarioReward>>>();
  for (const char* d : {"easy", "medium"}) {
    auto r = make<ScenarioReward>("item", "weapon_sword_1", d, false);
    // The item is resolved here by hand, as these rewards are put straight into the site's data.
    r->item = p->getItemFromReward(r);
    list->push_back(r);
  }
  pearl->setRewards(list, nullptr);
  p->getStar("easy")->onClick();
  // Holding the first icon keeps it alive, so the second cannot be given its address and the
  // comparison below is a true one.
  const auto first = p->_itemPassed;
  ASSERT_NE(first, nullptr);
  p->getStar("medium")->onClick();
  ASSERT_NE(p->_itemPassed, nullptr);
  EXPECT_NE(p->_itemPassed, first);
  int icons = 0;
  for (const auto& m : *p->_ui->get_members())
    if (m == p->_itemPassed || m == first) ++icons;
  // The second icon has to take the first one's place among the page's members, not join it.
  EXPECT_EQ(icons, 1);
  // The value's text starts with two spaces, since the icon is set at the text's own x and would
  // otherwise cover its first letters.
  EXPECT_EQ(p->_ui->getKtText("text_reward_pass_value")->text.rfind("  ", 0), 0u);
  const auto value = p->_ui->getAsset("text_reward_pass_value");
  EXPECT_EQ(p->_itemPassed->x, value->x);
  // Down the page the icon is centred on the text: an icon 20 high beside a text 30 high stands 5
  // below its top.
  EXPECT_DOUBLE_EQ(p->_itemPassed->y,
                   value->y + (value->get_height() - p->_itemPassed->get_height()) * 0.5);
  // A difficulty without an item hides it.
  p->getStar("hard")->onClick();
  // The icon is hidden but kept, so the pointer is still set here.
  EXPECT_FALSE(p->_itemPassed->visible);
}

}  // namespace
}  // namespace com::corvanta::vexil
