/*
 * Checks how a graphic is made from an asset id, a class, a colour rectangle, another graphic, a
 * bitmap or a frame, which cache key each way gives it, and when the cache lets it go. The fixture
 * writes a real PNG into a temporary folder and registers that folder as a library, so ids pass
 * through the actual asset lookup and a test can rewrite the picture halfway. The cache is reached
 * through a global that outlives a test; exact keys such as pixels0 hold only because the base
 * fixture empties it around each test.
 */
#include "kite/graphics/KtGraphic.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempFolder.h"
#include "kite/graphics/GraphicsTestUtil.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/graphics/frames/KtImageFrame.h"
#include "kite/graphics/frames/KtTileFrames.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/Assets.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/Tilesheet.h"

using kite::KtG;
using kite::graphics::KtGraphic;
using kite::graphics::frames::KtFrame;
using kite::graphics::frames::KtFrameCollectionType;
using kite::graphics::frames::KtFrameKind;
using kite::graphics::frames::KtImageFrame;
using kite::graphics::frames::KtTileFrames;
using kite::math::KtPoint;
using kite::math::KtRect;
using kite::test::coordinate;
using kite::test::coordinateBitmap;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

namespace kite::test {

// A bitmap class: made by name with (0, 0), it draws its own 4 x 2 green picture.
class GreenBitmap : public BitmapData {
  VELLUM_CLASS(GreenBitmap)
 public:
  // Ignores the size it is given, so a width of 4 shows that the picture comes from the class and
  // not from the caller's zeros.
  void init(int32_t, int32_t) { BitmapData::init(4, 2, true, 0xFF00FF00u); }
};

}  // namespace kite::test

VELLUM_DEFINE_CLASS(kite::test::GreenBitmap, "test.GreenBitmap", vellum::display::BitmapData) {
  c.constructor([](const vellum::core::DynamicArray& args) {
    return make<kite::test::GreenBitmap>(args.at(0).as<int32_t>(), args.at(1).as<int32_t>());
  });
}

namespace {

namespace fs = std::filesystem;

// A folder of image assets, registered as the library "img".
class KtGraphicTest : public kite::test::CacheTest {
 protected:
  void SetUp() override {
    CacheTest::SetUp();
    _dir = temp.path();
    fs::create_directories(_dir / "assets");
    writePng("assets/hero.png", coordinateBitmap(6, 5));
    _library = make<loom::AssetLibrary>();
    // The root is the assets folder itself and ids still begin with assets/, so that first part of
    // an id stands for the root: img:assets/hero.png is read from the file written above.
    _library->roots.push_back((_dir / "assets").string());
    loom::Assets::registerLibrary("img", _library);
  }
  // The library goes before its folder, so no registered root points at deleted files, and the
  // base class empties the cache last.
  void TearDown() override {
    loom::Assets::unregisterLibrary("img");
    fs::remove_all(_dir);
    CacheTest::TearDown();
  }
  // Takes a path below the temporary folder, without the library prefix. Writing to an existing
  // path replaces the file, which is how the reload tests change an asset; the stream is a
  // temporary, closed at the end of the statement.
  void writePng(const std::string& id, const Ref<BitmapData>& bmd) {
    auto bytes = bmd->encode(bmd->rect());
    std::ofstream(_dir / id, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  testfiles::TempFolder temp{"kt-graphic"};
  fs::path _dir;
  Ref<loom::AssetLibrary> _library;
};

}  // namespace

TEST_F(KtGraphicTest, AnAssetIsLoadedOnceUnlessUnique) {
  auto a = KtGraphic::fromAssetKey("img:assets/hero.png");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->width, 6);
  EXPECT_EQ(a->height, 5);
  EXPECT_EQ(a->bitmap->getPixel32(3, 4), coordinate(3, 4));
  EXPECT_EQ(*a->key, "img:assets/hero.png");
  EXPECT_EQ(*a->assetsKey, "img:assets/hero.png");
  EXPECT_TRUE(a->get_canBeDumped());
  EXPECT_EQ(KtGraphic::fromAssetKey("img:assets/hero.png"), a);
  EXPECT_EQ(KtG::bitmap->add(std::string("img:assets/hero.png")), a);

  auto u0 = KtGraphic::fromAssetKey("img:assets/hero.png", true);
  auto u1 = KtGraphic::fromAssetKey("img:assets/hero.png", true);
  // The plain key is taken by the first graphic, so a number is appended, counting from 0 until a
  // key is free.
  EXPECT_EQ(*u0->key, "img:assets/hero.png0");
  EXPECT_EQ(*u1->key, "img:assets/hero.png1");
  EXPECT_NE(u0->bitmap, a->bitmap);
  EXPECT_TRUE(u0->unique);

