// The battle screen's HUD events, hot keys and "back" over the sample map: which operation
// each turns into, with which values, and the battle actions the hot keys reach.
#include <gtest/gtest.h>

#include "kite/addons/ui/IKtUIButton.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUISprite.h"
#include "vellum/core/Boxed.h"
#include "vexil/BattleScreenFixture.h"
#include "vexil/BattleUnitsTestUtil.h"
#include "vexil/MenuActionsTestUtil.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/app/VEXILState.h"
#include "vexil/battle/BattleField.h"
#include "vexil/battle/BattleLayout.h"
#include "vexil/battle/Rules.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/data/OmniData.h"
#include "vexil/enums/SpecialRuleType.h"
#include "vexil/hud/KtUIBoostBar.h"
#include "vexil/hud/UI_BattleCharacterMenu.h"
#include "vexil/hud/UI_BattleDefenderMenu.h"
#include "vexil/hud/UI_BattleMcguffinMenu.h"
#include "vexil/hud/UI_EnemyWaveBar.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/spells/Spell.h"
#include "vexil/ui/Popup_Tips.h"
#include "vexil/util/GameClock.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

// A model whose defender list the test sets.
class ListModel : public test::CountingModel {
 public:
  std::vector<Ref<DefenderSprite>> list;
  // While this is false the real list is returned, so heroes can be placed normally before a test
  // switches to its own list.
  bool useList = false;
  const std::vector<Ref<DefenderSprite>>& getAllDefenders_unsafe() override {
    // Both branches are lvalues, so the result refers to the vector itself and later edits of the
    // list show without setting it again.
    return useList ? list : BattleModel::getAllDefenders_unsafe();
  }
};

// Records what the events and keys asked of it.
class ProbeBattle : public State_Battle {
 public:
  int32_t options = 0;
  std::vector<int32_t> spellModes;
  int32_t cycles = 0;
  std::vector<std::pair<double, double>> scrolls;
  // The arguments are the battle's own id, difficulty, screen and battlefield; only the class of
  // the model differs, which lets model() cast it back.
  Ref<BattleModel> makeModel() override {
    return make<ListModel>(_pearlId, _difficulty, self<State_Battle>(), _battlefield);
  }
  Ref<ListModel> model() { return vellum::core::cast<ListModel>(_model); }
  // Counts without calling the base, so no options dialog opens over the battle and takes the keys
  // from the rest of the test.
  void openOptions() override { ++options; }
  // Only the id is kept and no spell is really selected. Tests that need a spell being placed set
  // _selectedSpell themselves.
  void enablePlaceSpellMode(int32_t id) override { spellModes.push_back(id); }
  // The base is still called, and its deeper calls come back through this override, so the count
  // covers every level of the search and not just the first call.
  void _act_cycle_defender(int32_t step, int32_t depth = 0) override {
    ++cycles;
    State_Battle::_act_cycle_defender(step, depth);
  }
  void _act_key_scroll(double h, double v) override { scrolls.emplace_back(h, v); }
};

class ProbeSpells : public UI_BattleMcguffinMenu {
 public:
  int32_t forced = -1;
  int32_t hidden = 0;
  void forceClickSpell(int32_t i) override { forced = i; }
  // A call with no spell is how the panel is told to hide, so only those are counted.
  void showSpellPanel(const Ref<Spell>& spell, const std::string&) override {
    if (!spell) ++hidden;
  }
};

// Tests drive the screen by getEvent, onHotKey, or real keys and clicks on the stage, and read the
// effect from the battle, its model or the probes above.
class State_BattleEventsTest : public test::BattleScreenFixture {
 protected:
  void SetUp() override {
    test::BattleScreenFixture::SetUp();
    hub->factory_defender = make<test::RecordDefenders>();
  }
  Ref<ProbeBattle> battle() {
    auto s = openBattle<ProbeBattle>();
    // A large amount, so that the cost of placing or boosting does not decide a test.
    s->setMaxPSI(100000);
    return s;
  }
  // A key pressed and let go, a step after each.
  void press(int32_t code) {
    key("keyDown", code);
    // Without a step between them the press and the release would fall into the same frame.
    step();
    key("keyUp", code);
    step();
  }
  // A bare sprite is enough as a sender, because the handlers tested here choose by its name.
  static State_Battle::Sender widget(const std::string& name) {
    auto w = make<kite::addons::ui::KtUISprite>(0.0, 0.0);
    w->set_name(name);
    return w;
  }
  static void click(State_Battle& s, const std::string& name,
                    const State_Battle::Params& params = nullptr) {
    s.getEvent("click_button", widget(name), Dynamic(), params);
  }
  static State_Battle::Params params(std::vector<Dynamic> values) {
    auto p = Dynamic::array({});
    for (auto& v : values) p->push_back(v);
    return p;
  }
  // Row 3 is fixed, so a test that places several heroes must give each its own column. The result
  // is looked up on the battlefield by hero; callers assert that it is not null.
  Ref<DefenderSprite> place(State_Battle& s, const Ref<Character>& hero, int32_t x = 8) {
    s._model->placeDefender(hero, nullptr, x, 3, false);
    return s._battlefield->getDefender(hero);
  }
};

