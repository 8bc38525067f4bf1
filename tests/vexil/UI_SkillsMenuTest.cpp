// The skills menu over a small tree: layout positions, the spending and undo rules, the status
// and description texts, the attack columns, the orb's looks and the pointer paths.
#include "vexil/ui/UI_SkillsMenu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "vexil/BattleFieldInteractionFixture.h"
#include "vexil/GemFixture.h"
#include "vexil/WindowSizes.h"
#include "vexil/screens/State_Party.h"
#include "vexil/ui/ISkillsMenuOwner.h"
#include "vexil/PartyFixture.h"
#include "vexil/party/SkillLevels.h"
#include "vexil/SkillsMenuWidgets.h"
#include "vexil/util/LexiconEx.h"
#include "vexil/util/StructStringStringPair.h"
#include "GoldenImage.h"
#include "kite/addons/ui/KtMultiKey.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/input/keyboard/KtKey.h"
#include "kite/input/mouse/KtMouse.h"
#include "vellum/Lib.h"
#include "vellum/core/Trace.h"
#include "vellum/text/TextField.h"
#include "vellum/text/TextLayout.h"
#include "vexil/ui/UI_SkillOrb.h"

namespace com::corvanta::vexil {
namespace {

using kite::addons::ui::KtUIButton;
using kite::addons::ui::KtUIRegion;
using kite::addons::ui::KtUISprite;
using kite::addons::ui::KtUIText;
using vellum::core::make;
using vellum::core::Ref;

// A skills menu whose attack lists come from the test, per level.
class ListMenu : public UI_SkillsMenu {
 public:
  // Keyed by skill level and not by skill, so every skill in the tree gets the same list for a
  // given level.
  std::map<int32_t, DescList> levels;

 protected:
  // A level without an entry falls back to the menu's own description, so tests that fill in no
  // lists exercise the real text.
  DescList describeLevel(const Ref<Skill>& skill, int32_t level) override {
    auto it = levels.find(level);
    return it == levels.end() ? UI_SkillsMenu::describeLevel(skill, level) : it->second;
  }
};

// Counts the recomputations instead of doing them. Tests compare the count with an earlier
// reading, since building the hero or opening the menu may already have raised it.
class CountingHero : public Character {
 public:
  int bonusUpdates = 0;
  void updateBonusStats() override { ++bonusUpdates; }
};

// Filled by position in the tests, so the field order matters. {"up", "passive", "root", 5, 1, 2,
// "defense"} reads as hero level 5, one point in root, at most two points in the skill, and a
// defense posture.
struct SkillSpec {
  std::string name, skillClass, reqSkill;
  int32_t reqLvl = 1, reqSkillLvl = 1, maxLevel = 3;
  std::string posture = "offense", type = "melee";
};

// The fixture is also the menu's owner: the menu calls back into it, and the calls are kept in
// refreshes and triggers for the tests to check.
class SkillsMenuTest : public testing::PartyFixture, public ISkillsMenuOwner {
 protected:
  void SetUp() override {
    pointer.begin();
    PartyFixture::SetUp();
    // The party starts empty. A hero made by hero() is not a member of it, which matters for
    // anything the menu does for party members.
    hub->party_data = make<PartyData>();
  }
  void TearDown() override {
    // The menu goes first, while the party data and the screen it was built on still exist; the
    // rest comes down in the reverse order of SetUp.
    if (menu) menu->destroy();
    menu = nullptr;
    PartyFixture::TearDown();
    pointer.end();
  }

  // Gives the knight class a tree of these skills (attacks first, then passives, in order).
  void tree(const std::vector<SkillSpec>& specs) {
    auto t = make<SkillTree>();
    // Attacks and passives are numbered separately, each from 0 in the order they are given,
    // because the tree keeps them in two lists.
    int32_t attacks = 0, passives = 0;
    for (const auto& s : specs) {
      // One entry per level: the length of this list is what gives the skill its maximum level.
      std::vector<Pairs> levels(s.maxLevel, Pairs{{"amount", "1"}});
      const bool attack = s.skillClass == "attack";
      auto k = skill(s.name, attack ? attacks++ : passives++, {{"type", s.type}, {"stat", "attack"}},
                     levels);
      k->skillClass = s.skillClass;
      k->reqSkill = s.reqSkill;
      k->reqLvl = s.reqLvl;
      k->reqSkillLvl = s.reqSkillLvl;
      k->posture = s.posture;
      k->locFlag = "$" + s.name;
      (attack ? t->attacks : t->passives)->push_back(k);
    }
    // The tree belongs to the class, not to a hero, so a second call replaces it for every knight.
    // An open menu shows the new tree after its next refresh.
    PartyData::getCharacterClass("knight")->skillTree = t;
  }
  // The six-skill fixture: "root" opens "up" and "down", "up" opens "uu" and "ud" (level 12),
  // "down" opens "dd", which needs 3 points in it.
  void sixSkills() {
    // The levels put the skills in different columns: 5 in column 2, 12 in column 3 and 15 in
    // column 4. "down" is the only stat boost and "dd" the only skill that needs more than one
    // point in its parent.
    tree({{"root", "attack", "none", 1},
          {"up", "passive", "root", 5, 1, 2, "defense"},
          {"down", "passive", "root", 5, 1, 3, "offense", "stat_boost"},
          {"uu", "passive", "up", 12, 1, 1, "defense"},
          {"ud", "passive", "up", 12, 1, 1, "other"},
          {"dd", "passive", "down", 15, 3, 1, "defense"}});
  }

  Ref<CountingHero> hero(int32_t level, int32_t points) {
    auto c = make<CountingHero>();
    // The hero gets a level and unspent points but isn't added to the party; tests that need a
    // backup of the skills take it themselves.
    c->Character::init("knight", "k", "Sir k", 0.0, level, nullptr, false);
    c->skill_points = points;
    return c;
  }

  // A menu with the layout's widgets, started and showing the hero.
  Ref<UI_SkillsMenu> open(const Ref<Character>& c) {
    // The menu is stored in the fixture before anything can throw, so a test whose tree fails to
    // build can still inspect it. The widgets are added before the start, and the refresh that
    // builds the orbs comes last.
    if (!menu) menu = make<ListMenu>();
    testing::addSkillsMenuWidgets(*menu);
    menu->start(this);
    pointer.screen->add(menu);
    menu->refresh(c);
    return menu;
  }

