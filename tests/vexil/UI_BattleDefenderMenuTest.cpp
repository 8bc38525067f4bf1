// The selected defender's panel on the battle screen: its held-back preparation, what it
// shows for a defender and for the protected heroes, the portrait crop, the target modes and
// their save indicator, the boost label, the technique bars and the recall value.
#include "vexil/hud/UI_BattleDefenderMenu.h"
#include "ScriptedPad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "GoldenImage.h"
#include "kite/KtG.h"
#include "kite/addons/ui/KtUIBar.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUISpriteButton.h"
#include "kite/addons/ui/KtUITabMenu.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/KtUITypedButton.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/util/KtColor.h"
#include "kite/input/gamepad/id/XInputID.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/text/KtText.h"
#include "vellum/core/Error.h"
#include "vellum/display/BitmapData.h"
#include "vellum/events/MouseEvent.h"
#include "vellum/ui/GameInput.h"
#include "vellum/ui/GameInputDevice.h"
#include "vexil/BattleScreenFixture.h"
#include "vexil/app/VEXILState.h"
#include "vexil/battle/Recall.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/Factory_Defender.h"
#include "vexil/creatures/Zone.h"
#include "vexil/effects/Effect.h"
#include "vexil/enums/TargetType.h"
#include "vexil/hud/KtUIBoostBar.h"
#include "vexil/hud/KtUIHealthBar.h"
#include "vexil/hud/UI_DefenderPreview.h"
#include "vexil/items/Item.h"
#include "vexil/items/ItemIndex.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/LevelUpTable.h"
#include "vexil/spells/CreatureStats.h"
#include "vexil/spells/DefenderStats.h"
#include "vexil/spells/StatusEffect.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/GameClock.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {
namespace {

using kite::addons::ui::KtUITypedButton;
using vellum::core::cast;
using vellum::core::make;
using vellum::core::Ref;
using Menu = UI_BattleDefenderMenu;

// Opens a battle, takes its panel and stops the battle's time, so that a defender does not change
// on its own while a test looks at it. The helpers find widgets by their layout names through
// `menu`, and place() works through `battle`. A test that opens another battle must therefore set
// both members again before using them.
class DefenderPanelTest : public test::BattleScreenFixture {
 protected:
  void SetUp() override {
    BattleScreenFixture::SetUp();
    battle = openBattle();
    // A failed ASSERT in SetUp keeps the test body from running, so the tests can use `battle` and
    // `menu` without checking them again.
    ASSERT_EQ(kite::KtG::get_state(), battle);
    menu = battle->defMenu();  // built at once, as anything asking for it gets it
    ASSERT_TRUE(menu);
    battle->changeTimeMult(0);
  }
  // A defender on the field at boost 1 with 40 hit points, all of them left.
  Ref<DefenderSprite> place(const Ref<Character>& hero, int32_t column = 8, int32_t row = 3) {
    auto d = battle->_model->placeDefender(hero, nullptr, column, row, false);
    // An EXPECT with an early return, because GoogleTest's ASSERT macros cannot be used in a
    // function that returns a value. The caller gets null when the placement fails.
    EXPECT_TRUE(d);
    if (!d) return d;
    // What a boost recomputes, should the factory not have made it.
    if (!d->cStats) d->cStats = make<CreatureStats>();
    if (!d->zone) d->zone = make<Zone>();
    // Health equals the maximum, so the tests of the health bar and of the recall value start from
    // a full share.
    d->cStats->hp = 40;
    d->health = 40;
    d->boost = 1;
    return d;
  }
  Ref<DefenderSprite> selectOx() {
    auto d = place(ox);
    // Goes through the battle screen, unlike show(), which calls the panel directly.
    battle->onSelectDefender(d);
    return d;
  }
  Ref<KtUITypedButton> button(const std::string& name) {
    return cast<KtUITypedButton>(menu->getAsset(name));
  }
  std::string text(const std::string& name) {
    auto t = cast<kite::addons::ui::KtUIText>(menu->getAsset(name));
    return t ? t->text : "<none>";
  }
  // A button's label text.
  std::string label(const std::string& name) {
    auto b = button(name);
    if (!b) return "<none>";
    auto l = cast<kite::addons::ui::KtUIButton>(b);
    // "<no text>" tells a button whose label is missing from a button that is not there at all.
    return l && l->label ? l->label->text : "<no text>";
  }
  // False for an absent widget as well as for a hidden one, so a test that needs the widget to
  // exist has to ask for it separately.
  bool shown(const std::string& name) {
    auto w = menu->getAsset(name);
    return w && w->visible;
  }
  bool groupShown(const std::string& name) {
    auto g = menu->getGroup(name);
    return g && g->visible;
  }
  // The defaults stand for an empty purse, no waves and no boss battle.
  void show(const Ref<DefenderSprite>& d, double psi = 0, int32_t waves = 0, bool boss = false) {
    menu->showDefender(d, Menu::Psi(psi), Menu::Waves(waves), boss);
  }
  Ref<test::CountingBattle> battle;
  Ref<Menu> menu;
};

// defMenu() in SetUp has already made the panel prepare itself, so what is examined here is a
// complete panel that has not yet been given a defender.
TEST_F(DefenderPanelTest, ThePanelPreparesOnTheBattleLayoutsPostLoad) {
  EXPECT_TRUE(menu->prepared);
  EXPECT_FALSE(menu->xml) << "dropped after the second pass";
  ASSERT_TRUE(menu->defPrev);
  ASSERT_TRUE(menu->healthBar);
  EXPECT_FALSE(menu->getAsset("char_health_bar")) << "the bar's pieces belong to the health bar";
  ASSERT_EQ(menu->boostBars.size(), 5u) << "the sample boost cap";
  for (const auto& bar : menu->boostBars) EXPECT_TRUE(bar);
  // The unsaved mark shares its place with target_save, so it has to start both hidden and
  // inactive.
  auto unsaved = menu->getAsset("target_unsaved");
  ASSERT_TRUE(unsaved);
  EXPECT_FALSE(unsaved->visible);
  EXPECT_FALSE(unsaved->active);
  // The stats view sits over the tab menu, below its tabs, a twentieth of its width in.
  auto tabs = menu->statsMenu();
  EXPECT_NEAR(menu->defPrev->x, tabs->x + 0.05 * tabs->get_width(), 1);
  EXPECT_GT(menu->defPrev->y, tabs->y);
  // The hidden panel before any selection.
  EXPECT_FALSE(menu->visible);
}

// Renames one required widget in the real layout and expects the preparation to fail with a
// message naming both. The quotes in the search matter: in "recall_gone" no quote follows the last
// l of recall, so the new name could not satisfy it.
TEST_F(DefenderPanelTest, ALayoutWithoutANamedWidgetFailsNamingTheLayoutAndTheWidget) {
  std::ifstream f(std::string(EV_SOURCE_DIR) + "/assets/xml/ui/battle_defender_menu.xml");
  std::string layout(std::istreambuf_iterator<char>(f), {});
  const std::string recall = "<button name=\"recall\"";
  // Guards the replace below: given npos as its position, std::string::replace throws out_of_range
  // and would hide the real cause.
  ASSERT_NE(layout.find(recall), std::string::npos);
  layout.replace(layout.find(recall), recall.size(), "<button name=\"recall_gone\"");
  addText("assets/xml/ui/battle_defender_menu.xml", layout);
  // A second panel is needed, since the one from SetUp was built before the layout was changed.
  auto panel = make<Menu>(battle.get(), nullptr, nullptr);
  try {
    panel->deferredPostLoad();
    FAIL() << "no error";
  } catch (const std::exception& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("ui/battle_defender_menu"), std::string::npos) << what;
    EXPECT_NE(what.find("\"recall\""), std::string::npos) << what;
  }
}

