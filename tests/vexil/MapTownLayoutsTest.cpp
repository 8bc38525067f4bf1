// The world map's dialogs and the town's panels at every window size the video page offers:
// each panel is its 800 x 600 self scaled by the game's height and centred across, and every
// widget of the layout stays inside the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/addons/ui/IEventGetter.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/U.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/BattleScreenFixture.h"

namespace com::corvanta::vexil {
namespace {

using kite::addons::ui::IEventGetter;
using kite::addons::ui::KtUI;
using kite::addons::ui::U;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::xml::XmlElement;

// A layout needs an owner for its events and requests. This one ignores the events and answers
// requests with an empty value, so the layouts load without their real screens.
class NoOwner : public IEventGetter {
 public:
  void getEvent(const std::string&, const Sender&, const Dynamic&, const Params&) override {}
  Dynamic getRequest(const std::string&, const Sender&, const Dynamic&, const Params&) override {
    return Dynamic();
  }
};

// A panel as the 800 x 600 design places it.
struct Panel {
  // The name that U::xml() loads the layout by, followed by the name of the asset to look up in
  // it.
  const char* layout;
  const char* name;
  double x, y, w, h;
};

// The numbers are design units, before scaling. It is the 800-unit design as a whole that is
// centred, not each panel: the two of the bonus missions stand side by side, from 10 to 226 and
// from 232 to 792.
constexpr Panel PANELS[] = {
    {"ui/popup_overworld_menu", "back", 280, 130, 240, 340},
    {"ui/popup_map_preview", "back", 120, 60, 560, 480},
    {"ui/popup_map_preview", "btn_begin", 500, 484, 140, 34},
    {"ui/popup_journal", "back", 40, 40, 720, 520},
    {"ui/popup_journal", "page_right", 410, 90, 330, 420},
    {"ui/popup_bonus_missions", "back", 10, 60, 216, 480},
    {"ui/popup_bonus_missions", "preview", 232, 60, 560, 480},
    {"ui/popup_quick_equip", "back", 220, 70, 360, 460},
    {"ui/ui_shop", "shop_back", 20, 20, 760, 560},
    {"ui/ui_shop", "scroll_down", 730, 398, 30, 22},
    {"ui/ui_recruit", "recruit_back", 40, 40, 720, 520},
    {"ui/ui_recruit", "recruit_close", 712, 56, 32, 28},
};

class MapTownLayoutsTest : public test::BattleScreenFixture {
 protected:
  void TearDown() override {
    // The engine's size is static and the test overwrites it for every resolution, so it is put
    // back before the base class tears down and before another test can see it.
    kite::KtG::width = width;
    kite::KtG::height = height;
    BattleScreenFixture::TearDown();
  }
  // Taken when the test object is built, which is before SetUp() and the test body run.
  int32_t width = kite::KtG::width, height = kite::KtG::height;
};

TEST_F(MapTownLayoutsTest, EachPanelIsItsDesignScaledByTheHeightAndCentredAtEveryOfferedSize) {
  // The sizes come from the game's own resolution list, so a size added there is tested without a
  // change here.
  std::vector<std::pair<int32_t, int32_t>> sizes;
  for (const XmlElement& category : U::xml("resolutions").elements("category"))
    for (const XmlElement& r : category.elements("resolution"))
      sizes.emplace_back(U::xml_i(r, "width"), U::xml_i(r, "height"));
  // With an empty list the loops below would check nothing and the test would pass.
  ASSERT_FALSE(sizes.empty());
  for (const auto& [w, h] : sizes) {
    // The size has to be set before the layout is loaded, as the positions are worked out for the
    // size in force.
    kite::KtG::width = w;
    kite::KtG::height = h;
    // At 1920 x 1080 pt is 1.8, the design is 1440 wide and left is 240, so a panel at x 40 is
    // expected at 240 + 72 = 312.
    const double pt = h / 600.0, left = (w - 800 * pt) / 2;
    for (const Panel& p : PANELS) {
      const std::string where =
          std::string(p.layout) + "/" + p.name + " at " + std::to_string(w) + "x" + std::to_string(h);
      // The layout is given a plain pointer to its owner, so the owner is declared first and
      // outlives it.
      NoOwner owner;
      auto ui = make<KtUI>(XmlElement(), &owner);
      ui->load(U::xml(p.layout));
      auto panel = ui->getAsset(p.name);
      ASSERT_TRUE(panel) << where;
      // A button's size is in whole pixels.
      EXPECT_NEAR(panel->x, left + p.x * pt, 1) << where;
      EXPECT_NEAR(panel->y, p.y * pt, 1) << where;
      EXPECT_NEAR(panel->get_width(), p.w * pt, 1) << where;
      EXPECT_NEAR(panel->get_height(), p.h * pt, 1) << where;
      // Goes through every named widget of the layout, not only the panel in the table. The asset
      // called "screen" is left out, and one pixel of slack on each side allows for rounding.
      for (const auto& [name, widget] : ui->_asset_index) {
        if (!widget || name == "screen") continue;
        EXPECT_TRUE(widget->x >= -1 && widget->y >= -1 && widget->x + widget->get_width() <= w + 1 &&
                    widget->y + widget->get_height() <= h + 1)
            << where << ": " << name << " at " << widget->x << "," << widget->y << " "
            << widget->get_width() << "x" << widget->get_height();
      }
      // A new layout is loaded for each row of the table, even when two rows share one, so each is
      // taken down before the next.
      ui->destroy();
    }
  }
}

}  // namespace
}  // namespace com::corvanta::vexil
