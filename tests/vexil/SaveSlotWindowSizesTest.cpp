// A saved slot on the save screen at three window sizes, measured as drawn: its star pictures
// at the 800 x 600 size times the height's scale, and the party's icons of heroes saved without
// colours of their own in their skins' colours (the layer art is pure white, so a white pixel
// on an icon is a layer left untinted).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "kite/KtG.h"
#include "kite/editors/KtUIEntitySprite.h"
#include "kite/input/mouse/KtMouse.h"
#include "vellum/FileTestUtil.h"
#include "vellum/display/BitmapData.h"
#include "vexil/PixelCount.h"
#include "vexil/StartUpFixture.h"
#include "vexil/WindowSizes.h"
#include "vexil/app/Main.h"
#include "vexil/screens/State_SaveMenu.h"
#include "vexil/ui/SaveSlot.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

// The readers' fixture in the sample game's classes and without any colours of its own.
std::string savedWithoutColours() {
  std::string text =
      vellum::testing::readText(std::filesystem::path(EV_SOURCE_DIR) / "tests/data/saves/current.evg");
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"\"knight\"", "\"berserker\""},
                                 {"\"mage\"", "\"archer\""}})
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
      text.replace(at, from.size(), to);
  // An empty list: the element itself must be there.
  for (size_t at = 0; (at = text.find("<colors>", at)) != std::string::npos; at += 8)
    text.erase(at + 8, text.find("</colors>", at) - at - 8);
  return text;
}

class SaveSlotWindowSizesTest : public testing::StartUpFixture,
                                public ::testing::WithParamInterface<testing::WindowSize> {
 protected:
  void SetUp() override {
    StartUpFixture::SetUp();
    haveLocale();
    run({"-window", GetParam().name()});
    ASSERT_GE(stepUntil<State_Title>(), 0);
    ASSERT_EQ(KtG::height, GetParam().height);
    write(Main::slotFile("1"), savedWithoutColours());
    step();
    cast<VEXILState>(KtG::get_state())
        ->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({Dynamic("saves")}));
    ASSERT_GE(stepUntilSettled<State_SaveMenu>(), 0);
    for (int i = 0; i < 30; ++i) step();
    menu = cast<State_SaveMenu>(KtG::get_state());
    ASSERT_TRUE(menu);
    ASSERT_FALSE(menu->saveSlots.empty());
    slot = menu->saveSlots[0];
    ASSERT_TRUE(slot);
    ASSERT_TRUE(slot->hasData());
  }
  void TearDown() override {
    slot = nullptr;
    menu = nullptr;
    StartUpFixture::TearDown();
  }
  Ref<State_SaveMenu> menu;
  Ref<SaveSlot> slot;
};

// The world map's star pictures are 16 pixels at 800 x 600; the slot draws them at the
// height's scale, as the rest of it, to the pixel.
TEST_P(SaveSlotWindowSizesTest, TheSlotsStarsFollowTheWindowsScale) {
  const double side = 16 * KtG::height / 600.0;
  for (const char* id : {"star_blue", "star_gold"}) {
    auto star = slot->getAsset(id);
    ASSERT_TRUE(star && star->visible) << id;
    EXPECT_NEAR(star->get_width(), side, 1) << id;
    EXPECT_NEAR(star->get_height(), side, 1) << id;
  }
}

// The keeper (not the party's hero in this save: the generic robe), the hero berserker's
// cloak and paint: the colours their skins' files give.
TEST_P(SaveSlotWindowSizesTest, HeroesSavedWithoutColoursWearTheirSkinsOnTheirIcons) {
  KtG::mouse->set_visible(false);
  step();
  auto shot = make<vellum::display::BitmapData>(KtG::width, KtG::height, false, 0xFF000000u);
  shot->draw(*game);
  std::vector<uint32_t> seen;
  int32_t icons = 0;
  const auto members = slot->get_members();
  ASSERT_TRUE(members);
  for (const auto& member : *members) {
    auto icon = cast<kite::editors::KtUIEntitySprite>(member);
    if (!icon || !icon->visible) continue;
    ++icons;
    const int32_t x0 = int32_t(std::floor(icon->x - icon->offset->x)),
                  y0 = int32_t(std::floor(icon->y - icon->offset->y));
    const int32_t x1 = int32_t(std::ceil(x0 + icon->get_width())) - 1,
                  y1 = int32_t(std::ceil(y0 + icon->get_height())) - 1;
    EXPECT_EQ(testing::pixelsOf(*shot, 0xFFFFFF, x0, y0, x1, y1), 0) << "white layer pixels on an icon";
    for (uint32_t c : {0x707068u, 0xC02828u, 0x2A6AC0u})
      if (testing::pixelsOf(*shot, c, x0, y0, x1, y1) > 0) seen.push_back(c);
  }
  EXPECT_GE(icons, 2) << "the keeper's and the party's icons";
  for (uint32_t c : {0x707068u, 0xC02828u, 0x2A6AC0u})
    EXPECT_NE(std::find(seen.begin(), seen.end(), c), seen.end()) << std::hex << c;
}

INSTANTIATE_TEST_SUITE_P(Sizes, SaveSlotWindowSizesTest,
                         ::testing::ValuesIn(testing::DESIGN_DEFAULT_FULL),
                         testing::windowSizeName);

}  // namespace
}  // namespace com::corvanta::vexil