  // Searches the orbs the menu holds now. A refresh or a spent point builds new ones, so tests
  // look an orb up again instead of keeping an old reference.
  Ref<OrbNode> orb(const std::string& name) {
    for (const auto& o : menu->orbs)
      if (o->skill->name == name) return o;
    ADD_FAILURE() << "no orb " << name;
    return nullptr;
  }
  static double cx(const Ref<OrbNode>& o) { return o->bounds.x + o->bounds.width / 2; }
  static double cy(const Ref<OrbNode>& o) { return o->bounds.y + o->bounds.height / 2; }

  void refreshCharacter() override { ++refreshes; }
  void tutTrigger(const std::string& trigger, const std::vector<std::string>& values) override {
    // Joins the trigger and its values with spaces, so one call is compared as one string, such as
    // "view_skill_have_points up 2".
    std::string t = trigger;
    for (const auto& v : values) t += " " + v;
    triggers.push_back(t);
  }
  Ref<kite::KtObject> getScreen() override { return testing::screen800x600(); }

  test::PointerDriver pointer;
  Ref<UI_SkillsMenu> menu;
  int refreshes = 0;
  std::vector<std::string> triggers;
};

// A column spans five levels and the last one is open-ended: 14 still falls in column 3, 15 starts
// column 4, and both 20 and 99 land in column 5.
TEST(SkillTreeColumns, LevelsFallIntoFiveColumns) {
  const std::vector<std::pair<int, int>> cases{{0, 1},  {4, 1},  {5, 2},  {9, 2},  {10, 3},
                                               {14, 3}, {15, 4}, {19, 4}, {20, 5}, {99, 5}};
  for (auto [level, column] : cases) EXPECT_EQ(UI_SkillsMenu::getXLevelPos(level), column) << level;
}

TEST_F(SkillsMenuTest, BranchesSpreadByDepthAndColumnsFollowTheRequiredLevel) {
  sixSkills();
  // Level 20 meets every level requirement in the tree, so only points in the parent skills can
  // keep an orb locked.
  open(hero(20, 0));
  auto root = orb("root"), up = orb("up"), down = orb("down"), uu = orb("uu"), ud = orb("ud");
  EXPECT_EQ(menu->orbs.front(), root) << "the skill that requires nothing leads";
  // Final positions are truncated once by the centring; differences keep the fractions' sum.
  EXPECT_NEAR(up->bounds.y - root->bounds.y, -30 / 0.7, 1.0);
  // The first branching moves a child 30 / 0.7, about 43 pixels, off its parent's line. The next
  // uses 30 / 1.4, about 21, so that deeper branches don't run into their neighbours.
  EXPECT_NEAR(down->bounds.y - root->bounds.y, 30 / 0.7, 1.0);
  EXPECT_NEAR(uu->bounds.y - up->bounds.y, -30 / 1.4, 1.0);
  EXPECT_NEAR(ud->bounds.y - up->bounds.y, 30 / 1.4, 1.0);
  EXPECT_EQ(orb("dd")->bounds.y, down->bounds.y) << "a single child stays level";
  // Columns are 45 pixels wide and counted from the root, which stands at the left edge: column 3
  // gives 3 × 45 = 135 and column 2 gives 90.
  EXPECT_NEAR(uu->bounds.x - root->bounds.x, 135, 1.0) << "level 12 is column 3";
  EXPECT_NEAR(up->bounds.x - root->bounds.x, 90, 1.0);
  // Centred in the region (100, 150, 600 × 280).
  const auto b = *menu->getTreeBounds();
  // The region's middle is 100 + 600 / 2 = 400 across and 150 + 280 / 2 = 290 down.
  EXPECT_NEAR(b.x + b.width / 2, 400, 1.0);
  EXPECT_NEAR(b.y + b.height / 2, 290, 2.0) << "up to the fractions lost by truncation";
  // The lines picture covers the tree and is drawn white to an open skill, black to a locked one.
  ASSERT_TRUE(menu->lines);
  EXPECT_EQ(menu->lines->x, b.x);
  EXPECT_EQ(menu->lines->get_pixels()->width(), static_cast<int>(std::trunc(b.width)));
  // Samples the point halfway between two orb centres, where their line must pass. The tree's
  // corner is subtracted because the orbs have screen positions while the picture starts at its
  // own 0, 0.
  auto px = [&](const Ref<OrbNode>& a, const Ref<OrbNode>& c) {
    return menu->lines->get_pixels()->getPixel32(
        static_cast<int>((cx(a) + cx(c)) / 2 - b.x), static_cast<int>((cy(a) + cy(c)) / 2 - b.y));
  };
  // The root has its one starting point, which is all "up" asks for. "down" has none of the three
  // that "dd" needs, so that line is black.
  EXPECT_EQ(px(root, up), 0xFFFFFFFFu);
  EXPECT_EQ(px(down, orb("dd")), 0xFF000000u) << "dd needs 3 points in down";
}

TEST_F(SkillsMenuTest, BadTreesStopTheBuildAndLeaveNoOrbs) {
  // A skill may have at most two children, one branch up and one down, and here three depend on
  // the root.
  tree({{"root", "attack", "none"},
        {"a", "passive", "root"},
        {"b", "passive", "root"},
        {"c", "passive", "root"}});
  try {
    open(hero(5, 1));
    ADD_FAILURE() << "three children built";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), UI_SkillsMenu::THREE_CHILDREN);
  }
  // The build fails as a whole: neither the orbs made before the third child nor a lines picture
  // remain.
  EXPECT_TRUE(menu->orbs.empty());
  EXPECT_FALSE(menu->lines);

  // The root requires b, b requires a and a requires the root, so no skill is free to lead the
  // tree. The message must quote the root by name. The same menu is reused, which shows that a
  // failed build doesn't block the next one.
  tree({{"root", "attack", "b"}, {"a", "passive", "root"}, {"b", "passive", "a"}});
  try {
    menu->refresh(hero(5, 1));
    ADD_FAILURE() << "a cycle built";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("\"root\""), std::string::npos) << e.what();
  }
  EXPECT_TRUE(menu->orbs.empty());
}

