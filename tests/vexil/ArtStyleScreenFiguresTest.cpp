// Both art styles draw the world map's hero and its DEFEND label and the party screen's figures
// (a hero's card, the keeper's and the details figure beside them) at the same size at each window size, the HD one from its
// finer pixels: the same new game opened in each style through the game's own start-up, and the
// figures counted by their own colours in the picture a player sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "PixelCount.h"
#include "StartUpFixture.h"
#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtSprite.h"
#include "kite/editors/EntitySprite.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/math/KtPoint.h"
#include "vellum/display/BitmapData.h"
#include "vexil/WindowSizes.h"
#include "vexil/data/OmniData.h"
#include "vexil/party/Character.h"
#include "vexil/party/PartyData.h"
#include "vexil/screens/State_LoadGame.h"
#include "vexil/screens/State_Overworld.h"
#include "vexil/screens/State_Party.h"
#include "vexil/ui/LevelUpGem.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::cast;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

// The keeper's robe: the map's hero is the keeper, and the map's grass keeps clear of its green.
constexpr uint32_t ROBE = 0x3C9A3A;

// The height and width of the figure drawn inside the widget's box where the window shows it
// (the party screen's view stands centred in a window wider than it): the box of the pixels that
// stand out from the box's top-left one, its ground, by over a fifth on a channel. A small
// figure of finer art drawn smaller shades more of its pixels, so its colours' counts fall where
// its size does not.
struct Extent {
  int32_t width = 0, height = 0;
};
Extent extentIn(const BitmapData& shot, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  x0 = std::max(0, x0), y0 = std::max(0, y0);
  x1 = std::min(shot.width(), x1), y1 = std::min(shot.height(), y1);
  if (x0 >= x1 || y0 >= y1) return {};
  const uint32_t ground = shot.getPixel32(x0, y0);
  int32_t left = x1, right = -1, top = y1, bottom = -1;
  for (int32_t py = y0; py < y1; ++py)
    for (int32_t px = x0; px < x1; ++px) {
      if (testing::nearColour(shot.getPixel32(px, py), ground, 51)) continue;
      left = std::min(left, px), right = std::max(right, px);
      top = std::min(top, py), bottom = std::max(bottom, py);
    }
  if (right < 0) return {};
  return {right - left + 1, bottom - top + 1};
}
Extent extentIn(const BitmapData& shot, kite::KtSprite& o) {
  const double cx = kite::KtG::camera ? kite::KtG::camera->x : 0;
  return extentIn(shot, int32_t(std::floor(cx + o.x)), int32_t(o.y),
                  int32_t(std::ceil(cx + o.x + o.get_width())),
                  int32_t(std::ceil(o.y + o.get_height())));
}

// The colours of the box's pixels: a figure drawn crisp keeps its art's few, a blended one
// shows hundreds.
int32_t coloursIn(const BitmapData& shot, kite::KtSprite& o) {
  const double cx = kite::KtG::camera ? kite::KtG::camera->x : 0;
  const int32_t x0 = std::max(0, int32_t(std::floor(cx + o.x))), y0 = std::max(0, int32_t(o.y));
  const int32_t x1 = std::min(shot.width(), int32_t(std::ceil(cx + o.x + o.get_width())));
  const int32_t y1 = std::min(shot.height(), int32_t(std::ceil(o.y + o.get_height())));
  std::set<uint32_t> seen;
  for (int32_t py = y0; py < y1; ++py)
    for (int32_t px = x0; px < x1; ++px) seen.insert(shot.getPixel32(px, py));
  return int32_t(seen.size());
}

