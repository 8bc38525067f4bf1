// The level-up gem: its layout in the button, the experience count, its two modes, the gold
// mark, the dark cover, the selection frame and a real click.
#include "vexil/ui/LevelUpGem.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/addons/ui/KtUIState.h"
#include "loom/app/Config.h"
#include "vellum/Lib.h"
#include "vellum/text/TextField.h"
#include "vellum/text/TextLayout.h"
#include "vellum/display/Application.h"
#include "vexil/GemFixture.h"
#include "vexil/WindowSizes.h"
#include "../../tools/display-demo/ScriptedMouse.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

using Seen = kite::addons::ui::testing::RecordingUIState::Seen;

// The gem's own events among what the screen saw (its button reports its own too).
std::vector<Seen> gemClicks(const std::vector<Seen>& seen) {
  std::vector<Seen> out;
  for (const auto& s : seen)
    if (s.name == LevelUpGem::CLICK_EVENT) out.push_back(s);
  return out;
}

// Tests build heroes and gems with the fixture's helpers and then step the gem by hand through
// update, so every count is a number of calls and not a matter of real time.
class LevelUpGemTest : public testing::GemFixture {
 protected:
  // The draw rate is global to KtG and one test leaves it at 30. Without this reset, a later test
  // that expects a 120-step count would see 60.
  void TearDown() override {
    kite::KtG::set_drawFramerate(60);
    GemFixture::TearDown();
  }
  // Updates the gem until its count ends; the number of updates.
  static int run(const Ref<LevelUpGem>& g, int most = 1000) {
    // The bound keeps a count that never ends from hanging the suite: run then returns 1000, which
    // no step expectation here matches.
    int n = 0;
    while (g->_animate && n < most) {
      g->update(1.0 / 60);
      ++n;
    }
    return n;
  }
  // The list is shared, so a test that keeps its own reference can see which thresholds the gem
  // has taken out of it.
  static LevelUpGem::Thresholds list(std::vector<double> v) {
    return std::make_shared<std::vector<double>>(std::move(v));
  }
  // Flattens each level-up event to one string with its parameters separated by spaces, in the
  // order they were sent, such as "knight 6 false false". Other events the screen saw are skipped.
  std::vector<std::string> levelUpParams() const {
    std::vector<std::string> out;
    for (const auto& s : pointer.screen->seen) {
      if (s.name != LevelUpGem::LEVEL_UP_EVENT) continue;
      std::string t;
      for (const auto& p : *s.params) t += (t.empty() ? "" : " ") + p.asString();
      out.push_back(t);
    }
    return out;
  }
  // Members draw in list order, so a larger index is nearer the viewer. A sprite that is not in
  // the group gives the size of the list, which the selection test uses to prove a removal.
  size_t memberIndex(const Ref<LevelUpGem>& g, const Ref<kite::KtSprite>& s) {
    const auto& m = *g->get_members();
    return static_cast<size_t>(std::find(m.begin(), m.end(), s) - m.begin());
  }
};

