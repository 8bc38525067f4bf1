// Map features, and the sample map read the way the battlefield reads it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "kite/KtG.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/math/KtRandom.h"
#include "kite/tile/KtTilemap.h"
#include "loom/Assets.h"
#include "vellum/Assets.h"
#include "vellum/display/BitmapData.h"
#include "vexil/battle/BattleFieldUtility.h"
#include "vexil/MapFixture.h"
#include "vexil/SpriteModeOptions.h"
#include "vexil/data/OptionsData.h"
#include "vexil/util/SortaRandom.h"
#include "vexil/creatures/VEXILEntitySprite.h"

namespace com::corvanta::vexil {
namespace {

using B = BattleFieldUtility;
using vellum::core::make;
using vellum::display::BitmapData;

// A null sprite, a sprite without a graphic and a graphic without a key all give "", so a failed
// load shows as a failed key check and not as a crash.
std::string keyOf(const vellum::core::Ref<VEXILEntitySprite>& s) {
  return s && s->get_graphic() ? s->get_graphic()->key.value_or("") : "";
}

class BattleFieldUtilityFeatureTest : public test::MapFixture {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    // The plain picture serves calls without a variant count. The suffixes 0 to 2 cover a count of
    // 2, because the count is the highest suffix and not the number of pictures.
    for (const char* n : {"well", "well_0", "well_1", "well_2"})
      addSheet(std::string("assets/gfx/_orig/tiles/feature_") + n + ".png", 32, 32);
  }
};

TEST_F(BattleFieldUtilityFeatureTest, VariantsAreZeroToTheCountFromTheSharedSequence) {
  EXPECT_EQ(B::featurePath("well", std::nullopt), "assets/gfx/_orig/tiles/feature_well.png");
  // With the shared generator gone, featurePath has to build a new one when it first draws a
  // variant. The reset below dereferences it, so the loop must run before that.
  B::_sortaRandom = nullptr;
  std::set<std::string> seen;
  for (int i = 0; i < 40; ++i) seen.insert(B::featurePath("well", 1));
  EXPECT_EQ(seen, (std::set<std::string>{"assets/gfx/_orig/tiles/feature_well_0.png",
                                         "assets/gfx/_orig/tiles/feature_well_1.png"}));
  // Both draws start from the same point of the sequence and so must agree. Without the second
  // reset the next draw could give another variant.
  B::_sortaRandom->reset();
  std::string first = B::featurePath("well", 2);
  B::_sortaRandom->reset();
  EXPECT_EQ(B::featurePath("well", 2), first);
}

TEST_F(BattleFieldUtilityFeatureTest, MakeFeatureLoadsTheArtAtTheSquareScaleAndReusesASprite) {
  auto sprite = B::makeFeature("well", std::nullopt, nullptr, 64);
  ASSERT_TRUE(sprite);
  EXPECT_NE(keyOf(sprite).find("feature_well.png"), std::string::npos) << keyOf(sprite);
  EXPECT_DOUBLE_EQ(sprite->get_width(), 64) << "twice the 32-pixel art square";
  // A count of 0 still adds a suffix, unlike nullopt. The sprite passed in comes back with new art
  // and a scale worked out afresh: 32 pixels wide, not the doubled size of the first call.
  auto again = B::makeFeature("well", 0, sprite, 32);
  EXPECT_EQ(again, sprite);
  EXPECT_NE(keyOf(again).find("feature_well_0.png"), std::string::npos) << keyOf(again);
  EXPECT_DOUBLE_EQ(again->get_width(), 32);
}

// In the HD style a feature with HD art is drawn from it at the HD square scale, and one drawn
// in the original style only from that art at the original square scale.
TEST_F(BattleFieldUtilityFeatureTest, InTheHDStyleAFeatureWithoutHDArtIsTheOriginalOne) {
  hub->options = test::spriteModeOptions(true);
  addSheet("assets/gfx/_hd/tiles/feature_pool.png", 128, 128);
  auto pool = B::makeFeature("pool", std::nullopt, nullptr, 64);
  EXPECT_NE(keyOf(pool).find("_hd/tiles/feature_pool.png"), std::string::npos) << keyOf(pool);
  EXPECT_DOUBLE_EQ(pool->get_width(), 64);
  // The scale must follow the art that was found. The pool's 128-pixel art is halved to fill 64
  // pixels; the same factor would leave this 32-pixel picture 16 wide.
  auto well = B::makeFeature("well", std::nullopt, nullptr, 64);
  EXPECT_NE(keyOf(well).find("_orig/tiles/feature_well.png"), std::string::npos) << keyOf(well);
  EXPECT_DOUBLE_EQ(well->get_width(), 64) << "the 32-pixel art at twice its size";
}

TEST_F(BattleFieldUtilityFeatureTest, FeaturesSitOnTheirSquaresMinusTheOriginAndTakeTheLayerOfTheirLook) {
  addSheet("assets/gfx/_orig/tiles/tile_grass.png", 32, 32);
  // Panel 0 of an 8 x 5 battlefield: the tweak's colour at square (5, 3).
  auto png = make<BitmapData>(16, 5, false, 0xFF000000u);
  png->setPixel32(5, 3, 0xFFFF8000u);
  auto tweak = make<MapTweak>();
  tweak->rgb = 0xFFFF8000u;
  // The look ties the feature to a layer: it equals the colour of the layer made below, and that
  // match decides the sprite's ID.
  tweak->look = 0xFF00FF00u;
  tweak->feature = "well";
  tweak->featureCount = 2;
  auto layer = make<MapTileLayer>(0xFF00FF00u, "assets/gfx/tiles/tile_grass.png", 4, 1, 1);
  // The image is 5 squares high and the grid 10 tiles, at 2 tiles a square. The origin (2, 1) is
  // subtracted in squares, so the feature at (5, 3) lands at (3, 2).
  auto out = B::processPng(*png, 2, 1, 16, 10, 16, 16, 2, {layer}, false, "ev2", {tweak}, nullptr);
  ASSERT_EQ(out.features.size(), 1u);
  EXPECT_DOUBLE_EQ(out.features[0]->x, 3);
  EXPECT_DOUBLE_EQ(out.features[0]->y, 2);
  // The matching layer was made with 4 as its third argument, and the feature's ID is one above
  // it.
  EXPECT_EQ(out.features[0]->ID, 5);
  // The sequence is reset for every map: the same variant again.
  auto again = B::processPng(*png, 2, 1, 16, 10, 16, 16, 2, {layer}, false, "ev2", {tweak}, nullptr);
  EXPECT_EQ(keyOf(again.features[0]), keyOf(out.features[0]));
  tweak->look = 0xFF123456u;
  // The same image serves each call in this test, so processPng must leave the tweak's pixel as it
  // is. A recolour in place would leave the later calls with no feature to find.
  auto unmatched = B::processPng(*png, 0, 0, 16, 10, 16, 16, 2, {layer}, false, "ev2", {tweak}, nullptr);
  EXPECT_EQ(unmatched.features[0]->ID, -1) << "no layer of that look: the sprite keeps its ID";
  // An empty feature name makes the tweak a recolouring only: its pixel is still in the image, but
  // no sprite comes of it.
  tweak->feature = "";
  EXPECT_TRUE(B::processPng(*png, 0, 0, 16, 10, 16, 16, 2, {layer}, false, "ev2", {tweak}, nullptr)
                  .features.empty());
}

// The sample map from the source tree, read as the battlefield reads it at its own size.
class SampleMapTest : public test::MapFixture {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    useSourceAssets();
  }
};