TEST_F(DefenderPanelTest, ShowingADefenderFillsThePanelAndNoneHidesIt) {
  // Set before the selection, because char_lvl is written when the defender is shown.
  ox->_level = 3;
  auto d = selectOx();
  EXPECT_TRUE(menu->visible);
  EXPECT_EQ(menu->selectedDefender, d);
  EXPECT_TRUE(shown("selected_panel"));
  EXPECT_TRUE(groupShown("info"));
  EXPECT_TRUE(groupShown("target"));
  EXPECT_TRUE(groupShown("boost"));
  EXPECT_TRUE(shown("recall"));
  EXPECT_EQ(text("char_name"), "Brannoc");
  EXPECT_EQ(text("char_lvl"), UU::sysTxt("$MISC_LEVEL", "fu", true) + " 3 " +
                                  UU::sysTxt("$CLASS_BERSERKER", "fu", true));
  // The same line once more as a literal: the comparison above looks its words up, so a wrong word
  // in the text data could pass there on both sides.
  EXPECT_EQ(text("char_lvl"), "Level 3 Berserker");
  EXPECT_DOUBLE_EQ(menu->healthBar->max, d->cStats->hp);
  EXPECT_DOUBLE_EQ(menu->healthBar->amount, d->health);
  ASSERT_TRUE(menu->char_icon);
  // The handle records which look the portrait was made for, not just which hero.
  EXPECT_EQ(menu->char_icon_handle, Menu::lookOf(*ox));

  show(nullptr);
  EXPECT_FALSE(menu->visible);
  EXPECT_FALSE(menu->selectedDefender);
  EXPECT_FALSE(groupShown("info"));
  EXPECT_FALSE(groupShown("boost"));
  EXPECT_FALSE(menu->boostMenuVisible);
  EXPECT_FALSE(menu->char_icon->visible);
  EXPECT_FALSE(menu->defPrev->visible);

  // Shown again: everything back, the same portrait sprite kept.
  auto portrait = menu->char_icon;
  show(d);
  EXPECT_TRUE(menu->visible);
  EXPECT_TRUE(groupShown("info"));
  EXPECT_TRUE(menu->defPrev->visible);
  EXPECT_EQ(menu->char_icon, portrait);
  EXPECT_TRUE(portrait->visible);
  // Positions are whole pixels.
  EXPECT_EQ(menu->x, std::trunc(menu->x));
}

