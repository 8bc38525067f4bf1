// Scaled images kept in the engine's bitmap cache: keys, sizes, cache use, plain copies and
// the bounds on what a factor or a sheet may ask for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "CountingAllocatorCount.h"
#include "kite/addons/ui/AssetFixture.h"
#include "kite/addons/ui/U.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "vellum/Assets.h"
#include "vellum/core/Error.h"

namespace kite::addons::ui::testing {
namespace {

using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

// Turns a thrown vellum Error into its message so a test can compare the text. An empty result
// means no Error came out, and any other exception type passes through and fails the test. The
// checks that search the result for a path therefore also prove that the call threw.
std::string errorOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const vellum::core::Error& e) {
    return e.message();
  }
  return "";
}

// The shift picks the channel of an ARGB value: 24 alpha, 16 red, 8 green, 0 blue. For 0x80FFFFFF
// a shift of 24 gives 0x80.
int channel(uint32_t argb, int shift) {
  return int((argb >> shift) & 0xFF);
}

// Calls written with the flags where the numbers go (as some callers list them) do not compile.
template <typename Flag, typename Number>
concept MonoCall = requires(Flag f, Number n) {
  // Here the first template argument stands in the factor's place and the second in the options'
  // place. ScaledCall below takes its first argument last, after the two sizes.
  U::loadMonoScaledImage(std::string(), f, n);
};
template <typename Flag, typename Number>
concept ScaledCall = requires(Flag f, Number n) {
  U::loadScaledImage(std::string(), n, n, f);
};
// A bool converts to a number without a warning, so a call with its arguments in the wrong order
// could compile unnoticed. These checks run at compile time and keep the overloads from ever
// accepting a bare bool there.
static_assert(MonoCall<double, U::ScaleOptions>);
static_assert(!MonoCall<bool, double>);
static_assert(ScaledCall<U::ScaleOptions, double>);
static_assert(!ScaledCall<bool, double>);

class UScaledImageTest : public AssetFixture {
 protected:
  // Looks in the engine's bitmap cache itself, so a test sees what was stored and not just the key
  // that U returned. A key with no graphic gives null, which ASSERT_TRUE can report before
  // anything is dereferenced.
  Ref<BitmapData> cached(const std::string& key) {
    auto g = KtG::bitmap->get(key);
    return g ? g->bitmap : nullptr;
  }
};

TEST_F(UScaledImageTest, ScaledToASizeIsCachedUnderPathAndWholeSize) {
  // The source is 64 x 32. Sizes of -1 ask for no scaling, and 64.004 x 32.005 is too close to the
  // real size to count as a scale, so both calls return the plain path and leave the cache empty.
  addImage("assets/gfx/ui/bar.png", gradient(64, 32));
  EXPECT_EQ(U::loadScaledImage("ui/bar", -1, -1), "assets/gfx/ui/bar.png");
  EXPECT_EQ(U::loadScaledImage("ui/bar", 64.004, 32.005), "assets/gfx/ui/bar.png");
  EXPECT_FALSE(KtG::bitmap->checkCache("assets/gfx/ui/bar.png")) << "nothing cached";

  // The key and the bitmap use the sizes cut to whole numbers, 100 x 50, while the drawing still
  // scales by the fractional 100.6 and 50.2.
  auto key = U::loadScaledImage("ui/bar", 100.6, 50.2);
  ASSERT_EQ(key, "assets/gfx/ui/bar.png_100x50");
  auto scaled = cached(*key);
  ASSERT_TRUE(scaled);
  EXPECT_EQ(scaled->width(), 100);
  EXPECT_EQ(scaled->height(), 50);
  // Smoothed: each channel is the linear blend of the two source pixels around the point that
  // the pixel's centre maps to (scale 100.6/64 across, 50.2/32 down), within 1.
  auto lerp = [](double at, int n) {
    const int i = int(std::floor(at));
    const double t = at - i;
    // The integer division gives the whole levels expected of the gradient's pixels, and the clamp
    // repeats the edge pixel when i + 1 runs past the last one.
    auto level = [n](int k) { return double(std::clamp(k, 0, n - 1) * 255 / (n - 1)); };
    return level(i) * (1 - t) + level(i + 1) * t;
  };
  for (int x : {10, 37, 80}) {
    for (int y : {5, 20, 40}) {
      // The half pixel is added before scaling and taken off after, because pixel centres, not
      // corners, are mapped back to the source.
      const double sx = (x + 0.5) * 64 / 100.6 - 0.5, sy = (y + 0.5) * 32 / 50.2 - 0.5;
      const uint32_t p = scaled->getPixel32(x, y);
      // Red changes along x and green along y, so the two checks test the horizontal and the
      // vertical scale separately.
      EXPECT_NEAR(channel(p, 16), lerp(sx, 64), 1.0) << x << "," << y;
      EXPECT_NEAR(channel(p, 8), lerp(sy, 32), 1.0) << x << "," << y;
      EXPECT_EQ(channel(p, 24), 255);
    }
  }
  auto graphic = KtG::bitmap->get(*key);
  // 100.9 x 50.9 also cuts to 100 x 50, so this call must find the first scale. Comparing the
  // graphic pointers shows that nothing replaced it.
  EXPECT_EQ(U::loadScaledImage("ui/bar", 100.9, 50.9), key) << "same whole size, same key";
  EXPECT_EQ(KtG::bitmap->get(*key), graphic) << "scaled once";
  EXPECT_EQ(U::loadScaledImage("ui/none", 10, 10), std::nullopt);
}

