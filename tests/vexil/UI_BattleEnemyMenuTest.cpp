// The selected enemy's panel over the sample battle: what it shows of an enemy, its stat rows
// and their grid, and the battle screen's input paths to it and to the wave bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "GoldenImage.h"
#include "kite/addons/ui/IKtUIState.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUIRegion.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/KtUITooltip.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "kite/addons/ui/TooltipData.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/editors/EntitySprite.h"
#include "kite/input/keyboard/KtKey.h"
#include "vellum/Lib.h"
#include "vellum/display/BitmapData.h"
#include "vellum/geom/Matrix.h"
#include "vexil/BattleScreenFixture.h"
#include "vexil/battle/BattleField.h"
#include "vexil/battle/EnemyWave.h"
#include "vexil/creatures/EnemyAttack.h"
#include "vexil/creatures/EnemyAttackStats.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/creatures/EnemyStats.h"
#include "vexil/creatures/EnemyTexts.h"
#include "vexil/effects/Effect.h"
#include "vexil/effects/Factory_Effect.h"
#include "vexil/effects/StatusIcons.h"
#include "vexil/hud/UI_BattleEnemyMenu.h"
#include "vexil/hud/UI_EnemyWaveBar.h"
#include "vexil/spells/StatusEffect.h"
#include "vexil/ui/UI_StatTextIcon.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;
using Row = UI_BattleEnemyMenu::Row;

// Opens the sample battle afresh for each test and keeps the screen and its enemy panel at hand.
// The helpers make a plain enemy, read a text off the panel by asset name, and split stat rows
// into names and numbers, so a test can check both the built rows and what the panel shows.
class UI_BattleEnemyMenuTest : public test::BattleScreenFixture {
 protected:
  void SetUp() override {
    BattleScreenFixture::SetUp();
    // The status icons are effects; the game makes this factory at start-up.
    if (!hub->factory_effect) hub->factory_effect = make<Factory_Effect>(hub.get());
    // The factory has to be in place before this, since tests put status effects on enemies and
    // the panel makes icons for them. A fatal assertion in SetUp keeps the test body from running,
    // so tests can use `panel` without checking it again.
    s = openBattle();
    panel = s->_battleEnemyMenu;
    ASSERT_TRUE(panel);
  }
  // A sample rat of the level with plain stats: walking, no armour, no regeneration.
  Ref<EnemySprite> rat(int32_t level = 1) {
    auto e = s->_model->spawnEnemyManually("mire_rat", level, "a");
    EXPECT_TRUE(e && e->stats);
    // Both the absolute and the multiplied parts are zeroed, so an armour or regeneration value
    // counts in a test only when that test sets it.
    e->stats->armor_abs = e->stats->armor_mult = 0;
    e->stats->regen_abs = e->stats->regen_mult = 0;
    e->isStationary = true;
    return e;
  }
  std::string text(const std::string& name) {
    auto t = cast<kite::addons::ui::KtUIText>(panel->getAsset(name));
    return t ? t->text : "<none>";
  }
  // Keeps the order of the rows, so the position of a name found here is also the index of its
  // row.
  static std::vector<std::string> stats(const std::vector<Row>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.stat);
    return out;
  }
  // Throws if the row holds a string, as the phasing row does; such rows are read with
  // `std::get<std::string>`.
  static double number(const Row& r) { return std::get<double>(r.value); }
  Ref<test::CountingBattle> s;
  Ref<UI_BattleEnemyMenu> panel;
};

