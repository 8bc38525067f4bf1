// The battle screen driven by a pad alone, through the pad's buttons and the menu actions: the
// select chooses a hero in the summoning menu and places it on the square the directions
// chose; the cancel takes the choice back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "kite/KtCamera.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUITypedButton.h"
#include "kite/input/gamepad/id/XInputID.h"
#include "vellum/ui/GameInput.h"
#include "vellum/ui/GameInputDevice.h"
#include "vexil/BattleScreenFixture.h"
#include "vexil/MenuActionsTestUtil.h"
#include "vexil/WindowSizes.h"
#include "vexil/app/VirtualMouse.h"
#include "vexil/battle/BattleField.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/data/HotKey.h"
#include "vexil/data/HotKeys.h"
#include "vexil/data/OptionsData.h"
#include "vexil/hud/UI_BattleCharacterMenu.h"
#include "vexil/hud/UI_BattleDefenderMenu.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/LevelUpTable.h"

namespace com::corvanta::vexil::test {
namespace {

using kite::input::gamepad::id::XInputID;
using vellum::core::make;

class State_BattlePadTest : public BattleScreenFixture {
 protected:
  void SetUp() override {
    BattleScreenFixture::SetUp();
    testing::installMenuActions(*hub);
    auto controls = vellum::core::Dynamic::map();
    controls->set("device", std::string("gamepad"));
    auto tree = vellum::core::Dynamic::map();
    tree->set("controls", controls);
    // No start tutorial over the pad's battle.
    auto gameplay = vellum::core::Dynamic::map();
    gameplay->set("show_tutorials", std::string("never"));
    gameplay->set("show_dialogue", std::string("never"));
    tree->set("gameplay", gameplay);
    hub->options = make<OptionsData>(vellum::core::Dynamic(tree));
    vellum::ui::GameInput::removeAllDevices();
    device = make<vellum::ui::GameInputDevice>("Pad", "Pad");
    device->addStandardControls();
    vellum::ui::GameInput::addDevice(device);
    press(XInputID::A);  // makes the pad the first active one
  }
  void TearDown() override {
    vellum::ui::GameInput::removeAllDevices();
    BattleScreenFixture::TearDown();
  }
  void press(int32_t control) {
    device->setControlValue(control, 1);
    step();
    device->setControlValue(control, 0);
    step();
  }
  // The battle with the finger on the summoning menu's first hero button.
  Ref<CountingBattle> openOnFirstHero() {
    auto s = openBattle();
    // The archers' tab open, as its hot key or a press on it opens it.
    if (s->charMenu()) s->charMenu()->onSelectClass("archer", std::nullopt, true);
    step();
    EXPECT_TRUE(s->usingGamepad);
    EXPECT_TRUE(s->cursor && s->cursor->visible);
    auto button = s->charMenu() ? s->charMenu()->charButton(0) : nullptr;
    EXPECT_TRUE(button);
    if (button) {
      EXPECT_TRUE(s->cursor->jumpTo(vellum::core::cast<kite::addons::ui::IKtUIWidget>(button)));
    }
    return s;
  }
  // The summoning menu's first hero placed by the pad (A, the d-pad onto free ground, A), the
  // right shoulder bound to walk the placed heroes; null when it could not be placed.
  // A pad set a test put in force stays.
  Ref<Character> placeByPad(const Ref<CountingBattle>& s) {
    if (!hub->the_hotkeys || hub->the_hotkeys->type != HotKeyType::Gamepad) {
      auto padKeys = std::make_shared<HotKeys::List>();
      padKeys->push_back(make<HotKey>("RIGHT_SHOULDER", "cycle", 1));
      hub->the_hotkeys = make<HotKeys>("gamepad_default", HotKeyType::Gamepad, padKeys);
    }
    auto field = s->_battlefield;
    press(XInputID::A);
    step();
    Ref<Character> hero = field->_selectedChar;
    if (!hero) return nullptr;
    for (int i = 0; i < 3; ++i) press(XInputID::DPAD_DOWN);
    for (int i = 0; i < 30 && !field->isSquareLegal(field->_mouseSquareX, field->_mouseSquareY); ++i)
      press(XInputID::DPAD_RIGHT);
    s->setMaxPSI(200, true);
    press(XInputID::A);
    step();
    return hero->get_onField() ? hero : nullptr;
  }
  // The right shoulder until the hero is chosen.
  void chooseByShoulder(const Ref<CountingBattle>& s, const Ref<Character>& hero) {
    auto field = s->_battlefield;
    auto chosen = [&] { return field->_selectedDefender && field->_selectedDefender->character == hero; };
    for (int i = 0; i < 4 && !chosen(); ++i) press(XInputID::RB);
    ASSERT_TRUE(chosen());
  }
  Ref<vellum::ui::GameInputDevice> device;
};

TEST_F(State_BattlePadTest, SelectChoosesAHeroTheDirectionsPickASquareAndSelectPlacesItThere) {
  auto s = openOnFirstHero();
  ASSERT_TRUE(s->_battlefield);
  auto field = s->_battlefield;
  ASSERT_FALSE(field->_selectedChar);
  press(XInputID::A);
  step();
  Ref<Character> hero = field->_selectedChar;
  ASSERT_TRUE(hero) << "the pad's select pressed the hero button";
  EXPECT_FALSE(hero->get_onField());

  // Down a few rows, then right until the square is free ground.
  for (int i = 0; i < 3; ++i) press(XInputID::DPAD_DOWN);
  for (int i = 0; i < 30 && !field->isSquareLegal(field->_mouseSquareX, field->_mouseSquareY); ++i)
    press(XInputID::DPAD_RIGHT);
  const int32_t sx = field->_mouseSquareX, sy = field->_mouseSquareY;
  ASSERT_TRUE(field->isSquareLegal(sx, sy)) << sx << "," << sy;
  EXPECT_GE(sy, 2) << "each press moved one square, the first onto the field";
  EXPECT_EQ(field->_selectedChar, hero) << "the directions kept the choice";

  s->setMaxPSI(100, true);  // enough to summon
  press(XInputID::A);
  step();
  EXPECT_TRUE(hero->get_onField());
  Ref<DefenderSprite> placed;
  for (const auto& d : *s->_model->_defenders->members)
    if (d && d->character == hero) placed = d;
  ASSERT_TRUE(placed);
  EXPECT_EQ(placed->squareX, sx);
  EXPECT_EQ(placed->squareY, sy);
}

// A placed hero is chosen by the pad's shoulders, the pad's "cycle" keys, which walk the living
// defenders each way (the keeper among them); B lets the hero go, one step back, not the
// options. The shoulders chose nothing: the hot-key set polls only the keyboard, and no menu
// action stands for them.
TEST_F(State_BattlePadTest, TheShouldersSelectAPlacedHeroAndBLetsItGo) {
  auto padKeys = std::make_shared<HotKeys::List>();
  padKeys->push_back(make<HotKey>("LEFT_SHOULDER", "cycle", -1));
  padKeys->push_back(make<HotKey>("RIGHT_SHOULDER", "cycle", 1));
  hub->the_hotkeys = make<HotKeys>("gamepad_default", HotKeyType::Gamepad, padKeys);
  auto s = openOnFirstHero();
  auto field = s->_battlefield;
  ASSERT_TRUE(field && s->_model);
  press(XInputID::A);
  step();
  Ref<Character> hero = field->_selectedChar;
  ASSERT_TRUE(hero);
  for (int i = 0; i < 3; ++i) press(XInputID::DPAD_DOWN);
  for (int i = 0; i < 30 && !field->isSquareLegal(field->_mouseSquareX, field->_mouseSquareY); ++i)
    press(XInputID::DPAD_RIGHT);
  s->setMaxPSI(100, true);
  press(XInputID::A);
  step();
  ASSERT_TRUE(hero->get_onField());
  ASSERT_FALSE(field->_selectedChar);
  Ref<DefenderSprite> placed;
  for (const auto& d : *s->_model->_defenders->members)
    if (d && d->character == hero) placed = d;
  ASSERT_TRUE(placed);
  const auto& all = s->_model->getAllDefenders_unsafe();
  ASSERT_GE(all.size(), 2u) << "the keeper and the hero";

  for (const int32_t shoulder : {XInputID::RB, XInputID::LB}) {
    SCOPED_TRACE(shoulder == XInputID::RB ? "right shoulder" : "left shoulder");
    std::vector<Ref<DefenderSprite>> chosen;
    for (size_t i = 0; i < all.size(); ++i) {
      press(shoulder);
      ASSERT_TRUE(field->_selectedDefender) << "each press selects a living defender";
      EXPECT_EQ(s->_selectedDefender, field->_selectedDefender) << "the HUD shows the choice";
      chosen.push_back(field->_selectedDefender);
    }
    EXPECT_NE(std::find(chosen.begin(), chosen.end(), placed), chosen.end())
        << "the placed hero is among them";
    std::sort(chosen.begin(), chosen.end());
    EXPECT_EQ(std::unique(chosen.begin(), chosen.end()), chosen.end())
        << "one round meets each defender once";
    for (size_t i = 0; i < all.size() && field->_selectedDefender != placed; ++i) press(shoulder);
    ASSERT_EQ(field->_selectedDefender, placed);
    press(XInputID::B);
    EXPECT_FALSE(field->_selectedDefender) << "B let the hero go";
    EXPECT_FALSE(s->subState) << "one step back, not the options";
  }
}

// A hero placed by the pad, then chosen by the shoulders: its panel stands in the summoning
// menu's place, and the finger lands on the panel (its first widget), where the d-pad walks
// down to Boost; B lets the hero go and the finger is back on the hero's button, the shoulder
// chooses it again and the finger is back on Boost, where it last stood on the panel. A on
// Boost spends what a boost costs, and on Recall the hero goes back to the summoning menu. Each
// step the finger shows on the widget A presses. The finger went to the wave bar instead, and
// the panel's widgets were listed only once an arrow was pressed.
TEST_F(State_BattlePadTest, AHeroChosenByTheShouldersIsBoostedAndRecalledByTheDpadAndA) {
  auto s = openOnFirstHero();
  auto field = s->_battlefield;
  ASSERT_TRUE(field && s->_model && s->cursor && s->_battleDefMenu);
  const auto heroButton = s->cursor->getCurrentWidget();
  const Ref<Character> hero = placeByPad(s);
  ASSERT_TRUE(hero);
  ASSERT_EQ(s->cursor->getCurrentWidget(), heroButton) << "the finger back from the aim";

  auto panel = s->_battleDefMenu;
  auto named = [&](const char* name) {
    return std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(panel->getAsset(name, true));
  };
  auto fingerOn = [&] {
    const auto w = s->cursor->visible ? s->cursor->getCurrentWidget() : nullptr;
    return w ? w->get_name().value_or("?") : std::string("none");
  };
  // The finger drawn by its widget, and A's tap lands on it.
  auto showsWhatAPresses = [&](const std::string& step) {
    ASSERT_TRUE(s->cursor->visible) << step;
    auto* on = dynamic_cast<kite::KtObject*>(s->cursor->getCurrentWidget().get());
    ASSERT_TRUE(on && on->visible) << step;
    const double w = s->cursor->getCurrentWidget()->get_width();
    const double h = s->cursor->getCurrentWidget()->get_height();
    EXPECT_TRUE(s->cursor->x + s->cursor->get_width() >= on->x - 4 && s->cursor->x <= on->x + w + 4 &&
                s->cursor->y + s->cursor->get_height() >= on->y && s->cursor->y <= on->y + h)
        << step << ": the finger at " << s->cursor->x << "," << s->cursor->y << ", not by "
        << fingerOn();
  };
  auto downTo = [&](const char* name) {
    const auto wanted = named(name);
    ASSERT_TRUE(wanted) << name;
    for (int i = 0; i < 4 && s->cursor->getCurrentWidget() != wanted; ++i) {
      press(XInputID::DPAD_DOWN);
      showsWhatAPresses(std::string("down to ") + name);
    }
    ASSERT_EQ(fingerOn(), name) << "the d-pad reaches " << name;
  };

  ASSERT_NO_FATAL_FAILURE(chooseByShoulder(s, hero));
  EXPECT_EQ(fingerOn(), "target_first") << "the finger on the panel's first widget";
  showsWhatAPresses("the hero chosen");
  ASSERT_NO_FATAL_FAILURE(downTo("boost"));
  press(XInputID::B);
  ASSERT_FALSE(field->_selectedDefender) << "B let the hero go";
  EXPECT_EQ(s->cursor->getCurrentWidget(), heroButton) << "the finger back on the hero's button";
  showsWhatAPresses("the hero let go");
  ASSERT_NO_FATAL_FAILURE(chooseByShoulder(s, hero));
  EXPECT_EQ(fingerOn(), "boost") << "back where the finger last stood on the panel";

  auto placed = field->_selectedDefender;
  const int32_t level = placed->boost;
  const double cost = hub->level_up_table->getBoostCost(placed->charClass->id, level + 1);
  ASSERT_GT(cost, 0);
  const double before = s->psi;
  press(XInputID::A);
  step();
  EXPECT_EQ(placed->boost, level + 1) << "A boosted the hero";
  EXPECT_DOUBLE_EQ(s->psi, before - cost) << "for what a boost costs";
  EXPECT_EQ(field->_selectedDefender, placed) << "still chosen";
  showsWhatAPresses("boosted");

  ASSERT_NO_FATAL_FAILURE(downTo("recall"));
  press(XInputID::A);
  step();
  EXPECT_TRUE(placed->recalled) << "A recalled the hero";
  EXPECT_FALSE(hero->get_onField()) << "back in the summoning menu";
  EXPECT_FALSE(field->_selectedDefender);
  EXPECT_EQ(s->cursor->getCurrentWidget(), heroButton) << "the finger back on the hero's button";
  showsWhatAPresses("recalled");
}

// A on a target toggle that its twin replaces in the same place (the save toggle's two
// states): the finger stays in that place, on the twin, so the next A presses the toggle again.
// It went to the wave bar, whose A sends a wave.
TEST_F(State_BattlePadTest, AToggleSwappedForItsTwinInItsPlaceKeepsTheFinger) {
  auto s = openOnFirstHero();
  const Ref<Character> hero = placeByPad(s);
  ASSERT_TRUE(hero && s->_battleDefMenu);
  ASSERT_NO_FATAL_FAILURE(chooseByShoulder(s, hero));
  auto toggle = [&](const char* name) {
    auto w = s->_battleDefMenu->getAsset(name, true);
    return w && w->visible ? std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(w) : nullptr;
  };
  auto first = toggle("target_unsaved");
  if (!first) first = toggle("target_save");
  ASSERT_TRUE(first) << "one of the save toggle's two shows";
  ASSERT_TRUE(s->cursor->jumpTo(first));
  step();
  auto* was = dynamic_cast<kite::KtObject*>(first.get());
  const double x = was->x, y = was->y;
  press(XInputID::A);
  step();
  EXPECT_FALSE(was->visible) << "A swapped the toggle for its twin";
  const auto now = s->cursor->getCurrentWidget();
  auto* on = dynamic_cast<kite::KtObject*>(now.get());
  ASSERT_TRUE(on && s->cursor->visible);
  EXPECT_NE(now, first);
  EXPECT_TRUE(on->visible);
  EXPECT_EQ(on->x, x) << now->get_name().value_or("?") << " in the toggle's place";
  EXPECT_EQ(on->y, y);
  press(XInputID::A);
  step();
  EXPECT_FALSE(s->_model->forceNextWave) << "the next A pressed the twin, and sent no wave";
  auto* after = dynamic_cast<kite::KtObject*>(s->cursor->getCurrentWidget().get());
  ASSERT_TRUE(after && after->visible && s->cursor->visible);
  EXPECT_EQ(after->x, x) << "the finger in the toggle's place still";
  EXPECT_EQ(after->y, y);
}

// The hero's button may stand over the field's edge (the last column runs under the hero
// panel at some sizes): the aim's first direction from it still enters the field, on the
// square beside the track nearest the middle of the field shown (it entered at square 0,0, half under
// the field's left edge, some twenty presses from the track's middle), so every size walks
// the same squares; the next ones walk on from there.
TEST_F(State_BattlePadTest, TheAimsFirstDirectionFromTheButtonEntersOnTheTrackInView) {
  auto s = openOnFirstHero();
  auto field = s->_battlefield;
  auto button = s->charMenu() ? s->charMenu()->charButton(0) : nullptr;
  ASSERT_TRUE(field && button);
  // The button moved over square 5,4, as the field's edge lies under the panel.
  const auto over = field->getScreenPosFromSquareLoc(5.5, 4.5);
  const auto at = button->getScreenPosition();
  button->set_x(button->x + over->x - (at->x + button->get_width() * 0.5));
  button->set_y(button->y + over->y - (at->y + button->get_height() * 0.5));
  step();
  press(XInputID::A);
  step();
  ASSERT_TRUE(field->_selectedChar) << "A on the moved button chose the hero";
  ASSERT_EQ(field->_mouseSquareX, 5) << "the pointer on the button stands over the field";
  ASSERT_EQ(field->_mouseSquareY, 4);
  press(XInputID::DPAD_RIGHT);
  const auto [ex, ey] = field->entrySquare();
  EXPECT_EQ(field->_mouseSquareX, ex);
  EXPECT_EQ(field->_mouseSquareY, ey);
  // Beside the ford's gravel track, where a hero may stand: A places him there.
  auto terrain = [&](int32_t x, int32_t y) { return field->getTerrainTypeAtSquare(x, y).value_or(""); };
  EXPECT_EQ(terrain(ex, ey), "legal");
  EXPECT_TRUE(terrain(ex, ey - 1) == "path" || terrain(ex - 1, ey) == "path" ||
              terrain(ex + 1, ey) == "path" || terrain(ex, ey + 1) == "path")
      << "next to the track";
  ASSERT_TRUE(field->shownBounds);
  const auto& shown = *field->shownBounds;
  const auto corner = field->getScreenPosFromSquareLoc(ex, ey);
  EXPECT_GE(corner->x, shown.x);
  EXPECT_LE(corner->x + field->squareWidth, shown.x + shown.width);
  // The ford's track runs across its middle: the entry is on its middle rows and columns.
  EXPECT_NEAR(ex, field->widthInSquares / 2, 3);
  EXPECT_NEAR(ey, field->heightInSquares / 2, 3);
  press(XInputID::DPAD_RIGHT);
  EXPECT_EQ(field->_mouseSquareX, ex + 1);
  EXPECT_EQ(field->_mouseSquareY, ey);
}

// The keyboard's scroll keys aim a chosen hero as the d-pad does: from a pointer outside the
// field shown (on Next, where the finger took it, over a row the wave bar hides) the first
// step enters on the pad's entry square; it stepped from the hidden square, onto the top row
// where no hero may stand, and the next Return placed nobody. On the field it steps on.
TEST_F(State_BattlePadTest, TheScrollKeysFirstStepFromOutsideTheFieldShownEntersOnTheTrack) {
  auto s = openOnFirstHero();
  auto field = s->_battlefield;
  press(XInputID::A);
  step();
  ASSERT_TRUE(field->_selectedChar);
  ASSERT_TRUE(field->shownBounds);
  // Above the part shown, over square 3,0 of the field's rows it hides.
  const auto hidden = field->getScreenPosFromSquareLoc(3.5, 0.5);
  VEXILState::virtualMouse->setWorldPosition(hidden->x, field->shownBounds->y - 2);
  step();
  ASSERT_FALSE(s->pointerAims());
  field->setMouseSquareLoc(3, 0, 0.5, 0.5);
  s->onHotKey("scroll_h", 1, 2);
  step();
  const auto [ex, ey] = field->entrySquare();
  EXPECT_EQ(field->_mouseSquareX, ex);
  EXPECT_EQ(field->_mouseSquareY, ey);
  EXPECT_TRUE(s->pointerAims()) << "the pointer stands on the entry square";
  s->onHotKey("scroll_v", 1, 2);
  step();
  EXPECT_EQ(field->_mouseSquareX, ex);
  EXPECT_EQ(field->_mouseSquareY, ey + 1) << "on the field the next step walks on";
}

TEST_F(State_BattlePadTest, CancelTakesTheChosenHeroBack) {
  auto s = openOnFirstHero();
  press(XInputID::A);
  step();
  ASSERT_TRUE(s->_battlefield->_selectedChar);
  press(XInputID::B);
  EXPECT_FALSE(s->_battlefield->_selectedChar);
  EXPECT_FALSE(s->subState) << "one step back, not the options";
}

// The finger is drawn over the field and the HUD. While a chosen spell is aimed the finger
// stands aside and each direction walks the pointer a square (onto the field from the HUD);
// B gives the spell up and the finger is back where it stood.
TEST_F(State_BattlePadTest, TheDirectionsAimAChosenSpellWithTheFingerAsideAndBBringsItBack) {
  auto s = openOnFirstHero();
  ASSERT_TRUE(s->_battlefield && s->_ui && s->cursor && s->_mcguffin);
  const auto& drawn = *s->members;
  auto place = [&](const vellum::core::Ref<kite::KtBasic>& member) {
    return std::find(drawn.begin(), drawn.end(), member) - drawn.begin();
  };
  EXPECT_GT(place(s->cursor), place(s->_ui)) << "the finger over the HUD";
  EXPECT_GT(place(s->cursor), place(s->_battlefield)) << "and over the field";

  const auto standsOn = s->cursor->getCurrentWidget();
  s->setMaxPSI(100, true);
  // The sample keeper has not learned the zap yet; a new game's has. Chosen as its button
  // chooses it (the pad's A on the button: the pad road).
  if (s->_mcguffin->getSkillLevel("attack", "zap") <= 0)
    s->_mcguffin->incrementSkillLevel("attack", "zap");
  s->enablePlaceSpellMode(1);
  step();
  auto field = s->_battlefield;
  ASSERT_TRUE(field->hasSelectedSpell());
  EXPECT_FALSE(s->cursor->visible) << "the pointer, not the finger, shows where A presses";

  press(XInputID::DPAD_DOWN);
  const int32_t x = field->_mouseSquareX, y = field->_mouseSquareY;
  EXPECT_GE(x, 0) << "the first step put the pointer on the field";
  EXPECT_GE(y, 0);
  press(XInputID::DPAD_DOWN);
  press(XInputID::DPAD_RIGHT);
  EXPECT_EQ(field->_mouseSquareX, x + 1);
  EXPECT_EQ(field->_mouseSquareY, y + 1);
  EXPECT_TRUE(field->hasSelectedSpell()) << "aiming kept the spell";
  EXPECT_FALSE(s->cursor->visible) << "the finger stayed aside";

  press(XInputID::B);
  step();
  EXPECT_FALSE(field->hasSelectedSpell());
  EXPECT_TRUE(s->cursor->visible);
  EXPECT_EQ(s->cursor->getCurrentWidget(), standsOn);
  EXPECT_FALSE(s->subState) << "one step back, not the options";
}

// The HUD's widgets as the finger's lists hold them, with their centres in the HUD's camera.
struct HudWidget {
  kite::addons::ui::KtUICursor::Widget widget;
  std::string name;
  double x, y;
};

std::vector<HudWidget> shownHudWidgets(kite::addons::ui::KtUICursor& cursor) {
  std::vector<HudWidget> shown;
  for (const auto& list : cursor._lists) {
    if (!list.widgets) continue;
    for (const auto& w : *list.widgets) {
      auto* o = dynamic_cast<kite::KtObject*>(w.get());
      if (!o || !o->visible || !o->exists) continue;
      shown.push_back({w, w->get_name().value_or("?"), o->x + w->get_width() * 0.5,
                       o->y + w->get_height() * 0.5});
    }
  }
  return shown;
}

struct Arrow {
  const char* name;
  int32_t control, hx, hy;
};
constexpr Arrow ARROWS[] = {{"right", XInputID::DPAD_RIGHT, 1, 0},
                            {"left", XInputID::DPAD_LEFT, -1, 0},
                            {"down", XInputID::DPAD_DOWN, 0, 1},
                            {"up", XInputID::DPAD_UP, 0, -1}};

using State_BattlePadArrowsTest = testing::AtWindowSize<State_BattlePadTest>;

// Each direction from each HUD widget goes to one that lies that way (within 45 degrees, or in
// line: overlapping the band the widget covers across the direction), with none that way both
// nearer along it and more in line (in the band before out of it, then nearer across); or stays
// where none lies that way. The bar's 'more' at the top right went down to the summoning tab,
// and the tab's Right to the spells at the bottom left.
TEST_P(State_BattlePadArrowsTest, EveryArrowFromEveryHudWidgetGoesToTheNearestThatWay) {
  auto s = openOnFirstHero();
  ASSERT_TRUE(s->cursor);
  const std::vector<HudWidget> shown = shownHudWidgets(*s->cursor);
  ASSERT_GE(shown.size(), 10u) << "the bar, the summoning menu, the spells and the speeds";
  for (const Arrow d : ARROWS) {
    for (const HudWidget& from : shown) {
      const std::string at = std::string(d.name) + " from " + from.name;
      ASSERT_TRUE(s->cursor->jumpTo(from.widget)) << at;
      press(d.control);
      const auto to = s->cursor->getCurrentWidget();
      auto* fromBox = dynamic_cast<kite::KtObject*>(from.widget.get());
      // Along the direction and across it, from the widget the finger left.
      auto along = [&](const HudWidget& w) {
        return d.hx ? (w.x - from.x) * d.hx : (w.y - from.y) * d.hy;
      };
      auto across = [&](const HudWidget& w) {
        return std::abs(d.hx ? w.y - from.y : w.x - from.x);
      };
      auto inLine = [&](const HudWidget& w) {
        auto* o = dynamic_cast<kite::KtObject*>(w.widget.get());
        const double lo = d.hx ? o->y : o->x,
                     hi = lo + (d.hx ? w.widget->get_height() : w.widget->get_width());
        const double bandLo = d.hx ? fromBox->y : fromBox->x;
        const double bandHi =
            bandLo + (d.hx ? from.widget->get_height() : from.widget->get_width());
        return lo < bandHi && hi > bandLo;
      };
      auto thatWay = [&](const HudWidget& w) {
        return w.widget != from.widget && along(w) > 0 && (inLine(w) || across(w) <= along(w));
      };
      auto moreInLine = [&](const HudWidget& a, const HudWidget& b) {
        if (inLine(a) != inLine(b)) return inLine(a);
        return across(a) < across(b);
      };
      if (to == from.widget) {
        for (const HudWidget& w : shown)
          EXPECT_FALSE(thatWay(w)) << at << ": stayed, yet " << w.name << " lies that way";
        continue;
      }
      const auto landed = std::find_if(shown.begin(), shown.end(),
                                       [&](const HudWidget& w) { return w.widget == to; });
      ASSERT_NE(landed, shown.end()) << at << ": the finger left the shown widgets";
      EXPECT_TRUE(thatWay(*landed)) << at << ": went to " << landed->name << ", which lies elsewhere";
      for (const HudWidget& w : shown) {
        if (!thatWay(w) || w.widget == to) continue;
        EXPECT_FALSE(along(w) <= along(*landed) && moreInLine(w, *landed))
            << at << ": went to " << landed->name << " past " << w.name;
      }
    }
  }
}

// Where each arrow takes the finger from the HUD's widgets, as a player sees them: the bar's
// Next and 'more' along the top, the summoning tabs and heroes down the panel at the right, the
// spells and the speeds along the bottom with Menu at its right end. "0" and "1" are the
// summoning menu's class tabs.
TEST_P(State_BattlePadArrowsTest, EachArrowFromAHudWidgetReachesTheWidgetThatWay) {
  auto s = openOnFirstHero();
  ASSERT_TRUE(s->cursor);
  const std::vector<HudWidget> shown = shownHudWidgets(*s->cursor);
  auto named = [&](const std::string& name) {
    const auto it = std::find_if(shown.begin(), shown.end(),
                                 [&](const HudWidget& w) { return w.name == name; });
    return it == shown.end() ? nullptr : it->widget;
  };
  struct Move {
    const char* from;
    int arrow;  // into ARROWS
    const char* to;
  };
  enum { RIGHT, LEFT, DOWN, UP };
  const Move moves[] = {
      {"wave_next", RIGHT, "wave_more"},  // across the wave bar's pictures
      {"wave_next", DOWN, "spell_0"},
      {"wave_next", UP, "wave_next"},
      {"wave_next", LEFT, "wave_next"},
      {"wave_more", LEFT, "wave_next"},
      {"wave_more", DOWN, "char_5"},
      {"wave_more", RIGHT, "wave_more"},
      {"0", RIGHT, "1"},
      {"0", DOWN, "char_0"},
      {"1", RIGHT, "wave_more"},
      {"char_0", UP, "0"},
      {"char_0", RIGHT, "char_1"},
      {"char_0", LEFT, "wave_next"},
      {"char_0", DOWN, "options"},
      {"char_4", UP, "wave_more"},
      {"char_5", RIGHT, "char_5"},
      {"char_5", DOWN, "options"},
      {"spell_0", UP, "wave_next"},
      {"spell_0", LEFT, "spell_0"},
      {"spell_0", RIGHT, "spell_1"},
      {"spell_3", RIGHT, "time_0"},
      {"spell_3", DOWN, "spell_3"},
      {"time_0", LEFT, "spell_3"},
      {"time_3", UP, "char_0"},
      {"time_7", RIGHT, "options"},
      {"options", LEFT, "time_7"},
      {"options", UP, "char_3"},
      {"options", RIGHT, "options"},
      {"options", DOWN, "options"},
  };
  for (const Move& m : moves) {
    const Arrow& arrow = ARROWS[m.arrow];
    SCOPED_TRACE(std::string(arrow.name) + " from " + m.from);
    const auto from = named(m.from);
    ASSERT_TRUE(from) << "shown";
    ASSERT_TRUE(s->cursor->jumpTo(from));
    press(arrow.control);
    const auto to = s->cursor->getCurrentWidget();
    ASSERT_TRUE(to);
    EXPECT_EQ(to->get_name().value_or("?"), m.to);
    EXPECT_TRUE(s->cursor->visible);
  }
}

// The finger by each HUD widget is drawn whole inside the window (by Next at the top edge it
// stood 6 pixels above it at 800 x 600) and over no other shown widget of the finger's lists,
// so it never reads as a neighbour's.
TEST_P(State_BattlePadArrowsTest, TheFingerByEachHudWidgetLiesInsideTheWindowOverNoOtherWidget) {
  auto s = openOnFirstHero();
  ASSERT_TRUE(s->cursor && kite::KtG::camera);
  const auto& camera = *kite::KtG::camera;
  const std::vector<HudWidget> shown = shownHudWidgets(*s->cursor);
  ASSERT_GE(shown.size(), 10u);
  auto& hand = *s->cursor;
  for (const HudWidget& on : shown) {
    SCOPED_TRACE(on.name);
    ASSERT_TRUE(s->cursor->jumpTo(on.widget));
    ASSERT_TRUE(hand.visible);
    // The HUD and the finger are drawn by the battle's camera, not scrolled.
    const double left = camera.x + hand.x * camera.zoom, top = camera.y + hand.y * camera.zoom;
    const double right = left + hand.get_width() * camera.zoom;
    const double bottom = top + hand.get_height() * camera.zoom;
    EXPECT_GE(left, 0);
    EXPECT_GE(top, 0);
    EXPECT_LE(right, kite::KtG::width);
    EXPECT_LE(bottom, kite::KtG::height);
    // What of another widget the finger covers outside its own widget's box: the hero
    // buttons overlap by a pixel, and a finger drawn inside its own box reads as its own.
    auto* own = dynamic_cast<kite::KtObject*>(on.widget.get());
    const double ownRight = own->x + on.widget->get_width();
    const double ownBottom = own->y + on.widget->get_height();
    for (const HudWidget& other : shown) {
      if (other.widget == on.widget) continue;
      auto* o = dynamic_cast<kite::KtObject*>(other.widget.get());
      const double l = std::max(o->x, hand.x), t = std::max(o->y, hand.y);
      const double r = std::min(o->x + other.widget->get_width(), hand.x + hand.get_width());
      const double b = std::min(o->y + other.widget->get_height(), hand.y + hand.get_height());
      if (l >= r || t >= b) continue;
      const bool inOwn = l >= own->x && t >= own->y && r <= ownRight && b <= ownBottom;
      EXPECT_TRUE(inOwn) << "the finger at " << hand.x << "," << hand.y << " lies over "
                         << other.name;
    }
  }
}

// The bindings the Controls page shows for the pad: the option name of each of its pad rows.
std::set<std::string> controlsPagePadRows() {
  std::ifstream in(std::string(EV_SOURCE_DIR) + "/assets/xml/ui/options/controls.xml");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::set<std::string> rows;
  const std::regex option("value=\"controls\\.gamepad\\.([a-z_.]+)\"");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator();
       ++it)
    if (!HotKeys::optionNameToHotKey((*it)[1]).verb.empty()) rows.insert((*it)[1]);
  return rows;
}

// Every pad button the Controls page shows bound, as the options' defaults bind it, does its
// action in the battle when pressed: Y left the psi as it was and Back recalled nobody, as the
// battle read the pad only for the shoulders and its hot keys only from the keyboard.
TEST_F(State_BattlePadTest, EveryPadButtonTheControlsPageShowsDoesItsActionInTheBattle) {
  const Ref<HotKeys> defaults = hub->getHotkeys("gamepad_default");
  ASSERT_TRUE(defaults);
  struct Pressed {
    CountingBattle& s;
    Ref<Character> hero;          // placed by the pad before the press
    Ref<DefenderSprite> chosen;  // the hero chosen before the press, if the row wants one
    int32_t boost;
    double psi;
    std::string finger;  // the finger's widget after the press
    double dx, dy;       // how far the finger's widget lies from the one it left
  };
  struct Row {
    const char* option;
    const char* button;  // the binding's key, as the defaults give it
    int32_t control;
    bool heroChosen;     // else the finger on `from`, nothing chosen, a hero placed
    const char* from;
    std::function<void(const Pressed&)> did;
  };
  // The finger went to a widget that way (the arrows' own rule is the cursor tests').
  auto fingerGoes = [](int hx, int hy) {
    return [hx, hy](const Pressed& p) {
      EXPECT_NE(p.finger, "char_0");
      EXPECT_GT(hx ? p.dx * hx : p.dy * hy, 0) << "went to " << p.finger;
    };
  };
  const Row rows[] = {
      {"cursor.up", "DPAD_UP", XInputID::DPAD_UP, false, "char_0", fingerGoes(0, -1)},
      {"cursor.down", "DPAD_DOWN", XInputID::DPAD_DOWN, false, "char_0", fingerGoes(0, 1)},
      {"cursor.left", "DPAD_LEFT", XInputID::DPAD_LEFT, false, "char_0", fingerGoes(-1, 0)},
      {"cursor.right", "DPAD_RIGHT", XInputID::DPAD_RIGHT, false, "char_0", fingerGoes(1, 0)},
      {"accept", "A", XInputID::A, false, "wave_next",
       [](const Pressed& p) { EXPECT_TRUE(p.s._model->forceNextWave) << "Next sent the wave"; }},
      {"back", "B", XInputID::B, true, nullptr,
       [](const Pressed& p) {
         EXPECT_FALSE(p.s._selectedDefender) << "the hero let go";
         EXPECT_FALSE(p.s.subState);
       }},
      {"menu", "START", XInputID::START, false, "char_0",
       [](const Pressed& p) { EXPECT_TRUE(p.s.subState) << "the pause menu opened"; }},
      {"boost", "Y", XInputID::Y, true, nullptr,
       [](const Pressed& p) {
         EXPECT_EQ(p.chosen->boost, p.boost + 1) << "boosted";
         EXPECT_LT(p.s.psi, p.psi) << "for its cost";
       }},
      {"recall", "BACK", XInputID::BACK, true, nullptr,
       [](const Pressed& p) {
         EXPECT_TRUE(p.chosen->recalled) << "recalled";
         EXPECT_FALSE(p.hero->get_onField()) << "back in the summoning menu";
       }},
      {"cycle.minus", "LEFT_SHOULDER", XInputID::LB, false, "char_0",
       [](const Pressed& p) { EXPECT_TRUE(p.s._selectedDefender) << "a defender chosen"; }},
      {"cycle.plus", "RIGHT_SHOULDER", XInputID::RB, false, "char_0",
       [](const Pressed& p) { EXPECT_TRUE(p.s._selectedDefender) << "a defender chosen"; }},
  };
  std::set<std::string> covered;
  for (const Row& row : rows) covered.insert(row.option);
  EXPECT_EQ(covered, controlsPagePadRows()) << "a row for each pad binding the page shows";

  for (const Row& row : rows) {
    SCOPED_TRACE(row.option);
    const HotKeys::OptionKey which = HotKeys::optionNameToHotKey(row.option);
    const Ref<HotKey> bound = defaults->getHotKey(which.verb, which.value);
    ASSERT_TRUE(bound);
    ASSERT_EQ(bound->key, row.button) << "the page shows the defaults' button";
    hub->the_hotkeys = defaults;
    auto s = openOnFirstHero();
    const Ref<Character> hero = placeByPad(s);
    ASSERT_TRUE(hero);
    s->setMaxPSI(500, true);
    Ref<DefenderSprite> chosen;
    auto centre = [](const kite::addons::ui::KtUICursor::Widget& w) {
      auto* o = dynamic_cast<kite::KtObject*>(w.get());
      return o ? std::pair{o->x + w->get_width() * 0.5, o->y + w->get_height() * 0.5}
               : std::pair{0.0, 0.0};
    };
    std::pair<double, double> left{0, 0};
    if (row.heroChosen) {
      ASSERT_NO_FATAL_FAILURE(chooseByShoulder(s, hero));
      chosen = s->_selectedDefender;
    } else {
      ASSERT_FALSE(s->_selectedDefender);
      const std::vector<HudWidget> shown = shownHudWidgets(*s->cursor);
      const auto from = std::find_if(shown.begin(), shown.end(),
                                     [&](const HudWidget& w) { return w.name == row.from; });
      ASSERT_NE(from, shown.end()) << row.from;
      ASSERT_TRUE(s->cursor->jumpTo(from->widget));
      left = centre(from->widget);
      step();
    }
    const int32_t boost = chosen ? chosen->boost : 0;
    const double psi = s->psi;
    press(row.control);
    step();
    const auto on = s->cursor->visible ? s->cursor->getCurrentWidget() : nullptr;
    const auto to = on ? centre(on) : left;
    row.did({*s, hero, chosen, boost, psi, on ? on->get_name().value_or("?") : std::string("none"),
             to.first - left.first, to.second - left.second});
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, State_BattlePadArrowsTest,
                         ::testing::Values(testing::WindowSize{800, 600},
                                           testing::WindowSize{1280, 720},
                                           testing::WindowSize{1920, 1080}),
                         testing::windowSizeName);

}  // namespace
}  // namespace com::corvanta::vexil::test