TEST_F(State_BattleEventsTest, ButtonClicksFollowTheNameChainInItsOrder) {
  auto s = battle();
  // The number in the name is a speed index and not the multiplier: index 3 runs at 1 and index 6
  // at 8.
  click(*s, "time_3");
  EXPECT_EQ(GameClock::timeMult, 1);
  click(*s, "time_6");
  EXPECT_EQ(GameClock::timeMult, 8);
  // The button's number and the parameter differ on purpose: spell_1 with "2" gives 2. Text that
  // is not a number, such as "x", gives 0.
  click(*s, "spell_1", params({Dynamic("2")}));
  click(*s, "spell_0", params({Dynamic("x")}));
  EXPECT_EQ(s->spellModes, (std::vector<int32_t>{2, 0})) << "the id comes from the parameters";
  EXPECT_TRUE(s->_battlefield->mouseIsOverSpellButton);

  auto d = place(*s, ox);
  ASSERT_TRUE(d);
  s->_selectedDefender = d;
  const int32_t level = d->boost;
  // This name contains both "boost" and "recall", so it shows which is matched first. If both were
  // acted on, the defender would be gone before the later clicks.
  click(*s, "boost_recall");
  EXPECT_TRUE(d->alive) << "the chain stops at the boost";
  EXPECT_FALSE(d->recalled);
  click(*s, "wave_next");
  EXPECT_TRUE(s->_model->forceNextWave);
  click(*s, "options");
  EXPECT_EQ(s->options, 1);
  click(*s, "unknown");
  click(*s, "recall");
  EXPECT_TRUE(d->recalled);
  (void)level;
}

TEST_F(State_BattleEventsTest, PopupAnswersAreExactAndAffirmIsTheFormationsOnly) {
  auto s = battle();
  auto hero = s->_model->get__mcguffin();
  ASSERT_TRUE(hero);
  // The comparison is case-sensitive, so "OK" is refused just like an answer meant for another
  // popup.
  for (const char* answer : {"OK", "affirm", "cancel"}) {
    s->getEvent("confirm_cash_out", nullptr, Dynamic(answer));
    EXPECT_FALSE(s->cashedOut) << answer;
  }
  s->getEvent("confirm_cash_out", nullptr, Dynamic());
  EXPECT_FALSE(s->cashedOut) << "no answer";
  // With both values at 40, twice the health is 80, enough to bring the hero to zero or below. The
  // check allows either a negative result or one held at zero.
  hero->cStats->hp = 40;
  hero->health = 40;
  s->getEvent("confirm_cash_out", nullptr, Dynamic("ok"));
  EXPECT_TRUE(s->cashedOut);
  EXPECT_LE(hero->health, 0) << "twice its health";

  // The button only opens the question. Its event code is the one answered directly above, which
  // ties the two halves together.
  click(*s, "cash_out");
  step(2);
  auto popup = vellum::core::cast<Popup_Confirmation>(s->subState);
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->get_eventCode(), "confirm_cash_out");
}

TEST_F(State_BattleEventsTest, NukeFadesTheWaveBarAtOnceWhilePaused) {
  auto s = battle();
  // The fade time is multiplied by the speed: index 3 gives 0.01 x 1, and index 0 gives 0.01 x 0 =
  // 0.
  s->changeTimeIndex(3);
  s->getEvent("nuke", nullptr, Dynamic());
  EXPECT_TRUE(s->_enemyWaveBar->isFading) << "0.01 s at speed 1";
  // Ends the first fade, so that the flag read after the second event belongs to that event.
  s->_enemyWaveBar->endFade();
  s->changeTimeIndex(0);
  s->getEvent("nuke", nullptr, Dynamic());
  EXPECT_FALSE(s->_enemyWaveBar->isFading) << "paused: a fade of 0 ends at once";
}