TEST_F(LevelUpGemTest, TheButtonFramesIconTextsBarAndBubble) {
  auto c = member("knight", "k", 5);
  c->skill_points = 2;
  auto g = gem(c);
  ASSERT_TRUE(g->icon && g->bar);
  // 600 pixels high: pt600 is the identity.
  EXPECT_DOUBLE_EQ(g->icon->x, 102);
  // The button's top is 100 and its height 64, so the icon is centred vertically in it.
  EXPECT_DOUBLE_EQ(g->icon->y, 100 + (64 - g->icon->get_height()) / 2);
  EXPECT_DOUBLE_EQ(g->txt_name->x, 104 + std::trunc(g->icon->get_width()));
  EXPECT_EQ(g->txt_name->text, "Sir K");
  EXPECT_EQ(g->txt_lvl->text, "Lvl 5");
  EXPECT_DOUBLE_EQ(g->txt_lvl->y, g->txt_name->y + g->txt_name->get_height());
  EXPECT_DOUBLE_EQ(g->bar->x, g->txt_name->x + 1);
  // With an icon of whole width W the name is at 104 + W, the bar starts at 105 + W and is 212 - W
  // wide. It therefore ends at 317, three pixels inside the button's right edge at 320, whatever
  // the icon's width.
  EXPECT_EQ(g->bar->_newBar->get_width(),
            std::trunc(220 - (g->txt_name->x - 100) - 4));
  EXPECT_EQ(g->bar->_newBar->get_height(), 21) << "trunc(64 × 0.3333)";
  EXPECT_TRUE(g->bar->visible);
  EXPECT_FALSE(g->icon_item1->visible);
  EXPECT_FALSE(g->txt_item1->visible);
  EXPECT_TRUE(g->tiny_speech_txt->visible);
  EXPECT_EQ(g->tiny_speech_txt->text, "2");
  // The bubble hangs over the button's left edge: 92.5 is cut to 92.
  EXPECT_DOUBLE_EQ(g->tiny_speech->x, std::trunc(100 - 7.5));
  EXPECT_FALSE(g->gold->visible);
  EXPECT_FALSE(g->gold->active);
  EXPECT_FALSE(g->_dark->visible);
  EXPECT_EQ(g->_dark->get_width(), 220);
  EXPECT_EQ(g->_dark->get_height(), 64);
  // The bubble draws over the cover.
  EXPECT_LT(memberIndex(g, g->_dark), memberIndex(g, g->tiny_speech));
  EXPECT_LT(memberIndex(g, g->tiny_speech), memberIndex(g, g->tiny_speech_txt));
}

// On a card too low for a third of it under the level text, the bar ends clear of the card's
// border and the level-up line's letters stand on the bar, one line, inside it; a tall card
// keeps the third (above).
TEST_F(LevelUpGemTest, OnALowCardTheBarAndItsLevelUpLineStayInside) {
  // A third of these heights is 17.998 and 18.66, cut to 17 and 18, so the bar has to come out
  // lower than those.
  for (const double height : {54.0, 56.0}) {
    SCOPED_TRACE(height);
    auto c = member("knight", "k" + std::to_string(static_cast<int>(height)), 5);
    auto g = gem(c, true, 100, 220, height);
    // Twenty points pass the threshold of 10 and leave 10 of the next 100, which gives exactly one
    // level.
    g->animate(5, list({10, 100}), 0, 20);
    run(g);
    ASSERT_EQ(g->_levelups, 1);
    const double bar = g->bar->_newBar->get_height();
    // The two pixels are kept free for the card's border.
    EXPECT_LE(g->bar->y + bar, 100 + height - 2);
    EXPECT_LT(bar, std::trunc(height * 0.3333)) << "the card is too low for a third";
    const auto& field = g->txt_levelup->textField;
    // A text field's letters start one gutter below its own y, so the bounds are checked from
    // there and not from the field's top.
    const double top = g->txt_levelup->y + vellum::text::TextLayout::GUTTER;
    EXPECT_GE(top, g->bar->y);
    EXPECT_LE(top + field->get_textHeight(), g->bar->y + bar);
    EXPECT_EQ(field->get_numLines(), 1);
    EXPECT_LE(field->get_textWidth(), g->bar->_newBar->get_width());
    EXPECT_EQ(g->txt_levelup->borderStyle, kite::text::KtTextBorderStyle::OUTLINE)
        << "outlined over the fill";
  }
}

using LevelUpGemSizeTest = testing::AtWindowSize<LevelUpGemTest>;