TEST_F(UScaledImageTest, MonoScaledKeysAndSizes) {
  addImage("assets/gfx/ui/gem.png", gradient(10, 7));
  struct Case {
    double factor;
    const char* key;
    int w, h;
  };
  // The key carries the factor with up to 15 significant digits, and sizes are cut, not rounded: 7
  // * 0.5 = 3.5 gives 3, and 10 * 1.25 = 12.5 gives 12.
  const Case cases[] = {
      {2, "assets/gfx/ui/gem.png_ScaleX2", 20, 14},
      {0.5, "assets/gfx/ui/gem.png_ScaleX0.5", 5, 3},
      {1.0 / 3, "assets/gfx/ui/gem.png_ScaleX0.333333333333333", 3, 2},
      {1.25, "assets/gfx/ui/gem.png_ScaleX1.25", 12, 8},
      {1.0005, "assets/gfx/ui/gem.png", 10, 7},  // counts as 1: the unscaled image
  };
  for (const Case& c : cases) {
    auto key = U::loadMonoScaledImage("ui/gem", c.factor);
    ASSERT_EQ(key, c.key) << c.factor;
    // This must hold for the factor near 1 too: the picture is then found in the bitmap cache
    // under its plain path, whereas loadScaledImage at the picture's own size caches nothing.
    auto b = cached(*key);
    ASSERT_TRUE(b) << c.key;
    EXPECT_EQ(b->width(), c.w) << c.key;
    EXPECT_EQ(b->height(), c.h) << c.key;
  }
  // The table above already made this scale, so the repeated call has to leave the same graphic
  // object in place.
  auto graphic = KtG::bitmap->get("assets/gfx/ui/gem.png_ScaleX2");
  U::loadMonoScaledImage("ui/gem", 2);
  EXPECT_EQ(KtG::bitmap->get("assets/gfx/ui/gem.png_ScaleX2"), graphic);
  EXPECT_EQ(U::loadMonoScaledImage("ui/missing", 2), std::nullopt);
}

TEST_F(UScaledImageTest, AFactorThatIsNoPositiveNumberIsRefused) {
  addImage("assets/gfx/ui/gem.png", gradient(10, 7));
  EXPECT_EQ(errorOf([] { U::loadMonoScaledImage("ui/gem", 0); }),
            "Error! Scale must be positive & > 0! (Scale was = 0)");
  EXPECT_EQ(errorOf([] { U::loadMonoScaledImage("ui/gem", -1.5); }),
            "Error! Scale must be positive & > 0! (Scale was = -1.5)");
  // NaN compares false with every number, so a plain "factor <= 0" test would let it through, and
  // infinity is greater than 0. Just the fixed start of the message is compared, as the way these
  // values print is not part of the rule.
  for (double bad :
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    EXPECT_NE(errorOf([bad] {
                U::loadMonoScaledImage("ui/gem", bad);
              }).find("Error! Scale must be positive & > 0!"),
              std::string::npos);
  }
  // The picture is looked up before the factor is judged, so a bad factor for a missing picture
  // gives nullopt.
  EXPECT_EQ(U::loadMonoScaledImage("ui/missing", 0), std::nullopt) << "no image: no error";
}

