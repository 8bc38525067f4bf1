// The hero panel over the sample battle: its label layout by bar width, the spell buttons of
// the keeper's class, the cooldowns counted in scaled battle time with their readiness
// events, forced clicks, the info panel and the mends for skills without a button or spell.
#include "vexil/hud/UI_BattleMcguffinMenu.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "GoldenImage.h"
#include "kite/addons/ui/KtUISpriteButton.h"
#include "kite/input/keyboard/KtKey.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "vellum/Assets.h"
#include "vellum/events/MouseEvent.h"
#include "vexil/BattleScreenFixture.h"
#include "vexil/app/VEXILState.h"
#include "vexil/hud/KtUIHealthBar.h"
#include "vexil/hud/UI_SpellButtonGroup.h"
#include "vexil/hud/VEXILPieDial.h"
#include "vexil/party/Character.h"
#include "vexil/party/SkillLevels.h"
#include "vexil/spells/Spell.h"
#include "vexil/spells/SpellIcon.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/GameClock.h"

namespace com::corvanta::vexil {
namespace {

using kite::addons::ui::KtUISprite;
using kite::addons::ui::KtUIText;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

struct Event {
  std::string name;
  Dynamic data;
  std::vector<std::string> params;
  std::string sender;
};

// The battle screen writing down the UI events that reach it.
class RecordingBattle : public test::CountingBattle {
 public:
  std::vector<Event> events;
  void getEvent(const std::string& name, const Sender& sender, const Dynamic& data,
                const Params& params) override {
    Event e{name, data, {}, ""};
    if (auto* w = dynamic_cast<kite::addons::ui::IKtUIWidget*>(sender.get()))
      e.sender = w->get_name().value_or("");
    if (params)
      for (const auto& p : *params) e.params.push_back(p.isString() ? p.asString() : "?");
    events.push_back(e);
    CountingBattle::getEvent(name, sender, data, params);
  }
  std::vector<std::string> keys;
  void onHotKey(const std::string& verb, int32_t value, int32_t kind) override {
    keys.push_back(verb + " " + std::to_string(value) + " " + std::to_string(kind));
    CountingBattle::onHotKey(verb, value, kind);
  }
  std::vector<Event> named(const std::string& name) const {
    std::vector<Event> out;
    for (const auto& e : events)
      if (e.name == name) out.push_back(e);
    return out;
  }
};

class UI_BattleMcguffinMenuTest : public test::BattleScreenFixture {
 protected:
  void TearDown() override {
    GameClock::elapsed = 0;
    BattleScreenFixture::TearDown();
  }
  // The sample battle with the keeper knowing the first three of the four attack spells.
  Ref<RecordingBattle> open(std::vector<int32_t> levels = {1, 1, 1, 0}) {
    keeper->skillLevels->attacks = levels;
    auto s = openBattle<RecordingBattle>();
    menu = s->_mcguffinMenu;
    return s;
  }
  Ref<UI_BattleMcguffinMenu> menu;
};

TEST_F(UI_BattleMcguffinMenuTest, TheAmountLabelFollowsTheTypeLabelThenSpansALongBar) {
  struct Case {
    double w, typeWidth, amountX, amountWidth;
  };
  // 21 % of the bar for the type label; between 125 and 150 pixels the amount label slides:
  // at 137.5, t = 0.5 of the type label's width (text widths are whole pixels: 28.875 is 28,
  // and 137.5 − 14 is 123).
  for (const Case& c : {Case{100, 21, 10 + 21, 79}, Case{137.5, 28, 10 + 28 * 0.5, 123},
                        Case{200, 42, 10, 200}}) {
    auto panel = make<UI_BattleMcguffinMenu>(0.0, 0.0);
    auto bar = make<KtUISprite>(10.0, 20.0);
    bar->makeGraphic(Conventions::toInt(c.w), 10, 0xFFC04030u);
    bar->scale->set(c.w / Conventions::toInt(c.w), 1);
    bar->updateHitbox();
    bar->name = "mcg_health_bar";
    auto type = make<KtUIText>(10.0, 20.0, 40.0, std::string("HP"));
    type->name = "mcg_health_bar_type";
    auto amount = make<KtUIText>(50.0, 20.0, 40.0, std::string(""));
    amount->name = "mcg_health_bar_amount";
    for (const Ref<kite::KtSprite>& w : {Ref<kite::KtSprite>(bar), Ref<kite::KtSprite>(type), Ref<kite::KtSprite>(amount)})
      panel->add(w);
    panel->init();
    ASSERT_TRUE(panel->healthBar) << c.w;
    EXPECT_FALSE(panel->psiBar) << "no psi sprite, no bar";
    EXPECT_NEAR(type->get_width(), c.typeWidth, 1e-9) << c.w;
    EXPECT_NEAR(amount->x, c.amountX, 1e-9) << c.w;
    EXPECT_NEAR(amount->get_width(), c.amountWidth, 1e-9) << c.w;
    EXPECT_FALSE(panel->getAsset("mcg_health_bar")) << "the bar's widgets left the index";
  }
}

TEST_F(UI_BattleMcguffinMenuTest, LearnedSpellsGetIconsAndKeysTheRestGreyButtons) {
  auto s = open();
  ASSERT_TRUE(menu);
  ASSERT_EQ(menu->spellBtns.size(), 4u);
  ASSERT_EQ(menu->spells.size(), 4u);
  const char* ids[] = {"blink", "zap", "global", "surge"};
  const char* keys[] = {"1", "2", "3", ""};
  for (size_t n = 0; n < 4; ++n) {
    ASSERT_TRUE(menu->spells[n]) << n;
    EXPECT_EQ(menu->spells[n]->str_id, ids[n]);
    EXPECT_EQ(menu->spells[n]->num_id, static_cast<int32_t>(n)) << "button n is spell n";
    EXPECT_EQ(menu->getSpell(static_cast<int32_t>(n)), menu->spells[n]);
    EXPECT_EQ(menu->spellCools[n], 0);
    const auto& b = menu->spellBtns[n];
    const auto& g = menu->spellBtnUISGs[n];
    if (n < 3) {
      ASSERT_TRUE(g) << n;
      EXPECT_EQ(b->label, g) << "the group is the button's label";
      EXPECT_EQ(b->ID, static_cast<int32_t>(n));
      EXPECT_TRUE(b->active);
      EXPECT_EQ(g->hotKeyText->text, keys[n]);
      EXPECT_EQ(g->hotKeyText->color, 0xFFFF00u);
      EXPECT_DOUBLE_EQ(g->sprite->get_height(), b->get_height()) << "the icon fits the button";
    } else {
      EXPECT_FALSE(g) << "not learned";
      EXPECT_EQ(b->ID, -1);
      EXPECT_FALSE(b->active);
      EXPECT_EQ(b->color, 0x808080u);
    }
  }
  EXPECT_FALSE(menu->getSpell(-1));
  EXPECT_FALSE(menu->getSpell(4));
  // Built again for the same hero: the same buttons, each group over a plain icon.
  menu->initPortrait(keeper);
  ASSERT_EQ(menu->spellBtns.size(), 4u);
  for (size_t n = 0; n < 3; ++n) {
    ASSERT_TRUE(menu->spellBtnUISGs[n]) << n;
    EXPECT_FALSE(vellum::core::cast<UI_SpellButtonGroup>(menu->spellBtnUISGs[n]->sprite)) << n;
    EXPECT_EQ(menu->spellBtns[n]->label, menu->spellBtnUISGs[n]);
  }
  EXPECT_FALSE(menu->getAsset("spell_text")) << "the template is gone";
  EXPECT_TRUE(menu->getAsset("portrait_face"));
  EXPECT_FALSE(menu->spellPanel->visible) << "the info panel starts hidden";
  // Disabled: every button greys, the learned ones with a full dial.
  menu->disableSpells();
  for (size_t n = 0; n < 4; ++n) {
    EXPECT_EQ(menu->spellBtns[n]->ID, -1);
    EXPECT_FALSE(menu->spellBtns[n]->active);
    if (n < 3) {
      EXPECT_EQ(menu->spellBtnUISGs[n]->cooldown, 1);
    }
  }
  s->events.clear();
  menu->updateSpells(1, true);
  EXPECT_TRUE(s->named("spell_ready").empty()) << "disabled buttons are skipped";
}

// The icons of the learned spells are the spell pictures the opening decodes, and the
// battle's list names them to be decoded ahead; those of spells not learned are neither.
TEST_F(UI_BattleMcguffinMenuTest, TheListedSpellPicturesAreTheIconsTheOpeningDecodes) {
  keeper->skillLevels->attacks = {0, 1, 1, 0};
  const auto pictures = UI_BattleMcguffinMenu::spellPictures(keeper);
  const auto listed = State_Battle::picturesFor("harrow_ford", "easy");
  vellum::Assets::cache.clear();
  kite::KtG::bitmap->clearCache();
  std::vector<std::string> decoded;
  vellum::Assets::watchDecodes(&decoded);
  open({0, 1, 1, 0});
  vellum::Assets::watchDecodes(nullptr);
  ASSERT_TRUE(menu);
  std::vector<std::string> icons;
  for (size_t n = 0; n < 4; ++n) {
    const std::string icon = SpellIcon::imagePath("_hd/", menu->spells[n]->str_id);
    const bool learned = n == 1 || n == 2;
    EXPECT_EQ(std::count(decoded.begin(), decoded.end(), icon) > 0, learned) << icon;
    EXPECT_EQ(std::count(listed.begin(), listed.end(), icon) > 0, learned) << icon;
    if (learned) icons.push_back(icon);
  }
  EXPECT_EQ(pictures, icons) << "in button order";
}

TEST_F(UI_BattleMcguffinMenuTest, ACooldownRunsInScaledTimeAndReportsReadinessEachCall) {
  auto s = open();
  auto first = menu->spells[0];  // blink, the first button's spell
  first->COOLDOWN_TIME = 10;
  EXPECT_TRUE(menu->isSpellCooledDown(first));
  s->events.clear();
  menu->cooldownSpell(first);
  EXPECT_FALSE(menu->isSpellCooledDown(first));
  EXPECT_EQ(menu->spellBtnUISGs[0]->cooldown, 1) << "full at once";
  // The cast sends every usable button's readiness at once: this one false, the others true.
  auto ready = s->named("spell_ready");
  ASSERT_EQ(ready.size(), 3u);
  EXPECT_EQ(ready[0].params, std::vector<std::string>{"blink"});
  EXPECT_FALSE(ready[0].data.asBool());
  EXPECT_TRUE(ready[1].data.asBool());

  // Paused frames: no time, nothing moves, nothing is sent.
  s->events.clear();
  GameClock::elapsed = 0;
  for (int i = 0; i < 5; ++i) menu->update(1.0 / 60);
  EXPECT_TRUE(s->named("spell_ready").empty());
  EXPECT_EQ(menu->spellCools[0], 10);

  struct Step {
    double elapsed, left, dial;
    bool ready;
  };
  for (const Step& st : {Step{5, 5, 0.5, false}, Step{4, 1, 0.1, false}, Step{1.5, 0, 0, true},
                         Step{1, 0, 0, true}}) {
    s->events.clear();
    GameClock::elapsed = st.elapsed;
    menu->update(1.0 / 60);
    EXPECT_EQ(menu->spellCools[0], st.left) << "exactly 0 at the end";
    EXPECT_NEAR(menu->spellBtnUISGs[0]->cooldown, st.dial, 1e-12) << st.elapsed;
    ready = s->named("spell_ready");
    ASSERT_EQ(ready.size(), 3u) << "every usable button, every call";
    EXPECT_EQ(ready[0].data.asBool(), st.ready) << st.elapsed;
  }
  EXPECT_TRUE(menu->isSpellCooledDown(first));

  // Held at −1 or less: the dial shows the cooldown time, clamped, and nothing is sent.
  menu->spellCools[1] = -1;
  menu->spells[1]->COOLDOWN_TIME = 0.25;
  s->events.clear();
  menu->updateSpells(0.5);
  EXPECT_EQ(menu->spellBtnUISGs[1]->cooldown, 0.25);
  EXPECT_EQ(s->named("spell_ready").size(), 2u);
  // A spell of an id beyond the list is always cooled down, and its cooldown grows the list.
  auto far = first->copy();
  far->num_id = 6;
  EXPECT_TRUE(menu->isSpellCooledDown(far));
  menu->cooldownSpell(far);
  EXPECT_EQ(menu->spellCools.size(), 7u);
}

TEST_F(UI_BattleMcguffinMenuTest, AForcedClickNamesTheButtonIndexWithinTheSpells) {
  auto s = open();
  struct Case {
    int32_t index;
    bool sent;
  };
  for (const Case& c : {Case{2, true}, Case{0, true}, Case{4, false}, Case{-1, false}}) {
    s->events.clear();
    menu->forceClickSpell(c.index);
    auto sent = s->named("force_click_spell");
    ASSERT_EQ(sent.size(), c.sent ? 1u : 0u) << c.index;
    if (c.sent) {
      EXPECT_EQ(sent[0].params, std::vector<std::string>{std::to_string(c.index)});
    }
  }
}

TEST_F(UI_BattleMcguffinMenuTest, TheInfoPanelShowsTitleTextAndCostOrHidesAllFive) {
  open();
  auto spell = menu->spells[0]->copy();
  struct Case {
    double cost;
    std::string title, shownTitle, costLine;
  };
  for (const Case& c : {Case{25, "a bolt", "A BOLT", "25 psi"}, Case{12.5, "", "BLINK", "12.5 psi"}}) {
    spell->set_cost(c.cost);
    menu->showSpellPanel(spell, c.title);
    EXPECT_EQ(menu->spellTitle->text, c.shownTitle);
    EXPECT_EQ(menu->spellCost->text, c.costLine);
    EXPECT_FALSE(menu->spellDesc->text.empty());
    for (const Ref<kite::KtSprite>& part :
         {Ref<kite::KtSprite>(menu->spellCost), Ref<kite::KtSprite>(menu->spellTitle),
          Ref<kite::KtSprite>(menu->spellDesc), Ref<kite::KtSprite>(menu->spellPanel),
          Ref<kite::KtSprite>(menu->spellShadow)})
      EXPECT_TRUE(part->visible);
  }
  // The description sits midway between the title's bottom and the cost line.
  const double top = menu->spellTitle->y + menu->spellTitle->get_height();
  EXPECT_NEAR(menu->spellDesc->y - top,
              menu->spellCost->y - (menu->spellDesc->y + menu->spellDesc->get_height()), 1e-9);
  EXPECT_DOUBLE_EQ(menu->spellShadow->alpha, 0.751);
  EXPECT_DOUBLE_EQ(menu->spellPanel->y, menu->spellBtns[0]->y + menu->spellBtns[0]->get_height());
  menu->showSpellPanel(nullptr);
  for (const Ref<kite::KtSprite>& part :
       {Ref<kite::KtSprite>(menu->spellCost), Ref<kite::KtSprite>(menu->spellTitle),
        Ref<kite::KtSprite>(menu->spellDesc), Ref<kite::KtSprite>(menu->spellPanel),
        Ref<kite::KtSprite>(menu->spellShadow)})
    EXPECT_FALSE(part->visible);
}

TEST_F(UI_BattleMcguffinMenuTest, AMissingButtonOrSpellLeavesItsPlaceUnusable) {
  // The layout without "spell_2": its skill is left out, logged once.
  std::string layout = *loom::Assets::getText("assets/xml/ui/state_battle.xml");
  const std::string cut = "<button name=\"spell_2\"";
  const size_t at = layout.find(cut);
  ASSERT_NE(at, std::string::npos);
  layout.erase(at, layout.find("</button>", at) + 9 - at);
  addText("assets/xml/ui/state_battle.xml", layout);
  auto s = open({1, 1, 1, 1});
  ASSERT_EQ(menu->spellBtns.size(), 4u);
  EXPECT_FALSE(menu->spellBtns[2]);
  EXPECT_FALSE(menu->getSpell(2));
  EXPECT_TRUE(menu->spellBtnUISGs[3]) << "the next button keeps its place";
  int logged = 0;
  for (const auto& t : traces) logged += t.find("\"spell_2\"") != std::string::npos;
  EXPECT_EQ(logged, 1);
  s->events.clear();
  menu->updateSpells(0, true);
  EXPECT_EQ(s->named("spell_ready").size(), 3u);
}

TEST_F(UI_BattleMcguffinMenuTest, ASkillWithoutItsSpellAndTheIdsItDisplacesGetGreyButtons) {
  // Without the spell "zap" (id 1), "global" (2) and "surge" (3) sort into places 1 and 2 and
  // "zap" last: none matches its button, so all three are shown as not learned instead of
  // repeating a spell or leaving holes.
  auto& spells = *hub->list_base_spells;
  spells.erase(std::remove_if(spells.begin(), spells.end(),
                              [](const Ref<Spell>& sp) { return sp && sp->str_id == "zap"; }),
               spells.end());
  auto s = open({1, 1, 1, 1});
  ASSERT_EQ(menu->spellBtns.size(), 4u);
  for (size_t n : {1u, 2u, 3u}) {
    EXPECT_FALSE(menu->spells[n]) << n;
    EXPECT_FALSE(menu->spellBtnUISGs[n]) << n;
    EXPECT_EQ(menu->spellBtns[n]->ID, -1) << n;
  }
  EXPECT_EQ(menu->spells[0]->str_id, "blink");
  s->events.clear();
  menu->updateSpells(0, true);
  EXPECT_EQ(s->named("spell_ready").size(), 1u);
}

// The input roads as far as the panel's widgets and keys reach the battle screen: the
// pointer over and off "spell_1", a click on "spell_0" carrying the spell's numeric id, and
// the keyboard's second spell key as the "spell" hot key 1.
TEST_F(UI_BattleMcguffinMenuTest, PointerAndKeysReachTheScreenFromTheSpellButtons) {
  auto s = open();
  s->changeTimeMult(0);
  step(3);
  auto centre = [&](size_t n) {
    const auto& b = menu->spellBtns[n];
    stage->setPointerPosition(b->x + b->get_width() / 2, b->y + b->get_height() / 2);
  };
  auto from = [&](const std::string& name, const std::string& sender) {
    int n = 0;
    for (const auto& e : s->named(name)) n += e.sender == sender;
    return n;
  };
  s->events.clear();
  centre(1);
  step(2);
  EXPECT_EQ(from("over_button", "spell_1"), 1);
  stage->setPointerPosition(20, 20);
  step(2);
  EXPECT_EQ(from("out_button", "spell_1"), 1);

  s->events.clear();
  centre(0);
  step();
  stage->dispatchEvent(
      *make<vellum::events::MouseEvent>(vellum::events::MouseEvent::MOUSE_DOWN, true, false));
  step();
  stage->dispatchEvent(
      *make<vellum::events::MouseEvent>(vellum::events::MouseEvent::MOUSE_UP, true, false));
  step();
  std::vector<Event> clicks;
  for (const auto& e : s->named("click_button"))
    if (e.sender == "spell_0") clicks.push_back(e);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].params, std::vector<std::string>{"0"}) << "the spell's numeric id";

