// Flag icons for the language chooser: scaled to a height, cached, optionally framed.
#include <gtest/gtest.h>

#include "kite/KtG.h"
#include "kite/graphics/GraphicsTestUtil.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/Assets.h"
#include "vellum/display/BitmapData.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

// The height and the border cannot trade places.
template <typename A, typename B>
concept FlagCall = requires(A a, B b) {
  // A requires expression only asks whether the call would compile; nothing is run here.
  UU::getFlagIcon(std::string(), a, b);
};
static_assert(FlagCall<double, FlagBorder>);
static_assert(!FlagCall<FlagBorder, double>);
// A plain int does not convert to a border, so a bare border width in that position is rejected at
// compile time instead of being taken for a frame.
static_assert(!FlagCall<double, int>);

class UUFlagIconTest : public kite::test::CacheTest {
 protected:
  // The asset library registry is global, so the current default is remembered and replaced with
  // an empty library. The asset cache is cleared too, or an image loaded by an earlier test under
  // the same id could be returned instead of this test's flag.
  void SetUp() override {
    CacheTest::SetUp();
    _previous = loom::Assets::getLibrary("default");
    _library = make<loom::AssetLibrary>();
    loom::Assets::registerLibrary("default", _library);
    vellum::Assets::cache.clear();
  }
  // The cache goes first so that no image of this library outlives it there. If there was no
  // default library before, the name is unregistered again instead of being set to null.
  void TearDown() override {
    vellum::Assets::cache.clear();
    if (_previous)
      loom::Assets::registerLibrary("default", _previous);
    else
      loom::Assets::unregisterLibrary("default");
    CacheTest::TearDown();
  }
  // A 30 × 20 flag: opaque red with a transparent top-left pixel.
  void addFlag(const std::string& id) {
    // The flag is stored encoded, so the code under test has to decode it as it would a real image
    // asset. The transparent corner lets the border test see what lies behind the flag.
    auto flag = make<BitmapData>(30, 20, true, 0xFFFF0000u);
    flag->setPixel32(0, 0, 0x00000000u);
    _library->entries[id] = {"IMAGE", flag->encode(flag->rect()), ""};
  }
  Ref<loom::AssetLibrary> _previous;
  Ref<loom::AssetLibrary> _library;
};

TEST_F(UUFlagIconTest, WithoutABorderTheCachedBitmapItself) {
  addFlag("assets/gfx/locales/en_us.png");
  // The locale is turned into a lower-case file name with an underscore, "en_us". The scale is 10
  // / 20 = 0.5, which makes the width 15 and is also part of the cache key checked below.
  auto a = UU::getFlagIcon("en-US", 10);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->width(), 15);
  EXPECT_EQ(a->height(), 10);
  EXPECT_EQ(UU::getFlagIcon("en-US", 10), a) << "the same object, owned by the cache";
  EXPECT_EQ(KtG::bitmap->get("assets/gfx/locales/en_us.png_ScaleX0.5")->bitmap, a);
  // A locale without a flag image gives null, so callers need to check.
  EXPECT_EQ(UU::getFlagIcon("fr-FR", 10), nullptr);
}

TEST_F(UUFlagIconTest, ABorderFramesANewBitmapEveryCall) {
  addFlag("assets/gfx/locales/en_us.png");
  // The height asked for is the flag's alone: at 20 the scale is 1, and the border adds 1 pixel on
  // every side, making 32 by 22.
  auto framed = UU::getFlagIcon("en-US", 20, {.width = 1, .color = 0xFF0000FFu});
  ASSERT_TRUE(framed);
  EXPECT_EQ(framed->width(), 32);
  EXPECT_EQ(framed->height(), 22);
  for (int x = 0; x < 32; ++x) {
    EXPECT_EQ(framed->getPixel32(x, 0), 0xFF0000FFu);
    EXPECT_EQ(framed->getPixel32(x, 21), 0xFF0000FFu);
  }
  for (int y = 0; y < 22; ++y) {
    EXPECT_EQ(framed->getPixel32(0, y), 0xFF0000FFu);
    EXPECT_EQ(framed->getPixel32(31, y), 0xFF0000FFu);
  }
  // With a border of 1 this is the flag's own top-left pixel, so the border colour must lie under
  // the whole flag and not only around it.
  EXPECT_EQ(framed->getPixel32(1, 1), 0xFF0000FFu)
      << "the flag's transparent pixel shows the border";
  EXPECT_EQ(framed->getPixel32(5, 5), 0xFFFF0000u);
  // A framed icon is a separate bitmap, unlike the borderless one that the cache shares between
  // calls.
  EXPECT_NE(UU::getFlagIcon("en-US", 20, {.width = 1}), framed);
  EXPECT_EQ(UU::getFlagIcon("en-US", 20, {.width = 2})->getPixel32(0, 0), 0xFF000000u)
      << "opaque black by default";
}

TEST_F(UUFlagIconTest, TheSampleFlagShipsWithTheContent) {
  // Replaces the fixture's empty library with one that reads the default content roots, so this
  // test needs the generated content to be present. TearDown puts the earlier library back as
  // usual.
  auto files = make<loom::AssetLibrary>();
  files->roots = loom::AssetLibrary::defaultRoots();
  loom::Assets::registerLibrary("default", files);
  auto flag = UU::getFlagIcon("en-US", 16);
  ASSERT_TRUE(flag) << "assets/gfx/locales/en_us.png is made by make-content";
  // Only the height is checked, because the width follows from the proportions of the shipped
  // image.
  EXPECT_EQ(flag->height(), 16);
  EXPECT_TRUE(vellum::Assets::exists("assets/locales/_flags/en-US.png", "IMAGE"));
}

}  // namespace
}  // namespace com::corvanta::vexil
