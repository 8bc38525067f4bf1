#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "kite/KtG.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/math/KtRect.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/display/BitmapData.h"

namespace kite::test {

// A bitmap whose every pixel tells where it is: opaque, red = x, green = y.
inline vellum::core::Ref<vellum::display::BitmapData> coordinateBitmap(int32_t w, int32_t h) {
  auto bmd = vellum::core::make<vellum::display::BitmapData>(w, h, true, 0u);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      bmd->setPixel32(x, y, 0xFF000000u | (uint32_t(x & 0xFF) << 16) | (uint32_t(y & 0xFF) << 8));
  return bmd;
}

inline uint32_t coordinate(int32_t x, int32_t y) {
  return 0xFF000000u | (uint32_t(x & 0xFF) << 16) | (uint32_t(y & 0xFF) << 8);
}

// Every test starts and ends with an empty bitmap cache, persistent graphics included.
class CacheTest : public ::testing::Test {
 protected:
  void SetUp() override { emptyCache(); }
  void TearDown() override {
    emptyCache();
    KtG::renderTile = false;
    KtG::renderBlit = false;
  }
  static void emptyCache() {
    auto& cache = *KtG::bitmap;
    std::vector<std::string> keys;
    for (const auto& entry : *cache._cache) keys.push_back(entry.first);
    for (const auto& key : keys) cache.removeByKey(key);
    cache._whitePixel = nullptr;
  }
  // A cached graphic over a coordinate bitmap.
  static vellum::core::Ref<kite::graphics::KtGraphic> graphic(int32_t w, int32_t h,
                                                              const std::string& key) {
    return kite::graphics::KtGraphic::fromBitmapData(coordinateBitmap(w, h), false, key);
  }
};

// A cache test whose asset library "test" holds the files of tests/kite/graphics/fixtures.
class FixtureAssetsTest : public CacheTest {
 protected:
  void SetUp() override {
    CacheTest::SetUp();
    auto fixtures = vellum::core::make<loom::AssetLibrary>();
    fixtures->roots.push_back(std::string(EV_SOURCE_DIR) + "/tests/kite/graphics/fixtures");
    loom::Assets::registerLibrary("test", fixtures);
  }
  void TearDown() override {
    loom::Assets::unregisterLibrary("test");
    CacheTest::TearDown();
  }
};

// A rectangle holds exactly these values.
inline void expectRect(const vellum::core::Ref<kite::math::KtRect>& r, double x, double y, double w,
                       double h) {
  ASSERT_TRUE(r);
  EXPECT_DOUBLE_EQ(r->x, x);
  EXPECT_DOUBLE_EQ(r->y, y);
  EXPECT_DOUBLE_EQ(r->width, w);
  EXPECT_DOUBLE_EQ(r->height, h);
}

}  // namespace kite::test