TEST_F(UI_BattleEnemyMenuTest, TheGridTableCoversOneToEightRows) {
  // Entry n - 1 is the grid for n rows. Up to two rows stay in one column; from three on there are
  // two columns, and the cells always suffice: 5 rows give 2 x 3 = 6 cells.
  const UI_BattleEnemyMenu::Grid want[] = {{1, 1}, {1, 2}, {2, 2}, {2, 2},
                                           {2, 3}, {2, 3}, {2, 4}, {2, 4}};
  for (size_t n = 1; n <= 8; ++n) {
    const auto g = UI_BattleEnemyMenu::gridFor(n);
    EXPECT_EQ(g.numCols, want[n - 1].numCols) << n;
    EXPECT_EQ(g.perCol, want[n - 1].perCol) << n;
  }
  // The ninth row opens a third column: 3 x 4 = 12 cells, enough for the panel's 11 row widgets
  // too.
  EXPECT_EQ(UI_BattleEnemyMenu::gridFor(9).numCols, 3);
  EXPECT_EQ(UI_BattleEnemyMenu::gridFor(9).perCol, 4);
}

TEST_F(UI_BattleEnemyMenuTest, ShowingAnEnemyFillsThePanelAndNoneKeepsIt) {
  auto e = rat(12);
  // The parts are split at the bar: the first becomes the title, the second the text, and the
  // third must appear nowhere.
  e->flavorText = "Teeth|Bog|Rest";
  EXPECT_FALSE(panel->xml) << "completed by the HUD's post_load";
  s->onSelectEnemy(e);
  EXPECT_DOUBLE_EQ(panel->getAsset("enemy_title")->y, panel->getAsset("region_enemy_info")->y + 8);
  EXPECT_TRUE(panel->visible);
  EXPECT_TRUE(panel->active);
  EXPECT_EQ(panel->currentEnemy, e);
  EXPECT_EQ(text("enemy_level"), "Level 12");
  // The expected title goes through the same text lookup as the panel's, so the check does not
  // depend on the wording in the data.
  EXPECT_EQ(text("enemy_title"), UU::sysTxt(e->flavorName.value_or(""), "", true));
  EXPECT_EQ(text("enemy_flavor_title"), "Teeth");
  EXPECT_EQ(text("enemy_flavor_text"), "Bog") << "later parts are not shown";
  ASSERT_TRUE(panel->iconSprite);
  // Held past the next selection, so the old icon's destroyed flag can still be read once the
  // panel has replaced it.
  auto firstIcon = panel->iconSprite;
  ASSERT_TRUE(panel->statTextIcons);
  // All 11 row widgets exist whatever the number of rows this enemy has; unused ones are hidden,
  // not removed.
  EXPECT_EQ(panel->statTextIcons->size(), 11u);
  for (int32_t i = 0; i < 11; ++i)
    EXPECT_TRUE(panel->getAsset("enemy_stat_" + std::to_string(i))) << i;

  s->onSelectEnemy(nullptr);
  EXPECT_FALSE(panel->visible);
  EXPECT_FALSE(panel->active);
  EXPECT_FALSE(panel->getAsset("selected_panel")->visible);
  EXPECT_EQ(text("enemy_level"), "Level 12") << "the contents stay";
  EXPECT_EQ(panel->iconSprite, firstIcon);

  auto pool = panel->statTextIcons;
  auto other = rat(3);
  // With no bar the whole string is the title. The text must then be emptied, or "Bog" from the
  // first rat would stay under the second one's title.
  other->flavorText = "Whole";
  s->onSelectEnemy(other);
  EXPECT_NE(panel->iconSprite, firstIcon) << "a new icon";
  EXPECT_TRUE(firstIcon->get_destroyed()) << "the old one destroyed, never two";
  EXPECT_EQ(panel->statTextIcons, pool) << "the rows are made once";
  EXPECT_EQ(text("enemy_flavor_title"), "Whole");
  EXPECT_EQ(text("enemy_flavor_text"), "");
}