// The count in brackets appears only while there are points to spend; at 0 the bare heading
// returns.
TEST_F(SkillsMenuTest, HeaderShowsUnspentPoints) {
  sixSkills();
  open(hero(5, 3));
  EXPECT_EQ(menu->txt_skill_points->text, "$MISC_SKILLS (3)");
  menu->refresh(hero(5, 0));
  EXPECT_EQ(menu->txt_skill_points->text, "$MISC_SKILLS");
}

TEST_F(SkillsMenuTest, SpellsStandInOneRowAndAnUnlearnedOneIsLocked) {
  // None of the spells depends on another, so they are laid out 45 pixels apart in list order and
  // not by level columns.
  tree({{"ward", "attack", "none", 1, 1, 1, "defense", "spell"},
        {"zap", "attack", "none", 1, 1, 3, "offense", "spell"},
        {"flare", "attack", "none", 1, 1, 2, "offense", "spell"}});
  auto c = hero(5, 1);
  open(c);
  // Indexes follow list order: ward 0, zap 1, flare 2.
  ASSERT_EQ(menu->orbs.size(), 3u);
  EXPECT_EQ(menu->orbs[0]->skill->name, "ward");
  EXPECT_EQ(menu->orbs[2]->skill->name, "flare");
  EXPECT_NEAR(orb("zap")->bounds.x - orb("ward")->bounds.x, 45, 1.0);
  EXPECT_NEAR(orb("flare")->bounds.x - orb("ward")->bounds.x, 90, 1.0);
  EXPECT_EQ(orb("zap")->bounds.y, orb("ward")->bounds.y);
  // The hero's level is high enough and a point is free, yet the orb is locked: for a spell, level
  // 0 itself is the lock.
  EXPECT_FALSE(orb("zap")->unlocked) << "level 0: not learned";
  const auto b = *menu->getTreeBounds();
  // Sampled halfway between the two orbs at the height of their centres, where the line of the row
  // runs. It is black because zap is locked.
  EXPECT_EQ(menu->lines->get_pixels()->getPixel32(
                static_cast<int>((cx(orb("ward")) + cx(orb("zap"))) / 2 - b.x),
                static_cast<int>(cy(orb("ward")) - b.y)),
            0xFF000000u);
}

TEST_F(SkillsMenuTest, ClicksSpendOnlyOnLearnableOrbs) {
  sixSkills();
  auto c = hero(20, 1);
  open(c);
  // The count so far is the baseline, so the checks below see only what the clicks cause.
  const int bonus = c->bonusUpdates;
  EXPECT_EQ(c->getSkillLevel("attack", "root"), 1) << "attacks start learned";
  menu->onClickOrb(orb("dd"));  // locked
  EXPECT_EQ(c->skill_points, 1);
  EXPECT_EQ(refreshes, 0);
  // The one point goes into the root, 1 to 2, which leaves none. The single refresh reported to
  // the owner also shows that the locked orb before it reported nothing.
  menu->onClickOrb(orb("root"));
  EXPECT_EQ(c->getSkillLevel("attack", "root"), 2);
  EXPECT_EQ(c->skill_points, 0);
  EXPECT_EQ(menu->txt_skill_points->text, "$MISC_SKILLS");
  EXPECT_EQ(refreshes, 1);
  EXPECT_TRUE(menu->btn_undo->visible);
  EXPECT_FALSE(menu->orbUnderMouse) << "the rebuild clears the hovered orb";
  menu->onClickOrb(orb("up"));  // no points
  EXPECT_EQ(c->getSkillLevel("passive", "up"), 0);
  // At the maximum nothing is spent even with points left.
  c->skill_points = 5;
  // Two is the maximum of "up". The level and points are set behind the menu's back, so the
  // refresh is needed for the orbs to take them in.
  c->setSkillLevel("passive", "up", 2);
  menu->refresh(c);
  menu->onClickOrb(orb("up"));
  EXPECT_EQ(c->skill_points, 5);
  // Neither the refused clicks nor the point in the root, a melee attack, touched the bonus stats.
  // Only a skill of type stat_boost does, as the click on "down" shows next.
  EXPECT_EQ(c->bonusUpdates, bonus);
  menu->onClickOrb(orb("down"));
  EXPECT_EQ(c->bonusUpdates, bonus + 1) << "a stat boost recomputes the bonus stats";
}

TEST_F(SkillsMenuTest, UndoReturnsToTheBackupEveryTime) {
  sixSkills();
  auto c = hero(20, 4);
  c->backupSkills();  // the hero is not in the party, so the start backs up nobody
  open(c);
  // An undo straight after the backup must not hand out points, and the button stays hidden
  // because there is nothing to take back.
  menu->undo();
  EXPECT_EQ(c->skill_points, 4) << "nothing spent, nothing given back";
  EXPECT_FALSE(menu->btn_undo->visible);
  // Each round spends two points, 4 to 2 with the root going from 1 to 3, and takes them back. The
  // second round shows that an undo leaves the backup intact for the next one.
  for (int round = 0; round < 2; ++round) {
    menu->onClickOrb(orb("root"));
    menu->onClickOrb(orb("root"));
    EXPECT_EQ(c->skill_points, 2);
    EXPECT_EQ(c->getSkillLevel("attack", "root"), 3);
    EXPECT_TRUE(menu->btn_undo->visible);
    menu->undo();
    EXPECT_EQ(c->skill_points, 4) << round;
    EXPECT_EQ(c->getSkillLevel("attack", "root"), 1) << round;
    EXPECT_FALSE(menu->btn_undo->visible);
  }
}

TEST_F(SkillsMenuTest, SelectionAndBoundsQueries) {
  sixSkills();
  auto c = hero(20, 2);
  open(c);
  // Viewing a skill selects its orb and tells the owner the skill and the points left, here "up"
  // and 2.
  menu->viewSkill("up");
  EXPECT_TRUE(orb("up")->btn->selected);
  EXPECT_EQ(triggers, (std::vector<std::string>{"view_skill_have_points up 2"}));
  // Clearing the hovered orb removes the highlight but keeps the name in lastSelected. The name
  // outlives the rebuild by refresh, so "selected" still finds the new orb of "up".
  menu->setOrbUnderMouse(nullptr);
  EXPECT_FALSE(orb("up")->btn->selected);
  EXPECT_EQ(menu->lastSelected, "up");
  menu->refresh(c);
  EXPECT_EQ(menu->getOrbBounds("selected"), orb("up")->bounds);
  menu->viewSkill("selected");
  EXPECT_EQ(menu->orbUnderMouse, orb("up"));
  // The second argument is either a position within the type's list or a skill name: "0" is the
  // first passive, "up", and "dd" is found by name. A position past the end gives no bounds.
  EXPECT_EQ(menu->getTypeOrbBounds("passive", "0"), orb("up")->bounds);
  EXPECT_EQ(menu->getTypeOrbBounds("passive", "dd"), orb("dd")->bounds);
  EXPECT_FALSE(menu->getTypeOrbBounds("attack", "9"));
  EXPECT_EQ(menu->getDescriptionBounds()->width, 600);
}

