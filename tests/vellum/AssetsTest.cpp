#include "vellum/Assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempFolder.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/display/BitmapData.h"

using vellum::Assets;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

namespace {

namespace fs = std::filesystem;

class AssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(_dir / "assets");
    auto bmd = make<BitmapData>(3, 2, true, 0x80FF0000u);
    auto png = bmd->encode(bmd->rect());
    write("assets/red.png", std::string(png.begin(), png.end()));
    write("assets/broken.png", std::string("\x89PNG\r\n\x1a\n garbage", 17));
    write("assets/note.txt", "hello");
    auto library = make<loom::AssetLibrary>();
    library->roots.push_back((_dir / "assets").string());
    loom::Assets::registerLibrary("t", library);
    Assets::cache.clear();
  }
  void TearDown() override {
    loom::Assets::unregisterLibrary("t");
    loom::Assets::unregisterLibrary("f");
    Assets::cache.clear();
  }
  void write(const std::string& path, const std::string& bytes) {
    std::ofstream(_dir / path, std::ios::binary) << bytes;
  }
  testfiles::TempFolder temp{"vellum-assets"};
  const fs::path _dir = temp.path();
};

}  // namespace

TEST_F(AssetsTest, BitmapsAreDecodedAndCachedWhenAsked) {
  auto a = Assets::getBitmapData("t:assets/red.png");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->width(), 3);
  EXPECT_EQ(a->getPixel32(2, 1), 0x80FF0000u);
  EXPECT_EQ(Assets::getBitmapData("t:assets/red.png"), a);
  auto fresh = Assets::getBitmapData("t:assets/red.png", false);
  EXPECT_NE(fresh, a);
  EXPECT_NE(Assets::getBitmapData("t:assets/red.png", false), fresh);
  // Forgotten by the cache, or released, it is loaded anew.
  Assets::cache.removeBitmapData("t:assets/red.png");
  auto again = Assets::getBitmapData("t:assets/red.png");
  EXPECT_NE(again, a);
  again->dispose();
  auto revived = Assets::getBitmapData("t:assets/red.png");
  EXPECT_FALSE(revived->disposed());
  EXPECT_EQ(revived->getPixel32(0, 0), 0x80FF0000u);
}

// The cache holds the bitmaps used last within its budget; an older one is shared while
// something holds it and let go with the last holder, so a left screen's art is freed.
TEST_F(AssetsTest, TheBitmapCacheHoldsTheLastUsedWithinItsBudgetAndSharesOlderOnesWhileHeld) {
  // Two such pictures do not fit the budget together.
  int side = 1;
  while (static_cast<size_t>(side) * side * 4 <= Assets::BITMAP_CACHE_BYTES / 2) side += 64;
  auto big = make<BitmapData>(side, side, true, 0xFF336699u);
  const auto png = big->encode(big->rect());
  big = nullptr;
  for (const char* name : {"assets/big_a.png", "assets/big_b.png"})
    write(name, std::string(png.begin(), png.end()));
  auto a = Assets::getBitmapData("t:assets/big_a.png");
  std::weak_ptr<BitmapData> b = Assets::getBitmapData("t:assets/big_b.png");
  ASSERT_TRUE(a);
  EXPECT_FALSE(b.expired()) << "the last used is held by the cache alone";
  EXPECT_EQ(Assets::getBitmapData("t:assets/big_a.png"), a) << "shared while held elsewhere";
  EXPECT_TRUE(b.expired()) << "using the first again let the second go";
  std::weak_ptr<BitmapData> red = Assets::getBitmapData("t:assets/red.png");
  EXPECT_FALSE(red.expired()) << "a small one fits beside";
  std::weak_ptr<BitmapData> first = a;
  Assets::getBitmapData("t:assets/big_b.png");
  a = nullptr;
  EXPECT_TRUE(first.expired()) << "the oldest goes with its last holder";
  EXPECT_FALSE(red.expired()) << "a newer one stays";
  EXPECT_EQ(Assets::getBitmapData("t:assets/red.png"), red.lock());
  auto again = Assets::getBitmapData("t:assets/big_a.png");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->getPixel32(side - 1, side - 1), 0xFF336699u) << "and is read anew";
}

