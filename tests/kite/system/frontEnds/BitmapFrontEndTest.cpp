/*
 * Checks the graphic cache behind KtG::bitmap: how it finds free keys, which graphic it returns
 * for a given source, and which entries its clearing and removing calls drop. Tests fill the cache
 * with tiny graphics through the fixture's graphic(width, height, key) helper, then question it by
 * key, by bitmap or by size. The expected keys hold only if the cache starts without the names a
 * test uses, because a single leftover "pixels" would shift the numbers.
 */
#include "kite/system/frontEnds/BitmapFrontEnd.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempFolder.h"
#include "kite/graphics/GraphicsTestUtil.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/graphics/frames/KtImageFrame.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/Assets.h"

using kite::KtG;
using kite::graphics::KtGraphic;
using kite::math::KtPoint;
using kite::math::KtRect;
using kite::test::coordinateBitmap;
using vellum::core::make;
using vellum::core::Ref;

namespace {

using BitmapFrontEndTest = kite::test::CacheTest;

}  // namespace

TEST_F(BitmapFrontEndTest, UniqueKeysCountFromZero) {
  auto& cache = *KtG::bitmap;
  EXPECT_EQ(cache.getUniqueKey(), "pixels");
  graphic(1, 1, "pixels");
  EXPECT_EQ(cache.getUniqueKey(), "pixels0");
  graphic(1, 1, "pixels0");
  EXPECT_EQ(cache.getUniqueKey(), "pixels1");
  EXPECT_EQ(cache.getUniqueKey(std::string("free")), "free");
  // With neither a system key nor a user key, generateKey falls back to the default base and
  // numbers it as getUniqueKey does.
  EXPECT_EQ(cache.generateKey(std::nullopt, std::nullopt), "pixels1");
}

// The search resumes where it ended, but a number freed below is found first again.
TEST_F(BitmapFrontEndTest, AUniqueKeyIsTheFirstFreeNumberAfterRemovals) {
  auto& cache = *KtG::bitmap;
  graphic(1, 1, "text");
  // The bare "text" is taken above, so the six rounds take text0 to text5. Each graphic has to be
  // cached before the next request, since asking reserves nothing.
  for (int i = 0; i < 6; ++i) graphic(1, 1, cache.getUniqueKey(std::string("text")));
  EXPECT_EQ(cache.getUniqueKey(std::string("text")), "text6");
  EXPECT_EQ(cache.getUniqueKey(std::string("text")), "text6") << "asking takes nothing";
  cache.removeByKey(std::string("text4"));
  cache.removeByKey(std::string("text2"));
  // Sharing the prefix does not make a key one of the numbered ones: "text02" does not fill the
  // gap at text2, and "texts1" belongs to another base.
  graphic(1, 1, "text02");
  graphic(1, 1, "texts1");
  cache.removeByKey(std::string("text02"));
  cache.removeByKey(std::string("texts1"));
  // Of the two freed numbers the lower comes first, although text4 was removed before text2.
  EXPECT_EQ(cache.getUniqueKey(std::string("text")), "text2");
  graphic(1, 1, "text2");
  EXPECT_EQ(cache.getUniqueKey(std::string("text")), "text4");
  graphic(1, 1, "text4");
  EXPECT_EQ(cache.getUniqueKey(std::string("text")), "text6");
  EXPECT_EQ(cache.getUniqueKey(), "pixels") << "each base on its own";
  // Clearing must also forget how far the search had got; otherwise the answer below would be a
  // later number than text0.
  cache.clearCache();
  graphic(1, 1, "text");
  EXPECT_EQ(cache.getUniqueKey(std::string("text")), "text0");
}

TEST_F(BitmapFrontEndTest, TheCallersKeyWins) {
  auto& cache = *KtG::bitmap;
  graphic(1, 1, "mine");
  EXPECT_EQ(cache.generateKey(std::string("system"), std::string("mine")), "mine");
  // The last argument asks for a unique key, with the user's key as the base: "mine" is taken and
  // becomes "mine0", while "free" passes unchanged.
  EXPECT_EQ(cache.generateKey(std::string("system"), std::string("mine"), true), "mine0");
  EXPECT_EQ(cache.generateKey(std::string("system"), std::string("free"), true), "free");
  EXPECT_EQ(cache.generateKey(std::string("system"), std::nullopt), "system");
}