TEST_F(SkillsMenuTest, StatusAndDescriptionTexts) {
  sixSkills();
  auto c = hero(20, 0);
  // With no points to spend the status says so even before an orb is hovered, and the name field
  // stays hidden and empty.
  open(c);
  EXPECT_EQ(menu->txt_skill_status->text, "$UI_SKILLS_NO_POINTS");
  EXPECT_FALSE(menu->txt_skill_name->visible);
  EXPECT_EQ(menu->txt_skill_name->text, "");
  // At the maximum with no points: the missing points come first.
  c->setSkillLevel("passive", "up", 2);
  menu->refresh(c);
  menu->viewSkill("up");
  EXPECT_EQ(menu->txt_skill_status->text, "$UI_SKILLS_NO_POINTS");
  EXPECT_TRUE(menu->skill_desc_overlay_blue->visible);
  EXPECT_FALSE(menu->skill_desc_overlay_red->visible);
  EXPECT_EQ(menu->txt_skill_name->text, "$UP");
  // One point is enough to bring out the next message in line, that "up" already has its maximum
  // of two.
  c->skill_points = 1;
  menu->refresh(c);
  menu->viewSkill("up");
  EXPECT_EQ(menu->txt_skill_status->text, "$UI_SKILLS_MAX");
  // "down" asks for level 5 and one point in the root, both of which the hero has, so the free
  // point can go there.
  menu->viewSkill("down");
  EXPECT_EQ(menu->txt_skill_status->text, "$UI_SKILLS_CLICK_TO_UPGRADE");
  EXPECT_EQ(menu->txt_skill_boost->text, "$UI_DEFENDER_TRAIT");
  // "dd" needs three points in "down", so the text for several points is used; a need of a single
  // point has a text of its own, checked at the end.
  menu->viewSkill("dd");
  EXPECT_EQ(menu->getRequiresText(orb("dd")), "$UI_SKILLS_REQ_XPT");
  EXPECT_EQ(menu->txt_skill_status->text, "$UI_SKILLS_REQ_XPT");
  menu->setOrbUnderMouse(nullptr);
  // With a point free and no orb hovered, the status invites the player to point at one.
  EXPECT_EQ(menu->txt_skill_status->text, "$UI_SKILLS_MOUSE_OVER");
  // Too low a level for "up", which needs one point in the root.
  menu->refresh(hero(2, 1));
  EXPECT_FALSE(orb("up")->unlocked);
  EXPECT_EQ(menu->getRequiresText(orb("up")), "$UI_SKILLS_REQ_1PT");
}

TEST_F(SkillsMenuTest, AWrappedStatusSitsOverTheEquipButtonOnItsBacking) {
  sixSkills();
  open(hero(20, 1));
  auto& status = *menu->txt_skill_status;
  // The field is made to wrap and given a text that surely breaks, so the check on the line count
  // guards everything after it. The status is then placed again by hand, because the text was set
  // behind the menu's back.
  status.set_wordWrap(true);
  status.set_text("A status line long enough to need a second line in a field this narrow.");
  menu->updateTextSkillStatus();
  ASSERT_GE(status.textField->get_numLines(), 2);
  EXPECT_EQ(status.y, menu->btn_equip->y - 1);
  ASSERT_TRUE(menu->bkg_skill_status->visible);
  // The backing matches the tree region in width but the text in height and position, so it
  // follows the number of lines.
  EXPECT_EQ(menu->bkg_skill_status->get_width(), 600) << "as wide as the tree region";
  EXPECT_NEAR(menu->bkg_skill_status->get_height(), status.get_height(), 0.5);
  EXPECT_EQ(menu->bkg_skill_status->x, status.x);
  EXPECT_EQ(menu->bkg_skill_status->y, status.y);
  // One line again: no backing, and never over the points header.
  status.set_text("Short.");
  menu->updateTextSkillStatus();
  EXPECT_FALSE(menu->bkg_skill_status->visible);
  auto& points = *menu->txt_skill_points;
  // A single line may move up freely but has to stay below the lower edge of the header.
  EXPECT_GE(status.y, points.y + points.get_height());
}

TEST(SkillsMenuFont, AFontIdResolvesToItsFamilyOrIsTracedOnce) {
  std::vector<std::string> traced;
  // The hook replaces the normal trace output and collects each message as text. It refers to the
  // local list, so it must be removed before this test returns.
  vellum::core::Trace::set([&](const vellum::core::Dynamic& v, const vellum::core::Trace::PosInfos*) {
    traced.push_back(v.toString());
  });
  // The trace is once per id and process: a new id on every run, so a repeated run traces too.
  static int run = 0;
  const std::string unknown = "Nofont" + std::to_string(++run) + "_12pt_st";
  // The size and style suffix is cut off, and what remains is accepted only if it is a known font
  // family.
  EXPECT_EQ(UI_SkillsMenu::measuringFont("Kite Sans_12pt_st"), std::optional<std::string>("Kite Sans"));
  EXPECT_EQ(UI_SkillsMenu::measuringFont(unknown), std::nullopt);
  EXPECT_EQ(UI_SkillsMenu::measuringFont(unknown), std::nullopt);
  // The hook is taken out before the assert below, which can leave the test early; otherwise a
  // later trace would write to a list that no longer exists.
  vellum::core::Trace::set(nullptr);
  ASSERT_EQ(traced.size(), 1u);
  EXPECT_NE(traced[0].find("\"" + unknown + "\""), std::string::npos) << traced[0];
}

