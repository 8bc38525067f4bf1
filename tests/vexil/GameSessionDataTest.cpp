/*
 * Checks a session cache of entity graphics and bitmaps through its text reports, key list and
 * lookups. The fixture sets a known game size before it builds the cache, since a new cache
 * reports that size. Tests then store entries and watch two things: what the cache still holds,
 * and whether the caller's own bitmap was released, which shows as a width of 0. Whether a bitmap
 * is stored as is or copied, and which key pattern may be evicted, decide both outcomes.
 */
#include "vexil/data/GameSessionData.h"

#include <gtest/gtest.h>

#include "kite/KtG.h"
#include "kite/editors/EntityGraphics.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::display::BitmapData;

class GameSessionDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldW = kite::KtG::width;
    oldH = kite::KtG::height;
    kite::KtG::width = 800;
    kite::KtG::height = 600;
    cache = make<GameSessionData>();
  }
  // The size is static and outlives the test, so the saved values go back for whatever runs next.
  void TearDown() override {
    kite::KtG::width = oldW;
    kite::KtG::height = oldH;
  }
  static vellum::core::Ref<BitmapData> bitmap(int w, int h, bool transparent = true) {
    return make<BitmapData>(w, h, transparent, 0xff336699u);
  }
  int32_t oldW = 0, oldH = 0;
  vellum::core::Ref<GameSessionData> cache;
};

TEST_F(GameSessionDataTest, ReportsOfANewAndAClearedCache) {
  EXPECT_EQ(cache->dumpReport(),
            "SESSION resolution=(x=800, y=600) fullscreen=false\n"
            "entityGraphics: 0 bitmaps: 0 (0 MB)");
  cache->fullscreen = true;
  cache->squareHeight = 40;
  cache->widthInSquares = 12;
  cache->heightInSquares = 9;
  auto g = make<kite::editors::EntityGraphics>();
  g->name = "slime";
  cache->setEntityGraphics("creature:slime", g);
  // Stored with false, the cache keeps this very object and not a copy, so its width can later
  // show that clear released it.
  auto b = bitmap(4, 4);
  cache->setEntityBitmap("slime", b, false);
  cache->clear();
  EXPECT_EQ(cache->dumpReport(),
            "SESSION resolution=(x=-1, y=-1) fullscreen=true\n"
            "entityGraphics: 0 bitmaps: 0 (0 MB)");
  // The square height goes back to -1 like the resolution, while fullscreen and the counts in
  // squares survive a clear.
  EXPECT_EQ(cache->squareHeight, -1);
  EXPECT_EQ(cache->widthInSquares, 12);
  EXPECT_EQ(cache->heightInSquares, 9);
  // What clear removed is destroyed and released.
  EXPECT_EQ(g->name, "");
  EXPECT_EQ(b->width(), 0);
  EXPECT_EQ(cache->getEntityGraphics("creature:slime"), nullptr);
}

TEST_F(GameSessionDataTest, TheWorkedReport) {
  for (int i = 0; i < 12; ++i)
    cache->setEntityGraphics("g" + std::to_string(i), make<kite::editors::EntityGraphics>());
  // 500 × 500 × 4 is 1,000,000 bytes and the next bitmap adds 500,000; 1,500,000 / 1,048,576 =
  // 1.4305, cut to 1.43. The pattern "none" matches neither key, so storing the second does not
  // evict the first.
  cache->setEntityBitmap("big", bitmap(500, 500), true, "none");
  cache->setEntityBitmap("half", bitmap(250, 500), true, "none");
  EXPECT_EQ(cache->dumpReport(),
            "SESSION resolution=(x=800, y=600) fullscreen=false\n"
            "entityGraphics: 12 bitmaps: 2 (1.43 MB)");
  EXPECT_EQ(cache->dumpKeys(), "big\nhalf");
}