// A holder about to dispose its bitmap leaves the pixels to the cache when they are as
// decoded; the file is gone by then, so what comes back came from the cache.
TEST_F(AssetsTest, TheCacheKeepsTheUnchangedPixelsOfABitmapItsHolderDisposes) {
  const std::string id = "t:assets/red.png";
  enum class Then { Kept, Stays, Forgotten };
  struct Case {
    const char* what;
    bool uncached, drawnOn, otherBitmap;
    Then then;
  };
  for (const Case& c : {Case{"the shared one, unchanged", false, false, false, Then::Kept},
                        Case{"one decoded for its owner alone", true, false, false,
                             Then::Forgotten},
                        Case{"drawn on since its decode", false, true, false, Then::Forgotten},
                        Case{"another than the shared one", false, false, true, Then::Stays}}) {
    SCOPED_TRACE(c.what);
    Assets::cache.clear();
    auto decoded = Assets::getBitmapData(id, !c.uncached);
    ASSERT_TRUE(decoded);
    if (c.drawnOn) decoded->setPixel32(0, 0, 0xFF00FF00u);
    auto leaving = c.otherBitmap ? decoded->clone() : decoded;
    fs::rename(_dir / "assets/red.png", _dir / "assets/red.bak");
    Assets::cache.keepPixelsOf(id, leaving);
    leaving->dispose();
    auto after = Assets::getBitmapData(id);
    fs::rename(_dir / "assets/red.bak", _dir / "assets/red.png");
    if (c.then == Then::Forgotten) {
      EXPECT_EQ(after, nullptr) << "forgotten, so it is read from the file, which is gone";
      continue;
    }
    ASSERT_TRUE(after);
    EXPECT_EQ(after == decoded, c.then == Then::Stays);
    EXPECT_FALSE(after->disposed());
    EXPECT_EQ(after->width(), 3);
    EXPECT_EQ(after->getPixel32(2, 1), 0x80FF0000u);
  }
}

// A caller without the cache gets a copy of the pixels the cache holds, as decoded; the file
// is gone meanwhile, so they came from the cache.
TEST_F(AssetsTest, ACallerWithoutTheCacheGetsACopyOfThePixelsItHolds) {
  const std::string id = "t:assets/red.png";
  auto shared = Assets::getBitmapData(id);
  fs::rename(_dir / "assets/red.png", _dir / "assets/red.bak");
  auto mine = Assets::getBitmapData(id, false);
  auto other = Assets::getBitmapData(id, false);
  ASSERT_TRUE(shared);
  ASSERT_TRUE(mine);
  EXPECT_NE(mine, shared);
  EXPECT_NE(other, mine) << "a fresh one at every call";
  EXPECT_EQ(mine->getPixel32(2, 1), 0x80FF0000u);
  shared->setPixel32(2, 1, 0xFF0000FFu);
  EXPECT_EQ(Assets::getBitmapData(id, false), nullptr) << "drawn on, it is no longer copied";
  fs::rename(_dir / "assets/red.bak", _dir / "assets/red.png");
}

namespace {

// A library that lets its files be decoded ahead, as the game's libraries do.
class FileLibrary : public loom::AssetLibrary {
 public:
  std::string imageFile(const std::string& id) override { return getPath(id); }
};

}  // namespace

// A picture decoded ahead is the one decoded at the request, shared by the cache as before; a
// broken one is still missing when asked for, and one the cache holds is not decoded again.
TEST_F(AssetsTest, PicturesDecodedAheadAreTheOnesTheRequestWouldDecode) {
  auto library = make<FileLibrary>();
  library->roots.push_back((_dir / "assets").string());
  loom::Assets::registerLibrary("f", library);
  auto want = Assets::getBitmapData("f:assets/red.png", false);
  ASSERT_TRUE(want);
  Assets::decodeAhead({"f:assets/red.png", "f:assets/broken.png", "f:assets/none.png"});
  // A request for a picture no worker has begun decodes it itself.
  Assets::settleDecodesAhead();
  std::vector<std::string> decodedHere;
  Assets::watchDecodes(&decodedHere);
  auto got = Assets::getBitmapData("f:assets/red.png");
  ASSERT_TRUE(got);
  EXPECT_EQ(got->width(), want->width());
  EXPECT_EQ(got->transparent(), want->transparent());
  for (int y = 0; y < want->height(); ++y)
    for (int x = 0; x < want->width(); ++x) EXPECT_EQ(got->getPixel32(x, y), want->getPixel32(x, y));
  EXPECT_EQ(Assets::getBitmapData("f:assets/red.png"), got);
  EXPECT_EQ(Assets::getBitmapData("f:assets/broken.png"), nullptr);
  EXPECT_EQ(Assets::getBitmapData("f:assets/none.png"), nullptr);
  Assets::watchDecodes(nullptr);
  // Taken ahead and then shared: only the failed ones were decoded again here.
  EXPECT_EQ(decodedHere, (std::vector<std::string>{"f:assets/broken.png", "f:assets/none.png"}));
  // Held by the cache: asked ahead, nothing is decoded, so a changed file is not seen.
  auto blue = make<BitmapData>(3, 2, true, 0xFF0000FFu);
  auto png = blue->encode(blue->rect());
  write("assets/red.png", std::string(png.begin(), png.end()));
  Assets::decodeAhead({"f:assets/red.png"});
  Assets::cache.removeBitmapData("f:assets/red.png");
  EXPECT_EQ(Assets::getBitmapData("f:assets/red.png")->getPixel32(0, 0), 0xFF0000FFu);
  loom::Assets::unregisterLibrary("f");
}