TEST_F(BitmapFrontEndTest, KeysForSpacedAndBorderedSheets) {
  auto& cache = *KtG::bitmap;
  // Parts follow the base in a fixed order, region, frame size, spaces, border, and an argument
  // left out or null adds no part. Two sheets cut differently from one image thus get different
  // keys.
  EXPECT_EQ(cache.getKeyWithSpacesAndBorders("tiles.png", KtPoint::get(16, 16), KtPoint::get(2, 2),
                                             KtPoint::get(1, 1), KtRect::get(0, 0, 64, 32)),
            "tiles.png_Region:0_0_64_32_FrameSize:16_16_Spaces:2_2_Border:1_1");
  EXPECT_EQ(cache.getKeyWithSpacesAndBorders("k", KtPoint::get(16, 16)), "k_FrameSize:16_16");
  EXPECT_EQ(cache.getKeyWithSpacesAndBorders("k", nullptr, KtPoint::get(0.5, 2.25)),
            "k_Spaces:0.5_2.25");
  EXPECT_EQ(cache.getKeyWithSpacesAndBorders("k"), "k");
}

TEST_F(BitmapFrontEndTest, AddDispatchesOnTheSource) {
  auto& cache = *KtG::bitmap;
  auto g = graphic(2, 2, "g");
  EXPECT_EQ(cache.add(g), g);
  // A bitmap that a cached graphic already wraps leads back to that graphic instead of making a
  // second entry.
  EXPECT_EQ(cache.add(g->bitmap), g);
  // Asking for a unique entry forces a new graphic, and as "g" is taken its key becomes "g0".
  auto copy = cache.add(g, true);
  EXPECT_EQ(*copy->key, "g0");
  EXPECT_EQ(cache.add(std::string("assets/none/such.png")), nullptr);
  EXPECT_EQ(cache.add(nullptr), nullptr);
  EXPECT_EQ(cache.add(Ref<KtGraphic>()), nullptr);
}

TEST_F(BitmapFrontEndTest, TheFirstEntryUnderAKeyStays) {
  auto& cache = *KtG::bitmap;
  auto first = graphic(1, 1, "k");
  // Built directly, so it is not in the cache until addGraphic is called.
  auto second = make<KtGraphic>(std::string("k"), coordinateBitmap(1, 1));
  // The return value is the argument even when the key is taken, so it does not prove that the
  // graphic was stored; get does.
  EXPECT_EQ(cache.addGraphic(second), second);
  EXPECT_EQ(cache.get("k"), first);
  EXPECT_EQ(cache.get("absent"), nullptr);
  EXPECT_TRUE(cache.checkCache("k"));
  EXPECT_FALSE(cache.checkCache("absent"));
}

TEST_F(BitmapFrontEndTest, FindKeyForBitmapGoesByIdentity) {
  auto& cache = *KtG::bitmap;
  auto g = graphic(2, 2, "g");
  EXPECT_EQ(cache.findKeyForBitmap(g->bitmap), std::optional<std::string>("g"));
  // The clone has equal pixels but is another object, so no key is found for it.
  EXPECT_EQ(cache.findKeyForBitmap(g->bitmap->clone()), std::nullopt);
  EXPECT_EQ(cache.findKeyForBitmap(nullptr), std::nullopt);
}

TEST_F(BitmapFrontEndTest, ClearCacheSparesOnlyPersistentGraphics) {
  auto& cache = *KtG::bitmap;
  auto used = graphic(2, 2, "used");
  // A use count does not protect a graphic from clearCache; only persist does. The reference held
  // here keeps the object alive, but its bitmap is disposed all the same.
  used->set_useCount(3);
  auto kept = graphic(2, 2, "kept");
  kept->persist = true;
  cache.clearCache();
  EXPECT_FALSE(cache.checkCache("used"));
  EXPECT_TRUE(used->bitmap->disposed());
  EXPECT_EQ(cache.get("kept"), kept);
  EXPECT_FALSE(kept->bitmap->disposed());
}