// "Level up x2" on the party screen's small cards (93 x 42 at 600 rows, scaled with the height
// as the card and its letters are) of heroes of every class: one line, its letters inside the
// card, on the bar's height; the class's icon sets how much of the card the bar has.
TEST_P(LevelUpGemSizeTest, TwoLevelsLineStaysOneLineInsideASmallCard) {
  // The geometry below scales with the stage height, so the test stops here if the window size
  // under test did not take effect.
  ASSERT_EQ(kite::KtG::height, stageHeight);
  // At 1200 rows, for example, k is 2 and the card is 186 x 84 at y 200. The x stays at 100 at
  // every size.
  const double k = stageHeight / 600.0;
  const double x = 100, y = std::trunc(100 * k), w = std::trunc(93 * k), h = std::trunc(42 * k);
  for (const char* cls : {"berserker", "knight"}) {
    SCOPED_TRACE(cls);
    auto c = member(cls, std::string("s") + cls, 5);
    // The model already holds the final level, while animate is told to start from 5.
    c->set_level(7);
    auto g = gem(c, true, y, w, h);
    // The 120 points pay for 10 and then 20, two levels, and leave 90 of the last 100.
    g->animate(5, list({10, 20, 100}), 0, 120);
    run(g);
    ASSERT_EQ(g->_levelups, 2);
    ASSERT_EQ(g->txt_levelup->text, "Level up x2");
    const auto& field = g->txt_levelup->textField;
    EXPECT_EQ(field->get_numLines(), 1);
    EXPECT_LE(field->get_textWidth(), field->get_width());
    // The line's x is its offset within the field, so adding the field's x gives the true left
    // edge of the letters, wherever the alignment puts them.
    const auto& line = field->getLineMetrics(0);
    const double left = g->txt_levelup->x + line.x, right = left + line.width;
    const double top = g->txt_levelup->y + vellum::text::TextLayout::GUTTER;
    EXPECT_GE(left, x) << "inside the card's left edge";
    EXPECT_LE(right, x + w) << "inside its right edge";
    EXPECT_LE(top + field->get_textHeight(), y + h) << "above its bottom edge";
  }
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, LevelUpGemSizeTest, ::testing::ValuesIn(testing::WINDOW_SIZES),
                         testing::windowSizeName);

TEST_F(LevelUpGemTest, TheCountTakesTwiceTheDrawRateInSteps) {
  // At rate 60 the 300 points arrive in 120 steps of 2.5, at rate 30 in 60 steps of 5. Both end at
  // 400 of 1000, a bar of 0.4 over a starting part of 0.1.
  for (auto [rate, steps] : {std::pair{60, 120}, {30, 60}}) {
    SCOPED_TRACE(rate);
    kite::KtG::set_drawFramerate(rate);
    auto g = gem(member("knight", "k" + std::to_string(rate)));
    g->animate(5, list({1000}), 100, 300);
    // run passes 1/60 second at either rate, so the count goes by the number of updates and not by
    // the time handed to them.
    EXPECT_EQ(run(g), steps);
    EXPECT_NEAR(g->_currXP, 400, 1e-9);
    EXPECT_EQ(g->_levelups, 0);
    EXPECT_NEAR(g->bar->newValue, 0.4, 1e-12);
    EXPECT_DOUBLE_EQ(g->bar->oldValue, 0.1);
  }
}

TEST_F(LevelUpGemTest, ReachingTheThresholdExactlyGainsTheLevelAtThatStep) {
  auto g = gem(member("knight", "k"));
  g->animate(5, list({10, 50}), 0, 120);  // one point a step
  // Nine steps bring 9 of the 10 points. The tenth step makes the two equal, and equality already
  // counts as reached: the points restart at 0 and the bar's old part empties with them.
  for (int i = 0; i < 9; ++i) g->update(1.0 / 60);
  EXPECT_EQ(g->_levelups, 0);
  g->update(1.0 / 60);
  EXPECT_EQ(g->_levelups, 1);
  EXPECT_DOUBLE_EQ(g->_currXP, 0);
  EXPECT_DOUBLE_EQ(g->bar->oldValue, 0);
  EXPECT_EQ(g->_levelUpsAt->size(), 1u);
}