TEST_F(SkillsMenuTest, UnlearnedSpellOfTheProtectedHeroIsUnknown) {
  auto hero_ = PartyData::getCharacterClass("mcguffin");
  // The menu tells attacks from passives by this field, so it is set on the fixture's spells
  // before the menu reads them.
  for (const auto& s : *hero_->skillTree->attacks) s->skillClass = "attack";
  auto c = make<Character>("mcguffin", "m", "M", 0.0, 3, nullptr, true);
  // Level 0 marks the spell as not learned. The menu then hides its name and description, while
  // the line that says it is a spell is still shown.
  c->setSkillLevel("attack", "zap", 0);
  open(c);
  menu->viewSkill("zap");
  EXPECT_EQ(menu->txt_skill_name->text, "$MISC_UNKNOWN");
  EXPECT_EQ(menu->txt_skill_boost->text, "$MISC_SPELL");
  EXPECT_EQ(menu->txt_skill_desc_col1->text, "");
  EXPECT_EQ(menu->txt_skill_status->text, "$UI_SKILLS_NO_LEARN_SPELL");
}

using Rows = std::vector<std::pair<std::string, std::string>>;
// Turns plain string pairs into the list type the menu reads. Order and repeated keys are kept,
// and the tests below rely on both.
UI_SkillsMenu::DescList rows(const Rows& r) {
  UI_SkillsMenu::DescList out;
  for (const auto& [a, b] : r) out.push_back(make<StructStringStringPair>(a, b));
  return out;
}

TEST_F(SkillsMenuTest, AttackColumnsMarkTheNextLevelsGains) {
  sixSkills();
  open(hero(20, 0));
  auto& lm = static_cast<ListMenu&>(*menu);
  // With a maximum of 3, level 1 is compared with level 2, whose values below supply the gains.
  auto root = orb("root")->skill;  // max level 3
  // The lists mix plain rows, rows that need special treatment and helper rows. The raw_ entries
  // never get a line of their own; the splash line, for instance, is put together from its two raw
  // values and not from the "x".
  lm.levels[1] = rows({{"dmg", "10"}, {"splash", "x"}, {"cooldown", "1.256"}, {"# hits", "2"},
                       {"flavor_fire", "20"}, {"special", "pierce"}, {"BIG BONUS", "yes"},
                       {"special", "knock back"}, {"raw_hits", "2"}, {"raw_splash_num", "4"},
                       {"raw_splash_radius", "1.5"}, {"hp", "oops"}});
  lm.levels[2] = rows({{"dmg", "12.34"}, {"splash", "x"}, {"cooldown", "2"}, {"# hits", "3"},
                       {"flavor_fire", "25"}, {"special", ""}, {"BIG BONUS", "yes"},
                       {"special", ""}, {"raw_hits", "3"}, {"raw_splash_num", "5"},
                       {"raw_splash_radius", "1.5"}, {"hp", "12"}});
  auto info = menu->getAttackDescriptionText(root, 1);
  // Both special entries are collected into one line that comes first, wherever they stood in the
  // list. The other rows keep their order, with the labels put in capitalised form.
  EXPECT_EQ(info.col1,
            "Special:\nDmg:\nSplash:\nCooldown:\n# Hits:\n*Fire:\nBig Bonus:\nHp:\n");
  // An @ pair encloses a gain. Damage goes from 10 to 12.34, shown as +2.3, splash from 4 to 5 and
  // hits from 2 to 3. The cooldown is rounded to 1.26 and, like the fire percentage, carries no
  // mark. "oops" isn't a number, so it is printed as it is and not compared.
  EXPECT_EQ(info.col2,
            "Pierce, Knock Back\n10@ +2.3@\n4@+1@ dmg, 1.5 tiles\n1.26 sec\n2@ +1@\n20%\nyes\noops\n");
  EXPECT_EQ(info.damage, 10);
  EXPECT_EQ(info.col2.find("nan"), std::string::npos);
  // At the maximum nothing is marked.
  lm.levels[3] = lm.levels[2];
  info = menu->getAttackDescriptionText(root, 3);
  EXPECT_EQ(info.col2.find('@'), std::string::npos) << info.col2;
  EXPECT_NE(info.col2.find("\n5 dmg, 1.5 tiles\n"), std::string::npos) << info.col2;
  EXPECT_NE(info.col2.find("2 sec"), std::string::npos);
  // Spell placeholders without a spell read 0 and give no effect text.
  lm.levels[1] = rows({{"x", "1"}, {"effect", ""}, {"dmg", "3"}});
  // Neither the "x" row nor the empty effect takes up a line; the damage row is all that is left.
  info = menu->getAttackDescriptionText(root, 1);
  EXPECT_EQ(info.spell_effect, "");
  EXPECT_EQ(info.col1, "Dmg:\n");
}