TEST_F(UScaledImageTest, SizesFromFactorsAndDataAreBounded) {
  addImage("assets/gfx/ui/gem.png", gradient(10, 7));
  // 5000 times 10 x 7 would be 50000 x 35000 pixels. The checks here ask for the picture's name in
  // the message and leave the rest of the wording free.
  EXPECT_NE(errorOf([] { U::loadMonoScaledImage("ui/gem", 5000); }).find("assets/gfx/ui/gem.png"),
            std::string::npos);
  EXPECT_NE(errorOf([] { U::loadScaledImage("ui/gem", 20000, 5); }).find("assets/gfx/ui/gem.png"),
            std::string::npos);
  // 16000 x 16000 is 256 million pixels, so the area needs a bound of its own beside the one on
  // the sides.
  EXPECT_NE(errorOf([] { U::loadScaledImage("ui/gem", 16000, 16000); }).find("gem.png"),
            std::string::npos)
      << "each side fits, the area does not";
  addImage("sheets/tiles.png", gradient(32, 32));
  // A factor of 1e6 would make one 16-pixel tile 16 million pixels wide. The next call has a
  // harmless factor but passes 100000 as the tile width, so sizes given directly are bounded as
  // well.
  EXPECT_NE(errorOf([] { U::scaleTileBmp("sheets/tiles.png", 1e6, 16, 16); }).find("tiles.png"),
            std::string::npos);
  EXPECT_NE(
      errorOf([] { U::scaleTileBmp("sheets/tiles.png", 2, 16, 16, 100000, 4); }).find("tiles.png"),
      std::string::npos);
}

TEST_F(UScaledImageTest, SolidBacksTheImageWithBlackAndKeepsItsAlpha) {
  auto half = make<BitmapData>(2, 2, true, 0x80FFFFFFu);
  half->setPixel32(0, 0, 0xFFFF0000u);
  addImage("assets/gfx/ui/glass.png", half);
  // Smoothing is off so that a result pixel comes from a single source pixel and the red corner
  // does not bleed into the white ones.
  auto key = U::loadMonoScaledImage("ui/glass", 2, {.smooth = false, .solid = true});
  ASSERT_TRUE(key);
  auto b = cached(*key);
  // At factor 2, pixel (3, 3) comes from source pixel (1, 1). White at alpha 0x80 over black gives
  // colour channels near 0x80, and the alpha itself stays 0x80. The opaque red corner hides the
  // black and comes through unchanged.
  const uint32_t p = b->getPixel32(3, 3);
  EXPECT_EQ(channel(p, 24), 0x80);
  EXPECT_NEAR(channel(p, 16), 0x80, 1);
  EXPECT_NEAR(channel(p, 0), 0x80, 1) << "white at half alpha over black";
  EXPECT_EQ(b->getPixel32(0, 0), 0xFFFF0000u);
}