class ArtStyleScreenFiguresTest : public testing::StartUpFixture,
                                  public ::testing::WithParamInterface<testing::WindowSize> {
 protected:
  Ref<BitmapData> shot() {
    kite::KtG::mouse->set_visible(false);
    auto picture = make<BitmapData>(int32_t(kite::KtG::width), int32_t(kite::KtG::height), false,
                                    0xFF000000u);
    picture->draw(*game);
    return picture;
  }
  // A new game in the style to the map, then its party screen with a berserker hired.
  // The figures' measures by name.
  std::map<std::string, int32_t> drawnIn(bool hd) {
    std::map<std::string, int32_t> out;
    write(saves() + "options.xml",
          std::string("<options><video><graphics><sprites value=\"") +
              (hd ? "hd" : "original") +
              "\"/></graphics></video><achievements><popup value=\"false\"/></achievements>"
              "</options>");
    haveLocale();
    run({"-window", GetParam().name()});
    if (stepUntil<State_Title>() < 0) {
      ADD_FAILURE() << "no title";
      return out;
    }
    step();
    if (OmniData::OMNI->isSpriteModeHD() != hd) {
      ADD_FAILURE() << "the art style is not in force";
      return out;
    }
    State_LoadGame::loadGame(1);
    if (acceptNaming() < 0 || stepUntilSettled<State_Overworld>() < 0) {
      ADD_FAILURE() << "no map";
      return out;
    }
    for (int i = 0; i < 30; ++i) step();
    auto map = cast<State_Overworld>(kite::KtG::get_state());
    if (!map || !map->charSprite) {
      ADD_FAILURE() << "no hero on the map";
      return out;
    }
    {
      auto picture = shot();
      kite::editors::EntitySprite& hero = *map->charSprite;
      const Ref<kite::math::KtPoint> at = hero.getScreenPosition();
      const double w = std::max(hero.get_width(), hero.frameWidth * std::abs(hero.scale->x));
      const double h = std::max(hero.get_height(), hero.frameHeight * std::abs(hero.scale->y));
      out["the map's hero"] =
          testing::pixelsNear(*picture, ROBE, 15, at->x - w, at->y - h, 3 * w, 3 * h);
      // The DEFEND label's letters inside its button, clear of the button's rim.
      if (auto& button = map->btn_battle; button && button->visible) {
        const Ref<kite::math::KtPoint> b = button->getScreenPosition();
        const int32_t rim = 3;
        const Extent label = extentIn(*picture, int32_t(b->x) + rim, int32_t(b->y) + rim,
                                      int32_t(b->x + button->get_width()) - rim,
                                      int32_t(b->y + button->get_height()) - rim);
        // Over its button's size: the HD map may draw the button at another scale than the
        // original's whole step, and the label follows its button.
        out["the DEFEND label's width"] =
            static_cast<int32_t>(1000 * label.width / button->get_width());
        out["the DEFEND label's height"] =
            static_cast<int32_t>(1000 * label.height / button->get_height());
      }
    }
    auto recruit = make<Character>("berserker", "ber1", "Tavish", 0.0, 1);
    OmniData::OMNI->party_data->addCharacter(recruit);
    auto party = make<State_Party>(enums::GameState::Overworld);
    kite::KtG::switchState(party);
    if (stepUntilSettled<State_Party>() < 0) {
      ADD_FAILURE() << "no party screen";
      return out;
    }
    Ref<LevelUpGem> card, keepers;
    for (const auto& g : party->gems) {
      if (g && g->char_ == recruit) card = g;
      if (g && g->char_ == OmniData::OMNI->party_data->_mcguffin) keepers = g;
    }
    auto spot = party->_ui ? party->_ui->getAsset("selected_character_icon") : nullptr;
    if (!card || !card->icon || !keepers || !keepers->icon || !spot) {
      ADD_FAILURE() << "no card or details figure";
      return out;
    }
    party->selectChar(recruit);
    step();
    auto picture = shot();
    for (const auto& [who, box] : {std::pair<const char*, kite::KtSprite*>{"the berserker's card",
                                                                             card->icon.get()},
                                   {"the keeper's card", keepers->icon.get()},
                                   {"the details figure", spot.get()}}) {
      const Extent e = extentIn(*picture, *box);
      out[std::string(who) + "'s height"] = e.height;
      out[std::string(who) + "'s width"] = e.width;
      out[std::string(who) + "'s colours"] = coloursIn(*picture, *box);
    }
    return out;
  }
};

// Each figure stands at the original style's size (the map's hero by his robe's count, the
// party's figures by the box they take, the map's label by its box over its button's, each
// within a tenth), where the HD style drew the party's at 0.68-0.74 and the map's hero at
// 0.69-0.83 of it, the keeper's card whole where the original shows his bust, and the label at
// its whole step inside a button drawn at the map's smooth scale.
TEST_P(ArtStyleScreenFiguresTest, TheMapsHeroAndThePartysFiguresStandAtTheOriginalStylesSize) {
  const auto original = drawnIn(false);
  // The game started afresh for the other style, as a player's change of the option and a
  // new start give it.
  TearDown();
  SetUp();
  const auto hd = drawnIn(true);
  for (const char* who :
       {"the map's hero", "the DEFEND label's width", "the DEFEND label's height",
        "the berserker's card's height", "the berserker's card's width",
        "the keeper's card's height", "the keeper's card's width", "the details figure's height",
        "the details figure's width"}) {
    ASSERT_TRUE(original.count(who) && hd.count(who)) << who << " is not drawn";
    const double n = original.at(who);
    ASSERT_GT(n, 0) << who << "'s colour is not drawn (" << hd.at(who) << " in the HD style)";
    EXPECT_NEAR(hd.at(who), n, n / 10) << who;
  }
  // Drawn as crisp: no more colours than the original's, within a tenth, where the HD party's
  // figures blended 90-463.
  for (const char* who :
       {"the berserker's card's colours", "the keeper's card's colours",
        "the details figure's colours"}) {
    ASSERT_TRUE(original.count(who) && hd.count(who)) << who;
    EXPECT_LE(hd.at(who), original.at(who) * 1.1) << who << " (" << original.at(who)
                                                  << " in the original style)";
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ArtStyleScreenFiguresTest,
                         ::testing::ValuesIn(testing::DESIGN_DEFAULT_FULL), testing::windowSizeName);

}  // namespace
}  // namespace com::corvanta::vexil