// The box holds every line it shows: the note under the lines above it, inside the layout's
// box; a table too long for it grows the box upward, its bottom kept; a short one gets the
// layout's box back.
TEST_F(SkillsMenuTest, TheDescriptionBoxHoldsEveryLineItShows) {
  sixSkills();
  // The stat boost's note, long enough to wrap.
  hub->LOCALE_DATA = make<LexiconEx>();
  hub->LOCALE_DATA->init("en-US", nullptr, true, true);
  (*hub->LOCALE_DATA->indexData->at("ui"))["$STAT_DESC_ATTACK"] =
      "Damage dealt by each hit, before the foe's armour takes its share of it away.";
  open(hero(20, 0));
  auto& lm = static_cast<ListMenu&>(*menu);
  // Level 0 is included because passives start unlearned, and the levels above because each view
  // also compares with the next one.
  for (int32_t level = 0; level <= 3; ++level)
    lm.levels[level] = rows({{"target", "a"}, {"dmg", "1"}, {"# hits", "2"}, {"cooldown", "1"},
                             {"dmg", "2"}, {"dmg", "3"}, {"dmg", "4"}, {"dmg", "5"}, {"dmg", "6"}});
  const auto& panel = menu->skill_desc_panel;
  // The letters begin a gutter's width inside the field, so the visible top lies a little below
  // the field's own y. The bottom is measured from the text's height and not the field's, which
  // may be larger.
  auto top = [](const Ref<kite::addons::ui::KtUIText>& t) {
    return t->y + vellum::text::TextLayout::GUTTER;
  };
  auto bottom = [&](const Ref<kite::addons::ui::KtUIText>& t) {
    return top(t) + t->textField->get_textHeight();
  };
  // An empty field counts as inside, since it draws nothing wherever it stands.
  auto inside = [&](const Ref<kite::addons::ui::KtUIText>& t) {
    return t->text.empty() ||
           (top(t) >= panel->y && bottom(t) <= panel->y + panel->get_height());
  };
  std::vector<double> tops;
  // The short note is shown before and after the long table. The third view has to return to the
  // first one's height, so a box that only ever grew would fail.
  for (const std::string name : {"down", "root", "down"}) {
    SCOPED_TRACE(name);
    menu->viewSkill(name);
    const bool table = name == "root";
    ASSERT_TRUE(panel->visible);
    EXPECT_DOUBLE_EQ(panel->y + panel->get_height(), 590) << "the bottom stays";
    // 470 is the top edge in the layout, and the box may rise above it but not shrink below it.
    EXPECT_LE(panel->y, 470);
    tops.push_back(panel->y);
    // Both overlays have to follow the box whichever of them is showing, or the tint would not
    // cover the part that was added.
    for (const auto& overlay : {menu->skill_desc_overlay_blue, menu->skill_desc_overlay_red}) {
      EXPECT_DOUBLE_EQ(overlay->y, panel->y);
      EXPECT_DOUBLE_EQ(overlay->get_height(), panel->get_height());
    }
    for (const auto& t : {menu->txt_skill_name, menu->txt_skill_boost, menu->txt_skill_desc_col1,
                          menu->txt_skill_desc_col2, menu->txt_skill_desc_single_col,
                          menu->txt_skill_desc_footer})
      EXPECT_TRUE(inside(t)) << t->name.value_or("") << " " << top(t) << ".." << bottom(t);
    const auto& footer = menu->txt_skill_desc_footer;
    EXPECT_EQ(footer->text.empty(), table) << "the stat boost's note, none for a bare attack";
    if (!table) {
      // The note starts where the text above it ends, with one pixel allowed for rounding.
      EXPECT_GE(footer->y, bottom(menu->txt_skill_desc_single_col) - 1);
    }
  }
  EXPECT_LT(tops[1], tops[0]) << "the table grows the box further than the wrapped note";
  EXPECT_DOUBLE_EQ(tops[2], tops[0]) << "and the note alone takes the box back";
  menu->viewSkill("root");
  // Guards the checks above: with five lines or fewer the table might fit the layout's box, and
  // nothing would have to grow.
  EXPECT_GT(menu->txt_skill_desc_col1->textField->get_numLines(), 5)
      << menu->txt_skill_desc_col1->text;
  // A table longer than the screen is tall grows the box up to the screen's top, no further.
  Rows many{{"target", "a"}};
  // Sixty more rows can't fit between the screen's top and 590, so the growth must stop at 0 and
  // the name must still be on the screen.
  for (int i = 0; i < 60; ++i) many.push_back({"dmg", std::to_string(i)});
  for (int32_t level = 0; level <= 3; ++level) lm.levels[level] = rows(many);
  menu->viewSkill("root");
  EXPECT_DOUBLE_EQ(panel->y, 0) << "the box's top at the screen's";
  EXPECT_DOUBLE_EQ(panel->y + panel->get_height(), 590) << "the bottom stays";
  EXPECT_GE(menu->txt_skill_name->y, 0);
}

TEST_F(SkillsMenuTest, PointerOverAnOrbDescribesItAndAClickSpends) {
  sixSkills();
  auto c = hero(20, 1);
  open(c);
  auto root = orb("root");
  // Moving the pointer is enough to select the orb and update the status; no call to viewSkill is
  // involved.
  pointer.moveTo(cx(root), cy(root));
  EXPECT_EQ(menu->orbUnderMouse, root);
  EXPECT_TRUE(root->btn->selected);
  EXPECT_EQ(menu->txt_skill_status->text, "$UI_SKILLS_CLICK_TO_UPGRADE");
  pointer.press();
  pointer.release();
  EXPECT_EQ(c->getSkillLevel("attack", "root"), 2);
  EXPECT_EQ(c->skill_points, 0);
  // Hidden, hovering still follows the pointer but a click spends nothing.
  menu->set_visible(false);
  c->skill_points = 1;
  pointer.moveTo(1, 1);
  EXPECT_FALSE(menu->orbUnderMouse);
  pointer.moveTo(cx(orb("root")), cy(orb("root")));
  EXPECT_EQ(menu->orbUnderMouse, orb("root"));
  pointer.press();
  EXPECT_EQ(c->skill_points, 1);
}

TEST(SkillOrbLooks, FramesByKindAndLock) {
  // Column 0 locked, 1 open; rows attack-offense, attack, passive-offense, passive.
  struct Case {
    bool locked, technique, offense;
    int frame;
  };
  // Each kind has a pair of frames, the locked one first: frame = 2 × row + (open ? 1 : 0). An
  // open offense passive is in row 2, which gives 2 × 2 + 1 = 5.
  for (auto k : std::vector<Case>{{false, false, false, 7}, {true, false, false, 6},
                                  {false, true, true, 1}, {true, true, true, 0},
                                  {false, true, false, 3}, {false, false, true, 5}})
    EXPECT_EQ(UI_SkillOrb::orbFrame(k.locked, k.technique, k.offense), k.frame) << k.frame;
  // The icon's name is the skill's in lower case with the space turned into an underscore.
  EXPECT_EQ(UI_SkillOrb::iconName("Big Hit"), "big_hit");
}

TEST_F(SkillsMenuTest, OrbSizesLevelAndSelection) {
  auto o = make<UI_SkillOrb>();
  // These are half the frame sizes of 86, 36 and 90 pixels that the picture tests below use for
  // the orb, the point box and the outline.
  EXPECT_EQ(UI_SkillOrb::side(UI_SkillOrb::ORB_SIDE), 43);
  EXPECT_EQ(UI_SkillOrb::side(UI_SkillOrb::BOX_SIDE), 18);
  EXPECT_EQ(UI_SkillOrb::side(UI_SkillOrb::OUTLINE_SIDE), 45);
  EXPECT_EQ(o->get_width(), 43);
  EXPECT_EQ(o->textBack->get_width(), 18);
  EXPECT_EQ(o->level, 1);
  EXPECT_EQ(o->text->text, "1");
  EXPECT_FALSE(o->selecter->visible);
  // Level 0 leaves the number empty, while the lock hides the number's widget altogether.
  o->set_level(0);
  EXPECT_EQ(o->text->text, "");
  o->set_isLocked(true);
  EXPECT_FALSE(o->text->visible);
  o->set_selected(true);
  EXPECT_TRUE(o->selecter->visible);
  // An id that climbs out of the icon folder is refused and leaves the path empty instead of
  // raising an error.
  o->set_skillIcon("../../x");
  EXPECT_TRUE(o->iconPath.empty()) << "no icon for a refused or missing id";
  o->destroy();
}

}  // namespace
}  // namespace com::corvanta::vexil