TEST_F(UI_BattleEnemyMenuTest, AnExaltedEnemyShowsItsShapesFrameAndABarrier) {
  auto e = rat();
  e->isExalted = true;
  e->exaltShape = 3;
  e->mcguffinExaltLevel = 2;
  // Armour that would otherwise count as armour; on an exalted enemy the rows must carry a barrier
  // and no armour row.
  e->stats->armor_abs = 4;
  s->onSelectEnemy(e);
  ASSERT_TRUE(panel->iconSprite && panel->iconSprite->animation);
  // Selecting the enemy may already have set the frame. Putting it back to 0 makes `showHealth`
  // set it by itself: shape 3 is frame index 2, one less than the shape.
  panel->iconSprite->animation->set_frameIndex(0);
  panel->showHealth(e);
  EXPECT_EQ(panel->iconSprite->animation->frameIndex, 2) << "after showHealth";
  const auto rows = UI_BattleEnemyMenu::buildRows(*e);
  auto names = stats(rows);
  EXPECT_EQ(std::count(names.begin(), names.end(), "armor_abs"), 0);
  auto it = std::find(names.begin(), names.end(), "barrier");
  ASSERT_NE(it, names.end());
  EXPECT_DOUBLE_EQ(number(rows[static_cast<size_t>(it - names.begin())]), 5 - 2);
}

TEST_F(UI_BattleEnemyMenuTest, TheRowsFollowTheEnemysData) {
  auto e = rat();
  // A reference to the enemy's own list, so each change below is seen by the next `buildRows`
  // without selecting the enemy again.
  auto& attacks = *e->getAttacksUnsafe();
  ASSERT_GE(attacks.size(), 2u);
  // Levels all attacks to harmless melee ones, so only what a test sets next can show. The commas
  // keep the assignments in one loop body.
  for (const auto& a : attacks) a->isSpell = a->isHelp = false, a->type = "melee", a->damage = 0;
  attacks[0]->damage = 1.0;
  // 12.4 x a damage of 1.0 is 12.4, shown as 12.
  e->stats->attack = 12.4;
  e->stats->walk_speed = 2;
  auto rows = UI_BattleEnemyMenu::buildRows(*e);
  ASSERT_GE(rows.size(), 3u);
  // Only the leading three names and their order are fixed here; later rows are free to vary. The
  // size check above keeps `resize` from padding with empty names.
  auto first = stats(rows);
  first.resize(3);
  EXPECT_EQ(first, (std::vector<std::string>{"walk_speed", "attack_enemy", "range"}));
  EXPECT_DOUBLE_EQ(number(rows[1]), 12);

  attacks[0]->damage = 0.5;
  e->stats->attack = 5;
  EXPECT_DOUBLE_EQ(number(UI_BattleEnemyMenu::buildRows(*e)[1]), 3) << "2.5 rounds up";

  // The value is a string of two numbers, the off time before the on time: 2 and 4 give "2,4".
  e->doesPhase = true;
  e->phaseOffMax = 2;
  e->phaseOnMax = 4;
  rows = UI_BattleEnemyMenu::buildRows(*e);
  auto names = stats(rows);
  auto phase = std::find(names.begin(), names.end(), "phasing");
  ASSERT_NE(phase, names.end());
  EXPECT_EQ(std::get<std::string>(rows[static_cast<size_t>(phase - names.begin())].value), "2,4");
  e->doesPhase = false;

  // Two counter attacks: two thorns rows and no spell row.
  for (const auto& a : attacks) a->type = "counter_melee", a->damage = 0.5;
  e->stats->attack = 10;
  rows = UI_BattleEnemyMenu::buildRows(*e);
  names = stats(rows);
  EXPECT_EQ(std::count(names.begin(), names.end(), "thorns"), 2);
  EXPECT_EQ(std::count(names.begin(), names.end(), "spell"), 0);

  // A spell and a heal of 0.5 x 10.
  attacks[0]->type = "zap";
  attacks[0]->isSpell = true;
  attacks[1]->type = "mend";
  attacks[1]->isHelp = true;
  // The spell and the heal share one row: its number counts both, 2, and its tooltip has a line
  // for each.
  rows = UI_BattleEnemyMenu::buildRows(*e);
  names = stats(rows);
  auto spell = std::find(names.begin(), names.end(), "spell");
  ASSERT_NE(spell, names.end());
  const Row& r = rows[static_cast<size_t>(spell - names.begin())];
  EXPECT_DOUBLE_EQ(number(r), 2);
  // A heading, then the spell's own description, then the heal's amount, 0.5 x 10 = 5 HP. The cast
  // is needed because the description takes an `EnemyAttack` and the list holds another pointer
  // type.
  const std::string want =
      UU::sysTxt("$STAT_DESC_SPELLS") + "\n" +
      EnemyTexts::getEnemyAttackSpellDesc(dynamic_cast<EnemyAttack*>(attacks[0].get()), e->level,
                                          e->level, e->getDifficulty()) +
      "\n" + UU::sysTxt("$MISC_HEAL", "fu") + ": 5 HP";
  EXPECT_EQ(r.tooltip, want);
}