TEST_F(UScaledImageTest, ScaleToHeightAndCacheOnlySources) {
  addImage("assets/gfx/ui/tall.png", gradient(20, 64));
  // The factor is the wanted height over the picture's own, 32 / 64 = 0.5, and the key is the one
  // loadMonoScaledImage would build for it.
  EXPECT_EQ(U::loadImageScaleToHeight("ui/tall", 32), "assets/gfx/ui/tall.png_ScaleX0.5");
  EXPECT_EQ(U::loadImageScaleToHeight("ui/none", 32), std::nullopt);

  // With cacheOnly set, a picture that is not in the bitmap cache counts as missing. Once it is
  // added under its full asset path, the height 8 over 4 gives a factor of 2.
  EXPECT_EQ(U::loadMonoScaledImage("ui/cachedonly", 2, {.cacheOnly = true}), std::nullopt);
  KtG::bitmap->add(gradient(4, 4), false, std::string("assets/gfx/ui/cachedonly.png"));
  auto key = U::loadImageScaleToHeight("ui/cachedonly", 8, {.cacheOnly = true});
  ASSERT_EQ(key, "assets/gfx/ui/cachedonly.png_ScaleX2");
  EXPECT_EQ(cached(*key)->width(), 8);

  // The "raw:" prefix keeps the "assets/gfx/" folder from being put in front, while ".png" is
  // still added. Adding the folder on the second pass would look for a different picture.
  addImage("mods/m/flag.png", gradient(8, 8));
  EXPECT_EQ(U::loadImageScaleToHeight("raw:mods/m/flag", 16), "mods/m/flag.png_ScaleX2")
      << "a literal path stays literal on its second way through gfx";
}

// A picture that fills its frame covers it: scaled to the height by a fractional factor, its
// width is rounded up and its fractional last column drawn whole as the one beside it (1067
// pixels at 768 / 600 are 1365.76, truncated 1365, a 1366-column frame's last one empty), while
// every other pixel is the plain scale's, and a whole width stays as it is.
TEST_F(UScaledImageTest, ACoveringScaleReachesTheWholePixelPastItsFractionalSides) {
  // 76.8 / 60 is the same 1.28 as 768 / 600, so the width is again 1365.76 but with far fewer rows
  // to scale.
  addImage("assets/gfx/ui/town.png", gradient(1067, 60));
  const auto plain = U::loadImageScaleToHeight("ui/town", 76.8);
  const auto cover = U::loadImageScaleToHeight("ui/town", 76.8, {.cover = true});
  ASSERT_TRUE(plain && cover);
  EXPECT_NE(*plain, *cover) << "kept apart in the cache";
  const auto p = cached(*plain), c = cached(*cover);
  ASSERT_TRUE(p && c);
  EXPECT_EQ(p->width(), 1365);
  EXPECT_EQ(c->width(), 1366);
  EXPECT_EQ(c->height(), 77) << "76.8 rows cover 77";
  // The plain scale has 76 rows, 0 to 75, so the loop stops before the covering one's extra row
  // 76.
  for (int32_t y = 0; y + 1 < c->height(); ++y) {
    for (int32_t x : {0, 700, 1364}) ASSERT_EQ(c->getPixel32(x, y), p->getPixel32(x, y));
    EXPECT_EQ(c->getPixel32(1365, y), c->getPixel32(1364, y)) << y;
    EXPECT_EQ(channel(c->getPixel32(1365, y), 24), 255) << "the last column opaque";
  }
  EXPECT_EQ(c->getPixel32(300, 76), c->getPixel32(300, 75)) << "the last row drawn whole";

  addImage("assets/gfx/ui/square.png", gradient(100, 50));
  // 75 / 50 = 1.5 makes the width exactly 150 and the height exactly 75. The last row is then
  // compared with the plain scale's to show that cover changes nothing here.
  const auto whole = U::loadImageScaleToHeight("ui/square", 75, {.cover = true});
  ASSERT_TRUE(whole);
  EXPECT_EQ(cached(*whole)->width(), 150) << "no column added to a whole width";
  EXPECT_EQ(cached(*whole)->height(), 75);
  const auto again = U::loadImageScaleToHeight("ui/square", 75);
  ASSERT_TRUE(again);
  for (int32_t x : {0, 149})
    EXPECT_EQ(cached(*whole)->getPixel32(x, 74), cached(*again)->getPixel32(x, 74));
}