TEST_F(LevelUpGemTest, TwoLevelsSendTwoEventsAndSoundsCountingFromTheStartingLevel) {
  auto c = member("knight", "k", 5);
  auto g = gem(c);
  // The party screen writes the final level into the model right after the call.
  c->set_level(7);
  auto thresholds = list({10, 20, 100});
  // One point arrives per step, so level 6 comes at step 10 and level 7 at step 30. The other 90
  // steps fill 90 of the last 100.
  g->animate(5, thresholds, 0, 120);
  EXPECT_EQ(g->txt_lvl->text, "Lvl 5");
  for (int i = 0; i < 10; ++i) g->update(1.0 / 60);
  // The 6 is the starting level given to animate plus the levels gained so far. Counting from the
  // model, which already says 7, would send the wrong level.
  EXPECT_EQ(levelUpParams(), (std::vector<std::string>{"knight 6 false false"}));
  EXPECT_EQ(g->txt_levelup->text, "Level up!");
  EXPECT_TRUE(g->txt_levelup->visible);
  EXPECT_EQ(g->txt_lvl->text, "Lvl 6");
  EXPECT_TRUE(g->gold->visible);
  EXPECT_TRUE(g->hasLevelUp());
  run(g);
  EXPECT_EQ(levelUpParams(), (std::vector<std::string>{"knight 6 false false", "knight 7 false false"}));
  EXPECT_EQ(sounds->played, (std::vector<std::string>{"level_up", "level_up"}));
  EXPECT_EQ(g->txt_levelup->text, "Level up x2");
  EXPECT_EQ(g->txt_lvl->text, "Lvl 7");
  // Each level gained takes one threshold out of the list. The 100 that stays is the one the final
  // 0.9 is measured against.
  EXPECT_EQ(thresholds->size(), 1u) << "the caller's list is consumed";
  EXPECT_NEAR(g->_currXP, 90, 1e-9);
  EXPECT_NEAR(g->bar->newValue, 0.9, 1e-9);
}

TEST_F(LevelUpGemTest, NothingAddedRunsTheFullCountUnlessTheStartReachesTheThreshold) {
  auto g = gem(member("knight", "a"));
  // Adding nothing does not shorten the count: it still takes two seconds' worth of draws, 120
  // updates at rate 60.
  g->animate(5, list({50}), 10, 0);
  EXPECT_EQ(run(g), 120);
  EXPECT_EQ(g->_levelups, 0);
  auto h = gem(member("knight", "b"));
  // The start equals the first threshold, so the first update grants the level although no points
  // are added.
  h->animate(5, list({50, 80}), 50, 0);
  h->update(1.0 / 60);
  EXPECT_EQ(h->_levelups, 1);
  // No threshold at all: the count ends at once.
  auto e = gem(member("knight", "c"));
  e->animate(5, list({}), 0, 100);
  EXPECT_FALSE(e->_animate);
}

TEST_F(LevelUpGemTest, ARequirementOfNothingShowsTheBarFull) {
  auto c = member("knight", "k", 40);  // beyond the experience table
  auto g = gem(c);
  // A requirement of 0 cannot serve as a divisor, so the share is taken as 1. This holds both when
  // the gem is built and when animate is given the 0.
  EXPECT_EQ(g->bar->oldValue, 1);
  g->animate(40, list({0}), 0, 10);
  EXPECT_EQ(g->bar->oldValue, 1);
}