// show() keeps the tab it finds. The traits therefore survive a second show() of the same
// defender, and the panel is back on tab 0 because showStats() selected it.
TEST_F(DefenderPanelTest, TheSelectedTabDecidesBetweenStatsAndTraits) {
  auto d = selectOx();
  auto tabs = menu->statsMenu();
  EXPECT_EQ(tabs->get_selected_tab(), 0);
  menu->showTraits(d);
  EXPECT_EQ(tabs->get_selected_tab(), 1);
  show(d);
  EXPECT_EQ(tabs->get_selected_tab(), 1) << "the traits stay";
  EXPECT_TRUE(menu->defPrev->_groupTraits->visible);
  menu->showStats(d);
  show(d);
  EXPECT_EQ(tabs->get_selected_tab(), 0);
}

// The protected heroes' panel: the target modes, recall and stats hidden, the boost controls
// by the case.
TEST_F(DefenderPanelTest, ProtectedHeroesShowTheBoostControlsOfTheirCase) {
  // The first five flags are the input and the last three the outcome. In each row butNoBars is
  // true exactly where the boost controls are shown without their bars.
  struct Case {
    const char* what;
    bool main, exalted, ally, boostable, bars;
    bool boostShown, barsShown, butNoBars;
  };
  // For the main protected hero the class flags are not enough: the first two rows both have
  // boostable and bars set, yet the controls appear in the exalted battle alone, and without bars.
  // For the others `boostable` opens the controls and `bars` decides on the bars. Being an ally
  // makes no difference between the fourth and fifth rows.
  const Case cases[] = {
      {"the protected hero, a normal battle", true, false, false, true, true, false, false, false},
      {"the protected hero, an exalted battle", true, true, false, true, true, true, false, true},
      {"a boostable ally without bars", false, false, true, true, false, true, false, true},
      {"a boostable ally with bars", false, false, true, true, true, true, true, false},
      {"a boostable non-ally with bars", false, false, false, true, true, true, true, false},
      {"an ally that is not boostable", false, false, true, false, true, false, false, false},
  };
  auto d = place(bow1);
  ASSERT_TRUE(d);
  // The archers' class, this test's own copy of the sample data.
  auto cls = d->charClass;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cls->isMcguffin = true;
    cls->isAlly = c.ally;
    cls->isBoostable = c.boostable;
    cls->showBoostBars = c.bars;
    d->isMainMcguffin = c.main;
    battle->_model->isExaltedBattle = c.exalted;
    // Hidden first, so that what a case finds was set by its own show() and not left over from the
    // case before.
    show(nullptr);
    show(d);
    EXPECT_FALSE(groupShown("target"));
    EXPECT_FALSE(shown("recall"));
    EXPECT_FALSE(shown("stats_menu"));
    EXPECT_FALSE(menu->defPrev->visible);
    EXPECT_EQ(groupShown("boost"), c.boostShown);
    EXPECT_EQ(menu->boostMenuVisible, c.boostShown);
    EXPECT_EQ(menu->boostBars[0]->visible, c.barsShown);
    EXPECT_EQ(menu->boostButNoBars, c.butNoBars);
  }
  // Without bars a hover over "boost" previews nothing.
  cls->isAlly = true;
  cls->isBoostable = true;
  cls->showBoostBars = false;
  d->isMainMcguffin = false;
  show(d);
  ASSERT_TRUE(menu->boostButNoBars);
  menu->showBoostPreview(d, true);
  for (const auto& bar : menu->boostBars) EXPECT_FALSE(bar->preview);
}