TEST_F(SampleMapTest, HarrowFordGivesTheSameGridsAndTilesEveryLoad) {
  auto text = vellum::Assets::getText("assets/maps/harrow_ford.xml");
  ASSERT_TRUE(text);
  auto info = B::processXml(vellum::xml::XmlElement::parse(*text, "assets/maps/harrow_ford.xml"), 0,
                            0, "easy");
  ASSERT_EQ(info->tileLayers.size(), 3u);
  ASSERT_EQ(info->startLocs.size(), 1u);
  ASSERT_TRUE(info->startLocs[0]);
  ASSERT_TRUE(info->mcguffin);
  EXPECT_EQ(info->mcguffin->characterHandle, "keeper");
  EXPECT_EQ(info->victoryConditions, (std::vector<std::string>{"kill_all"}));
  auto hashOnce = [&](uint32_t seed) {
    // The shared generator is put back to the seed before each load, so that a second run starts
    // from the same state as the first.
    kite::KtG::random->set_initialSeed(int32_t(seed));
    // The picture is fetched inside the lambda because preProcessPng disposes of the one it is
    // given.
    auto png = vellum::Assets::getBitmapData("assets/maps/harrow_ford.png", false);
    EXPECT_TRUE(png);
    auto image = B::preProcessPng(png, 20, 12, 20, 12, info->tileLayers, info->padding);
    auto out = B::processPng(*image, 0, 0, 40, 24, 16, 16, 2, info->tileLayers, true, "ev2",
                             info->tweaks, &info->startLocs);
    // FNV-1a over every tile value of every tile map and doodad map, and the features.
    uint64_t h = 1469598103934665603ull;
    // Values are widened to 64 bits and mixed lowest byte first, so an empty tile of -1 adds eight
    // 0xFF bytes.
    auto mix = [&](int64_t v) {
      for (int i = 0; i < 8; ++i) h = (h ^ uint8_t(v >> (8 * i))) * 1099511628211ull;
    };
    for (const auto& m : out.tileMaps)
      for (int32_t v : m->getData()) mix(v);
    for (const auto& m : out.doodadMaps) {
      // The flag keeps a missing doodad map apart from a present one and so fixes which layer it
      // belongs to.
      mix(m ? 1 : 0);
      if (m)
        for (int32_t v : m->getData()) mix(v);
    }
    for (const auto& f : out.features) {
      mix(int64_t(f->x));
      mix(int64_t(f->y));
      mix(f->ID);
      for (char c : keyOf(f)) mix(c);
    }
    EXPECT_EQ(out.tileMaps.size(), 3u);
    EXPECT_EQ(out.features.size(), 2u);
    return h;
  };
  uint64_t first = hashOnce(11);
  EXPECT_EQ(hashOnce(11), first);
  // The number pins the whole chain, from XML and picture to tiles and feature keys. A change to
  // the map's files, to the order of random draws or to the mixing above gives another value.
  EXPECT_EQ(first, 17201194365291620110ull) << "the sample map or the map steps changed";
}

}  // namespace
}  // namespace com::corvanta::vexil
