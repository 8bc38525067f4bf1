// One boost level of the defender panel: its layout on resize, the look by earned level and
// meter, the preview that freezes it, the bar of the technique's posture and the click.
#include "vexil/hud/KtUIBoostBar.h"

#include <gtest/gtest.h>

#include "kite/addons/ui/KtClickArea.h"
#include "kite/addons/ui/KtUI9SliceSprite.h"
#include "kite/addons/ui/KtUIBar.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "vexil/party/SkillLevels.h"
#include "vexil/BattleScreenFixture.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/creatures/CreatureAttack.h"
#include "vexil/party/Skill.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

// The children a "boost_bar" layout element holds.
constexpr const char* LAYOUT = R"(<boost_bar name="boost_bar_0" x="0" y="0">
  <nine_slice name="gem_active" x="10" y="20" width="24" height="24" src="_hd/ui/gem_frame" slice9="6,6,18,18"/>
  <nine_slice name="gem_inactive" x="10" y="20" width="24" height="24" src="_hd/ui/gem_frame" slice9="6,6,18,18"/>
  <bar name="bar_offense" x="34" y="20" width="120" height="24" max="1" color="0xFFC04030"/>
  <bar name="bar_defense" x="34" y="20" width="120" height="24" max="1" color="0xFF3060C0"/>
  <text name="text_number" x="10" y="20" width="24" size="12" text="1" color="0xFFFFFFFF"/>
  <text name="text_number_inactive" x="10" y="20" width="24" size="12" text="1" color="0xFF909090"/>
  <text name="text_skill" x="38" y="20" width="100" size="12" text="" color="0xFFFFEEDD"/>
  <text name="text_skill_inactive" x="38" y="20" width="100" size="12" text="" color="0xFF808080"/>
</boost_bar>)";

// The battle screen noting the levels of the "toggle_tech" events it receives.
class TogglesBattle : public test::CountingBattle {
 public:
  std::vector<int32_t> toggled;
  // The level is noted before the event goes on to the base class, so the screen still handles it
  // as usual. The payload is read as an integer only for this event name, since other events may
  // carry something else.
  void getEvent(const std::string& name, const Sender& sender, const Dynamic& data,
                const Params& params) override {
    if (name == "toggle_tech") toggled.push_back(data.as<int32_t>());
    CountingBattle::getEvent(name, sender, data, params);
  }
};

class KtUIBoostBarTest : public test::BattleScreenFixture {
 protected:
  Ref<KtUIBoostBar> makeBar() {
    return make<KtUIBoostBar>(vellum::xml::XmlElement::parse(LAYOUT, "boost bar").element("boost_bar"), nullptr,
                              nullptr);
  }
};

TEST_F(KtUIBoostBarTest, ResizeLaysTheGemsBarsAndTextsOut) {
  auto b = makeBar();
  ASSERT_TRUE(b->_gem_active && b->_gem_inactive && b->_barOffense && b->_barDefense);
  ASSERT_TRUE(b->_text_number && b->_text_number_inactive && b->_text_skill && b->_text_skill_inactive);
  EXPECT_EQ(b->_normalColor, b->_text_skill->color) << "the skill text's own colour";
  // The height sets the gem's side, 30, and the bars get the rest of the width, 200 - 30 = 170.
  // They start where the gem ends, at 10 + 30 = 40, and the skill texts keep a gap of 4 after
  // that, at 44. The number is centred at 10 + 15 = 25.
  b->resize(200, 30);
  for (const auto& gem : {b->_gem_active, b->_gem_inactive}) {
    EXPECT_DOUBLE_EQ(gem->get_width(), 30);
    EXPECT_DOUBLE_EQ(gem->get_height(), 30);
  }
  for (const auto& bar : {b->_barOffense, b->_barDefense}) {
    EXPECT_DOUBLE_EQ(bar->get_width(), 170);
    EXPECT_DOUBLE_EQ(bar->get_height(), 30);
    EXPECT_DOUBLE_EQ(bar->x, 10 + 30) << "right of the gem";
  }
  EXPECT_DOUBLE_EQ(b->_text_skill->x, b->_barOffense->x + 4);
  EXPECT_DOUBLE_EQ(b->_text_skill_inactive->x, b->_text_skill->x);
  EXPECT_DOUBLE_EQ(b->_text_skill_inactive->y, b->_text_skill->y);
  EXPECT_DOUBLE_EQ(b->_text_number->get_width(), b->_text_number->get_height());
  EXPECT_NEAR(b->_text_number->x + b->_text_number->get_width() / 2, 10 + 15, 0.5) << "centred on the gem";
  EXPECT_DOUBLE_EQ(b->_text_number_inactive->x, b->_text_number->x);
  EXPECT_DOUBLE_EQ(b->get_width(), 200);
  EXPECT_DOUBLE_EQ(b->get_height(), 30);
  EXPECT_DOUBLE_EQ(b->_click->get_width(), 200);
}