// Its height and its scale come from one decode, and a second screen's call (the scale
// gone from the engine's cache) takes the asset cache's pixels instead of decoding.
TEST_F(UScaledImageTest, ScaleToHeightDecodesThePictureOnce) {
  addImage("assets/gfx/ui/icon.png", gradient(10, 40));
  std::vector<std::string> decoded;
  // The watch writes into a local vector, so it has to be taken off again below before the vector
  // goes out of scope. No ASSERT stands in between that could leave the test early.
  vellum::Assets::watchDecodes(&decoded);
  const auto key = U::loadImageScaleToHeight("ui/icon", 20);
  EXPECT_EQ(U::loadImageScaleToHeight("ui/icon", 20), key);
  // Without the scaled graphic the next call has to scale again, and it must get the source pixels
  // without a second entry in the decode list.
  KtG::bitmap->clearCache();
  EXPECT_EQ(U::loadImageScaleToHeight("ui/icon", 20), key);
  vellum::Assets::watchDecodes(nullptr);
  EXPECT_EQ(decoded, std::vector<std::string>{"assets/gfx/ui/icon.png"});
  ASSERT_TRUE(cached(*key));
  EXPECT_EQ(cached(*key)->height(), 20);
}

// A scale is made once and stored as it is made: copying it into the cache doubled the pixels
// the town's background wrote on its opening frame.
TEST_F(UScaledImageTest, AScaleIsStoredWithoutACopy) {
  addImage("assets/gfx/ui/wall.png", gradient(64, 48));
  // The pictures each call makes: a block of at least a quarter of its scaled pixels each.
  struct Case {
    const char* what;
    std::function<std::optional<std::string>()> scale;
    size_t pixels;
  };
  const Case cases[] = {
      {"to a size", [] { return U::loadScaledImage("ui/wall", 256, 192); }, 256 * 192},
      {"by a factor", [] { return U::loadMonoScaledImage("ui/wall", 3); }, 192 * 144},
      {"to a height", [] { return U::loadImageScaleToHeight("ui/wall", 120); }, 160 * 120},
  };
  for (const Case& c : cases) {
    vellum::Assets::getBitmapData("assets/gfx/ui/wall.png");  // decoded before counting
    // The limit separates scaled pictures from smaller blocks. The source takes 64 * 48 * 4 =
    // 12288 bytes, below the lowest limit of 19200, so one counted block means that one scaled
    // picture was allocated. A copy into the cache would make it two.
    countingAllocator::minSize = c.pixels * sizeof(uint32_t) / 4;
    std::optional<std::string> key;
    const uint64_t blocks = countingAllocator::countOver(1, [&] { key = c.scale(); });
    // The limit is global to the counting allocator, so it is put back before a failing assertion
    // can leave the loop.
    countingAllocator::minSize = 0;
    EXPECT_EQ(blocks, 1u) << c.what;
    ASSERT_TRUE(key && cached(*key)) << c.what;
    EXPECT_EQ(size_t(cached(*key)->width()) * cached(*key)->height(), c.pixels) << c.what;
  }
}

TEST_F(UScaledImageTest, TileSheetsAreScaledTileByTile) {
  // A 50 x 33 sheet holds 3 x 2 whole tiles of 16. The 2 columns and 1 row left over are dropped,
  // so factor 2 gives 96 x 64 and not 100 x 66.
  addImage("sheets/big.png", gradient(50, 33));
  auto twice = U::scaleTileBmp("sheets/big.png", 2, 16, 16);
  ASSERT_TRUE(twice);
  EXPECT_EQ(twice->width(), 96);
  EXPECT_EQ(twice->height(), 64);

  auto odd = U::scaleTileBmp("sheets/big.png", 1.3, 16, 16);
  EXPECT_EQ(odd->width(), 60) << "int(20.8) a tile";
  EXPECT_EQ(odd->height(), 40) << "20 a tile, drawn at 20/16";
  EXPECT_EQ(channel(odd->getPixel32(5, 19), 24), 255) << "the last row of a tile is covered";

  // The -1 leaves the tile width to the factor, while 24 sets the tile height: two rows make 48.
  // The picture of a tile still ends near row 20.8, so row 22 is empty.
  auto given = U::scaleTileBmp("sheets/big.png", 1.3, 16, 16, -1, 24, false);
  EXPECT_EQ(given->height(), 48);
  EXPECT_EQ(channel(given->getPixel32(5, 10), 24), 255);
  EXPECT_EQ(channel(given->getPixel32(5, 22), 24), 0) << "the factor stays 1.3: 20.8 rows drawn";

  // Here the leftover columns stay, because factor 1 copies the sheet without cutting it into
  // tiles: 50 wide, not 48.
  auto one = U::scaleTileBmp("sheets/big.png", 1, 16, 16);
  EXPECT_EQ(one->width(), 50) << "factor 1: a plain copy of the sheet";
  EXPECT_EQ(U::scaleTileBmp("sheets/big.png", 2, 0, 16), nullptr) << "a tile size of 0";
  EXPECT_EQ(U::scaleTileBmp("sheets/none.png", 2, 16, 16), nullptr);
  KtG::bitmap->add(gradient(16, 16), false, std::string("cached_sheet"));
  EXPECT_EQ(U::scaleTileBmp("cached_sheet", 2, 16, 16)->width(), 32) << "from the bitmap cache";
}