TEST_F(State_BattleEventsTest, TheClassTabsAndTheSpellButtonsHover) {
  auto s = battle();
  auto tabs = widget("char_tab_menu");
  s->getEvent("tab_menu_click", tabs, Dynamic(), params({Dynamic("archer")}));
  // The list may hold other delayed tips too, so it is searched for the one with this trigger and
  // exactly this class.
  bool seen = false;
  for (const auto& t : s->list_delayed_tuts)
    seen |= t.trigger == "select_class" && t.values == std::vector<std::string>{"archer"};
  EXPECT_TRUE(seen);
  // A click without a sender must be survived; nothing else is checked for it.
  s->getEvent("tab_menu_click", nullptr, Dynamic(), params({Dynamic("archer")}));

  auto spells = make<ProbeSpells>(0.0, 0.0);
  s->_mcguffinMenu = spells;
  auto button = widget("spell_0");
  s->getEvent("over_button", button, Dynamic());
  s->getEvent("out_button", button, Dynamic());
  EXPECT_EQ(spells->hidden, 0) << "left within the frame it was entered: still shown";
  EXPECT_TRUE(s->_battlefield->mouseIsOverSpellButton);
  // Only a frame passes between the two out events, and that is what makes the second one hide the
  // panel and clear the hover flag.
  tick(*s);
  s->getEvent("out_button", button, Dynamic());
  EXPECT_EQ(spells->hidden, 1);
  EXPECT_FALSE(s->_battlefield->mouseIsOverSpellButton);
}

TEST_F(State_BattleEventsTest, HotKeysActOnlyWhenJustPressed) {
  auto s = battle();
  s->changeTimeIndex(3);
  // The last argument is the key's state: 2 just pressed, 1 held, -1 released.
  s->onHotKey("time", 0, 1);
  s->onHotKey("time", 0, -1);
  EXPECT_EQ(GameClock::timeMult, 1) << "held and released do nothing";
  // Value 0 toggles the pause: it stops the game, and the second press brings back the speed from
  // before, here 1.
  s->onHotKey("time", 0, 2);
  EXPECT_EQ(GameClock::timeMult, 0);
  s->onHotKey("time", 0, 2);
  EXPECT_EQ(GameClock::timeMult, 1);
  // Value 1 moves one index up, from speed 1 to 2. Below, -1 takes that step back and 7 leaves the
  // speed alone, so both together end at 1.
  s->onHotKey("time", 1, 2);
  EXPECT_EQ(GameClock::timeMult, 2);
  s->onHotKey("time", -1, 2);
  s->onHotKey("time", 7, 2);
  EXPECT_EQ(GameClock::timeMult, 1);
}

TEST_F(State_BattleEventsTest, EveryKeyButSpellAndTimeCancelsASpellBeingPlaced) {
  auto s = battle();
  struct Case {
    const char* name;
    int32_t value;
    bool keeps;
  };
  for (const Case& c : {Case{"time", 0, true}, Case{"spell", 0, true}, Case{"target", 9, false},
                        Case{"target", 1, false}, Case{"nothing", 0, false}}) {
    // A new spell for each row, since the row before may have cancelled it. The target rows have
    // no defender selected by this test, and an unknown name does nothing else, yet both still
    // cancel.
    s->_battlefield->_selectedSpell = make<Spell>();
    s->onHotKey(c.name, c.value, 2);
    EXPECT_EQ(s->_battlefield->hasSelectedSpell(), c.keeps) << c.name << " " << c.value;
  }
}

TEST_F(State_BattleEventsTest, TargetKeysSetModesAndToggleOptions) {
  auto s = battle();
  auto d = place(*s, ox);
  s->_selectedDefender = d;
  s->onHotKey("target", 3, 2);
  EXPECT_EQ(d->target_priority, 3);
  // The starting value is read rather than assumed, so the two toggles are checked from whichever
  // setting the defender begins with.
  const bool cheap = d->target_cheap;
  s->onHotKey("target_option", 0, 2);
  EXPECT_EQ(d->target_cheap, !cheap);
  s->onHotKey("target_option", 0, 2);
  EXPECT_EQ(d->target_cheap, cheap);
  s->onHotKey("target_option", 3, 2);
  EXPECT_TRUE(d->target_bulldog);
  // Option 4 stores the defender's current mode on its hero. Mode 3 was set above and its name is
  // "weakest", so "first" must be replaced.
  ox->default_target_priority = "first";
  s->onHotKey("target_option", 4, 2);
  EXPECT_EQ(ox->default_target_priority.value_or(""), "weakest") << "saved";
}