TEST_F(KtUIBoostBarTest, TheLookFollowsTheEarnedLevelAndTheMeter) {
  auto b = makeBar();
  b->setSkill(2, "Volley");
  EXPECT_EQ(b->_text_number->text, "2");
  EXPECT_EQ(b->_text_skill_inactive->text, "Volley");
  struct Case {
    bool darkBar, darkGem;
    double meter;
    bool gemLit, skillActive;
    uint32_t barColour;
  };
  // One bar runs through the rows in turn, so each must also undo the one before. The meter is
  // signed: at -0.4 the fill is 0.4 and the gem stays lit, but the skill text changes to its
  // inactive twin. In the last row the dark flags do the same at a positive meter and put the gem
  // out as well.
  for (const Case& c : {Case{false, false, 1.0, true, true, KtUIBoostBar::LIT},
                        Case{false, false, -0.4, true, false, KtUIBoostBar::LIT},
                        Case{true, true, 0.5, false, false, KtUIBoostBar::DARK}}) {
    b->setDark(c.darkBar, c.darkGem);
    b->updateBar(c.meter, c.darkBar);
    EXPECT_DOUBLE_EQ(b->_bar->get_value(), std::abs(c.meter)) << c.meter;
    EXPECT_EQ(b->_gem_active->visible, c.gemLit) << c.meter;
    EXPECT_EQ(b->_gem_inactive->visible, !c.gemLit) << c.meter;
    EXPECT_EQ(b->_text_number->visible, c.gemLit) << c.meter;
    EXPECT_EQ(b->_text_skill->visible, c.skillActive) << c.meter;
    EXPECT_EQ(b->_text_skill_inactive->visible, !c.skillActive) << c.meter;
    EXPECT_EQ(b->_barOffense->color, c.barColour) << c.meter;
  }
  // No technique: both skill texts stay hidden whatever the meter.
  b->setSkill(3, "");
  b->updateBar(2);
  EXPECT_FALSE(b->_text_skill->visible);
  EXPECT_FALSE(b->_text_skill_inactive->visible);
}

TEST_F(KtUIBoostBarTest, APreviewFreezesTheLookAndEndsDark) {
  auto b = makeBar();
  b->setSkill(1, "Volley");
  b->setDark(false, false);
  b->updateBar(0.3);
  // The preview recolours the number and the skill text and swaps the lit gem for the inactive
  // one, which is itself painted in the lit colour. The skill text stays the active one.
  b->setPreview(true);
  EXPECT_EQ(b->_text_number->color, b->_previewColor);
  EXPECT_EQ(b->_text_skill->color, b->_previewColor);
  EXPECT_TRUE(b->_text_skill->visible);
  EXPECT_FALSE(b->_gem_active->visible);
  EXPECT_TRUE(b->_gem_inactive->visible);
  EXPECT_EQ(b->_gem_inactive->color, KtUIBoostBar::LIT);
  // Frozen: none of the three changes the look.
  b->setDark(true, true);
  // The arguments differ from the state before the preview on every count (dark for lit, 0.9 for
  // 0.3, inactive for active), so a call that got through would show in the checks.
  b->updateBar(0.9, true);
  b->updateActive(false);
  EXPECT_EQ(b->_barOffense->color, KtUIBoostBar::LIT);
  EXPECT_TRUE(b->_text_skill->visible);
  EXPECT_NE(b->_bar->get_value(), 0.9);
  // Leaving the preview brings the dark look, with the inactive skill text in place of the active
  // one. The number gets _normalColor, which is the skill text's layout colour and not the
  // number's own.
  b->setPreview(false);
  EXPECT_TRUE(b->darkBar);
  EXPECT_TRUE(b->darkGem);
  EXPECT_FALSE(b->_gem_active->visible);
  EXPECT_EQ(b->_gem_inactive->color, KtUIBoostBar::DARK);
  EXPECT_EQ(b->_barOffense->color, KtUIBoostBar::DARK);
  EXPECT_TRUE(b->_text_skill_inactive->visible);
  EXPECT_EQ(b->_text_number->color, b->_normalColor);
}

