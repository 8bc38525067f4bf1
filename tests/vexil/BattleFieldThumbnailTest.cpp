// The map preview's thumbnail of a battle map: its frame by the game's height, the order and
// tints of its location markers, its placement in the preview and its replacement.
#include "vexil/battle/BattleFieldPreview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/KtSprite.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUICursor.h"
#include "vexil/MapPreviewFixture.h"
#include "vexil/data/GameSessionData.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

TEST(BattleFieldPreviewRulesTest, TheFrameIsTwiceTheEvenPartOfTheHeightOver600) {
  const std::vector<std::pair<int32_t, int32_t>> cases = {
      {600, 2}, {900, 2}, {1199, 2}, {1200, 4}, {1800, 4}, {2399, 4}, {2400, 8}, {3600, 12}, {0, 2}};
  for (const auto& [height, thickness] : cases)
    EXPECT_EQ(BattleFieldPreview::frameThickness(height), thickness) << height;
}

TEST(BattleFieldPreviewRulesTest, AlliesAreRedBlueYellowThenUntinted) {
  EXPECT_EQ(BattleFieldPreview::allyTint(0), 0xFFFF0000u);
  // Alpha 0 in the table; only the colour bytes tint.
  EXPECT_EQ(BattleFieldPreview::allyTint(1) & 0xFFFFFFu, 0x0080FFu);
  EXPECT_EQ(BattleFieldPreview::allyTint(2), 0xFFFFFF00u);
  EXPECT_EQ(BattleFieldPreview::allyTint(3), 0xFFFFFFFFu);
}

class BattleFieldThumbnailTest : public testing::MapPreviewFixture {
 protected:
  void map(const std::string& id, const std::string& tiles) {
    const std::string xml = R"(<data><tiles default="meadow">
      <tile rgb="0xC8A060" value="gravel" layer="0" doodad_density="0"/>
      <start name="a" x="0" y="5"/><end name="a" x="19" y="6"/>)" + tiles + "</tiles></data>";
    library->entries["assets/maps/" + id + ".xml"] = {"TEXT", std::vector<uint8_t>(xml.begin(), xml.end()), ""};
    // The ford's picture serves as the map's.
    const std::string png = read(std::string(EV_SOURCE_DIR) + "/assets/maps/harrow_ford.png");
    library->entries["assets/maps/" + id + ".png"] = {"IMAGE", std::vector<uint8_t>(png.begin(), png.end()), ""};
  }
  // The colour bytes of the markers after member `from`: each a black square, then its marker.
  static std::vector<uint32_t> markerTints(const Ref<BattleFieldPreview>& t, size_t from) {
    std::vector<uint32_t> out;
    const auto& m = *t->members;
    for (size_t i = from + 2; i < m.size(); i += 2)
      if (auto s = vellum::core::cast<kite::KtSprite>(m[i])) out.push_back(s->color);
    return out;
  }
};

