/*
 * Loads a small real file through FileLoader and checks when its hooks run and what they leave
 * behind. BakingLoader records the calls to the two overridden hooks. loadFile starts a load, and
 * the static URLLoader::dispatchPending delivers its result, so a test looks at the loader before
 * and after that call.
 */
#include "vexil/util/FileLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "TempFolder.h"
#include "vellum/events/IOErrorEvent.h"
#include "vellum/net/URLLoader.h"

namespace com::corvanta::vexil {
namespace {

namespace fs = std::filesystem;

class BakingLoader : public FileLoader {
 public:
  std::vector<std::string> baked;
  int errors = 0;
  // Counted outside the loader too, so a call after it is gone would still show.
  int* bakes = nullptr;
  void bakeData() override {
    baked.push_back(data_dump);
    if (bakes) ++*bakes;
  }
  void loadError(vellum::events::IOErrorEvent&) override { ++errors; }
};

class FileLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Delivers whatever an earlier test left pending, so that a dispatchPending in the body
    // handles this test's own load.
    vellum::net::URLLoader::dispatchPending();
    dir = temp.path();
    std::ofstream(dir / "party.txt") << "one";
  }
  void TearDown() override {
    vellum::net::URLLoader::dispatchPending();
    fs::remove_all(dir);
  }
  testfiles::TempFolder temp{"fileloader"};
  fs::path dir;
};

TEST_F(FileLoaderTest, ANewLoader) {
  auto loader = vellum::core::make<FileLoader>();
  EXPECT_EQ(loader->data_path, "../src/data/");
  EXPECT_EQ(loader->data_dump, "");
  EXPECT_FALSE(loader->last_file_name.has_value());
}

TEST_F(FileLoaderTest, LoadedTextReachesTheBakeHookLater) {
  auto loader = vellum::core::make<BakingLoader>();
  loader->loadFile((dir / "party.txt").string());
  // No bake may happen inside loadFile itself, while last_file_name is already set before the
  // delivery.
  EXPECT_TRUE(loader->baked.empty());
  EXPECT_EQ(loader->last_file_name, (dir / "party.txt").string());
  vellum::net::URLLoader::dispatchPending();
  EXPECT_EQ(loader->baked, (std::vector<std::string>{"one"}));
  EXPECT_EQ(loader->data_dump, "one");
}

TEST_F(FileLoaderTest, AFailedLoadChangesNothing) {
  auto loader = vellum::core::make<BakingLoader>();
  // A value set by hand shows that the error path leaves data_dump alone; last_file_name still
  // takes the name that failed.
  loader->data_dump = "kept";
  loader->loadFile((dir / "missing.txt").string());
  vellum::net::URLLoader::dispatchPending();
  EXPECT_EQ(loader->errors, 1);
  EXPECT_TRUE(loader->baked.empty());
  EXPECT_EQ(loader->data_dump, "kept");
  EXPECT_EQ(loader->last_file_name, (dir / "missing.txt").string());
}

TEST_F(FileLoaderTest, ALoaderGoneBeforeTheFileArrivesIsNotCalled) {
  int bakes = 0;
  auto loader = vellum::core::make<BakingLoader>();
  loader->bakes = &bakes;
  loader->loadFile((dir / "party.txt").string());
  // The weak pointer does not own the loader, so its expiry right after the release proves that
  // loadFile left no owning reference behind.
  std::weak_ptr<BakingLoader> weak = loader;
  loader = nullptr;
  EXPECT_TRUE(weak.expired()) << "the pending load does not keep it";
  vellum::net::URLLoader::dispatchPending();
  EXPECT_EQ(bakes, 0);
}

}  // namespace
}  // namespace com::corvanta::vexil
