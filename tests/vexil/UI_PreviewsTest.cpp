// The hero card of the summoning menu and the stats area of the defender panel: their line
// heights and columns, the first show's delay, the data they need, and the short key labels
// the menus print.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/addons/ui/KtUIGroup.h"
#include "kite/addons/ui/KtUIText.h"
#include "vellum/core/Error.h"
#include "vexil/BattleScreenFixture.h"
#include "vexil/data/HotKeys.h"
#include "vexil/data/StatBucket.h"
#include "vexil/ui/UI_CharacterPreview.h"
#include "vexil/hud/UI_DefenderPreview.h"
#include "vexil/ui/UI_SkillText.h"
#include "vexil/ui/UI_StatTextIcon.h"

namespace com::corvanta::vexil::test {
namespace {

using vellum::core::make;

// "Attack" has a capital on purpose, for the lower case check of the hero card. The defender's
// defense list has three names against four for offense, so the two columns differ in length.
const std::string FOUR_BY_FOUR =
    "<stats><stat id=\"hp\"/>"
    "<ui id=\"character_preview\" offense=\"Attack,attack_speed,range,psi\" defense=\"hp,defense_abs,dodge,regen_abs\"/>"
    "<ui id=\"defender_preview\" offense=\"attack,attack_speed,range,psi\" defense=\"hp,defense_abs,dodge\"/></stats>";

class PreviewsTest : public BattleScreenFixture {};

TEST_F(PreviewsTest, TheDefenderAreaSpacesItsRowsAndTraitLinesOverItsHeight) {
  // The table must be in place before init(), which reads the preview's element from it.
  addText("assets/xml/stats.xml", FOUR_BY_FOUR);
  auto p = make<UI_DefenderPreview>(nullptr, nullptr, nullptr);
  p->init(vellum::geom::Rectangle(0, 0, 200, 200));
  ASSERT_EQ(p->stats_offense.size(), 4u);
  ASSERT_EQ(p->stats_defense.size(), 3u);
  // G 10, LH int((200 - (20 + 30)) / 4) = 37, T int((200 - (30 + 148)) * 0.5 + 10) = 21.
  const double rows[] = {21, 68, 115, 162};
  // Rows step by LH + G = 47, from 21 to 162. The shorter defense column uses the same first three
  // places, so the longer column sets the spacing for both.
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(p->stats_offense[i]->y, rows[i]) << i;
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(p->stats_defense[i]->y, rows[i]) << i;
  // The second column starts at half the width of 200, after the inset of 6.
  EXPECT_EQ(p->stats_defense[0]->x, 6 + 100);
  EXPECT_FALSE(p->hasAsset("stat_text", false));
  EXPECT_FALSE(p->hasAsset("trait_text", false));
  // Three trait lines: g 2, h (200 - 4) / 3.
  std::vector<double> lines;
  for (const auto& m : *p->_groupTraits->get_members()) lines.push_back(m->y);
  // The step is 65.33 + 2 = 67.33, and each place is truncated: 67.33 gives 67 and 134.67 gives
  // 134.
  EXPECT_EQ(lines, (std::vector<double>{0, 67, 134}));
  // With no defender given, the two calls still swap the groups, and exactly one of them shows at
  // a time.
  p->showTraits(nullptr);
  EXPECT_FALSE(p->_groupStats->visible);
  EXPECT_TRUE(p->_groupTraits->visible);
  p->showStats(nullptr);
  EXPECT_TRUE(p->_groupStats->visible);
  EXPECT_FALSE(p->_groupTraits->visible);
  p->destroy();
}

TEST_F(PreviewsTest, TheHeroCardSizesItsLinesByShapeAndBoldsSmallOnes) {
  addText("assets/xml/stats.xml", FOUR_BY_FOUR);
  struct Case {
    double w, h;
    bool wide;
    double lh;
    bool bold;
  };
  // Three attack and three passive lines (the sample data), four stats a column.
  for (const Case c : {Case{200, 400, false, 28, false}, Case{400, 200, true, 20, true},
                       Case{200, 40, true, 16, true}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    auto p = make<UI_CharacterPreview>(nullptr, nullptr, nullptr);
    p->init(vellum::geom::Rectangle(0, 0, c.w, c.h));
    // The card is wide when its width exceeds its height, so 200 by 400 stacks its parts and 400
    // by 200 sets them side by side. At 40 high the lines cannot all fit, yet they stay 16 high.
    EXPECT_EQ(p->_isWide, c.wide);
    EXPECT_EQ(p->_bodyBold, c.bold);
    EXPECT_EQ(p->txt_name->get_height(), c.lh);
    ASSERT_EQ(p->stats_offense.size(), 4u);
    // Neighbouring rows are one line height apart, with no gap between them.
    EXPECT_EQ(p->stats_offense[1]->y - p->stats_offense[0]->y, c.lh);
    EXPECT_EQ(p->stats_defense[0]->y, p->stats_offense[0]->y) << "the columns start level";
    EXPECT_EQ(p->stats_offense[0]->stat, "attack") << "names are read in lower case";
    ASSERT_EQ(p->skills_attacks.size(), 3u);
    ASSERT_EQ(p->skills_passives.size(), 3u);
    if (c.wide) {
      EXPECT_EQ(p->txt_passives->y, p->txt_attacks->y);
      EXPECT_GT(p->skills_passives[0]->x, p->skills_attacks[0]->x);
    } else {
      EXPECT_GT(p->txt_passives->y, p->skills_attacks[2]->y);
      EXPECT_EQ(p->skills_passives[0]->x, p->skills_attacks[0]->x);
    }
    // Bold cards also print the heading in capitals, so the expected text follows the same flag.
    EXPECT_EQ(p->txt_attacks->text, c.bold ? "TECHNIQUES" : "Techniques");
    EXPECT_FALSE(p->hasAsset("base_text", false));
    p->destroy();
  }
}

TEST_F(PreviewsTest, TheHeroCardAppearsOneStepAfterItsFirstShow) {
  openBattle();  // the battle links the heroes to their classes
  auto p = make<UI_CharacterPreview>(nullptr, nullptr, nullptr);
  p->init(vellum::geom::Rectangle(0, 0, 160, 380));
  p->show(bow2);
  // The text is filled in at once, but the card and its lines stay unseen until the next step.
  EXPECT_FALSE(p->visible);
  EXPECT_EQ(p->txt_name->alpha, 0);
  EXPECT_EQ(p->txt_name->text, "Maren");
  step();
  EXPECT_TRUE(p->visible);
  EXPECT_EQ(p->txt_name->alpha, 1);
  EXPECT_EQ(p->stats_offense[0]->alpha, 1);
  // Later shows refill at once; a card destroyed before its first step is left alone.
  p->show(ox);
  EXPECT_EQ(p->txt_name->text, "Brannoc");
  auto q = make<UI_CharacterPreview>(nullptr, nullptr, nullptr);
  q->init(vellum::geom::Rectangle(0, 0, 160, 380));
  q->show(bow1);
  q->destroy();
  // Drops the test's last reference as well, so the step below runs with the card destroyed and
  // released while its first show was still pending.
  q = nullptr;
  step();
  p->destroy();
}

TEST_F(PreviewsTest, AMissingPreviewElementIsAnErrorNamingTheDataAndTheElement) {
  // The table is valid but has no "ui" element, so the error concerns the missing preview and not
  // unreadable data.
  addText("assets/xml/stats.xml", "<stats><stat id=\"hp\"/></stats>");
  auto p = make<UI_CharacterPreview>(nullptr, nullptr, nullptr);
  try {
    p->init(vellum::geom::Rectangle(0, 0, 200, 400));
    FAIL() << "no error";
  } catch (const vellum::core::Error& e) {
    EXPECT_NE(e.message().find("stats"), std::string::npos) << e.message();
    EXPECT_NE(e.message().find("character_preview"), std::string::npos) << e.message();
  }
  // destroy() has to cope with a card whose init() stopped halfway.
  p->destroy();
  auto d = make<UI_DefenderPreview>(nullptr, nullptr, nullptr);
  EXPECT_THROW(d->init(vellum::geom::Rectangle(0, 0, 200, 200)), vellum::core::Error);
  d->destroy();
}

TEST_F(PreviewsTest, TheStatsBakeReadsOnlyItsStatElements) {
  // The sample table's stats in their order, beside its two "ui" elements.
  ASSERT_TRUE(hub->list_stats);
  std::vector<std::string> ids;
  // A stat without an id becomes an empty string, so it shows up as a difference in the list
  // below.
  for (const auto& s : *hub->list_stats) ids.push_back(s->stat.value_or(""));
  // The whole list is compared, so an added, dropped or moved stat fails here, as would an entry
  // made from a "ui" element.
  EXPECT_EQ(ids, (std::vector<std::string>{"hp", "attack", "defense_abs", "defense_mult",
                                           "dodge", "attack_speed", "xp_reward", "walk_speed",
                                           "attack_enemy", "range", "phasing", "thorns", "spell",
                                           "strong", "weak", "barrier", "armor_abs", "armor_mult",
                                           "regen_abs", "regen_mult", "final_hit"}));
}

TEST(HotKeysKeyText, KeysShowTheirShortLabelOrTheirName) {
  struct Case {
    const char* key;
    const char* label;
  };
  // "F11" and "C" have no short label and come back as they are. "space" gives the same label as
  // "SPACE", so case does not matter in the lookup.
  for (const Case c : {Case{"SPACE", "Sp"}, Case{"BACKSPACE", "Bksp"}, Case{"SEVEN", "7"},
                       Case{"NUMPADTHREE", "n3"}, Case{"NUMPADPERIOD", "n."}, Case{"F11", "F11"},
                       Case{"QUOTE", "\""}, Case{"BACKSLASH", "\\"}, Case{"GRAVEACCENT", "`"},
                       Case{"PRINTSCREEN", "PrSc"}, Case{"C", "C"}, Case{"space", "Sp"}}) {
    EXPECT_EQ(HotKeys::getKeyText(c.key), c.label) << c.key;
  }
}

}  // namespace
}  // namespace com::corvanta::vexil::test