TEST_F(UI_BattleEnemyMenuTest, TheAttackRowConvertsDataNumbersAsTheGameDoes) {
  // attack x damage from the data through the game's one conversion: beyond 32 bits it wraps,
  // NaN and infinities give 0 (no row), never an undefined cast.
  auto e = rat();
  auto& attacks = *e->getAttacksUnsafe();
  ASSERT_FALSE(attacks.empty());
  for (const auto& a : attacks) a->isSpell = a->isHelp = false, a->type = "melee", a->damage = 0;
  // With a damage of 1.0 the product equals the attack value, so each case below tests the
  // conversion alone.
  attacks[0]->damage = 1.0;
  struct Case {
    double attack;
    double shown;  // 0: no attack row
  };
  const double inf = std::numeric_limits<double>::infinity();
  // 4294967301 is 2^32 + 5 and wraps to 5. 1e300 is a multiple of 2^32, so its low 32 bits are 0
  // and there is no row. -4 converts well but is not positive, so it has no row either; 7.5 rounds
  // up to 8.
  for (const Case& c : {Case{4294967301.0, 5}, Case{std::nan(""), 0}, Case{inf, 0},
                        Case{1e300, 0}, Case{-4.0, 0}, Case{7.5, 8}}) {
    e->stats->attack = c.attack;
    const auto rows = UI_BattleEnemyMenu::buildRows(*e);
    const auto names = stats(rows);
    const auto at = std::find(names.begin(), names.end(), "attack_enemy");
    if (c.shown == 0) {
      EXPECT_EQ(at, names.end()) << c.attack;
    } else {
      ASSERT_NE(at, names.end()) << c.attack;
      EXPECT_DOUBLE_EQ(number(rows[static_cast<size_t>(at - names.begin())]), c.shown) << c.attack;
    }
  }
}

TEST_F(UI_BattleEnemyMenuTest, TheIconWearsItsArmourOrNot) {
  auto e = rat();
  s->onSelectEnemy(e);
  ASSERT_TRUE(panel->iconSprite && panel->iconSprite->animation);
  EXPECT_EQ(panel->iconSprite->animation->get_name().value_or(""), "icon_naked");
  // The absolute part alone is enough for the armoured look; the multiplied part is still 0. The
  // stats change after the selection, so the panel is asked to read them again.
  e->stats->armor_abs = 3;
  panel->showEnemyStats(e);
  EXPECT_EQ(panel->iconSprite->animation->get_name().value_or(""), "icon_armor");
}