TEST_F(State_BattleEventsTest, SpellKeysClickTheHeroPanelUnlessMuted) {
  auto s = battle();
  auto spells = make<ProbeSpells>(0.0, 0.0);
  s->_mcguffinMenu = spells;
  // The muting rule stops the key before it reaches the panel, so forced keeps its initial -1.
  // Once the rules are cleared the same key passes its value on.
  s->_rules->rules[enums::SpecialRuleType::MUTE] = 1;
  s->onHotKey("spell", 2, 2);
  EXPECT_EQ(spells->forced, -1);
  s->_rules->rules.clear();
  s->onHotKey("spell", 2, 2);
  EXPECT_EQ(spells->forced, 2);
  // The probe panel only records the forced click, so the event that leads on to placing a spell
  // is sent by hand, with the id as text.
  s->getEvent("force_click_spell", nullptr, Dynamic(), params({Dynamic("5")}));
  EXPECT_EQ(s->spellModes.back(), 5);
  // Each scroll key fills one axis and leaves the other at 0.
  s->onHotKey("scroll_h", -1, 2);
  s->onHotKey("scroll_v", 1, 2);
  EXPECT_EQ(s->scrolls, (std::vector<std::pair<double, double>>{{-1, 0}, {0, 1}}));
}

TEST_F(State_BattleEventsTest, BackUndoesTheInnermostSelectionThenOpensTheOptions) {
  auto s = battle();
  auto d = place(*s, ox);
  // The battlefield and the screen each hold a selected defender, and both are set so that Back
  // finds one.
  s->_battlefield->onSelectDefender(d);
  s->_selectedDefender = d;
  s->_battlefield->_selectedSpell = make<Spell>();
  s->onHotKey("back", 0, 2);
  EXPECT_FALSE(s->_battlefield->_selectedDefender) << "the defender first";
  EXPECT_EQ(s->options, 0);
  s->_selectedDefender = nullptr;
  // A hot key other than spell or time cancels a spell being placed, so the spell is set again and
  // onBack is called directly. Its disappearance is then Back's own doing.
  s->_battlefield->_selectedSpell = make<Spell>();
  s->onBack();
  EXPECT_FALSE(s->_battlefield->hasSelectedSpell()) << "then the spell";
  EXPECT_EQ(s->options, 0);
  s->onBack();
  EXPECT_EQ(s->options, 0) << "then the class the summoning menu opened on";
  s->onBack();
  EXPECT_EQ(s->options, 1) << "nothing left: the options";
}