TEST_F(BattleFieldThumbnailTest, BossesLieOnTopAndAlliesTakeTheirTintsInOrder) {
  map("marks", R"(<boss name="bog_king" x="2" y="2"/><boss name="bog_hulk" x="3" y="2"/>
      <teleport name="t" x="5" y="5"/>
      <ally name="ox" char_class="berserker" char_handle="ox" x="6" y="1"/>
      <ally name="ox" char_class="berserker" char_handle="ox" x="7" y="1"/>
      <ally name="ox" char_class="berserker" char_handle="ox" x="8" y="1"/>
      <ally name="ox" char_class="berserker" char_handle="ox" x="9" y="1"/>)");
  auto t = make<BattleFieldPreview>(100, 50, "marks", "easy", 2);
  // The frame, the tile maps, the start's square and sigil and the end's square and star come
  // first; the seven other locations last, each a black square and its marker.
  const auto& m = *t->members;
  ASSERT_GE(m.size(), 1u + 1u + 2u + 2u + 2u * 7u);
  auto endStar = vellum::core::cast<kite::KtSprite>(m[m.size() - 15]);
  EXPECT_EQ(endStar->color, 0xFFFFFFu);
  EXPECT_EQ(endStar->x, 100 + 19 * 4);
  auto frame = vellum::core::cast<kite::KtSprite>(m[0]);
  const int32_t thick = BattleFieldPreview::frameThickness(kite::KtG::height);
  EXPECT_EQ(frame->x, 100 - thick);
  EXPECT_EQ(frame->get_width(), GameSessionData::SESSION->widthInSquares * 2 * 2 + 2 * thick);
  // Teleport, the four allies, then both bosses.
  const std::vector<uint32_t> tints = markerTints(t, m.size() - 15);
  EXPECT_EQ(tints, (std::vector<uint32_t>{0xFFFFFFu, 0xFF0000u, 0x0080FFu, 0xFFFF00u, 0xFFFFFFu,
                                          0xFFFFFFu, 0xFFFFFFu}));
  // The bosses stand at their squares, in list order.
  auto square = 2 * 2;
  auto firstBoss = vellum::core::cast<kite::KtSprite>(m[m.size() - 3]);
  auto secondBoss = vellum::core::cast<kite::KtSprite>(m[m.size() - 1]);
  EXPECT_EQ(firstBoss->x, 100 + 2 * square);
  EXPECT_EQ(secondBoss->x, 100 + 3 * square);
  EXPECT_EQ(firstBoss->scrollFactor->x, 0);
}

TEST_F(BattleFieldThumbnailTest, AMissingMapLeavesAnEmptyPicture) {
  auto t = make<BattleFieldPreview>(0, 0, "no_such_map", "easy", 2);
  EXPECT_TRUE(t->members->empty());
}

TEST_F(BattleFieldThumbnailTest, ThePreviewKeepsOneThumbnailUnderItsCursorCentredInItsRegion) {
  auto p = open(site("thorn_weir"));
  const auto first = p->thePreview;
  ASSERT_NE(first, nullptr);
  p->showMapData();
  p->showMapData(std::string("harrow_ford"));
  int thumbnails = 0;
  ptrdiff_t thumbAt = -1, cursorAt = -1;
  for (size_t i = 0; i < p->members->size(); ++i) {
    const auto& m = (*p->members)[i];
    if (vellum::core::cast<BattleFieldPreview>(m)) ++thumbnails, thumbAt = ptrdiff_t(i);
    if (m == p->cursor) cursorAt = ptrdiff_t(i);
  }
  EXPECT_EQ(thumbnails, 1);
  EXPECT_LT(thumbAt, cursorAt);
  EXPECT_TRUE(first->members == nullptr || first->members->empty()) << "the first was destroyed";
  // The scale fits the map's height in tiles into the region: 84 / 24 gives 3.
  const auto region = p->_ui->getAsset("region_thumbnail");
  const int32_t tilesHigh = GameSessionData::SESSION->heightInSquares * 2;
  const int32_t scale = int32_t(region->get_height() / tilesHigh);
  auto frame = vellum::core::cast<kite::KtSprite>((*p->thePreview->members)[0]);
  const int32_t thick = BattleFieldPreview::frameThickness(kite::KtG::height);
  EXPECT_EQ(frame->get_height(), tilesHigh * scale + 2 * thick);
  EXPECT_EQ(frame->y + thick,
            std::trunc(region->y + (region->get_height() - tilesHigh * scale) * 0.5));
}

TEST_F(BattleFieldThumbnailTest, ARegionLowerThanTheMapStillDrawsAPixelATile) {
  auto p = open(site("thorn_weir"));
  p->_ui->getAsset("region_thumbnail")->set_height(10);
  p->showMapData();
  ASSERT_NE(p->thePreview, nullptr);
  auto frame = vellum::core::cast<kite::KtSprite>((*p->thePreview->members)[0]);
  EXPECT_EQ(frame->get_height(), GameSessionData::SESSION->heightInSquares * 2 +
                                     2 * BattleFieldPreview::frameThickness(kite::KtG::height));
}

}  // namespace
}  // namespace com::corvanta::vexil