TEST_F(UI_BattleEnemyMenuTest, RowsAreLaidOutInTheirColumns) {
  auto e = rat();
  e->stats->walk_speed = 2;
  s->onSelectEnemy(e);
  const auto rows = UI_BattleEnemyMenu::buildRows(*e);
  const auto g = UI_BattleEnemyMenu::gridFor(rows.size());
  int32_t shown = 0;
  // The pool has a fixed size, so the visible widgets, not the pool's length, must match the
  // number of rows.
  for (const auto& w : *panel->statTextIcons) shown += w->visible ? 1 : 0;
  EXPECT_EQ(shown, static_cast<int32_t>(rows.size()));
  auto left = panel->getAsset("region_enemy_stats_left");
  const auto& pool = *panel->statTextIcons;
  // Rows fill a column downwards before the next begins, so index `perCol` is the top of the
  // second column: with 5 rows, `pool[3]` stands beside `pool[0]`, one left region's width away.
  // With one column there is nothing to compare.
  if (g.numCols == 2) {
    EXPECT_DOUBLE_EQ(pool[static_cast<size_t>(g.perCol)]->x - pool[0]->x, left->get_width());
  }
}

TEST_F(UI_BattleEnemyMenuTest, ThePanelAndTheBarLookAsTheyShould) {
  auto e = rat(4);
  e->isExalted = true;
  e->exaltShape = 2;
  // Through the creature, as a hit gives them: a bare list entry leaves `hasAnyStatus` false.
  for (const char* kind : {"slow", "poison"}) e->applyStatus(kind, 0.5, 30);
  s->onSelectEnemy(e);
  ASSERT_TRUE(panel->statusIcons);
  ASSERT_EQ(panel->statusIcons->size(), 2u);
  ASSERT_FALSE((*panel->statTextIcons)[0]->get_text().empty()) << "each row's stat has its record";
  auto bar = s->_enemyWaveBar;
  std::vector<Ref<EnemyWave>> waves;
  for (int i = 0; i < 3; ++i)
    waves.push_back(make<EnemyWave>("mire_rat", 4 + i, 2 + i, 1.0,
                                    std::vector<std::string>(static_cast<size_t>(1 + i), "a"),
                                    10.0, 1.0, 1.0, "", "", "easy"));
  bar->initBlocks(std::make_shared<UI_EnemyWaveBar::Waves>(waves));
  bar->inactive = false;
  // Dividing by the bar's pixels per unit of time turns wanted pixel offsets into times: the three
  // blocks are meant to stand 80 pixels apart, at 0, 80 and 160.
  for (int i = 0; i < 3; ++i) waves[i]->display_time = 80.0 * i / bar->PIX_X_PER_TIME;
  waves[0]->activated = waves[0]->spawning = true;
  bar->update(0);
  step(2);
  // Draws the whole stage shifted by (-x, -y), so the wanted corner lands on the bitmap's origin
  // and the bitmap's size crops the rest. The ground is opaque black, so empty areas compare the
  // same each time.
  auto shot = [](int x, int y, int w, int h) {
    auto b = make<vellum::display::BitmapData>(w, h, false, 0xFF000000u);
    vellum::geom::Matrix at;
    at.translate(-x, -y);
    b->draw(*vellum::Lib::get_stage(), &at);
    return b;
  };
  EXPECT_TRUE(matchesGolden(*shot(640, 40, 160, 384), "tests/data/battle_enemy_panel.png"));
  EXPECT_TRUE(matchesGolden(*shot(0, 0, 400, 40), "tests/data/battle_wave_bar.png"));
}


// ---- the tooltip check