// Taken from ahead once without the cache, the pixels stay as decoded while their list lasts:
// each further request gets a copy of its own instead of a decode; once the list is dropped a
// request decodes again.
TEST_F(AssetsTest, APictureDecodedAheadIsCopiedForEachRequestWithoutTheCache) {
  auto library = make<FileLibrary>();
  library->roots.push_back((_dir / "assets").string());
  loom::Assets::registerLibrary("f", library);
  Assets::decodeAhead({"f:assets/red.png"});
  Assets::settleDecodesAhead();
  std::vector<std::string> decodedHere;
  Assets::watchDecodes(&decodedHere);
  auto first = Assets::getBitmapData("f:assets/red.png", false);
  auto second = Assets::getBitmapData("f:assets/red.png", false);
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  EXPECT_NE(first, second);
  first->setPixel32(2, 1, 0xFF00FF00u);
  auto third = Assets::getBitmapData("f:assets/red.png", false);
  auto shared = Assets::getBitmapData("f:assets/red.png");
  Assets::watchDecodes(nullptr);
  EXPECT_TRUE(decodedHere.empty());
  for (const auto& copy : {second, third, shared})
    EXPECT_EQ(copy->getPixel32(2, 1), 0x80FF0000u) << "a copy drawn on changes no other";
  Assets::cache.removeBitmapData("f:assets/red.png");
  Assets::decodeAhead({});
  Assets::watchDecodes(&decodedHere);
  EXPECT_TRUE(Assets::getBitmapData("f:assets/red.png", false));
  Assets::watchDecodes(nullptr);
  EXPECT_EQ(decodedHere, std::vector<std::string>{"f:assets/red.png"});
  loom::Assets::unregisterLibrary("f");
}

// A caller keeping its own bitmap is handed the pixels decoded ahead, not a copy: the copies
// of a later request without the cache are unchanged by what it draws, and once taken a
// request decodes again.
TEST_F(AssetsTest, TakingAPictureDecodedAheadHandsItsPixelsOverOnce) {
  auto library = make<FileLibrary>();
  library->roots.push_back((_dir / "assets").string());
  loom::Assets::registerLibrary("f", library);
  for (const bool copiedFirst : {false, true}) {
    SCOPED_TRACE(copiedFirst ? "after a copy was asked" : "first");
    Assets::decodeAhead({"f:assets/red.png"});
    Assets::settleDecodesAhead();
    std::vector<std::string> decodedHere;
    Assets::watchDecodes(&decodedHere);
    Ref<BitmapData> copy = copiedFirst ? Assets::getBitmapData("f:assets/red.png", false) : nullptr;
    auto taken = Assets::takeBitmapData("f:assets/red.png");
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->getPixel32(2, 1), 0x80FF0000u);
    EXPECT_TRUE(decodedHere.empty()) << "handed over from ahead";
    taken->setPixel32(2, 1, 0xFF00FF00u);
    if (copy) {
      EXPECT_EQ(copy->getPixel32(2, 1), 0x80FF0000u);
    }
    auto again = Assets::getBitmapData("f:assets/red.png", false);
    Assets::watchDecodes(nullptr);
    ASSERT_TRUE(again);
    EXPECT_NE(again, taken);
    EXPECT_EQ(again->getPixel32(2, 1), 0x80FF0000u);
    EXPECT_EQ(decodedHere, std::vector<std::string>{"f:assets/red.png"});
    Assets::decodeAhead({});
  }
  EXPECT_EQ(Assets::takeBitmapData("f:assets/none.png"), nullptr);
  loom::Assets::unregisterLibrary("f");
}

TEST_F(AssetsTest, MissingOrBrokenImages) {
  EXPECT_EQ(Assets::getBitmapData("t:assets/none.png"), nullptr);
  EXPECT_EQ(Assets::getBitmapData("t:assets/note.txt"), nullptr);
  EXPECT_EQ(Assets::getBitmapData("t:assets/broken.png"), nullptr);
  EXPECT_THROW(Assets::getText("t:assets/../secret"), vellum::core::Error);
  EXPECT_THROW(Assets::getBitmapData("t:/etc/hosts.png"), vellum::core::Error);
  EXPECT_EQ(*Assets::getText("t:assets/note.txt"), "hello");
  EXPECT_TRUE(Assets::exists("t:assets/note.txt", "TEXT"));
  EXPECT_FALSE(Assets::exists("t:assets/note.txt", "IMAGE"));
}
