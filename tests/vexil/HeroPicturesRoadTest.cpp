// A changed hero's pictures, as a player meets them on the game's own start-up and data: after
// Redesign -> Confirm on the party screen the hero's card shows his new colours at once, as the
// details picture beside it does (the card kept the old ones until the screen opened again).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PixelCount.h"
#include "StartUpFixture.h"
#include "kite/KtG.h"
#include "kite/KtSprite.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/addons/ui/KtUIColorSwatchSelecter.h"
#include "kite/util/KtColor.h"
#include "vellum/core/Dynamic.h"
#include "vellum/display/BitmapData.h"
#include "vexil/party/Character.h"
#include "vexil/party/PartyData.h"
#include "vexil/screens/State_LoadGame.h"
#include "vexil/screens/State_Overworld.h"
#include "vexil/screens/State_Party.h"
#include "vexil/ui/LevelUpGem.h"
#include "vexil/ui/Popup_Redesign.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::Dynamic;
using vellum::core::Ref;
using vellum::display::BitmapData;

class HeroPicturesRoadTest : public testing::StartUpFixture {
 protected:
  void SetUp() override {
    StartUpFixture::SetUp();
    ASSERT_GE(startAtTitle(), 0);
    step();
    hub = OmniData::OMNI;
    State_LoadGame::loadGame(1);
    ASSERT_GE(acceptNaming(), 0);
    ASSERT_GE(stepUntil<State_Overworld>(), 0);
  }
  Ref<BitmapData> shot() {
    kite::KtG::mouse->set_visible(false);
    auto picture = vellum::core::make<BitmapData>(800, 600, false, 0xFF000000u);
    picture->draw(*game);
    return picture;
  }
  // The pixels of the colour inside the widget's box.
  static int32_t inside(const BitmapData& picture, uint32_t rgb, kite::KtSprite& w) {
    return testing::pixelsOf(picture, rgb, int32_t(w.x), int32_t(w.y),
                             int32_t(w.x + w.get_width()) - 1, int32_t(w.y + w.get_height()) - 1);
  }
  Ref<OmniData> hub;
};

TEST_F(HeroPicturesRoadTest, ARedesignedRecruitsCardShowsHisNewColoursAtOnce) {
  // A recruit in the grey the market hires him in.
  auto colours = std::make_shared<std::vector<kite::util::KtColor>>();
  colours->push_back(kite::util::KtColor(0xFF6A6A60u));
  colours->push_back(kite::util::KtColor(0xFF404040u));
  auto recruit = vellum::core::make<Character>("berserker", "grey1", "Gorm", 0.0, 3, colours);
  hub->party_data->addCharacter(recruit);

  auto screen = vellum::core::make<State_Party>(enums::GameState::Overworld);
  kite::KtG::switchState(screen);
  ASSERT_GE(stepUntilSettled<State_Party>(), 0);
  Ref<LevelUpGem> card;
  for (const auto& g : screen->gems)
    if (g && g->char_ == recruit) card = g;
  ASSERT_TRUE(card && card->icon);
  screen->selectChar(recruit);
  step();

  // The generic berserker's grey cloak; forest's light tone, which the redesign stores.
  constexpr uint32_t GREY = 0x6A6A60, GREEN = 0x7AD070;
  auto spot = screen->_ui->getAsset("selected_character_icon");
  ASSERT_TRUE(spot && card->btn);
  auto before = shot();
  EXPECT_GT(inside(*before, GREY, *card->btn), 0) << "the card wears the grey";
  EXPECT_EQ(inside(*before, GREEN, *card->btn), 0);

  screen->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({std::string("redesign")}));
  Ref<Popup_Redesign> popup;
  for (int i = 0; i < 120 && !popup; ++i) {
    step();
    popup = vellum::core::cast<Popup_Redesign>(screen->subState);
  }
  ASSERT_TRUE(popup);
  for (const auto& row : popup->swatchHolders)
    if (row.swatch->name == std::optional<std::string>("cloak"))
      row.swatch->selectByName(std::string("forest"));
  popup->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({std::string("btn_confirm")}));
  for (int i = 0; i < 120 && screen->subState; ++i) step();
  step();
  ASSERT_EQ(uint32_t((*recruit->get_colors())[0]) & 0xFFFFFFu, GREEN);

  auto after = shot();
  EXPECT_GT(inside(*after, GREEN, *spot), 0) << "the details picture wears the new cloak";
  EXPECT_GT(inside(*after, GREEN, *card->btn), 0) << "the card wears it too";
  EXPECT_EQ(inside(*after, GREY, *card->btn), 0) << "and no longer the grey";
}

}  // namespace
}  // namespace com::corvanta::vexil