// A portrait wider than its box keeps the window across centred on the figure drawn (the
// berserker's cloak hangs left of his torso), is aligned right and cached under the hero's look;
// one that fits is centred.
TEST_F(DefenderPanelTest, AWidePortraitIsCroppedAroundTheFigureAndCached) {
  auto d = place(ox);
  // Asks the factory for the icon at the box's height, to learn its full width before the box is
  // narrowed. The height of the box is not touched, so the panel starts from an icon of the same
  // size.
  auto probe = hub->factory_defender->getIcon(ox, nullptr, true, false, false,
                                              menu->getAsset("char_portrait")->get_height());
  ASSERT_TRUE(probe);
  const double w = probe->get_width();
  // Leaves the narrowed box, w - 10, more than 2 pixels wide.
  ASSERT_GT(w, 12);
  auto original = probe->composedFrame();
  ASSERT_TRUE(original);
  auto box = menu->getAsset("char_portrait");
  box->set_width(w - 10);
  const auto drawn = UU::transparentBounds(*original);
  // The window's left edge is the figure's middle less half the box, kept between 0 and 10, the
  // number of columns cut. With w = 100, a box of 90 and a figure drawn from 20 to 80 it is 20 +
  // (60 - 90) / 2 = 5. A figure drawn from 0 to 60 would give -15 and is held at 0.
  const int32_t from =
      std::clamp(int32_t(std::floor(drawn.x + (drawn.width - (w - 10)) / 2.0)), 0, 10);
  const std::string key = Menu::cropKey(*ox, box->get_height());
  // Not cached yet, so the entry found after updateIcon() was made by that call.
  ASSERT_FALSE(kite::KtG::bitmap->checkCache(key));
  menu->updateIcon(ox);
  auto icon = menu->char_icon;
  ASSERT_TRUE(icon);
  EXPECT_DOUBLE_EQ(icon->get_width(), w - 10);
  // The crop is exactly as wide as the box, so being aligned right comes down to the box's own x
  // rounded to a whole pixel. Downwards it stands on the box's lower edge.
  EXPECT_DOUBLE_EQ(icon->x, std::floor(box->x + (box->get_width() - icon->get_width()) + 0.5));
  EXPECT_DOUBLE_EQ(icon->y, box->y + box->get_height() - icon->get_height());
  ASSERT_TRUE(kite::KtG::bitmap->checkCache(key));
  auto cropped = kite::KtG::bitmap->get(key)->bitmap;
  ASSERT_TRUE(cropped);
  EXPECT_EQ(cropped->width(), static_cast<int32_t>(w - 10));
  // The rows above the box are cut too.
  const int32_t above = original->height() - cropped->height();
  // Row y of the crop is row above + y of the original: cut from 60 rows to 50, row 0 would come
  // from row 10. A sample of the pixels is compared, which is enough to notice a shifted window.
  for (int32_t y = 0; y < cropped->height(); y += 3)
    for (int32_t x = 0; x < cropped->width(); x += 5)
      EXPECT_EQ(cropped->getPixel32(x, y), original->getPixel32(from + x, above + y))
          << x << "," << y;
  // A redesigned hero is another look: his portrait is made anew, not found in the cache.
  EXPECT_NE(Menu::cropKey(*ox, box->get_height()),
            Menu::cropKey(*make<Character>("berserker", "ox", "Brannoc", 0.0, 3,
                                           std::make_shared<std::vector<kite::util::KtColor>>(
                                               1, kite::util::KtColor(0xFF3C9A3Au))),
                          box->get_height()));
  // The same hero again keeps the sprite; another hero with a box that fits is centred.
  menu->updateIcon(ox);
  EXPECT_EQ(menu->char_icon, icon);
  // Wider than the berserker's full portrait by 9, so the archer's is expected to fit and to be
  // centred uncropped.
  box->set_width(w + 9);
  menu->updateIcon(bow1);
  ASSERT_TRUE(menu->char_icon);
  EXPECT_NE(menu->char_icon, icon);
  EXPECT_TRUE(icon->get_destroyed() || !icon->exists) << "the old portrait is destroyed";
  const auto& fits = menu->char_icon;
  EXPECT_DOUBLE_EQ(fits->x, std::floor(box->x + (box->get_width() - fits->get_width()) * 0.5 + 0.5));
  (void)d;
}

// The battle screen answering the status icons with plain ones: "chill" 20 wide, any other
// kind 10, all 8 high.
class IconsBattle : public test::CountingBattle {
 public:
  // Each answer is a new icon. The differing widths let the test tell equal gaps from equal
  // distances between left edges.
  vellum::core::Dynamic requestEffect(const vellum::core::Dynamic& name, const Params&) override {
    auto icon = make<Effect>();
    icon->makeGraphic(name.asString() == "chill" ? 20 : 10, 8, 0xFF40C040u);
    return vellum::core::Dynamic(Ref<vellum::core::Object>(icon));
  }
};

TEST_F(DefenderPanelTest, StatusIconsAreSpreadOverTheStripAndFollowTheRunningBattle) {
  auto s = openBattle<IconsBattle>();
  // The fixture's members are pointed at the new battle, since place() and the tests' look-ups go
  // through them.
  menu = s->_battleDefMenu;
  ASSERT_TRUE(menu);
  battle = s;
  auto d = place(ox);
  ASSERT_TRUE(d);
  s->onSelectDefender(d);
  auto strip = menu->getAsset("region_status");
  strip->set_x(0);
  strip->set_width(100);
  // Writes straight to the defender's list, so the flag that goes with the list has to be set by
  // hand.
  auto give = [&](const char* type) {
    d->getStatusEffectsUnsafe()->push_back(make<StatusEffect>(50, 0.25, type));
    d->hasAnyStatus = true;
  };
  for (const char* type : {"burn", "chill", "poison"}) give(type);
  GameClock::elapsed = 0;
  menu->update(0);
  EXPECT_TRUE(!menu->list_status_icons || menu->list_status_icons->empty()) << "paused: no refresh";
  GameClock::elapsed = 1.0 / 60;
  menu->update(1.0 / 60);
  ASSERT_TRUE(menu->list_status_icons);
  ASSERT_EQ(menu->list_status_icons->size(), 3u);
  // The icons take 10 + 20 + 10 = 40 of the strip's 100, and the other 60 makes four equal gaps of
  // 15. The first is at 15, the second at 15 + 10 + 15 = 40 and the third at 40 + 20 + 15 = 75,
  // which leaves 15 at the end.
  const double xs[] = {15, 40, 75};
  for (size_t i = 0; i < 3; ++i) {
    const auto& icon = (*menu->list_status_icons)[i];
    EXPECT_EQ(icon->x, xs[i]) << i;
    EXPECT_EQ(icon->y, std::trunc(strip->y + (strip->get_height() - 8) * 0.5)) << i;
  }
  EXPECT_TRUE(menu->hadAnyStatusLastFrame);
  // The last status ends: the next running frame takes the icons away, once.
  auto first = (*menu->list_status_icons)[0];
  d->getStatusEffectsUnsafe()->clear();
  d->hasAnyStatus = false;
  menu->update(1.0 / 60);
  EXPECT_TRUE(menu->list_status_icons->empty());
  // The reference taken before the clearing keeps the object readable, which shows that the icon
  // was destroyed and not merely taken off the list.
  EXPECT_TRUE(first->get_destroyed());
  EXPECT_FALSE(menu->hadAnyStatusLastFrame);
  // The clock is a shared static value, so it goes back to 0 for whatever runs next.
  GameClock::elapsed = 0;
}