TEST_F(LevelUpGemTest, PointsModeShowsTheBubbleOnlyForPointsAndGoldComesBackAfterEquipment) {
  auto c = member("knight", "k");
  c->skill_points = 5;
  auto g = gem(c);
  // An explicit number overrides the hero's 5 points; the call without one reads them from the
  // model.
  g->showPoints(0);
  EXPECT_FALSE(g->tiny_speech->visible);
  EXPECT_FALSE(g->tiny_speech_txt->visible);
  g->showPoints();
  EXPECT_TRUE(g->tiny_speech_txt->visible);
  EXPECT_EQ(g->tiny_speech_txt->text, "5");

  // One point a step meets the threshold of 1 on the first update.
  g->animate(5, list({1, 100}), 0, 120);
  g->update(1.0 / 60);
  ASSERT_TRUE(g->hasLevelUp());
  // Equipment mode hides the gold mark, and hasLevelUp answers false for as long as it is hidden.
  // The gain itself is remembered, so showPoints brings the mark back.
  g->showEquipment();
  EXPECT_FALSE(g->gold->visible);
  EXPECT_FALSE(g->hasLevelUp());
  EXPECT_FALSE(g->txt_levelup->visible);
  EXPECT_FALSE(g->bar->visible);
  g->showPoints();
  EXPECT_TRUE(g->gold->visible);
  EXPECT_TRUE(g->isGold());
  EXPECT_TRUE(g->hasLevelUp());
  EXPECT_FALSE(g->txt_levelup->visible) << "only a level-up shows the text";
}

TEST_F(LevelUpGemTest, AGemWithoutAGoldMarkNeverReportsGold) {
  auto g = gem(member("knight", "k"), false);
  g->animate(5, list({1, 100}), 0, 120);
  g->update(1.0 / 60);
  // The level is still counted; the two gold queries stay false because there is no mark to show.
  EXPECT_EQ(g->_levelups, 1);
  EXPECT_FALSE(g->isGold());
  EXPECT_FALSE(g->hasLevelUp());
}

TEST_F(LevelUpGemTest, EquipmentModeWritesPowersAsPlusNumbers) {
  // The index knows the sword at 4 with a power of 2.5 but not at 3, so the sword worn at 3 falls
  // back to "+3". The helm is listed with a power of 0, which leaves its text empty while its icon
  // still shows.
  hub->itemIndex->addItem(item(ItemClass::Weapon, "sword", 4, 2.5));
  hub->itemIndex->addItem(item(ItemClass::Armor, "helm", 3, 0));
  auto c = member("knight", "k");
  wear(c, ItemClass::Weapon, "sword", 3, 0);
  auto helm = wear(c, ItemClass::Armor, "helm", 3, 1);
  auto g = gem(c);
  g->showEquipment();
  EXPECT_EQ(g->txt_item1->text, "+3");
  EXPECT_TRUE(g->txt_item1->visible);
  EXPECT_EQ(g->txt_item2->text, "");
  EXPECT_TRUE(g->icon_item2->visible);
  wear(c, ItemClass::Weapon, "sword", 4, 0);
  g->showEquipment();
  EXPECT_EQ(g->txt_item1->text, "+2.5");
}

TEST_F(LevelUpGemTest, TheHeroShowsItsSlotsAndOthersTheirWeaponAndArmour) {
  auto hero = make<Character>("mcguffin", "", "keeper", 0.0, 5, nullptr, true);
  hub->party_data->_mcguffin = hero;
  hero->class_ptr = PartyData::getCharacterClass("mcguffin");
  // The ring is neither weapon nor armour, yet it shows for the hero because it lies in the first
  // slot.
  wear(hero, ItemClass::Accessory, "ring", 1, 0);
  auto h = gem(hero);
  h->showEquipment();
  EXPECT_TRUE(h->icon_item1->visible);
  EXPECT_EQ(h->txt_item1->text, "+1");
  EXPECT_FALSE(h->icon_item2->visible);

  // The knight wears its sword in its second weapon slot and a ring in slot 3: the gem asks by
  // class, so the sword shows and the ring does not.
  auto k = member("knight", "k");
  wear(k, ItemClass::Armor, "helm", 2, 1);
  wear(k, ItemClass::Weapon, "sword", 3, 2);
  wear(k, ItemClass::Accessory, "ring", 1, 3);
  auto g = gem(k, true, 200);
  g->showEquipment();
  EXPECT_TRUE(g->icon_item1->visible);
  EXPECT_EQ(g->txt_item1->text, "+3");
  EXPECT_TRUE(g->icon_item2->visible);
  EXPECT_EQ(g->txt_item2->text, "+2");
}

