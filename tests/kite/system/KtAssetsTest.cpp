/*
 * Checks how graphic sources (a bitmap, an asset id, a class or nothing) turn into cache keys and
 * bitmaps, how sound ids are looked up, and which ids are refused. The fixture registers a small
 * in-memory library under the name "default", and KtAssets finds its sounds there. The last two
 * tests look at the logo from both ends: as finished pixels, and as the vector commands that draw
 * it.
 */
#include <gtest/gtest.h>

#include "kite/system/GraphicLogo.h"
#include "kite/system/KtAssets.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/Graphics.h"
#include "vellum/media/Sound.h"

namespace {

using kite::system::GraphicLogo;
using kite::system::KtAssets;
using vellum::core::make;
using vellum::display::BitmapData;

class KtAssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lib = make<loom::AssetLibrary>();
    // The two entries differ in their bytes, none against one, so a test can tell from the size of
    // a returned sound which id was really looked up.
    lib->entries["kite/sounds/kite.ogg"] = {"SOUND", {}, {}};
    lib->entries["kite/sounds/kite.ogg.ogg"] = {"SOUND", {9}, {}};
    loom::Assets::registerLibrary("default", lib);
  }
  // The library registry is global, so it is emptied here to keep one test's entries out of the
  // next.
  void TearDown() override { loom::Assets::reset(); }
  vellum::core::Ref<loom::AssetLibrary> lib;
};

TEST_F(KtAssetsTest, KeysOfGraphicSources) {
  auto bitmap = make<BitmapData>(2, 2);
  std::string key = "mine";
  EXPECT_EQ(KtAssets::resolveKey(bitmap), "");
  // An explicit key replaces whatever the source would give, so a bitmap, which has no key of its
  // own, becomes "mine".
  EXPECT_EQ(KtAssets::resolveKey(bitmap, &key), "mine");
  EXPECT_EQ(KtAssets::resolveKey(std::string("assets/images/a.png")), "assets/images/a.png");
  EXPECT_EQ(KtAssets::resolveKey(&GraphicLogo::staticClass()), "kite.system.GraphicLogo");
  EXPECT_EQ(KtAssets::resolveKey(std::monostate{}), "");
  EXPECT_EQ(KtAssets::resolveKey(std::monostate{}, &key), "mine") << "the key wins unseen";
}

TEST_F(KtAssetsTest, BitmapsOfGraphicSources) {
  auto bitmap = make<BitmapData>(2, 2);
  EXPECT_EQ(KtAssets::resolveBitmapData(bitmap), bitmap);
  EXPECT_EQ(KtAssets::resolveBitmapData(std::string("assets/unknown.png")), nullptr);
  EXPECT_EQ(KtAssets::resolveBitmapData(std::monostate{}), nullptr);
  // A class source is instantiated, so the result is a new logo picture rather than a library
  // lookup.
  auto logo = KtAssets::resolveBitmapData(&GraphicLogo::staticClass());
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->width(), 100);
  // A class whose instances are not bitmaps is no image class.
  EXPECT_EQ(KtAssets::resolveBitmapData(&loom::AssetLibrary::staticClass()), nullptr);
}

TEST_F(KtAssetsTest, SoundsAreAskedForWithTheirExtension) {
  auto jingle = KtAssets::getSound("kite/sounds/kite");
  ASSERT_NE(jingle, nullptr);
  EXPECT_TRUE(jingle->bytes().empty());
  EXPECT_EQ(KtAssets::getSound("kite/sounds/kite"), jingle) << "the store's sound cache is on";
  auto twice = KtAssets::getSound("kite/sounds/kite.ogg");
  ASSERT_NE(twice, nullptr) << "an id ending in .ogg gets the extension again";
  EXPECT_EQ(twice->bytes().size(), 1u);
  EXPECT_EQ(KtAssets::getSound("kite/sounds/none"), nullptr);
}

TEST_F(KtAssetsTest, UnsafeIdsAreRefused) {
  for (const char* id : {"../../etc/passwd", "/etc/passwd", "assets/../../x.png"}) {
    EXPECT_THROW(KtAssets::getBitmapData(id), vellum::core::Error) << id;
    EXPECT_THROW(KtAssets::getSound(id), vellum::core::Error) << id;
    EXPECT_THROW(KtAssets::resolveBitmapData(std::string(id)), vellum::core::Error) << id;
  }
  // The explicit length of 18 keeps the embedded NUL and the x behind it; built from the literal
  // alone, the string would end after 16 characters and be a valid id.
  EXPECT_THROW(KtAssets::getSound(std::string("kite/sounds/kite\0x", 18)), vellum::core::Error);
}

TEST(GraphicLogo, PicturesTheVectorLogo) {
  // The logo is created by its class name with a size of 0 by 0, yet must come out at 100 by 100.
  auto logo = vellum::core::cast<BitmapData>(
      vellum::core::Reflect::createInstance("kite.system.GraphicLogo", {0, 0}));
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->width(), 100);
  EXPECT_EQ(logo->height(), 100);
  struct Probe {
    int32_t x, y;
    uint32_t argb;
  };
  // One point lies in each coloured part, and the four with value 0 lie in the gaps between the
  // corner pieces, which must stay fully transparent.
  const Probe probes[] = {{50, 5, 0},          {50, 50, 0xFF00B922}, {5, 5, 0xFFFFC132},
                          {95, 5, 0xFFF5274E}, {5, 95, 0xFF3641FF},  {95, 95, 0xFF04CDFB},
                          {5, 50, 0},          {95, 50, 0}};
  for (const auto& p : probes) EXPECT_EQ(logo->getPixel32(p.x, p.y), p.argb) << p.x << "," << p.y;
}

TEST(KtAssetsLogo, DrawsFivePartsInTableOrder) {
  auto g = make<vellum::display::Graphics>();
  KtAssets::drawLogo(*g);
  std::vector<uint32_t> fills;
  size_t lines = 0;
  for (const auto& c : g->commands()) {
    if (auto* f = std::get_if<vellum::display::Graphics::BeginFill>(&c)) {
      fills.push_back(f->color);
      EXPECT_EQ(f->alpha, 1);
    }
    if (std::holds_alternative<vellum::display::Graphics::LineTo>(c)) ++lines;
  }
  EXPECT_EQ(fills, (std::vector<uint32_t>{0x00B922, 0xFFC132, 0xF5274E, 0x3641FF, 0x04CDFB}));
  // The centre part takes 8 line segments and each of the four corner parts 5, which makes 28.
  EXPECT_EQ(lines, 8u + 4 * 5);
}

}  // namespace