  EXPECT_EQ(KtGraphic::fromAssetKey("img:assets/missing.png"), nullptr);
  EXPECT_FALSE(KtG::bitmap->checkCache("img:assets/missing.png"));
  // An id that could leave the asset folders is refused, not looked up.
  try {
    KtG::bitmap->add(std::string("img:assets/../../hero.png"));
    FAIL();
  } catch (const vellum::core::Error& e) {
    EXPECT_NE(e.message().find("\"assets/../../hero.png\" is refused"), std::string::npos)
        << e.message();
  }
}

TEST_F(KtGraphicTest, AnUncachedAssetGraphicHasNoKey) {
  // Sizes are compared because the graphic has no key to look up; this also catches an entry made
  // under the given name.
  size_t before = KtG::bitmap->_cache->size();
  auto g = KtGraphic::fromAssetKey("img:assets/hero.png", false, std::string("mine"), false);
  ASSERT_TRUE(g);
  EXPECT_FALSE(g->key);
  EXPECT_FALSE(g->assetsKey);
  EXPECT_EQ(KtG::bitmap->_cache->size(), before);
}

TEST_F(KtGraphicTest, ABitmapClassIsMadeWithZeroSizeAndCachedByItsName) {
  const auto& cls = kite::test::GreenBitmap::staticClass();
  auto g = KtGraphic::fromClass(cls);
  ASSERT_TRUE(g);
  EXPECT_EQ(*g->key, "test.GreenBitmap");
  EXPECT_EQ(g->assetsClass, &cls);
  EXPECT_EQ(g->width, 4);
  EXPECT_EQ(KtGraphic::fromClass(cls), g);
  // A class that is not a bitmap gives no graphic.
  EXPECT_EQ(KtGraphic::fromClass(KtPoint::staticClass()), nullptr);
  // Reloading makes a new instance.
  auto before = g->bitmap;
  // undump goes back to the class recorded at creation, so the graphic stays the same object while
  // its bitmap is replaced.
  g->undump();
  EXPECT_NE(g->bitmap, before);
  EXPECT_FALSE(g->isDumped);
}

TEST_F(KtGraphicTest, RectangleKeysWriteTheColourSigned) {
  auto red = KtGraphic::fromRectangle(16, 16, 0xFFFF0000u);
  // 0xFFFF0000 read as a signed 32-bit number is -65536, and 0xFFFFFFFF is -1.
  EXPECT_EQ(*red->key, "16x16:-65536");
  EXPECT_EQ(red->bitmap->getPixel32(3, 3), 0xFFFF0000u);
  EXPECT_EQ(KtGraphic::fromRectangle(16, 16, 0xFFFF0000u), red);
  EXPECT_EQ(*KtG::bitmap->create(16, 16, 0xFFFFFFFFu)->key, "16x16:-1");
  auto unique = KtGraphic::fromRectangle(16, 16, 0xFFFF0000u, true);
  // The unique suffix 0 is glued to -65536, so the key ends in -655360 and no longer reads as the
  // colour; the unique flag stays off all the same.
  EXPECT_EQ(*unique->key, "16x16:-655360");
  EXPECT_FALSE(unique->unique);
}

TEST_F(KtGraphicTest, FromGraphicCopiesOnlyWhenUnique) {
  auto g = KtGraphic::fromAssetKey("img:assets/hero.png");
  EXPECT_EQ(KtGraphic::fromGraphic(g), g);
  auto copy = KtGraphic::fromGraphic(g, true);
  EXPECT_NE(copy, g);
  EXPECT_EQ(*copy->key, "img:assets/hero.png0");
  EXPECT_NE(copy->bitmap, g->bitmap);
  EXPECT_EQ(copy->bitmap->getPixel32(1, 1), coordinate(1, 1));
  EXPECT_EQ(copy->assetsKey, g->assetsKey);
  EXPECT_TRUE(copy->unique);
  EXPECT_EQ(KtG::bitmap->get("img:assets/hero.png0"), copy);
}

TEST_F(KtGraphicTest, FromBitmapDataFindsTheGraphicOfThatVeryBitmap) {
  auto bmd = coordinateBitmap(4, 4);
  auto a = KtGraphic::fromBitmapData(bmd);
  EXPECT_EQ(*a->key, "pixels");
  EXPECT_EQ(KtGraphic::fromBitmapData(bmd), a);
  // Same size and pixels but another bitmap object: the search goes by identity, so the default
  // key gets a suffix.
  EXPECT_EQ(*KtGraphic::fromBitmapData(coordinateBitmap(4, 4))->key, "pixels0");
  // A cached asset's bitmap keeps its source when wrapped again under another key.
  auto hero = KtGraphic::fromAssetKey("img:assets/hero.png");
  auto other = KtGraphic::fromBitmapData(hero->bitmap, false, std::string("other"));
  EXPECT_NE(other, hero);
  EXPECT_EQ(other->assetsKey, hero->assetsKey);
  // With caching off, the graphic already cached for this bitmap is not returned; a keyless one is
  // made.
  auto loose = KtGraphic::fromBitmapData(bmd, false, std::nullopt, false);
  EXPECT_FALSE(loose->key);
}

TEST_F(KtGraphicTest, FromFrameKeysByTheFrameNameOrItsRegion) {
  auto g = graphic(32, 32, "sheet");
  auto frames = KtTileFrames::fromGraphic(g, KtPoint::get(16, 16));
  // A 32 x 32 sheet in 16 x 16 tiles runs row by row: index 2 is the first tile of the second row,
  // at (0, 16).
  auto unnamed = KtGraphic::fromFrame(frames->frames[2]);
  EXPECT_EQ(*unnamed->key, "sheet:(x: 0 | y: 16 | w: 16 | h: 16)");
  EXPECT_EQ(unnamed->bitmap->getPixel32(0, 0), coordinate(0, 16));
  EXPECT_FALSE(unnamed->get_imageFrame()->get_frame()->name);
  frames->frames[1]->name = "second";
  auto named = KtGraphic::fromFrame(frames->frames[1]);
  EXPECT_EQ(*named->key, "sheet:second");
  EXPECT_EQ(*named->get_imageFrame()->get_frame()->name, "second");
  EXPECT_EQ(KtGraphic::fromFrame(frames->frames[1]), named);
  EXPECT_EQ(KtGraphic::fromFrames(frames), g);
}

TEST_F(KtGraphicTest, UseCountRemovesUnusedGraphics) {
  auto kept = graphic(2, 2, "persistent");
  kept->persist = true;
  kept->set_useCount(0);
  EXPECT_TRUE(KtG::bitmap->checkCache("persistent"));

  auto sticky = graphic(2, 2, "sticky");
  sticky->set_destroyOnNoUse(false);
  sticky->set_useCount(0);
  EXPECT_TRUE(KtG::bitmap->checkCache("sticky"));

  auto plain = graphic(2, 2, "plain");
  plain->set_useCount(1);
  // A negative count is stored as it is and means unused, like 0.
  plain->set_useCount(-1);
  EXPECT_FALSE(KtG::bitmap->checkCache("plain"));
  EXPECT_EQ(plain->get_useCount(), -1);
  EXPECT_FALSE(plain->key);
  // The removed graphic keeps its pointer to the bitmap, so the check is for disposal and not for
  // null.
  EXPECT_TRUE(plain->bitmap->disposed());

  // Switching destroyOnNoUse on removes a cached, unused graphic, but not an uncached one.
  sticky->set_destroyOnNoUse(true);
  EXPECT_FALSE(KtG::bitmap->checkCache("sticky"));
  auto loose = KtGraphic::fromBitmapData(coordinateBitmap(2, 2), false, std::nullopt, false);
  loose->set_destroyOnNoUse(false);
  loose->set_destroyOnNoUse(true);
  EXPECT_FALSE(loose->bitmap->disposed());
}

TEST_F(KtGraphicTest, AGraphicUncachedUnderATakenKeyDoesNotDestroyTheCachedOne) {
  auto cached = graphic(2, 2, "shared");
  auto twin = KtGraphic::createGraphic(coordinateBitmap(2, 2), std::string("shared"));
  EXPECT_NE(twin, cached);
  EXPECT_EQ(KtG::bitmap->get("shared"), cached);
  // The twin never entered the cache. A removal that went by key alone would take out the graphic
  // cached under that name.
  twin->set_useCount(0);
  EXPECT_EQ(KtG::bitmap->get("shared"), cached);
  EXPECT_FALSE(cached->bitmap->disposed());
}

TEST_F(KtGraphicTest, DestroyDropsTheCollectionsWithoutDestroyingThem) {
  auto g = graphic(32, 32, "g");
  auto tiles = KtTileFrames::fromGraphic(g, KtPoint::get(16, 16));
  auto image = g->get_imageFrame();
  auto bmd = g->bitmap;
  g->destroy();
  EXPECT_FALSE(g->key);
  EXPECT_EQ(g->bitmap, bmd);
  EXPECT_TRUE(bmd->disposed());
  EXPECT_FALSE(g->frameCollections);
  EXPECT_EQ(tiles->get_numFrames(), 4);
  EXPECT_TRUE(tiles->frames[0]->frame);
  EXPECT_TRUE(image->get_frame());
  // The frames still paint, from the disposed bitmap: nothing.
  EXPECT_EQ(tiles->frames[3]->paint()->getPixel32(1, 1), 0u);
  // frameCollections is gone, so asking for a collection throws instead of building an empty one.
  EXPECT_THROW(g->getFramesCollections(KtFrameCollectionType::IMAGE),
               vellum::core::NullReferenceError);
  g->destroy();
}

TEST_F(KtGraphicTest, ASpriteHoldingFramesOfAClearedGraphicDrawsSafely) {
  auto g = KtGraphic::fromAssetKey("img:assets/hero.png");
  auto frames = KtTileFrames::fromGraphic(g, KtPoint::get(3, 5));
  g->set_useCount(1);
  // A weak pointer watches the graphic without keeping it alive. The use count of 1 does not hold
  // it: clearCache drops it from the cache, and that was the last owner.
  std::weak_ptr<KtGraphic> watch = g;
  g = nullptr;  // the sprite keeps the frames only
  KtG::bitmap->clearCache();
  EXPECT_TRUE(watch.expired());
  auto frame = frames->frames[1];
  EXPECT_FALSE(frame->get_parent());
  auto bmd = frame->paint();
  // The 6 x 5 picture was cut into 3 x 5 frames; the size survives in the frame, the pixels do
  // not.
  EXPECT_EQ(bmd->width(), 3);
  EXPECT_EQ(bmd->getPixel32(0, 0), 0u);
  EXPECT_THROW(KtTileFrames::fromFrame(frame, KtPoint::get(1, 1)),
               vellum::core::NullReferenceError);
}

TEST_F(KtGraphicTest, EmptyFramesAndTheTileSheet) {
  auto g = graphic(8, 8, "g");
  auto size = KtPoint::weak(5, 6);
  // The weak point goes back to its pool inside the call, so its values are checked on the frame
  // and not on size.
  auto empty = g->getEmptyFrame(size);
  EXPECT_TRUE(size->_inPool);
  EXPECT_EQ(empty->type, KtFrameKind::EMPTY);
  EXPECT_EQ(empty->frame->width, 0);
  EXPECT_EQ(empty->sourceSize->x, 5);
  EXPECT_EQ(empty->sourceSize->y, 6);
  EXPECT_EQ(empty->get_parent(), g);

  auto sheet = g->get_tilesheet();
  ASSERT_TRUE(sheet);
  EXPECT_EQ(g->get_tilesheet(), sheet);
  EXPECT_EQ(sheet->get_bitmapData(), g->bitmap);
  // With tile rendering on, replacing the bitmap also replaces the tile sheet; TearDown switches
  // the flag off again.
  KtG::renderTile = true;
  g->set_bitmap(coordinateBitmap(3, 3));
  EXPECT_NE(g->get_tilesheet(), sheet);
  EXPECT_EQ(g->width, 3);
  EXPECT_EQ(g->set_bitmap(nullptr), nullptr);
  EXPECT_EQ(g->width, 3);
}

TEST_F(KtGraphicTest, ReloadingTakesTheNewPixelsOfTheAsset) {
  auto g = KtGraphic::fromAssetKey("img:assets/hero.png");
  // Taken before the reload: the frame must follow the graphic to its new bitmap. The new picture
  // keeps the 6 x 5 size, so the frame's region still fits.
  auto frame = g->get_imageFrame()->get_frame();
  writePng("assets/hero.png", make<BitmapData>(6, 5, true, 0xFF0000FFu));
  KtG::bitmap->onAssetsReload(*make<vellum::events::Event>("change"));
  EXPECT_EQ(g->bitmap->getPixel32(2, 2), 0xFF0000FFu);
  EXPECT_EQ(frame->paint()->getPixel32(2, 2), 0xFF0000FFu);
}

TEST_F(KtGraphicTest, ALibraryChangeReachesTheCacheThroughTheChangeEvent) {
  auto g = KtGraphic::fromAssetKey("img:assets/hero.png");
  // Kept in a variable, because removal must name the same listener that was added.
  auto reload = vellum::events::Listener::bind(
      KtG::bitmap, &kite::system::frontEnds::BitmapFrontEnd::onAssetsReload);
  vellum::Assets::addEventListener("change", reload);
  auto shared = vellum::Assets::getBitmapData("img:assets/hero.png");
  writePng("assets/hero.png", make<BitmapData>(6, 5, true, 0xFF00FF00u));
  _library->onChange.dispatch();
  EXPECT_EQ(g->bitmap->getPixel32(1, 1), 0xFF00FF00u);
  EXPECT_NE(vellum::Assets::getBitmapData("img:assets/hero.png"), shared);  // cache emptied
  // The listener sits on a static registry and would still fire in later tests.
  vellum::Assets::removeEventListener("change", reload);
}
