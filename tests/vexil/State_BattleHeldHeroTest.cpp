// A hero held by his keys in a battle the keys alone reached, through the application's loop
// at the design's size, the default window and full screen: the battle opens with the hand on
// Next, and the Return that follows the hero's keys places him where his ghost stands, sends
// no wave, and leaves the hand off the HUD.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "kite/KtG.h"
#include "kite/addons/ui/KtUICursor.h"
#include "vexil/WindowSizes.h"
#include "vexil/WindowStartUpFixture.h"
#include "vexil/battle/BattleField.h"
#include "vexil/battle/BattleModel.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/party/Character.h"
#include "vexil/screens/Popup_MapPreview.h"
#include "vexil/screens/State_Battle.h"
#include "vexil/screens/State_Overworld.h"
#include "vexil/screens/State_SaveMenu.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::Ref;

class State_BattleHeldHeroTest : public testing::WindowStartUpFixture,
                                 public ::testing::WithParamInterface<testing::WindowSize> {
 protected:
  void SetUp() override {
    WindowStartUpFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(startAtTitleWith({"-window", "800x600"}));
    Main::setScreenSource([] { return vellum::geom::Point{2560, 1600}; });
    Main::setWindowSize(GetParam().width, GetParam().height, false, false);
    ASSERT_EQ(window().get_width(), GetParam().width);
    ASSERT_GE(stepUntilSettled<State_Title>(), 0);
  }
  void tapQueued(SDL_Keycode sym, SDL_Scancode scan) { tapQueuedTyping(sym, scan); }
  void enter() { tapQueued(SDLK_RETURN, SDL_SCANCODE_RETURN); }

  // A new game to the ford, its start pages closed by Return as a player of the keys does.
  Ref<State_Battle> intoTheFordByKeys() {
    press(KtG::get_state(), "saves");
    if (stepUntilSettled<State_SaveMenu>() < 0) return nullptr;
    press(KtG::get_state(), "play", 1);
    if (chooseDefaultNewGame() < 0 || acceptNaming() < 0) return nullptr;
    if (stepUntilSettled<State_Overworld>() < 0) return nullptr;
    loopSteps(10);
    press(KtG::get_state(), "battle");
    loopSteps(3);
    auto preview = cast<Popup_MapPreview>(KtG::get_state()->subState);
    if (!preview) return nullptr;
    preview->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"begin"}));
    if (stepUntilSettled<State_Battle>() < 0) return nullptr;
    auto battle = cast<State_Battle>(KtG::get_state());
    loopSteps(30);
    // The first Return shows the page's hand, the next presses its Next.
    for (int i = 0; i < 16 && battle->subState; ++i) {
      enter();
      loopSteps(20);
    }
    return battle;
  }
};

TEST_P(State_BattleHeldHeroTest, ReturnPlacesTheHeroHeldByHisKeysWhereHisGhostStands) {
  auto battle = intoTheFordByKeys();
  ASSERT_TRUE(battle && battle->_battlefield && battle->_model);
  ASSERT_FALSE(battle->subState) << "the start pages closed";
  loopSteps(5);
  auto cursor = battle->cursor;
  ASSERT_TRUE(cursor && cursor->visible && cursor->getCurrentWidget());
  ASSERT_EQ(cursor->getCurrentWidget()->get_name().value_or("?"), "wave_next")
      << "the hand's first place";

  auto field = battle->_battlefield;
  tapQueued(SDLK_q, SDL_SCANCODE_Q);
  tapQueued(SDLK_z, SDL_SCANCODE_Z);
  const Ref<Character> hero = field->_selectedChar;
  ASSERT_TRUE(hero) << "Q Z held a hero";
  loopSteps(2);
  EXPECT_FALSE(cursor->visible) << "the hand left the HUD";
  ASSERT_TRUE(field->_ghostToPlace && field->_ghostToPlace->visible) << "his ghost shows";
  const int32_t sx = field->_mouseSquareX, sy = field->_mouseSquareY;
  ASSERT_TRUE(field->isSquareLegal(sx, sy)) << "the ghost stands where he may: " << sx << "," << sy;
  const double psi = battle->psi;

  enter();
  EXPECT_TRUE(hero->get_onField()) << "Return placed the hero";
  Ref<DefenderSprite> placed;
  for (const auto& d : *battle->_model->_defenders->members)
    if (d && d->character == hero) placed = d;
  ASSERT_TRUE(placed);
  EXPECT_EQ(placed->squareX, sx) << "where his ghost stood";
  EXPECT_EQ(placed->squareY, sy);
  EXPECT_LT(battle->psi, psi) << "paid for";
  EXPECT_FALSE(battle->_model->forceNextWave) << "Return sent no wave";
  EXPECT_EQ(battle->get__wave_count(), 0);
  EXPECT_FALSE(cursor->visible) << "the hand stays off the HUD";
}

INSTANTIATE_TEST_SUITE_P(Sizes, State_BattleHeldHeroTest,
                         ::testing::ValuesIn(testing::DESIGN_DEFAULT_FULL),
                         testing::windowSizeName);

}  // namespace
}  // namespace com::corvanta::vexil