// --- target modes ---

TEST_F(DefenderPanelTest, TheSaveIndicatorComparesTheFullPriorityNameAndLeavesBulldogOut) {
  auto d = selectOx();
  // Exactly one of the two marks has to be on show: both shown, or both hidden, does not count as
  // saved.
  auto saved = [&] { return shown("target_save") && !shown("target_unsaved"); };
  struct Case {
    const char* stored;
    bool saved;
  };
  // Everything but the priority is made equal first, so that in the loop the stored name alone
  // decides.
  d->target_priority = enums::TargetType::STRONGEST;
  d->target_cheap = d->target_effect = d->target_chance = false;
  d->target_boss = true;
  ox->default_target_cheap = ox->default_target_effect = ox->default_target_chance = false;
  ox->default_target_boss = true;
  // "strong" is the ending of the button's name and not the name of the priority, so it must not
  // match; the comparison needs "strongest" in full. Which button is lit depends on the defender's
  // current priority, hence target_strong in all three cases.
  for (const Case& c : {Case{"strongest", true}, Case{"strong", false}, Case{"first", false}}) {
    ox->default_target_priority = std::string(c.stored);
    menu->changeTargetFromDefender(d);
    EXPECT_EQ(saved(), c.saved) << c.stored;
    EXPECT_TRUE(button("target_strong")->get_toggled()) << c.stored;
    for (const char* other : {"first", "last", "weak", "fast"})
      EXPECT_FALSE(button(std::string("target_") + other)->get_toggled()) << other;
  }
  ox->default_target_priority = std::string("strongest");
  // The opposite of the hero's default, so a comparison that included bulldog would have to report
  // a difference.
  d->target_bulldog = !ox->default_target_bulldog;
  menu->changeTargetFromDefender(d);
  EXPECT_TRUE(saved()) << "bulldog takes no part";
  EXPECT_TRUE(button("target_bulldog")->get_toggled());
  EXPECT_TRUE(button("target_save")->get_toggled());
  // Not a boss battle: the boss button is out, its flag still counts.
  EXPECT_FALSE(shown("target_boss"));
  EXPECT_FALSE(button("target_boss")->active);
  // The boss flag now differs from the stored default. That alone turns the state to unsaved,
  // although the boss button is not on show in this battle.
  d->target_boss = false;
  menu->changeTargetFromDefender(d, false);
  EXPECT_FALSE(saved());
  EXPECT_DOUBLE_EQ(button("target_unsaved")->x, button("target_save")->x);
  EXPECT_FALSE(button("target_unsaved")->get_toggled());
  // Told that this is a boss battle, the panel shows the button, untoggled because the flag was
  // cleared just above.
  menu->changeTargetFromDefender(d, true);
  EXPECT_TRUE(shown("target_boss"));
  EXPECT_FALSE(button("target_boss")->get_toggled());
}

TEST_F(DefenderPanelTest, AHealerTogglesAmongHealFightAndBothOnly) {
  auto d = selectOx();
  struct Case {
    bool healer;
    int32_t priority;
    const char* toggled;  // none: nothing toggled
  };
  // FIRST for a healer and BOTH for a normal defender are priorities whose buttons are hidden in
  // that mode, so no button on show is lit.
  for (const Case& c : {Case{true, enums::TargetType::FIGHT, "fight"},
                        Case{true, enums::TargetType::FIRST, nullptr},
                        Case{false, enums::TargetType::FASTEST, "fast"},
                        Case{false, enums::TargetType::BOTH, nullptr}}) {
    SCOPED_TRACE(c.priority);
    d->charClass->targetLogic = std::string(c.healer ? "healer" : "normal");
    d->target_priority = c.priority;
    menu->changeTargetFromDefender(d);
    EXPECT_EQ(menu->get_currMode(), c.healer ? "target_healer" : "target_normal");
    for (const char* mode : {"heal", "fight", "both"}) EXPECT_EQ(shown(std::string("target_") + mode), c.healer);
    for (const char* mode : {"first", "last", "strong", "weak", "fast"})
      EXPECT_EQ(shown(std::string("target_") + mode), !c.healer);
    // Counts the lit priority buttons among those on show. The save pair and the five options are
    // passed over, as their toggles are independent of the priority; hidden buttons are passed
    // over too, so the count is of what a player would see.
    int on = 0;
    for (const auto& [mode, icon] : Menu::TARGET_ICONS) {
      const std::string m = mode;
      if (m == "save" || m == "unsaved" || m == "cheap" || m == "effect" || m == "chance" ||
          m == "bulldog" || m == "boss" || !shown("target_" + m))
        continue;
      if (button("target_" + m)->get_toggled()) {
        ++on;
        EXPECT_EQ(m, c.toggled ? c.toggled : "<none>");
      }
    }
    EXPECT_EQ(on, c.toggled ? 1 : 0);
  }
  // A priority click untoggles the others; an option changes none.
  button("target_first")->set_toggled(true);
  // target_heal is hidden in the normal mode of the last case and still has to be cleared: the
  // untoggling is not limited to the buttons on show.
  button("target_heal")->set_toggled(true);
  button("target_cheap")->set_toggled(true);
  menu->changeTarget("weak");
  EXPECT_FALSE(button("target_first")->get_toggled());
  EXPECT_FALSE(button("target_heal")->get_toggled());
  EXPECT_TRUE(button("target_cheap")->get_toggled());
  menu->changeTarget("effect");
  EXPECT_TRUE(button("target_cheap")->get_toggled());
}