TEST_F(KtUIBoostBarTest, TheTechniquesPosturePicksTheBarAndAClickSendsTheLevel) {
  // Brannoc's first technique (cleave) is an offense; made a defense it takes the other bar;
  // a level without a technique keeps the offense bar.
  ASSERT_TRUE(ox->class_ptr && ox->class_ptr->list_attacks && !ox->class_ptr->list_attacks->empty());
  // skill_ptr is a shared reference, so writing posture below changes the skill that setSkill
  // reaches through ox. Level 1 stands for the first entry of list_attacks, index 0.
  auto cleave = (*ox->class_ptr->list_attacks)[0]->skill_ptr;
  ASSERT_TRUE(cleave);
  struct Case {
    int32_t level;
    const char* posture;
    bool defense;
  };
  // The posture is written before setSkill because that call picks the bar. In the last row cleave
  // is still a defense, yet level 9 has no technique of its own to ask, so the offense bar stays.
  for (const Case& c : {Case{1, "offense", false}, Case{1, "defense", true}, Case{9, "defense", false}}) {
    cleave->posture = std::string(c.posture);
    auto b = makeBar();
    b->setSkill(c.level, "T", ox);
    EXPECT_EQ(b->_bar, c.defense ? b->_barDefense : b->_barOffense) << c.level << c.posture;
    EXPECT_TRUE(b->_bar->visible) << c.level;
    EXPECT_FALSE((c.defense ? b->_barOffense : b->_barDefense)->visible) << c.level;
  }
  // A click sends "toggle_tech" with the level to the screen.
  auto s = openBattle<TogglesBattle>();
  auto b = makeBar();
  b->setSkill(3, "T");
  b->onClick();
  EXPECT_EQ(s->toggled, std::vector<int32_t>{3});
}

TEST_F(KtUIBoostBarTest, TheTooltipIsRegisteredForALearnedTechniqueAndRemovedAtLevelZero) {
  auto s = openBattle();
  ASSERT_TRUE(s->tooltips);
  ox->skillLevels->attacks.assign(ox->skillLevels->attacks.size(), 0);
  ASSERT_FALSE(ox->skillLevels->attacks.empty());
  ox->skillLevels->attacks[0] = 1;
  auto b = makeBar();
  b->setSkill(2, "Volley");
  EXPECT_EQ(b->_currBoost, 2) << "no boost given: the level's";
  b->setSkill(1, "Cleave", ox);
  // findThing gives an index, so 0 is already a hit and a negative result means the bar is not
  // registered.
  EXPECT_GE(s->tooltips->findThing(b), 0);
  ox->skillLevels->attacks[0] = 0;
  // A boost passed as 0 is kept as 0 and not taken for a missing one, unlike the first call, where
  // leaving it out gave the level, 2.
  b->setSkill(1, "Cleave", ox, 0);
  EXPECT_EQ(b->_currBoost, 0);
  EXPECT_LT(s->tooltips->findThing(b), 0) << "level 0 takes the tooltip away";
}

}  // namespace
}  // namespace com::corvanta::vexil