TEST_F(LevelUpGemTest, WornItemIconsReplaceThePlaceholdersInPlace) {
  auto c = member("knight", "k");
  wear(c, ItemClass::Weapon, "sword", 2, 0);
  auto g = gem(c);
  // The small icon (the big one's 48 pixels exceed 1.5 level-text heights): 24 pixels and the
  // strip's padding.
  EXPECT_EQ(g->icon_item1->get_height(), 26);
  // The icon is 6 pixels taller than its 20-pixel region, so centring puts it 3 pixels above the
  // region's top.
  EXPECT_DOUBLE_EQ(g->icon_item1->y, g->region_item1->y + (20 - 26) / 2.0);
  // The worn icon takes a fixed place in the member list, right after the second region, instead
  // of going to the end, where it would draw over the cover and the bubble.
  EXPECT_EQ(memberIndex(g, g->icon_item1), memberIndex(g, g->region_item2) + 1);
  EXPECT_DOUBLE_EQ(g->txt_item1->x, g->icon_item1->x + 26 - 2);
}

TEST_F(LevelUpGemTest, AnEmptyGemHasNoCoverNoBarAndClicksWithoutData) {
  auto g = gem(nullptr);
  EXPECT_FALSE(g->icon);
  EXPECT_FALSE(g->bar);
  // set_dark returns the state that results, not the one asked for: a gem without a hero refuses
  // the cover and answers false.
  EXPECT_FALSE(g->set_dark(true));
  EXPECT_FALSE(g->_dark->visible);
  EXPECT_FALSE(g->dark);
  g->showPoints();
  EXPECT_FALSE(g->tiny_speech->visible);
  g->showEquipment();
  g->levelUp();
  EXPECT_TRUE(sounds->played.empty());
  g->onClick();
  ASSERT_EQ(seenNames(), (std::vector<std::string>{"click_levelupgem"}));
  EXPECT_TRUE(pointer.screen->seen[0].data.isNull());

  auto d = gem(member("knight", "k"), true, 200);
  EXPECT_TRUE(d->set_dark(true));
  EXPECT_TRUE(d->_dark->visible);
  EXPECT_FALSE(d->set_dark(false));
  EXPECT_FALSE(d->_dark->visible);
}

TEST_F(LevelUpGemTest, TheSelectionFrameDrawsUnderTheBubble) {
  auto c = member("knight", "k");
  c->skill_points = 3;
  auto g = gem(c);
  auto frame = make<kite::KtSprite>(0.0, 0.0);
  // The frame is 8 pixels larger than the 220 x 64 button each way, a margin of 4 on every side if
  // centred.
  frame->makeGraphic(228, 72, 0xFFFFFFFF);
  g->addSelecter(frame);
  g->showPoints();
  EXPECT_LT(memberIndex(g, frame), memberIndex(g, g->tiny_speech));
  EXPECT_LT(memberIndex(g, g->tiny_speech), memberIndex(g, g->tiny_speech_txt));
  // From back to front the order is cover, frame, bubble, bubble text, so a dark gem does not dim
  // its selection frame.
  EXPECT_GT(memberIndex(g, frame), memberIndex(g, g->_dark));
  g->removeSelecter(frame);
  EXPECT_EQ(memberIndex(g, frame), g->get_members()->size());
}

TEST_F(LevelUpGemTest, APointerClickOnTheButtonSendsTheGemAndItsHero) {
  auto c = member("knight", "k");
  auto g = gem(c);
  // Drops whatever was recorded before the click, so that the events counted below come from it.
  pointer.screen->seen.clear();
  pointer.click(150, 130);
  const auto clicks = gemClicks(pointer.screen->seen);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].sender, g.get());
  EXPECT_EQ(clicks[0].data.asObject(), c);
}

