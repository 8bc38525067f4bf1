#include "evig1/ContentFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;

class ContentFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = temp.path();
    fs::create_directories(root / "elsewhere");
  }
  void TearDown() override { fs::remove_all(root); }
  static void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  testfiles::TempFolder temp{"evig-content"};
  fs::path root;
};

TEST_F(ContentFolderTest, TheWorkingFolderThenTheProgramsThenTheSourceOfItsBuild) {
  const fs::path source = root / "source", build = root / "out/release";
  fs::create_directories(source / "assets");
  write(build / "CMakeCache.txt",
        "# cache\nCMAKE_BUILD_TYPE:STRING=Release\nCMAKE_HOME_DIRECTORY:INTERNAL=" +
            source.string() + "\n");
  // A build outside the source tree, the program in it or in a folder below it.
  auto found = ContentFolder::find(root / "elsewhere", build / "evig1");
  EXPECT_EQ(found.folder, source);
  EXPECT_EQ(found.looked, (std::vector<fs::path>{root / "elsewhere", build, source}));
  EXPECT_EQ(ContentFolder::find(root / "elsewhere", build / "tests/test_evig1").folder, source);
  // An installed game: the content beside the program.
  fs::create_directories(build / "assets");
  EXPECT_EQ(ContentFolder::find(root / "elsewhere", build / "evig1").folder, build);
  // A working folder with another program's assets folder (no manifest) is passed over, and
  // the line says so; with the manifest it is the game's content and comes first.
  fs::create_directories(root / "elsewhere/assets");
  found = ContentFolder::find(root / "elsewhere", build / "evig1");
  EXPECT_EQ(found.folder, build);
  EXPECT_EQ(found.withoutManifest, root / "elsewhere");
  EXPECT_EQ(ContentFolder::passedOverText(found),
            "the working folder " + (root / "elsewhere").string() +
                " holds an assets folder but no manifest, so it is not the game's: the game "
                "starts from " +
                build.string());
  write(root / "elsewhere/manifest", "");
  found = ContentFolder::find(root / "elsewhere", build / "evig1");
  EXPECT_EQ(found.folder, root / "elsewhere");
  EXPECT_EQ(found.looked.size(), 1u);
  EXPECT_EQ(ContentFolder::passedOverText(found), "");
}

TEST_F(ContentFolderTest, WithoutContentOneLineSaysWhereItLooked) {
  const fs::path build = root / "build";
  write(build / "CMakeCache.txt",
        "CMAKE_HOME_DIRECTORY:INTERNAL=" + (root / "gone").string() + "\n");
  auto found = ContentFolder::find(root / "elsewhere", build / "evig1");
  EXPECT_TRUE(found.folder.empty());
  const std::string text = ContentFolder::notFoundText(found);
  EXPECT_EQ(text, "no game content (an assets folder) in " + (root / "elsewhere").string() + ", " +
                      build.string() + " or " + (root / "gone").string() +
                      ": start the game from its folder");
  // A working folder passed over is named in the line.
  fs::create_directories(root / "elsewhere/assets");
  found = ContentFolder::find(root / "elsewhere", build / "evig1");
  EXPECT_TRUE(found.folder.empty());
  EXPECT_NE(ContentFolder::notFoundText(found).find(
                " (" + (root / "elsewhere").string() +
                " holds an assets folder but no manifest): start the game from its folder"),
            std::string::npos)
      << ContentFolder::notFoundText(found);
  fs::remove_all(root / "elsewhere/assets");
  // A cache that names no absolute source folder is no build's.
  write(build / "CMakeCache.txt", "CMAKE_HOME_DIRECTORY:INTERNAL=relative/path\n");
  EXPECT_EQ(ContentFolder::sourceOfBuild(build), fs::path());
  write(build / "CMakeCache.txt", "nothing\n");
  EXPECT_EQ(ContentFolder::sourceOfBuild(build), fs::path());
  EXPECT_EQ(ContentFolder::find(root / "elsewhere", build / "evig1").looked.size(), 2u);
}

}  // namespace