TEST_F(GameSessionDataTest, MegabytesAndKilobytesRoundDown) {
  struct Case {
    int w, h;
    bool transparent;
    const char* info;
    const char* mb;
  };
  // 1,048,575 bytes = 1271 × 275 × 3; 1,048,576 = 512 × 512 × 4.
  for (const Case& c : {Case{1271, 275, false, "1023.9 KB 1271x275", "0.99 MB"},
                        Case{512, 512, true, "1024 KB 512x512", "1 MB"},
                        Case{64, 64, true, "16 KB 64x64", "0.01 MB"},
                        Case{100, 50, false, "14.6 KB 100x50", "0.01 MB"}}) {
    // A cache per case keeps the total to one bitmap. An opaque bitmap counts 3 bytes a pixel: 100
    // × 50 × 3 = 15,000 bytes, or 14.648 KB, shown as 14.6.
    auto one = make<GameSessionData>();
    auto b = bitmap(c.w, c.h, c.transparent);
    one->setEntityBitmap("k", b, false);
    EXPECT_EQ(one->bmpInfo(b), c.info);
    EXPECT_NE(one->dumpReport().find(std::string("(") + c.mb + ")"), std::string::npos)
        << one->dumpReport();
  }
  EXPECT_EQ(cache->bmpInfo(nullptr), "null");
  EXPECT_EQ(cache->bmpSize(nullptr), 0);
}

TEST_F(GameSessionDataTest, StoringEvictsOneMatchingEntry) {
  auto a = bitmap(2, 2);
  auto b = bitmap(3, 3);
  cache->setEntityBitmap("A", a, false);
  cache->setEntityBitmap("B", b, false);
  // The default pattern matches every key: A went, released.
  EXPECT_FALSE(cache->checkEntityBitmap("A"));
  EXPECT_EQ(a->width(), 0);
  EXPECT_EQ(cache->getEntityBitmap("B"), b);

  // No key matches "zzz", so B stays and keeps its pixels.
  cache->setEntityBitmap("C", bitmap(1, 1), false, "zzz");
  EXPECT_TRUE(cache->checkEntityBitmap("B"));
  EXPECT_EQ(b->width(), 3);
  // The very object a key holds: nothing changes, not even an eviction.
  cache->setEntityBitmap("B", b, true);
  EXPECT_EQ(cache->dumpKeys(), "B\nC");
  EXPECT_EQ(cache->getEntityBitmap("B"), b);

  // A key holding none is present; storing none over it again changes nothing.
  cache->setEntityBitmap("N", nullptr, true, "zzz");
  EXPECT_TRUE(cache->checkEntityBitmap("N"));
  EXPECT_EQ(cache->getEntityBitmap("N"), nullptr);
  // The default pattern would otherwise evict an entry here, so the three keys left prove that the
  // call returned early.
  cache->setEntityBitmap("N", nullptr);
  EXPECT_EQ(cache->dumpKeys(), "B\nC\nN");
  EXPECT_NE(cache->dumpReport(true).find("(null , N)"), std::string::npos);
}

TEST_F(GameSessionDataTest, CopiesOutliveTheCallersBitmap) {
  auto mine = bitmap(8, 8);
  cache->setEntityBitmap("k", mine);
  auto held = cache->getEntityBitmap("k");
  ASSERT_TRUE(held);
  EXPECT_NE(held, mine);
  // Disposing the original must leave the cached copy's size and pixels intact.
  mine->dispose();
  EXPECT_EQ(held->width(), 8);
  EXPECT_EQ(held->getPixel32(1, 1), 0xff336699u);
}

TEST_F(GameSessionDataTest, TheVerboseReport) {
  cache->setEntityGraphics("g1", make<kite::editors::EntityGraphics>());
  cache->setEntityGraphics("g2", make<kite::editors::EntityGraphics>());
  std::string r = cache->dumpReport(true);
  EXPECT_EQ(r.substr(r.find("(0 MB)")), "(0 MB)\ng1,g2\n");
  cache->setEntityBitmap("face", bitmap(64, 64));
  r = cache->dumpReport(true);
  // The search starts at "MB)" because 16,384 bytes now make the total 0.01, not 0.
  EXPECT_EQ(r.substr(r.find("MB)")), "MB)\ng1,g2\n(16 KB 64x64 , face)");
  cache->destroy();
  EXPECT_TRUE(cache->entityGraphics.empty());
  EXPECT_TRUE(cache->entityBitmaps.empty());
}

}  // namespace
}  // namespace com::corvanta::vexil
