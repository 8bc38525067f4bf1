// The pictures inside screens laid out in the shared unit grow with the window's height as
// the screens do: the new game's "you got" hero, the first site's enemies in its preview, the
// journal's keeper and, on the party screen, the keeper's portrait, the worn item and the stat
// icons, each against its 800x600 size, through the game's own start-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "kite/KtG.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/editors/EntitySprite.h"
#include "vellum/core/Dynamic.h"
#include "vellum/display/BitmapData.h"
#include "vexil/StartUpFixture.h"
#include "vexil/screens/Popup_MapPreview.h"
#include "vexil/screens/State_LoadGame.h"
#include "vexil/screens/State_Overworld.h"
#include "vexil/screens/State_Party.h"
#include "vexil/screens/State_YouGot.h"
#include "vexil/ui/Popup_Journal.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::Ref;

// The box of a sprite's drawn (not transparent) pixels, in screen pixels.
std::pair<double, double> drawnSize(const Ref<kite::KtSprite>& s) {
  if (!s) return {0, 0};
  auto pixels = s->updateFramePixels();
  if (!pixels) return {s->get_width(), s->get_height()};
  const auto b = UU::transparentBounds(pixels);
  return {b.width * std::abs(s->scale->x), b.height * std::abs(s->scale->y)};
}

class ScreenPicturesTest : public testing::StartUpFixture {
 protected:
  using Sizes = std::map<std::string, std::pair<double, double>>;

  // A new game at that window: its hero on "you got", then the party screen's pictures.
  Sizes picturesAt(int32_t w, int32_t h) {
    Sizes sizes;
    haveLocale();
    run({"-window", std::to_string(w) + "x" + std::to_string(h)});
    EXPECT_GE(stepUntil<State_Title>(), 0);
    step();
    State_LoadGame::loadGame(1);
    EXPECT_GE(stepUntil<State_YouGot>(), 0);
    for (int i = 0; i < 30; ++i) step();
    if (auto got = cast<State_YouGot>(KtG::get_state()); got && got->_ui)
      for (const auto& m : *got->_ui->get_members())
        if (auto hero = cast<kite::editors::EntitySprite>(m)) sizes["you got hero"] = drawnSize(hero);
    EXPECT_GE(acceptNaming(), 0);
    EXPECT_GE(stepUntil<State_Overworld>(), 0);
    for (int i = 0; i < 30; ++i) step();
    auto map = cast<State_Overworld>(KtG::get_state());
    if (!map) return sizes;
    map->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"battle"}));
    for (int i = 0; i < 30; ++i) step();
    if (auto preview = cast<Popup_MapPreview>(map->subState);
        preview && preview->_group_icons && preview->_group_icons->get_members() &&
        !preview->_group_icons->get_members()->empty())
      sizes["preview enemy"] = drawnSize(preview->_group_icons->get_members()->front());
    map->closeSubState();
    for (int i = 0; i < 30; ++i) step();
    // The journal's first page shows the keeper's head.
    map->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"journal"}));
    for (int i = 0; i < 30; ++i) step();
    if (auto journal = cast<Popup_Journal>(map->subState); journal && journal->group_imgs)
      for (const auto& m : *journal->group_imgs->get_members())
        if (m && m->alive && m->visible) {
          sizes["journal keeper"] = drawnSize(m);
          break;
        }
    map->closeSubState();
    for (int i = 0; i < 30; ++i) step();
    map->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"party"}));
    EXPECT_GE(stepUntilSettled<State_Party>(), 0);
    for (int i = 0; i < 30; ++i) step();
    auto party = cast<State_Party>(KtG::get_state());
    if (!party || !party->_ui) return sizes;
    auto ui = party->_ui;
    sizes["portrait"] = drawnSize(ui->getAsset("selected_character_icon_graphic"));
    sizes["worn item"] = drawnSize(ui->getAsset("equip_1_icon"));
    for (const char* id : {"stat_offense_0_icon", "stat_offense_1_icon"})
      if (ui->hasAsset(id)) {
        sizes["stat icon"] = drawnSize(ui->getAsset(id));
        break;
      }
    stop();
    std::filesystem::remove_all(appData());
    return sizes;
  }
};

TEST_F(ScreenPicturesTest, TheyGrowWithTheHeightAgainst800x600) {
  const Sizes base = picturesAt(800, 600);
  for (const char* what : {"you got hero", "preview enemy", "journal keeper", "portrait", "worn item", "stat icon"}) {
    ASSERT_TRUE(base.count(what)) << what;
    EXPECT_GT(base.at(what).second, 0) << what;
  }
  const struct {
    int32_t w, h;
  } sizes[] = {{1024, 768}, {1280, 720}, {1366, 768}, {1920, 1080}};
  for (const auto& size : sizes) {
    const std::string where = std::to_string(size.w) + "x" + std::to_string(size.h);
    SCOPED_TRACE(where);
    const Sizes at = picturesAt(size.w, size.h);
    const double unit = size.h / 600.0;
    for (const auto& [what, wh] : base) {
      ASSERT_TRUE(at.count(what)) << what;
      // Whole pixels of a picture scaled by the unit, or the art's next whole factor.
      EXPECT_NEAR(at.at(what).first, wh.first * unit, 0.12 * wh.first * unit + 2) << what;
      EXPECT_NEAR(at.at(what).second, wh.second * unit, 0.12 * wh.second * unit + 2) << what;
    }
  }
}

}  // namespace
}  // namespace com::corvanta::vexil