namespace com::corvanta::vexil {
namespace {

// Sheets drawn here: discs of one colour per orb frame, a square point box, a ring outline.
Ref<vellum::display::BitmapData> discs(int32_t side, int32_t cols, int32_t rows,
                                       const std::vector<uint32_t>& colours, bool ring) {
  // One sheet with the frames in a grid, transparent wherever nothing is drawn. Frame f stands at
  // column f % cols and row f / cols.
  auto b = make<vellum::display::BitmapData>(side * cols, side * rows, true, 0u);
  const double r = side / 2.0;
  for (int32_t f = 0; f < cols * rows; ++f)
    for (int32_t y = 0; y < side; ++y)
      for (int32_t x = 0; x < side; ++x) {
        // The distance is taken from the pixel's middle, and one pixel is left clear at the rim.
        // With side 90 the radius is 45, so a ring keeps the distances from 39 to 44. If there are
        // fewer colours than frames, they repeat.
        const double d = std::hypot(x + 0.5 - r, y + 0.5 - r);
        if (d > r - 1 || (ring && d < r - 6)) continue;
        b->setPixel32((f % cols) * side + x, (f / cols) * side + y, colours[f % colours.size()]);
      }
  return b;
}

class SkillsMenuPictureTest : public SkillsMenuTest {
 protected:
  // The pictures go into the asset library before a test opens the menu, so that the orbs find
  // them when they are built.
  void SetUp() override {
    SkillsMenuTest::SetUp();
    auto image = [&](const std::string& id, const Ref<vellum::display::BitmapData>& b) {
      library->entries[id] = {"IMAGE", b->encode(b->rect()), ""};
    };
    // Eight frames in pairs, dark for locked and bright for open, in the same order as the frame
    // numbers of orbFrame. A wrong frame therefore changes the colour in the golden picture.
    image("assets/gfx/_hd/ui/doodads/orbs.png",
          discs(86, 8, 1,
                {0xFF602020u, 0xFFE04040u, 0xFF604020u, 0xFFE0A040u, 0xFF206020u, 0xFF40E040u,
                 0xFF202060u, 0xFF4040E0u},
                false));
    auto box = make<vellum::display::BitmapData>(72, 36, true, 0xFF303030u);
    box->fillRect(vellum::geom::Rectangle(36, 0, 36, 36), 0xFF808080u);
    image("assets/gfx/_hd/ui/doodads/point_box.png", box);
    image("assets/gfx/_hd/ui/doodads/skill_orb_outline.png",
          discs(90, 2, 1, {0xFFFFFF00u, 0xFF00FFFFu}, true));
    // A grey screen, so the black lines to locked orbs show.
    auto back = make<KtUISprite>(0.0, 0.0);
    back->makeGraphic(800, 600, 0xFF707070u);
    // Added before any menu, so it lies behind everything the menu draws.
    pointer.screen->add(back);
  }
  Ref<vellum::display::BitmapData> shot() {
    // The mouse pointer is hidden so it can't appear in the picture, and one step lets pending
    // changes reach the display before the whole stage is drawn into the bitmap.
    kite::KtG::mouse->set_visible(false);
    pointer.step();
    auto s = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
    s->draw(*vellum::Lib::get_current());
    return s;
  }
};

TEST_F(SkillsMenuPictureTest, TreeWithBranchesALockedOrbAndAHoveredOne) {
  sixSkills();
  open(hero(20, 2));
  // The hovered orb shows the outline and fills the description box, so both are part of the
  // picture. "uu", "ud" and "dd" are locked here, as their parents have no points.
  pointer.moveTo(cx(orb("down")), cy(orb("down")));
  EXPECT_TRUE(orb("down")->btn->selected);
  EXPECT_EQ(orb("down")->btn->btn->numFrames, 8);
  EXPECT_TRUE(matchesGolden(*shot(), "tests/data/ui_skills_tree.png"));
}

TEST_F(SkillsMenuPictureTest, RowOfThreeSpells) {
  tree({{"ward", "attack", "none", 1, 1, 1, "defense", "spell"},
        {"zap", "attack", "none", 1, 1, 3, "offense", "spell"},
        {"flare", "attack", "none", 1, 1, 2, "offense", "spell"}});
  auto c = hero(5, 1);
  // Two learned spells and one that isn't, so a single picture holds both looks of an orb and both
  // colours of line.
  c->setSkillLevel("attack", "ward", 1);
  c->setSkillLevel("attack", "zap", 1);
  c->setSkillLevel("attack", "flare", 0);
  open(c);
  EXPECT_TRUE(matchesGolden(*shot(), "tests/data/ui_skills_spells.png"));
}

// The party screen's layout gives its skills group every widget the menu takes (the screen
// starts the menu itself), and the tree stands centred in the layout's region.
class PartyScreenSkillsTest : public testing::GemFixture {
 protected:
  // A knight with two points over a three-passive tree.
  Ref<Character> knightWithTree() {
    auto t = make<SkillTree>();
    for (const char* name : {"root", "left", "right"}) {
      // The index is the list's size before the skill is added, which numbers the three 0, 1 and
      // 2.
      auto k = skill(name, static_cast<int32_t>(t->passives->size()), {{"type", "stat_boost"}},
                     {Pairs{{"amount", "1"}}});
      k->skillClass = "passive";
      // "left" and "right" both hang on the root, which starts without a point as passives do, so
      // these two are locked until one is spent.
      k->reqSkill = std::string(name) == "root" ? "none" : "root";
      k->reqLvl = 1;
      k->reqSkillLvl = 1;
      k->posture = "defense";
      k->locFlag = std::string("$") + name;
      t->passives->push_back(k);
    }
    PartyData::getCharacterClass("knight")->skillTree = t;
    auto hero = member("knight", "k", 5);
    hero->skill_points = 2;
    return hero;
  }
};

using PartyScreenSkillsSizeTest = testing::AtWindowSize<PartyScreenSkillsTest>;

// On the party screen's own layout, at every window size (its box and its letters both scale
// with the height): the description box holds every line it shows of a trait whose note wraps.
TEST_P(PartyScreenSkillsSizeTest, TheDescriptionBoxHoldsEveryLineItShows) {
  // Confirms that the window really has the size of this run; otherwise every size would test the
  // same layout.
  ASSERT_EQ(kite::KtG::height, stageHeight);
  (*hub->LOCALE_DATA->indexData->at("ui"))["$STAT_DESC_ATTACK"] =
      "Damage dealt by each hit, before the foe's armour takes its share of it away.";
  auto hero = knightWithTree();
  for (const auto& k : *PartyData::getCharacterClass("knight")->skillTree->passives)
    ArrayStringPair::push(k->skillInfo, "stat", "attack");
  auto screen = openParty();
  ASSERT_TRUE(screen->_skillsMenu);
  auto& menu = *screen->_skillsMenu;
  menu.refresh(hero);
  const auto& panel = menu.skill_desc_panel;
  ASSERT_TRUE(panel);
  // The root can be learned while "left" is locked, so the box is checked with the texts of both
  // states.
  for (const std::string name : {"root", "left"}) {
    SCOPED_TRACE(name);
    menu.viewSkill(name);
    ASSERT_TRUE(panel->visible);
    int32_t shown = 0;
    for (const auto& t : {menu.txt_skill_name, menu.txt_skill_boost, menu.txt_skill_desc_col1,
                          menu.txt_skill_desc_col2, menu.txt_skill_desc_single_col,
                          menu.txt_skill_desc_footer}) {
      // The layout need not supply every field, and a field that shows nothing has no lines to
      // hold, so these are skipped and not counted.
      if (!t || !t->visible || t->text.empty()) continue;
      ++shown;
      SCOPED_TRACE(t->name.value_or("") + ": " + t->text);
      const double top = t->y + vellum::text::TextLayout::GUTTER;
      EXPECT_GE(top, panel->y);
      EXPECT_LE(top + t->textField->get_textHeight(), panel->y + panel->get_height());
    }
    // Guards the loop, which would pass with no text shown at all. At least two fields must have
    // been measured.
    EXPECT_GE(shown, 2);
  }
  menu.destroy();
}

// Runs the test once for each entry in the list of window sizes and names each run after its size.
INSTANTIATE_TEST_SUITE_P(WindowSizes, PartyScreenSkillsSizeTest,
                         ::testing::ValuesIn(testing::WINDOW_SIZES), testing::windowSizeName);

TEST_F(PartyScreenSkillsTest, ThePartyLayoutsSkillsGroupHoldsTheMenusWidgets) {
  auto hero = knightWithTree();
  auto screen = openParty();
  ASSERT_TRUE(screen->_skillsMenu) << "the layout asked the screen for its skills group";
  auto& menu = *screen->_skillsMenu;
  ASSERT_TRUE(menu.txt_skill_points) << "started by the screen";
  menu.refresh(hero);
  ASSERT_EQ(menu.orbs.size(), 3u);
  auto region = menu.getAsset("skill_tree_region");
  ASSERT_TRUE(region);
  const auto b = *menu.getTreeBounds();
  // Here the region comes from the layout, so the expected middle is computed from the region and
  // not from fixed numbers.
  EXPECT_NEAR(b.x + b.width / 2, region->x + region->get_width() / 2, 1.0);
  EXPECT_NEAR(b.y + b.height / 2, region->y + region->get_height() / 2, 2.0);
  EXPECT_FALSE(menu.btn_undo->visible) << "nothing spent yet";
  EXPECT_EQ(menu.btn_equip, nullptr) << "the screen's own equip button stands outside the group";

  // A point spent, then the undo button clicked: the screen's "skill_undo" gives it back.
  hero->backupSkills();
  menu.onClickOrb(menu.orbs.front());
  EXPECT_EQ(hero->skill_points, 1);
  ASSERT_TRUE(menu.btn_undo->visible);
  // A real click in the middle of the button, not a call to undo: the event has to travel from the
  // button through the screen to the menu.
  pointer.click(menu.btn_undo->x + menu.btn_undo->width / 2,
                menu.btn_undo->y + menu.btn_undo->height / 2);
  EXPECT_EQ(hero->skill_points, 2);
  EXPECT_EQ(hero->getSkillLevel("passive", "root"), 0);
  EXPECT_FALSE(menu.btn_undo->visible);
  menu.destroy();
}

TEST_F(PartyScreenSkillsTest, TheKeyboardCursorPressingUndoGivesThePointBack) {
  auto hero = knightWithTree();
  auto screen = openParty();
  ASSERT_TRUE(screen->_skillsMenu && screen->cursor);
  auto& menu = *screen->_skillsMenu;
  menu.refresh(hero);
  // Taken before the point is spent, as in the test above; the undo gives back exactly what was
  // spent since.
  hero->backupSkills();
  menu.onClickOrb(menu.orbs.front());
  ASSERT_EQ(hero->skill_points, 1);
  ASSERT_TRUE(menu.btn_undo->visible);
  auto cursor = screen->cursor;
  using kite::input::keyboard::KtKey;
  // Makes ENTER one of the keys that the cursor turns into a click on the widget it stands on.
  cursor->keysClick->push_back(make<kite::addons::ui::KtMultiKey>(KtKey::ENTER));
  // The jump fails if the button isn't among the cursor's widgets. It is then added by hand, and
  // the second jump has to succeed or the key press would go elsewhere.
  if (!cursor->jumpTo(menu.btn_undo)) {
    cursor->addWidget(menu.btn_undo);
    ASSERT_TRUE(cursor->jumpTo(menu.btn_undo));
  }
  pointer.press(KtKey::ENTER);
  EXPECT_EQ(hero->skill_points, 2) << "the click reached the screen's \"skill_undo\"";
  EXPECT_EQ(hero->getSkillLevel("passive", "root"), 0);
  EXPECT_FALSE(menu.btn_undo->visible);
  menu.destroy();
}

}  // namespace
}  // namespace com::corvanta::vexil