TEST_F(UScaledImageTest, StoredTilesetsAreScaledOnce) {
  addImage("sheets/big.png", gradient(32, 32));
  EXPECT_EQ(U::scaleAndStoreTileset("sheets/big.png", 2, 16, 16), "sheets/big.png_x2");
  auto graphic = KtG::bitmap->get("sheets/big.png_x2");
  ASSERT_TRUE(graphic);
  U::scaleAndStoreTileset("sheets/big.png", 2, 16, 16);
  EXPECT_EQ(KtG::bitmap->get("sheets/big.png_x2"), graphic);
  // Factor 1 is filed under a key of its own too, holding the sheet's unchanged pixels.
  EXPECT_EQ(U::scaleAndStoreTileset("sheets/big.png", 1, 16, 16), "sheets/big.png_x1");
  auto copy = cached("sheets/big.png_x1");
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->getPixel32(31, 31), gradient(32, 32)->getPixel32(31, 31));
  // The key comes back even when there is no sheet and nothing was filed, so a caller can't tell
  // from the result that the tileset exists.
  EXPECT_EQ(U::scaleAndStoreTileset("sheets/none.png", 2, 16, 16), "sheets/none.png_x2");
  EXPECT_FALSE(KtG::bitmap->checkCache("sheets/none.png_x2"));
}

TEST_F(UScaledImageTest, CombinedTilesLeaveWhiteBelowShorterOnes) {
  auto a = make<BitmapData>(10, 4, true, 0x00000000u);
  auto b = make<BitmapData>(6, 8, true, 0xFF00FF00u);
  // The null entry is skipped and takes no width: 10 + 6 = 16 wide, and as high as the taller
  // tile, 8.
  auto combined = U::combineTiles({a, nullptr, b});
  EXPECT_EQ(combined->width(), 16);
  EXPECT_EQ(combined->height(), 8);
  // The canvas starts white. Blending a clear pixel over it would leave white, so a clear result
  // proves that the tile's pixels replaced it.
  EXPECT_EQ(combined->getPixel32(3, 2), 0x00000000u) << "copied without blending";
  for (int y = 4; y < 8; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(combined->getPixel32(x, y), 0xFFFFFFFFu);
  EXPECT_EQ(combined->getPixel32(10, 7), 0xFF00FF00u);
}

TEST_F(UScaledImageTest, BitmapLookup) {
  auto own = make<BitmapData>(3, 3);
  EXPECT_EQ(U::getBmp(own), own);
  KtG::bitmap->add(own, false, std::string("k"));
  // A key, a graphic and the bitmap itself all lead to the same object without a copy, so a change
  // made through one is seen through the others.
  EXPECT_EQ(U::getBmp("k"), own);
  EXPECT_EQ(U::getBmp(KtG::bitmap->get("k")), own);
  addImage("assets/gfx/x.png", gradient(2, 5));
  EXPECT_EQ(U::getBmp("assets/gfx/x.png")->height(), 5);
  EXPECT_EQ(U::getBmp("nothing"), nullptr);
  // Calls share one matrix, so a reference kept from an earlier call sees whatever a later user
  // writes into it.
  EXPECT_EQ(&U::getMatrix(), &U::getMatrix());
}

}  // namespace
}  // namespace kite::addons::ui::testing
