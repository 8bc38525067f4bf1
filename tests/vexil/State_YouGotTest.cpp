// The reward screen's stand-in names what was won, draws a screen and goes on with Continue.
#include "vexil/screens/State_YouGot.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kite/KtG.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/input/mouse/KtMouse.h"
#include "vellum/display/BitmapData.h"
#include "vellum/events/MouseEvent.h"
#include "vexil/BattleScreenFixture.h"
#include "vexil/data/OmniData.h"
#include "vexil/party/PartyData.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/util/StructStringStringPair.h"
#include "vexil/screens/State_Overworld.h"
#include "vexil/screens/State_Transition.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::cast;
using vellum::core::make;

TEST(State_YouGot, TheLineNamesEachWonItemOrTheHero) {
  struct Case {
    const char* thing;
    const char* line;
  };
  for (const Case& c : {Case{"item,weapon-sword-2-1", "sword (weapon, level 2)"},
                        Case{"item,weapon-sword-2-1|armor-leather-1-3",
                             "sword (weapon, level 2)\nleather (armor, level 1) x3"},
                        Case{"newgame+,empty,,weapon-sword-2-1", "sword (weapon, level 2)"},
                        Case{"newgame+,empty,", "newgame+"}, Case{"", ""}}) {
    auto screen = make<State_YouGot>(nullptr, std::nullopt, std::string(c.thing));
    EXPECT_EQ(screen->describe(), c.line) << c.thing;
  }
}

class State_YouGotTest : public test::BattleScreenFixture {};

TEST_F(State_YouGotTest, TheScreenDrawsWhatWasWonAndContinueLeavesIt) {
  Main::last_screen = Main::SCREEN_OVERWORLD;
  // No slot: leaving saves nothing to a user folder.
  const int32_t slot = Main::activeSaveSlot;
  Main::activeSaveSlot = 0;
  auto screen = make<State_YouGot>(nullptr, std::nullopt, std::string("item,weapon-sword-2-1"));
  kite::KtG::switchState(screen);
  step(3);
  ASSERT_EQ(kite::KtG::get_state(), screen);
  ASSERT_TRUE(screen->_ui);
  auto body = cast<kite::addons::ui::KtUIText>(screen->_ui->getAsset("body"));
  ASSERT_TRUE(body);
  EXPECT_EQ(body->text, "sword (weapon, level 2)");
  // Not a black screen: the picture holds the background, the band, the texts and the button.
  kite::KtG::mouse->set_visible(false);
  auto picture = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
  picture->draw(*game);
  std::set<uint32_t> colours;
  for (int32_t y = 0; y < 600; y += 3)
    for (int32_t x = 0; x < 800; x += 3) colours.insert(picture->getPixel32(x, y));
  EXPECT_GT(colours.size(), 8u);

  auto button = cast<kite::KtObject>(screen->_ui->getAsset("btn_continue"));
  ASSERT_TRUE(button && button->visible);
  stage->setPointerPosition(button->x + button->get_width() / 2, button->y + button->get_height() / 2);
  step();
  stage->dispatchEvent(*make<vellum::events::MouseEvent>(vellum::events::MouseEvent::MOUSE_DOWN, true, false));
  step();
  stage->dispatchEvent(*make<vellum::events::MouseEvent>(vellum::events::MouseEvent::MOUSE_UP, true, false));
  step(3);
  const auto now = kite::KtG::get_state();
  EXPECT_NE(now, screen) << "Continue leaves the screen";
  EXPECT_TRUE(cast<State_Transition>(now) || cast<State_Overworld>(now))
      << "on to the map: " << (now ? now->getClass().simpleName() : "none");
  Main::activeSaveSlot = slot;
}

TEST_F(State_YouGotTest, AMoneyRewardLeftOpenIsReopenedAndPaidOnce) {
  Main::last_screen = Main::SCREEN_OVERWORLD;
  const int32_t slot = Main::activeSaveSlot;
  Main::activeSaveSlot = 0;
  auto progress = make<GameProgress>();
  hub->gameProgress_normal = progress;
  hub->PLAY_PLUS = false;
  const int32_t before = hub->party_data->gold;
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  auto started = [&] {
    Pairs out;
    for (const auto& p : progress->list_yougot_started) out.emplace_back(p->a.value_or(""), p->b.value_or(""));
    return out;
  };

  progress->getMoney("$GIFT", 50);
  step(3);
  auto first = cast<State_YouGot>(kite::KtG::get_state());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->_thing, "scrap,50,$GIFT");
  EXPECT_EQ(started(), (Pairs{{"money", "50,$GIFT"}}));

  // Left without Continue (the game closed): the next check opens the same reward again.
  EXPECT_TRUE(progress->checkOrphanedYougot());
  step(3);
  auto second = cast<State_YouGot>(kite::KtG::get_state());
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->_thing, "scrap,50,$GIFT");
  EXPECT_EQ(started(), (Pairs{{"money", "50,$GIFT"}})) << "the same pair, kept once";

  second->getEvent("click_button", nullptr, vellum::core::Dynamic(),
                   vellum::core::Dynamic::array({"continue"}));
  EXPECT_EQ(hub->party_data->gold, before + 50) << "paid once";
  EXPECT_TRUE(started().empty());
  EXPECT_FALSE(progress->checkOrphanedYougot());
  Main::activeSaveSlot = slot;
}

}  // namespace
}  // namespace com::corvanta::vexil