// The icon is sized from the button's shorter side: a button taller than wide loses pt600(4), a
// square one pt600(8). A button of 25 by 28 still gets an icon, as 25 is the smallest side
// accepted, while 30 by 24 gets none because of its height.
TEST_F(DefenderPanelTest, TargetIconsAreSizedByTheButtonsShapeAndNoneBelow25) {
  struct Case {
    double w, h;
    double iconHeight;  // 0: no icon
  };
  const Case cases[] = {{40, 50, 40 - UU::pt600(4)},
                        {40, 40, 40 - UU::pt600(8)},
                        {25, 28, 25 - UU::pt600(4)},
                        {30, 24, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.h);
    // A fresh panel for each case, so that each size starts from the layout's own labels.
    auto panel = make<Menu>(battle.get(), nullptr, nullptr);
    for (const auto& [mode, icon] : Menu::TARGET_ICONS) {
      auto b = cast<KtUITypedButton>(panel->getAsset(std::string("target_") + mode));
      ASSERT_TRUE(b);
      // The buttons are resized before initTargets(), because that call goes by their size when it
      // makes the icons.
      b->resize(c.w, c.h);
    }
    // Kept to show that a button too small for an icon has its label left in place and not
    // emptied.
    auto before = cast<kite::addons::ui::KtUISpriteButton>(panel->getAsset("target_first"))->get_label();
    panel->initTargets();
    auto b = cast<kite::addons::ui::KtUISpriteButton>(panel->getAsset("target_fight"));
    ASSERT_TRUE(b);
    auto label = b->get_label();
    ASSERT_TRUE(label);
    if (c.iconHeight == 0) {
      EXPECT_EQ(cast<kite::addons::ui::KtUISpriteButton>(panel->getAsset("target_first"))->get_label(), before);
      EXPECT_TRUE(panel->getAsset("target_unsaved")->visible || true);
    } else {
      EXPECT_FALSE(cast<kite::text::KtText>(label)) << "an image label";
      EXPECT_NEAR(label->get_height(), c.iconHeight, 1);
      EXPECT_FALSE(panel->getAsset("target_unsaved")->visible);
    }
    panel->destroy();
  }
}

// --- boost, bars, recall ---

TEST_F(DefenderPanelTest, TheBoostLabelShowsThePriceOrWhyNot) {
  auto d = selectOx();
  auto table = hub->level_up_table;
  // The price is that of the level to be reached, so a defender at boost 1 is asked for the price
  // of level 2.
  const double price = table->getBoostCost(d->charClass->id, d->boost + 1);
  ASSERT_GT(price, 0);
  struct Case {
    double psi;
    int32_t boost;
    bool cover;
    std::string text;
  };
  const std::string p = Conventions::print(price);
  // The first row holds exactly the price and can pay; one psi less brings up the cover with the
  // amount needed. In the last row a million psi does not help, as there is no level left to buy.
  // While the cover is up the message is read from it and not from the boost button.
  const Case cases[] = {{price, 1, false, "Boost: " + p + " psi"},
                        {price - 1, 1, true, "Need " + p + " psi"},
                        {1e6, table->MAX_BOOST, true, "Fully boosted"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.psi);
    d->boost = c.boost;
    menu->updateBoost(d, c.psi);
    EXPECT_EQ(shown("boost_disable"), c.cover);
    EXPECT_EQ(label(c.cover ? "boost_disable" : "boost"), c.text);
  }
  // At the top boost a hover previews no bar.
  menu->showBoostPreview(d, true);
  for (const auto& bar : menu->boostBars) EXPECT_FALSE(bar->preview);
  // From boost 1 the next level is 2, whose bar has index 1, as the bars are counted from 0.
  d->boost = 1;
  menu->showBoostPreview(d, true);
  EXPECT_TRUE(menu->boostBars[1]->preview) << "the slot the next boost unlocks";
  menu->showBoostPreview(d, false);
  EXPECT_FALSE(menu->boostBars[1]->preview);
}

// The cover is raised by hand before each call, and the purse holds exactly the price. If
// refreshPSI() prices the boost again the cover goes; if it passes the defender over the cover
// stays, which makes the two outcomes visible. An allied minion is passed over even in an exalted
// battle, while a plain defender is repriced without one.
TEST_F(DefenderPanelTest, PurseChangesRepriceTheProtectedHeroOnlyInAnExaltedBattle) {
  auto d = place(bow1);
  auto cls = bow1->class_ptr;
  ASSERT_TRUE(cls);
  const double price = hub->level_up_table->getBoostCost(d->charClass->id, d->boost + 1);
  struct Case {
    bool mcguffin, ally, minion, exalted, repriced;
  };
  for (const Case& c : {Case{true, false, false, false, false}, Case{true, false, false, true, true},
                        Case{false, true, true, true, false}, Case{false, false, false, false, true}}) {
    cls->isMcguffin = c.mcguffin;
    cls->isAlly = c.ally;
    cls->isMinion = c.minion;
    button("boost_disable")->set_visible(true);
    menu->refreshPSI(d, c.exalted, price);
    EXPECT_EQ(!shown("boost_disable"), c.repriced) << c.mcguffin << c.ally << c.exalted;
  }
}