  s->keys.clear();
  key("keyDown", kite::input::keyboard::KtKey::TWO);
  step();
  key("keyUp", kite::input::keyboard::KtKey::TWO);
  step();
  ASSERT_FALSE(s->keys.empty());
  EXPECT_EQ(s->keys[0].rfind("spell 1 ", 0), 0u) << s->keys[0];
  // The screen's answer to that key is the panel's forced click of button 1.
  s->events.clear();
  menu->forceClickSpell(1);
  ASSERT_EQ(s->named("force_click_spell").size(), 1u);
  EXPECT_EQ(s->named("force_click_spell")[0].params, std::vector<std::string>{"1"});
}

TEST_F(UI_BattleMcguffinMenuTest, ThePanelPicture) {
  auto s = open();
  // Paused, so the frame that renders the changes moves nothing.
  s->changeTimeMult(0);
  step();
  menu->refreshHealthBar(menu->healthBar->max * 0.6);
  menu->spells[2]->COOLDOWN_TIME = 10;
  menu->cooldownSpell(menu->spells[2]);
  menu->updateSpells(5);
  ASSERT_TRUE(menu->spellBtnUISGs[2]->pieDial->visible);
  step();
  EXPECT_EQ(menu->spellCools[2], 5);
  auto shot = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
  shot->draw(*game);
  // The panel's corner of the screen: portrait and bars, then the four buttons under them.
  auto part = make<vellum::display::BitmapData>(330, 76, false, 0xFF000000u);
  part->copyPixels(*shot, vellum::geom::Rectangle(0, 430, 330, 76), vellum::geom::Point(0, 0));
  auto buttons = make<vellum::display::BitmapData>(200, 50, false, 0xFF000000u);
  buttons->copyPixels(*shot, vellum::geom::Rectangle(92, 502, 200, 50), vellum::geom::Point(0, 0));
  EXPECT_TRUE(matchesGolden(*part, "tests/data/ui_hero_panel_bars.png"));
  EXPECT_TRUE(matchesGolden(*buttons, "tests/data/ui_hero_panel_spells.png"));
}


}  // namespace
}  // namespace com::corvanta::vexil