// A screen's asset picture is disposed with its graphic when the screen goes, as ever, while
// the asset cache keeps its pixels for the next screen: the file is gone by then.
TEST_F(BitmapFrontEndTest, AClearedAssetGraphicIsDisposedAndTheAssetCacheKeepsItsPixels) {
  namespace fs = std::filesystem;
  const testfiles::TempFolder temp("ev-frontend");
  const fs::path dir = temp.path();
  fs::create_directories(dir);
  const auto png = coordinateBitmap(4, 3)->encode(vellum::geom::Rectangle(0, 0, 4, 3));
  std::ofstream(dir / "p.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  auto library = make<loom::AssetLibrary>();
  // The root takes the place of the id's "assets/" folder: "fe:assets/p.png" is read from p.png
  // directly inside dir.
  library->roots.push_back(dir.string());
  loom::Assets::registerLibrary("fe", library);
  // Starts with no cached pixels, so the first request has to read the file.
  vellum::Assets::cache.clear();
  const std::string id = "fe:assets/p.png";
  auto bitmap = vellum::Assets::getBitmapData(id);
  ASSERT_TRUE(bitmap);
  KtG::bitmap->add(bitmap, false, id);
  // With the file gone, the second request can succeed only from the asset cache.
  fs::remove(dir / "p.png");
  KtG::bitmap->clearCache();
  EXPECT_TRUE(bitmap->disposed()) << "frames still held draw nothing";
  auto again = vellum::Assets::getBitmapData(id);
  // Cleanup comes before the assertion on again, because a failed ASSERT leaves the test at once
  // and would skip it.
  loom::Assets::unregisterLibrary("fe");
  vellum::Assets::cache.clear();
  fs::remove_all(dir);
  ASSERT_TRUE(again);
  EXPECT_NE(again, bitmap);
  // Pixel (3, 2) is the far corner of the 4 by 3 picture, so the kept copy reaches to its end.
  EXPECT_EQ(again->getPixel32(3, 2), kite::test::coordinate(3, 2));
}

TEST_F(BitmapFrontEndTest, ClearUnusedAndRemoveIfNoUse) {
  auto& cache = *KtG::bitmap;
  auto sticky = graphic(1, 1, "sticky");
  sticky->set_destroyOnNoUse(false);
  auto used = graphic(1, 1, "used");
  used->_useCount = 1;
  auto negative = graphic(1, 1, "negative");
  negative->_useCount = -1;
  auto idle = graphic(1, 1, "idle");
  // An entry goes when its count is zero or below and destroyOnNoUse is on. Idle (0) and negative
  // (-1) go, used (1) stays, and sticky stays at 0 because of its flag.
  cache.clearUnused();
  EXPECT_TRUE(cache.checkCache("sticky"));
  EXPECT_TRUE(cache.checkCache("used"));
  EXPECT_FALSE(cache.checkCache("negative"));
  EXPECT_FALSE(cache.checkCache("idle"));

  auto negative2 = graphic(1, 1, "negative2");
  negative2->_useCount = -1;
  // The rule here differs from clearUnused: only a count of exactly 0 removes, so -1 stays, and
  // destroyOnNoUse is not consulted, so sticky goes below.
  cache.removeIfNoUse(negative2);
  EXPECT_TRUE(cache.checkCache("negative2"));
  cache.removeIfNoUse(used);
  EXPECT_TRUE(cache.checkCache("used"));
  cache.removeIfNoUse(sticky);
  EXPECT_FALSE(cache.checkCache("sticky"));
  // A null graphic, no key and an unknown key are all accepted without effect.
  cache.removeIfNoUse(nullptr);
  cache.removeByKey(std::nullopt);
  cache.removeByKey(std::string("absent"));
}

TEST_F(BitmapFrontEndTest, TheWhitePixelIsPersistentAndTenByTen) {
  auto& cache = *KtG::bitmap;
  // Measured before the first request, to show that the pixel is made on demand and that two
  // requests add one entry.
  size_t before = cache._cache->size();
  auto white = cache.get_whitePixel();
  ASSERT_TRUE(white);
  EXPECT_EQ(cache.get_whitePixel(), white);
  EXPECT_EQ(cache._cache->size(), before + 1);
  auto g = white->get_parent();
  EXPECT_EQ(*g->key, "whitePixels");
  EXPECT_TRUE(g->persist);
  EXPECT_EQ(white->frame->width, 10);
  EXPECT_EQ(white->frame->height, 10);
  EXPECT_EQ(g->bitmap->getPixel32(9, 9), 0xFFFFFFFFu);
  cache.clearCache();
  EXPECT_EQ(cache.get("whitePixels"), g);
}

TEST_F(BitmapFrontEndTest, TheRendererLimitsTextureSides) {
  EXPECT_EQ(KtG::bitmap->get_maxTextureSize(), vellum::display::BitmapData::MAX_DIMENSION);
}