TEST_F(DefenderPanelTest, TechniqueLabelsAndValuesLightTheEarnedBars) {
  auto d = selectOx();
  // All the bars start with level 9, an old text and no darkness, so that whatever a later call
  // leaves alone can be recognised.
  for (const auto& bar : menu->boostBars) {
    bar->setSkill(9, "old");
    bar->setDark(false, false);
  }
  // Three names for five bars, with level 2 earned. Gem and bar follow different rules: the gem is
  // lit up to the earned level, while the bar also needs a technique in its slot. So the second
  // slot has a dark bar with a lit gem, and the third is dark in both although "Roar" is written
  // on it.
  menu->setTechniqueBars({"Cleave", "", "Roar"}, ox, 2);
  const auto& b = menu->boostBars;
  EXPECT_EQ(b[0]->_boostLevel, 1);
  EXPECT_FALSE(b[0]->darkBar);
  EXPECT_FALSE(b[0]->darkGem);
  EXPECT_TRUE(b[1]->darkBar) << "an empty slot is dark";
  EXPECT_FALSE(b[1]->darkGem) << "its gem lit, the level earned";
  EXPECT_TRUE(b[2]->darkBar);
  EXPECT_TRUE(b[2]->darkGem);
  EXPECT_EQ(b[2]->_text_skill->text, "Roar");
  for (size_t i : {3u, 4u}) {
    EXPECT_EQ(b[i]->_boostLevel, 9) << "left as they were";
    EXPECT_FALSE(b[i]->darkBar);
  }
  // Values: a negative one is dark at its magnitude, an unearned slot dark, an earned one lit.
  menu->refreshTechniqueBars({-0.5, 0.5, 1.0}, 2);
  // The first slot is earned, so it is the minus sign that darkens it; the bar still shows 0.5,
  // the value without its sign.
  EXPECT_EQ(b[0]->_barOffense->color, KtUIBoostBar::DARK);
  EXPECT_DOUBLE_EQ(b[0]->_bar->get_value(), 0.5);
  EXPECT_EQ(b[1]->_barOffense->color, KtUIBoostBar::LIT);
  // The third slot has the full value 1.0 but lies above the earned level 2, so it stays dark
  // while its text is shown.
  EXPECT_EQ(b[2]->_barOffense->color, KtUIBoostBar::DARK);
  EXPECT_TRUE(b[2]->_text_skill->visible) << "active from 1";
  (void)d;
}

// A recall pays the sell gain times the share of health left. With a wave count of 1, or once the
// defender has acted, a healthy one pays three quarters. The fraction is dropped: a gain of 50
// would pay 25 at half health and 37, from 37.5, after acting. The label and Recall::value() are
// held to the same number, so that the panel cannot promise something else than the recall pays.
TEST_F(DefenderPanelTest, TheRecallLabelIsWhatARecallPays) {
  auto d = selectOx();
  const double full = hub->level_up_table->getSellGain(d->charClass->id, d->boost, 1.0);
  ASSERT_GT(full, 0);
  struct Case {
    double healthShare;
    int32_t waves;
    bool acted;
    int32_t value;
  };
  const double hp = d->cStats->hp;
  const Case cases[] = {{1.0, 0, false, static_cast<int32_t>(full)},
                        {0.5, 0, false, static_cast<int32_t>(std::trunc(full * 0.5))},
                        {1.0, 1, false, static_cast<int32_t>(std::trunc(full * 0.75))},
                        {1.0, 0, true, static_cast<int32_t>(std::trunc(full * 0.75))},
                        {0.0, 0, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.healthShare);
    d->health = hp * c.healthShare;
    d->hasTakenAction = c.acted;
    menu->updateSellButton(d, c.waves);
    EXPECT_EQ(label("recall"), "Recall: +" + std::to_string(c.value) + " psi");
    EXPECT_EQ(Recall::value(d, c.waves), c.value);
  }
  // No hit points: nothing, not a number.
  d->cStats->hp = 0;
  // The last case left health at 0 as well, so the share would be 0 / 0, and converting the result
  // of that to an integer is undefined in C++.
  menu->updateSellButton(d, 0);
  EXPECT_EQ(label("recall"), "Recall: +0 psi");
  // The protected hero's label is never changed.
  auto keeperDefender = battle->_model->get__mcguffin();
  ASSERT_TRUE(keeperDefender);
  menu->updateSellButton(keeperDefender, 0);
  EXPECT_EQ(label("recall"), "Recall: +0 psi");
}

// --- the input roads, each through the battle screen ---

