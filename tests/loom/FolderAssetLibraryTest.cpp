/*
 * Runs a FolderAssetLibrary against real files in a temporary folder that the fixture builds
 * before each test and deletes after it. The tests go from plain lookups and type filters to ids
 * that must be refused, and end with the same library used through the loom::Assets registry. That
 * registry outlives a test, so the last one takes out what it put in.
 */
#include "loom/FolderAssetLibrary.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "loom/Assets.h"

using loom::FolderAssetLibrary;
using vellum::core::make;
using vellum::core::Ref;

namespace {

namespace fs = std::filesystem;

// A base folder with an asset folder, a secret beside it and a link out of it.
class FolderAssetLibraryTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's files.
    _dir = fs::temp_directory_path() / ("folder_assets_" + std::to_string(::getpid()));
    fs::create_directories(_dir / "assets" / "xml");
    write("assets/xml/a.xml", "<a/>");
    write("assets/hero.PNG", "png");
    write("assets/music.ogg", "ogg");
    write("secret.txt", "secret");
    // The link points back at _dir, so assets/up/secret.txt names the secret without any ".."
    // step. It also forms a loop, which list() must not follow.
    fs::create_directory_symlink(_dir, _dir / "assets" / "up");
    _library = make<FolderAssetLibrary>(_dir.string());
  }
  // remove_all deletes the link itself and does not go through it.
  void TearDown() override { fs::remove_all(_dir); }
  void write(const std::string& path, const std::string& text) {
    std::ofstream(_dir / path, std::ios::binary) << text;
  }
  // Gives the message of the Error raised by getBytes, or an empty text if none was raised, which
  // then fails the caller's search for a reason.
  static std::string refusal(FolderAssetLibrary& library, const std::string& id) {
    try {
      library.getBytes(id);
    } catch (const vellum::core::Error& e) {
      return e.message();
    }
    return "";
  }
  fs::path _dir;
  Ref<FolderAssetLibrary> _library;
};

}  // namespace

TEST_F(FolderAssetLibraryTest, AssetsAreFilesInsideTheAssetFolders) {
  EXPECT_TRUE(_library->exists("assets/xml/a.xml"));
  EXPECT_TRUE(_library->exists("assets//xml/./a.xml"));
  EXPECT_EQ(*_library->getText("assets/xml/a.xml"), "<a/>");
  EXPECT_FALSE(_library->exists("assets/xml"));  // a folder is no asset
  EXPECT_FALSE(_library->exists("assets/xml/none.xml"));
  // A missing file is an empty result, not an error; only refused ids raise.
  EXPECT_EQ(_library->getBytes("assets/xml/none.xml"), std::nullopt);
  EXPECT_FALSE(_library->exists("secret.txt"));
}

TEST_F(FolderAssetLibraryTest, TypesFollowTheExtension) {
  // The upper-case extension shows that matching ignores case.
  EXPECT_TRUE(_library->exists("assets/hero.PNG", "IMAGE"));
  EXPECT_FALSE(_library->exists("assets/xml/a.xml", "IMAGE"));
  EXPECT_TRUE(_library->exists("assets/xml/a.xml", "TEXT"));
  EXPECT_TRUE(_library->exists("assets/music.ogg", "MUSIC"));
  EXPECT_TRUE(_library->exists("assets/music.ogg", "SOUND"));
  EXPECT_TRUE(_library->exists("assets/music.ogg", "BINARY"));
  EXPECT_FALSE(_library->exists("assets/music.ogg", "FONT"));
  EXPECT_EQ(_library->list("IMAGE"), std::vector<std::string>{"assets/hero.PNG"});
  // Compared as a vector, so the order counts too.
  EXPECT_EQ(_library->list(),
            (std::vector<std::string>{"assets/hero.PNG", "assets/music.ogg", "assets/xml/a.xml"}));
}

TEST_F(FolderAssetLibraryTest, IdsThatCouldLeaveTheFoldersAreRefused) {
  // In the NUL case, 16 characters of path, the NUL and ".png" make 21.
  struct Case {
    std::string id;
    const char* reason;
  } cases[] = {
      {(_dir / "secret.txt").string(), "it is an absolute path"},
      {"assets/../secret.txt", "it holds a \"..\" step"},
      {"assets\\..\\secret.txt", "it holds a \"..\" step"},
      {std::string("assets/xml/a.xml\0.png", 21), "it holds a NUL character"},
      {"C:/Windows/win.ini", "it is an absolute path"},
      {"secret.txt", "it is not inside the asset folders"},
      {"assets", "it is not inside the asset folders"},
      {"assets/up/secret.txt", "it leads out of the asset folders"},
      {"", "it is empty"},
      {std::string(5000, 'a'), "it is too long"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id.substr(0, 40));
    // For the same id exists() answers false where getBytes() raises.
    EXPECT_FALSE(_library->exists(c.id));
    std::string message = refusal(*_library, c.id);
    EXPECT_NE(message.find("is refused: " + std::string(c.reason)), std::string::npos) << message;
  }
  // A description text handed over as an id is simply no asset.
  EXPECT_FALSE(_library->exists("<TextureAtlas imagePath=\"../x.png\">\n</TextureAtlas>"));
}

TEST_F(FolderAssetLibraryTest, TheRegistryRoutesByLibraryName) {
  loom::Assets::registerLibrary("mine", _library);
  EXPECT_TRUE(loom::Assets::exists("mine:assets/xml/a.xml"));
  EXPECT_EQ(*loom::Assets::getText("mine:assets/xml/a.xml"), "<a/>");
  // An unknown prefix is part of the id for the default library.
  EXPECT_FALSE(loom::Assets::exists("other:assets/xml/a.xml"));
  EXPECT_TRUE(loom::Assets::getLibrary("default"));
  EXPECT_FALSE(loom::Assets::getLibrary("other"));

  int changes = 0;
  // Held in a variable so that the same callable can be removed later; it refers to the local
  // counter and must not stay registered after the test.
  vellum::core::Callable<void()> count = [&] { ++changes; };
  loom::Assets::addChangeListener(count);
  _library->dispatchChange();
  EXPECT_EQ(changes, 1);
  // A replaced library is no longer listened to.
  auto replacement = make<FolderAssetLibrary>(_dir.string());
  loom::Assets::registerLibrary("mine", replacement);
  _library->dispatchChange();
  EXPECT_EQ(changes, 1);
  replacement->dispatchChange();
  EXPECT_EQ(changes, 2);
  loom::Assets::removeChangeListener(count);
  // Registering null under a name takes the library out.
  loom::Assets::registerLibrary("mine", nullptr);
  EXPECT_FALSE(loom::Assets::exists("mine:assets/xml/a.xml"));
}