class EnemyPanelTooltipTest : public UI_BattleEnemyMenuTest {
 protected:
  // Leaves every test with the slow icon's tooltip shown as entry 0, the lowest index. That
  // matters because -1 means no tooltip, so code taking 0 for none would fail here.
  void SetUp() override {
    UI_BattleEnemyMenuTest::SetUp();
    e = rat();
    // Slow is applied before poison so that its icon comes first. The effect is kept for the tests
    // to age it or take it away.
    slow = e->applyStatus("slow", 0.5, 30);
    e->applyStatus("poison", 0.5, 30);
    s->onSelectEnemy(e);
    tips = panel->leaf ? panel->leaf->get_tooltips() : nullptr;
    ASSERT_TRUE(tips);
    // The icons' tooltips registered first, so the slow icon's is entry 0.
    tips->clear();
    // Registers the icons' tooltips again in the emptied manager, ahead of any others.
    panel->refreshStatusEffects(e);
    icon = StatusIcons::getStatusEffectIcon(panel, "slow", panel->statusIcons);
    ASSERT_TRUE(icon);
    tips->showTooltipFor(icon);
    ASSERT_EQ(tips->current, 0);
    ASSERT_TRUE(tips->tooltip && tips->tooltip->_bodyText);
  }
  // The shown box's top-left point inside the panel, or left of it.
  void boxAt(bool inside) {
    // Only x differs between the two cases; y is within the panel's top edge in both, so the
    // horizontal position alone decides.
    tips->tooltip->set_x(inside ? panel->region->x + 10 : panel->region->x - 50);
    tips->tooltip->set_y(panel->region->y + 10);
  }
  Ref<EnemySprite> e;
  Ref<StatusEffect> slow;
  Ref<kite::addons::ui::KtUITooltipManager> tips;
  Ref<Effect> icon;
};

TEST_F(EnemyPanelTooltipTest, TheShownStatusTooltipShowsTheTimeLeft) {
  // 17.7 of its 30 s gone.
  slow->curr_time = 17.7;
  // 30 - 17.7 leaves 12.3 seconds, which the description must contain before it can serve as the
  // expected text.
  const std::string want = StatusIcons::getStatusDescription(*slow);
  ASSERT_NE(want.find("12.3 seconds left"), std::string::npos) << want;
  // The box must still show the older text here, or the checks after `update` would pass without
  // any refresh.
  ASSERT_NE(tips->tooltip->_bodyText->text, want);
  boxAt(true);
  panel->update(1.0 / 60);
  EXPECT_EQ(tips->current, 0) << "entry 0 is a shown tooltip";
  // The text lives in three places, the box's body, the manager's record and the text field, and
  // all three have to be renewed together.
  EXPECT_EQ(tips->tooltip->body, want);
  EXPECT_EQ(tips->list[0].data->body, want) << "the record, for the next showing";
  EXPECT_EQ(tips->tooltip->_bodyText->text, want) << "the text on the screen";
}

TEST_F(EnemyPanelTooltipTest, AStaleTooltipOverThePanelIsHiddenAndTheIconsRebuilt) {
  // The slow effect ends while its tooltip shows; poison stays.
  auto& list = *e->getStatusEffectsUnsafe();
  // Taken straight out of the enemy's list, so the panel gets no notice and must find out in its
  // own `update`.
  list.erase(std::find(list.begin(), list.end(), slow));
  boxAt(false);
  panel->update(1.0 / 60);
  EXPECT_EQ(tips->current, 0) << "a box outside the panel is left alone";
  boxAt(true);
  // The same update as before with only the box moved: now the tooltip is hidden and the icons are
  // rebuilt from the one effect left.
  panel->update(1.0 / 60);
  EXPECT_EQ(tips->current, -1);
  ASSERT_EQ(panel->statusIcons->size(), 1u);
  EXPECT_EQ((*panel->statusIcons)[0]->name.value_or(""), "poison");
  EXPECT_TRUE(icon->get_destroyed());
}

// ---- input paths through the battle screen

TEST_F(UI_BattleEnemyMenuTest, TheBackKeyClearsTheEnemyAndHidesThePanel) {
  auto e = rat();
  s->_battlefield->onSelectEnemy(e);
  // The selection must be in place before the key is sent, or the null check afterwards would
  // prove nothing.
  ASSERT_EQ(s->_selectedEnemy, e);
  ASSERT_TRUE(panel->visible);
  s->onHotKey("back", 0, 2);
  EXPECT_EQ(s->_selectedEnemy, nullptr);
  EXPECT_FALSE(panel->visible);
}