// The layout's Menu button stands whole on the screen, clear of the speed buttons beside it
// and of the selected defender's panel, which hangs below the map; a click of the pointer on
// it opens the pause menu.
TEST_F(State_BattleEventsTest, TheMenuButtonStandsClearOfTheHudAndAClickOnItOpensThePauseMenu) {
  auto s = battle();
  auto menu = vellum::core::cast<kite::KtObject>(s->_layout->getAsset("options", true));
  ASSERT_TRUE(menu);
  ASSERT_TRUE(menu->visible && menu->exists);
  struct Box {
    double x, y, w, h;
    // The comparisons are strict, so boxes that only share an edge do not meet: one from 0 to 20
    // and one starting at 20 are clear of each other.
    bool meets(const Box& o) const {
      return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
  };
  const auto boxOf = [](kite::KtObject& o) {
    return Box{o.x, o.y, o.get_width(), o.get_height()};
  };
  const Box b = boxOf(*menu);
  EXPECT_GE(b.x, 0);
  EXPECT_GE(b.y, 0);
  EXPECT_LE(b.x + b.w, 800);
  EXPECT_LE(b.y + b.h, 600);
  for (int i = 0; i < 8; ++i) {
    auto speed = vellum::core::cast<kite::KtObject>(
        s->_layout->getAsset("time_" + std::to_string(i), true));
    ASSERT_TRUE(speed) << i;
    EXPECT_FALSE(b.meets(boxOf(*speed))) << "time_" << i;
  }
  auto d = place(*s, ox);
  // The panel is measured while a defender is selected, after a step in which the menu can update.
  s->_battlefield->onSelectDefender(d);
  step();
  ASSERT_TRUE(s->_battleDefMenu && s->_battleDefMenu->visible);
  auto panel = vellum::core::cast<kite::KtObject>(s->_battleDefMenu->getAsset("selected_panel", true));
  ASSERT_TRUE(panel && panel->visible);
  EXPECT_FALSE(b.meets(boxOf(*panel))) << "the defender's panel reaches " << panel->y + panel->get_height();
  // The selection is dropped again before the click, so the pointer test runs without the
  // defender's panel open.
  s->_battlefield->onSelectDefender(nullptr);
  step();

  clickAtWith(b.x + b.w / 2, b.y + b.h / 2, [this] { step(); });
  EXPECT_EQ(s->options, 1);
}

TEST_F(State_BattleEventsTest, TheBoostAndRecallKeysSpareTheProtectedHero) {
  auto s = battle();
  auto keeper = s->_model->get__mcguffin();
  ASSERT_TRUE(keeper);
  // The protected hero is really the selected one here, so the keys do reach it and are refused
  // because of what it is.
  s->_selectedDefender = keeper;
  const int32_t level = keeper->boost;
  s->onHotKey("boost", 0, 2);
  EXPECT_EQ(keeper->boost, level) << "not the protected hero's kind";
  s->onHotKey("recall", 0, 2);
  EXPECT_FALSE(keeper->recalled);
  EXPECT_FALSE(s->_act_recall(nullptr));
  EXPECT_FALSE(s->_act_boost(nullptr));
  s->_selectedDefender = nullptr;
  s->onHotKey("boost", 0, 2);

  auto d = place(*s, ox);
  // The list mixes the protected hero, an empty entry and an ordinary defender. The first two are
  // passed over and the third makes the call succeed, although the first argument is null.
  std::vector<Ref<CreatureSprite>> list{keeper, nullptr, d};
  tick(*s);
  EXPECT_TRUE(s->_act_boost(nullptr, &list)) << "a list boosts each defender in it";
  EXPECT_EQ(keeper->boost, level);
  // An exalted battle lifts the refusal that the same hero met above.
  s->_model->isExaltedBattle = true;
  tick(*s);
  EXPECT_TRUE(s->_act_boost(keeper)) << "exalted, the protected hero boosts too";
}

TEST_F(State_BattleEventsTest, CycleSelectsTheNextLivingDefenderAndGivesUpAfterAHundred) {
  auto s = battle();
  auto model = s->model();
  std::vector<Ref<DefenderSprite>> four;
  // The column grows with the list, so the three heroes stand at 8, 9 and 10.
  for (const auto& hero : {ox, bow1, bow2}) four.push_back(place(*s, hero, 8 + static_cast<int32_t>(four.size())));
  four.push_back(s->_model->get__mcguffin());
  for (const auto& d : four) ASSERT_TRUE(d);
  // Entries 0 and 3 are dead and 1 is dying, which leaves only entry 2 to select. Starting from
  // index 0, the first call meets entry 1 and the second finds entry 2.
  four[0]->alive = false;
  four[1]->dying = true;
  four[3]->alive = false;
  model->list = four;
  // Switched on only now, because placing the heroes above works on the model's real list.
  model->useList = true;
  s->select_def_index = 0;
  s->_act_cycle_defender(1);
  EXPECT_EQ(s->_battlefield->_selectedDefender, four[2]);
  EXPECT_EQ(s->cycles, 2) << "one level deeper";
  four[2]->alive = false;
  model->list = four;
  s->cycles = 0;
  s->_act_cycle_defender(-1);
  // The first call and a hundred deeper ones make 101. The depth limit ends the search, because
  // with nobody alive going round the list never would.
  EXPECT_EQ(s->cycles, 101) << "stops after a hundred further calls";
  model->list.clear();
  s->cycles = 0;
  s->_act_cycle_defender(1);
  EXPECT_EQ(s->cycles, 101) << "an empty list too";
}

TEST_F(State_BattleEventsTest, ABoostBarFromTheLayoutSendsToggleTechWithItsLevel) {
  auto s = battle();
  auto element = vellum::xml::XmlElement::parse(
      std::string("<boost_bar name='boost_bar_0'><sprite name='gem_active' x='0' y='0' width='20' "
      "height='20'/><text name='text_skill' x='24' y='0' width='60' size='12' text='Cleave'/>"
      "</boost_bar>"), "test").element("boost_bar");
  // The screen builds its own widgets when the layout asks for them by tag name. The element
  // travels boxed, and the answer is cast back to the bar.
  Dynamic answer = s->getRequest("ui_get:boost_bar", s->_ui, vellum::core::box(element));
  auto bar = vellum::core::cast<KtUIBoostBar>(Ref<vellum::core::Object>(answer.asObject()));
  ASSERT_TRUE(bar);
  EXPECT_TRUE(bar->_text_skill);
  EXPECT_TRUE(bar->_click);
  // The click reaches the screen: a technique toggled before the first wave is recorded.
  auto d = place(*s, ox);
  // Emptied after placing the hero, so whatever the layout holds after the click was recorded by
  // the click.
  hub->battleLayout->clear();
  s->_selectedDefender = d;
  bar->_boostLevel = 2;
  bar->onClick();
  EXPECT_FALSE(hub->battleLayout->isEmpty());
  hub->battleLayout->clear();
  s->_selectedDefender = nullptr;
  bar->onClick();
  EXPECT_TRUE(hub->battleLayout->isEmpty()) << "nothing selected, nothing toggled";
}

}  // namespace
}  // namespace com::corvanta::vexil

