#include "vellum/Assets.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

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
    _dir = fs::temp_directory_path() / ("vellum_assets_" + std::to_string(::getpid()));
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
    Assets::cache.clear();
    fs::remove_all(_dir);
  }
  void write(const std::string& path, const std::string& bytes) {
    std::ofstream(_dir / path, std::ios::binary) << bytes;
  }
  fs::path _dir;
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