TEST_F(UI_BattleEnemyMenuTest, TheBackspaceKeyOnTheStageClearsTheEnemyAndHidesThePanel) {
  auto e = rat();
  s->_battlefield->onSelectEnemy(e);
  ASSERT_TRUE(panel->visible);
  // Sent as a stage event, so the path from the keyboard to the screen's handler is covered too,
  // which the direct `onHotKey` call skips. Press and release each get a frame of their own.
  key("keyDown", kite::input::keyboard::KtKey::BACKSPACE);
  step();
  key("keyUp", kite::input::keyboard::KtKey::BACKSPACE);
  step();
  EXPECT_EQ(s->_selectedEnemy, nullptr);
  EXPECT_FALSE(panel->visible);
}

TEST_F(UI_BattleEnemyMenuTest, ThePointerOverTheNextButtonInCashOutModeShowsItsCaption) {
  auto bar = s->_enemyWaveBar;
  bar->set_isBonus(true);
  bar->set_isInfinite(true);
  bar->set_wavesStarted(3);
  auto next = bar->btn_next;
  ASSERT_TRUE(next && next->label);
  // Starts away from the button, so the label shows its resting value, the 3 waves started, before
  // the pointer arrives.
  stage->setPointerPosition(300, 300);
  step(3);
  EXPECT_EQ(next->label->text, "3");
  // The middle of the button, from its current place and size, so the test holds if the bar's
  // layout moves.
  stage->setPointerPosition(next->x + next->width / 2, next->y + next->height / 2);
  step(3);
  EXPECT_EQ(next->label->text, "Next") << "at " << next->x << "," << next->y;
  stage->setPointerPosition(300, 300);
  step(3);
  EXPECT_EQ(next->label->text, "3");
}

TEST_F(UI_BattleEnemyMenuTest, HoveringTheNextButtonInCashOutModeShowsItsCaption) {
  auto bar = s->_enemyWaveBar;
  bar->set_isBonus(true);
  bar->set_isInfinite(true);
  bar->set_wavesStarted(3);
  // Hands the events to the screen directly, with no pointer: this checks the handler alone, where
  // the test above also needs the hit test to work.
  State_Battle::Sender next = bar->btn_next;
  s->getEvent("out_button", next, Dynamic());
  EXPECT_EQ(bar->btn_next->label->text, "3");
  s->getEvent("over_button", next, Dynamic());
  EXPECT_EQ(bar->btn_next->label->text, "Next");
  s->getEvent("out_button", next, Dynamic());
  EXPECT_EQ(bar->btn_next->label->text, "3");
}

TEST_F(UI_BattleEnemyMenuTest, TheCursorPressingTheNextButtonSendsTheNextWave) {
  auto cursor = s->cursor;
  ASSERT_TRUE(cursor);
  auto bar = s->_enemyWaveBar;
  // The button is put in its ready state first; the press is expected to take it out of that state
  // again.
  bar->showSendNext(true);
  // Cleared so that a true value at the end can only come from the press.
  s->_model->forceNextWave = false;
  bool clicked = false;
  auto button = std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(bar->btn_next);
  ASSERT_TRUE(button);
  // The widget is added first, because `jumpTo` must find it among the cursor's widgets for the
  // press to land on it.
  cursor->addWidget(button);
  ASSERT_TRUE(cursor->jumpTo(button));
  // What the cursor's click binding (the pad's A) does: press and release on its widget.
  cursor->_doPress();
  step();
  cursor->_doRelease();
  // Read right after the release with no step between, since the model acts on the flag in its
  // next step.
  clicked = s->_model->forceNextWave;
  EXPECT_TRUE(clicked) << "the model sends the next wave on its next step";
  EXPECT_FALSE(bar->btn_next->active) << "the button waits for the model's next signal";
}

}  // namespace
}  // namespace com::corvanta::vexil