namespace com::corvanta::vexil {
namespace {

// The game's own key bindings, pressed on the stage: the pause key; the summoning menu's pick
// and a click on a square place the hero; then the boost key and the recall key.
TEST_F(State_BattleEventsTest, AHeroIsPlacedBoostedAndRecalledFromTheKeyboard) {
  auto s = battle();
  s->changeTimeIndex(3);
  press(32);  // space
  EXPECT_EQ(GameClock::timeMult, 0) << "paused";
  press(32);
  EXPECT_EQ(GameClock::timeMult, 1);

  // The summoning menu's pick, as its hero buttons (and the "character" keys) send it.
  s->getEvent("select_character", nullptr, Dynamic(Ref<vellum::core::Object>(ox)));
  ASSERT_EQ(s->_battlefield->_selectedChar, ox);
  // The square under the pointer is set directly instead of moving the pointer, and has to be set
  // before tryPlaceDefender, which takes no position.
  s->_battlefield->_mouseSquareX = 8;
  s->_battlefield->_mouseSquareY = 3;
  const double purse = s->psi;
  s->_battlefield->tryPlaceDefender(ox);  // the click on the square under the pointer
  auto d = s->_battlefield->getDefender(ox);
  ASSERT_TRUE(d) << "placed";
  EXPECT_LT(s->psi, purse);

  // Selecting on the battlefield alone must also set the screen's own selection, which is what the
  // boost and recall keys act on.
  s->_battlefield->onSelectDefender(d);
  ASSERT_EQ(s->_selectedDefender, d);
  const int32_t level = d->boost;
  press(71);  // g
  // Exactly one level: the step in which the key is held or let go must not boost again.
  EXPECT_EQ(d->boost, level + 1) << "boosted";
  ASSERT_EQ(s->_selectedDefender, d) << "still selected";
  press(70);  // f
  EXPECT_TRUE(d->recalled);
  EXPECT_FALSE(s->_battlefield->getDefender(ox));
}

// The keys go to the dialog over the battle (its Back closes it), and back to the battle once
// it closes.
TEST_F(State_BattleEventsTest, ADialogOverTheBattleKeepsTheKeysUntilItCloses) {
  // A fatal assertion inside a helper only leaves that helper, so this wrapper is needed to stop
  // the test as well.
  ASSERT_NO_FATAL_FAILURE(testing::installMenuActions(*hub));
  auto s = battle();
  s->openSubState(make<Popup_Tips>());
  // Opening a dialog takes effect in a later step, so the battle is stepped before subState is
  // read.
  step(3);
  ASSERT_TRUE(vellum::core::cast<Popup_Tips>(s->subState));
  press(8);  // backspace
  step(3);
  EXPECT_EQ(s->subState, nullptr) << "the dialog's Back closed it";
  EXPECT_EQ(s->options, 0) << "the battle heard nothing";
  // The battle's own Back: the summoning menu's class first, then the options.
  for (int i = 0; i < 3 && s->options == 0; ++i) press(8);
  EXPECT_EQ(s->options, 1) << "the battle's Back again";
}

}  // namespace
}  // namespace com::corvanta::vexil