// A recording UI state the engine can create by name.
class SdlScreen : public kite::addons::ui::testing::RecordingUIState {
  VELLUM_CLASS(SdlScreen)
};

}  // namespace
}  // namespace com::corvanta::vexil

// KtGame receives this class's runtime description and creates the state itself, which needs the
// constructor registered here. The definition names the class in full and stands outside the
// namespaces, so they are closed and opened again around it.
VELLUM_DEFINE_CLASS(com::corvanta::vexil::SdlScreen, "test.vexil.GemSdlScreen",
                    kite::addons::ui::KtUIState) {
  c.constructor();
}

namespace com::corvanta::vexil {
namespace {

// Real SDL mouse events through a headless application's loop click a gem.
TEST_F(LevelUpGemTest, AnSdlMouseClickOnAGemSendsClickLevelUpGem) {
  // The simulated pointer is ended before the library is reset and a real application takes over.
  // The end of the test begins it again for the fixture's own teardown.
  pointer.end();
  vellum::Lib::reset();
  int64_t now = 0;
  // The clock is a local variable captured by reference, so the source has to be cleared before
  // this function returns.
  vellum::Lib::setTimerSource([&] { return now; });
  loom::app::Config config;
  loom::app::WindowConfig w;
  w.width = 800;
  w.height = 600;
  config.windows.push_back(w);
  auto app = make<vellum::display::Application>();
  app->create(config);
  auto game = make<kite::KtGame>(800, 600, &SdlScreen::staticClass(), 1.0, 60, 60, true, false);
  vellum::Lib::get_current()->addChild(game);
  auto pump = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      // A frame at 60 per second lasts 16.67 ms, so a step of 17 ms always carries the clock past
      // a whole one.
      now += 17;
      app->update();
    }
  };
  // The game needs to run before its state can be fetched and cast below.
  pump(2);
  auto screen = std::dynamic_pointer_cast<SdlScreen>(
      static_cast<std::shared_ptr<kite::KtState>>(kite::KtG::get_state()));
  ASSERT_TRUE(screen);
  auto c = member("knight", "k");
  {
    // The block drops the local references to the gem and its parts; the made list keeps the gem
    // for the explicit destroy at the end.
    auto btn = make<kite::addons::ui::KtUIButton>(100.0, 100.0, std::string(""));
    btn->resize(220, 64);
    auto t = [] { return make<kite::addons::ui::KtUIText>(0.0, 0.0, 100.0, std::string("")); };
    auto item = make<kite::addons::ui::KtUISprite>(0.0, 0.0);
    item->makeGraphic(20, 20, 0);
    auto g = make<LevelUpGem>(c, btn, t(), t(), t(), item, nullptr);
    screen->add(g);
    made.push_back(g);
  }
  auto push = [&](uint32_t type, int x, int y) { displayDemo::pushMouse(type, x, y); };
  // The pointer is moved over the button before it is pressed, and frames run between the events
  // so that each is handled in its own update.
  push(SDL_MOUSEMOTION, 200, 130);
  pump(2);
  push(SDL_MOUSEBUTTONDOWN, 200, 130);
  pump(2);
  push(SDL_MOUSEBUTTONUP, 200, 130);
  pump(2);
  const auto clicks = gemClicks(screen->seen);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].data.asObject(), c);
  // The gems are destroyed while the game and the application still exist. Then the screen and
  // game references go, and the application and library last.
  for (auto& g : made) g->destroy();
  made.clear();
  screen = nullptr;
  vellum::Lib::get_current()->removeChild(game);
  game = nullptr;
  kite::testing::GameFixture::resetHub();
  app = nullptr;
  vellum::Lib::reset();
  vellum::Lib::setTimerSource(nullptr);
  pointer.begin();
}

}  // namespace
}  // namespace com::corvanta::vexil