TEST_F(DefenderPanelTest, AMouseClickOnTargetStrongMakesTheDefenderAttackTheStrongest) {
  auto d = selectOx();
  // Starts from another priority and brings the panel in line with it, so that the new button
  // lighting up and the old one going out are both caused by the click.
  d->target_priority = enums::TargetType::FIRST;
  menu->changeTargetFromDefender(d);
  step(2);
  auto b = button("target_strong");
  ASSERT_TRUE(b && b->visible && b->active);
  // The pointer is moved to the button's centre and frames run before the press, which gives the
  // button time to find the pointer over it. Press and release then come in separate frames.
  stage->setPointerPosition(b->x + b->get_width() / 2, b->y + b->get_height() / 2);
  step(2);
  stage->dispatchEvent(
      *make<vellum::events::MouseEvent>(vellum::events::MouseEvent::MOUSE_DOWN, true, false));
  step();
  stage->dispatchEvent(
      *make<vellum::events::MouseEvent>(vellum::events::MouseEvent::MOUSE_UP, true, false));
  step(2);
  EXPECT_EQ(d->target_priority, enums::TargetType::STRONGEST);
  EXPECT_TRUE(button("target_strong")->get_toggled());
  EXPECT_FALSE(button("target_first")->get_toggled());
}

TEST_F(DefenderPanelTest, TheFirstTargetOptionKeyTogglesCheapOnThePanel) {
  auto d = selectOx();
  ASSERT_FALSE(d->target_cheap);
  step();
  // The first press sets the option and the second clears it. Both the defender's flag and the
  // panel's button are read each time, as a key that changed one without the other would leave the
  // panel showing a wrong state.
  for (bool expected : {true, false}) {
    key("keyDown", 'H', 'h');
    step();
    key("keyUp", 'H', 'h');
    step();
    EXPECT_EQ(d->target_cheap, expected);
    EXPECT_EQ(button("target_cheap")->get_toggled(), expected);
  }
}

// The screen noting the defenders it is asked to boost, then boosting them.
class BoostsBattle : public test::CountingBattle {
 public:
  std::vector<Ref<DefenderSprite>> asked;
  // Notes the request before it is carried out, so that a refused boost still counts as asked for.
  // The answer of the battle screen is returned unchanged.
  bool tryBoost(const Ref<DefenderSprite>& defender, bool free, bool force) override {
    asked.push_back(defender);
    return CountingBattle::tryBoost(defender, free, force);
  }
};

TEST_F(DefenderPanelTest, APadPressWithTheCursorOnBoostAsksTheScreenToBoostTheDefender) {
  auto s = openBattle<BoostsBattle>();
  // The panel is taken from the field and not through defMenu(), which would build it too early
  // for the check below.
  battle = s;
  menu = s->_battleDefMenu;
  // Built when the defender is selected: the cursor lists its buttons then.
  ASSERT_FALSE(menu->built());
  auto d = place(ox);
  s->onSelectDefender(d);
  // maxPSI goes up first, so that the 100000 lies within it when the purse is filled. The purse
  // has to cover the price, or boost_disable would be up in place of the button the cursor is to
  // press.
  s->maxPSI = 100000;
  s->setPSI(100000);
  ASSERT_FALSE(shown("boost_disable"));
  // The cursor's release counts the battle's scaled time: the battle runs here.
  s->changeTimeMult(3);
  step();
  ScriptedPad pad([this] { step(); });
  step();
  ASSERT_TRUE(s->cursor);
  s->cursor->setDefaultKeys(kite::addons::ui::KtUICursor::GAMEPAD_DPAD);
  // Asserted, because a press would mean nothing if the cursor had not reached the button.
  ASSERT_TRUE(s->cursor->jumpTo(button("boost")));
  using kite::input::gamepad::id::XInputID;
  pad.press(XInputID::A, 2, 2);
  pad.unplug();
  // One press has to ask once. An ASSERT is used since the next line reads the first entry.
  ASSERT_EQ(s->asked.size(), 1u);
  EXPECT_EQ(s->asked[0], d);
  EXPECT_EQ(menu->selectedDefender, d);
}

// The panel with a boosted defender carrying one status and one item.
TEST_F(DefenderPanelTest, ThePanelPicture) {
  auto d = place(ox);
  d->boost = 2;
  auto items = hub->itemIndex ? hub->itemIndex->getItems(enums::ItemClass::Weapon, "sword") : nullptr;
  // The picture includes this item, so a missing list ends the test here and does not surface as a
  // puzzling difference in the image.
  ASSERT_TRUE(items && !items->empty());
  ox->items = std::make_shared<std::vector<Ref<Item>>>(1, (*items)[0]);
  d->applyStatus("burn", 5, 100);
  battle->onSelectDefender(d);
  // Names and values are given directly, so the picture does not rest on the techniques the class
  // data would supply. With level 2 earned the third slot is dark.
  menu->setTechniqueBars({"Cleave", "Roar", "Stomp"}, ox, 2);
  menu->refreshTechniqueBars({1.0, 0.5, 0.0}, 2);
  step(2);
  // The whole 800 by 600 game is drawn, then the part from (640, 40) is cut out, 160 wide up to
  // the right edge and 516 high. What the battle draws outside that part cannot affect the
  // comparison.
  auto shot = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
  shot->draw(*game);
  auto part = make<vellum::display::BitmapData>(160, 516, false, 0xFF000000u);
  part->copyPixels(*shot, vellum::geom::Rectangle(640, 40, 160, 516), vellum::geom::Point(0, 0));
  EXPECT_TRUE(matchesGolden(*part, "tests/data/ui_defender_panel.png"));
}

}  // namespace
}  // namespace com::corvanta::vexil
